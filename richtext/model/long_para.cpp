#include "richtext/model/long_para.h"

#include <algorithm>

namespace quibo {

namespace {

int CountFields(const Array<RichPara::Part>& parts) {
  return int(std::count_if(parts.begin(), parts.end(), [](const RichPara::Part& p) { return p.IsField(); }));
}

} // namespace

void LongParaIndex::MoveMark::operator()(Mark& m, const Shift& d, int sign) const {
  m.byte = std::size_t(std::ptrdiff_t(m.byte) + sign * d.bytes);
  m.lead = std::size_t(std::ptrdiff_t(m.lead) + sign * d.bytes);
  m.pos += sign * d.pos;
  m.object += sign * d.objects;
}

LongParaIndex::LongParaIndex(std::string_view packed, const Array<RichObject>& objects,
                             const RichPara::CharFormat& base)
    : base_(base) {
  RichParaReader in(packed);
  RichPara::Format skipped;
  RichPara::UnpackFormat(in, skipped);
  PackedResumePoint start;
  start.state.format = base;
  start.lead_format = base;
  std::vector<Mark> marks{MakeMark(start, std::min(in.Pos(), packed.size()), Mark())};
  std::vector<Mark> rest;
  PackedPartsState state = start.state;
  AddMarks(packed.substr(marks[0].byte), marks[0].byte, objects, state, marks[0], rest);
  marks.insert(marks.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  marks_.Assign(std::move(marks));
  length_ = state.pos;
  fields_ = state.fields;
  end_format_ = state.format;
}

LongParaIndex::Mark LongParaIndex::MakeMark(const PackedResumePoint& point, std::size_t start,
                                            const Mark& before) const {
  auto share = [&](const RichPara::CharFormat& f) {
    if (before.format && *before.format == f)
      return before.format;
    if (before.lead_format && *before.lead_format == f)
      return before.lead_format;
    return std::make_shared<const RichPara::CharFormat>(f);
  };
  Mark m;
  m.byte = start + point.offset;
  m.pos = point.state.pos;
  m.object = point.state.object;
  m.format = share(point.state.format);
  m.lead = start + point.lead;
  m.lead_format = point.lead_format == point.state.format ? m.format : share(point.lead_format);
  return m;
}

void LongParaIndex::AddMarks(std::string_view bytes, std::size_t start, const Array<RichObject>& objects,
                             PackedPartsState& state, const Mark& first, std::vector<Mark>& out) const {
  ScanPackedParts(bytes, base_, objects, state, kSpacing, [&](const PackedResumePoint& point) {
    out.push_back(MakeMark(point, start, out.empty() ? first : out.back()));
  });
}

std::size_t LongParaIndex::MarkBefore(int pos) const {
  // The first mark after pos, then the one before it.
  std::size_t lo = 0, hi = marks_.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (pos < PosAt(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo == 0 ? 0 : lo - 1;
}

std::size_t LongParaIndex::MarkFrom(std::size_t after, int to) const {
  std::size_t lo = after + 1, hi = marks_.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (PosAt(mid) < to)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

Array<RichPara::Part> LongParaIndex::Decode(const PackedBytes& packed, const Array<RichObject>& objects,
                                            std::size_t a, std::size_t b) const {
  const Mark first = marks_[a];
  RichParaReader in(packed.View(ByteOf(packed, a), ByteOf(packed, b)));
  Array<RichPara::Part> parts;
  int object = first.object;
  RichPara::CharFormat format = *first.format;
  RichPara::UnpackParts(in, base_, parts, objects, object, format);
  return parts;
}

Array<RichPara::Part> LongParaIndex::GetParts(const PackedBytes& packed, const Array<RichObject>& objects,
                                              int from, int to) const {
  from = std::clamp(from, 0, length_);
  to = std::clamp(to, from, length_);
  const std::size_t first = MarkBefore(from);
  const Mark a = marks_[first];
  PackedPartsState state;
  state.pos = a.pos;
  state.object = a.object;
  state.format = *a.format;
  // Up to a mark past `to`: the positions before it lie in the bytes before that mark.
  const std::size_t last = std::min(MarkFrom(first, to) + 1, marks_.size());
  return UnpackPackedRange(packed.View(ByteOf(packed, first), ByteOf(packed, last)), base_, objects, state,
                           from, to);
}

void LongParaIndex::Replace(PackedBytes& packed, Array<RichObject>& objects, int from, int to,
                            const Array<RichPara::Part>& with) {
  from = std::clamp(from, 0, length_);
  to = std::clamp(to, from, length_);
  const std::size_t a = MarkBefore(from);
  const std::size_t b = MarkFrom(a, to);
  const Mark start = marks_[a];
  // The bytes packed again: from the format items before mark a (so that the part before
  // them and the first new part merge when equal) to those after mark b (so that the last
  // new part and the part after them do).
  const std::size_t begin = start.lead;
  std::size_t end = packed.size();
  RichPara::CharFormat end_state;
  const Mark last = b < marks_.size() ? marks_[b] : Mark();
  if (b < marks_.size()) {
    end_state = *last.format;
    // The items after a mark lie before the next but one (a mark follows format items).
    const std::string_view items = packed.View(last.byte, ByteOf(packed, std::min(b + 2, marks_.size())));
    end = last.byte + ApplyPackedFormatItems(items, base_, end_state);
  }
  const int end_object = b < marks_.size() ? last.object : objects.GetCount();

  // The parts between the marks with `with` in place of the range.
  RichPara head, tail;
  head.part = Decode(packed, objects, a, b);
  const int removed_fields = CountFields(head.part);
  tail.part = head.part;
  head.Trim(from - start.pos);
  tail.Mid(to - start.pos);
  for (const RichPara::Part& p : with)
    head.part.Add(p);
  for (RichPara::Part& p : tail.part)
    head.part.Add(std::move(p));
  String bytes;
  Array<RichObject> placed;
  RichPara::CharFormat prev = *start.lead_format;
  RichPara::PackParts(bytes, base_, head.part, prev, placed);
  const std::size_t closing = bytes.size(); // where the items back to the state at end begin
  if (b < marks_.size())
    RichPara::EncodeCharFormat(bytes, prev, end_state, base_);
  else
    end_format_ = prev;

  int64 inserted = 0;
  for (const RichPara::Part& p : with)
    inserted += p.GetLength();
  const int moved_pos = int(std::min<int64>(inserted, INT_MAX)) - (to - from);
  const int moved_objects = placed.GetCount() - (end_object - start.object);
  const std::ptrdiff_t moved_bytes = std::ptrdiff_t(bytes.size()) - std::ptrdiff_t(end - begin);

  const int placed_count = placed.GetCount();
  objects.Remove(start.object, end_object - start.object);
  for (int k = 0; k < placed_count; k++)
    objects.Insert(start.object + k, std::move(placed[k]));
  packed.Splice(begin, end - begin, bytes);

  // The marks in the bytes packed again give way to new ones, the first where they begin;
  // those after move.
  PackedResumePoint first;
  first.state.pos = start.pos;
  first.state.object = start.object;
  first.state.format = *start.lead_format;
  first.lead_format = first.state.format;
  std::vector<Mark> added{MakeMark(first, begin, a > 0 ? marks_[a - 1] : Mark())};
  PackedPartsState state = first.state;
  AddMarks(packed.View(begin, begin + bytes.size()), begin, objects, state, added[0], added);
  std::size_t kept = b;
  while (kept < marks_.size() && marks_[kept].byte < end)
    kept++;
  // A key replaces as many marks as it found, so that the marks after stay where they
  // are stored. Bytes packed again of a few spacings keep the marks they had, fewer than
  // their walk gave: only a longer change moves every mark after it.
  if (added.size() > kept - a && kept > a && bytes.size() < kKeptMarksSpan)
    added.resize(kept - a);
  marks_.Replace(a, kept, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
                 {moved_bytes, moved_pos, moved_objects});
  const std::size_t next = a + added.size();
  // A mark right after the bytes packed again has the closing items before it.
  if (next < marks_.size() && marks_[next].byte == begin + bytes.size()) {
    Mark m = marks_[next];
    const bool closed = bytes.size() > closing;
    m.lead = closed ? m.byte - (bytes.size() - closing) : m.byte;
    m.lead_format = closed ? std::make_shared<const RichPara::CharFormat>(prev) : m.format;
    marks_.Set(next, std::move(m));
  }
  length_ += moved_pos;
  fields_ += CountFields(head.part) - removed_fields;
}

} // namespace quibo
