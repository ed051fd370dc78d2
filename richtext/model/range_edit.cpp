// Range editing of the document: removing, inserting and copying ranges of one text,
// and keeping a selection end inside the text of its anchor. Typing, deleting, pasting
// and their undo rest on these: a removal is undone by inserting the copy of the
// removed range at the same position.
#include "richtext/model/richtext.h"
#include "richtext/model/part_offset.h"

#include <algorithm>
#include <iterator>

namespace quibo {

namespace {

RichPara UnpackPart(const RichTxt::Para& p, const RichPara::Format& style) {
  RichPara para;
  para.Unpack(p.content, p.Objects(), style);
  para.format.style = p.style;
  return para;
}

void AppendParts(RichPara& to, const RichPara& from) {
  for (const RichPara::Part& p : from.part)
    to.part.Add(p);
}

// Adds every style that a paragraph of t (cells included) uses and that styles lacks,
// with the source's definition. Walks without touching t.
void AddMissingStyles(RichStyles& styles, const RichStyles& source, const RichTxt& t) {
  for (int i = 0; i < t.GetPartCount(); i++) {
    if (t.IsTable(i)) {
      const RichTable& tab = t.GetPartTable(i);
      for (int r = 0; r < tab.GetRows(); r++)
        for (int c = 0; c < tab.GetColumns(); c++)
          if (tab.IsStartingCell(r, c))
            AddMissingStyles(styles, source, tab.GetCell(r, c).text);
    } else {
      const Uuid& id = t.GetParaPart(i).style;
      if (styles.Find(id) < 0) {
        RichStyle style = GetStyle(source, id);
        style.format.style = id;
        styles.Add(id, std::move(style));
      }
    }
  }
}

} // namespace

void RichText::Remove(int pos, int count) {
  if (count <= 0)
    return;
  // Checked before anything is recorded as changed: a range that would end inside a
  // table (or a position on a table without cells) is refused whole.
  int p = pos;
  const RichTxt& probe = static_cast<const RichTxt&>(*this).GetText(p);
  const int e = p + std::min(count, probe.GetLength() - p);
  const PartOffset pi = LocatePart(probe, p);
  const PartOffset pj = LocatePart(probe, e);
  if (!probe.IsPara(pi.part) || !probe.IsPara(pj.part))
    return;

  p = pos;
  RichTxt& t = GetText(p, true);
  const int i = pi.part, j = pj.part;
  if (i == j) {
    t.ReplaceParaRange(i, pi.offset, pj.offset, Array<RichPara::Part>(), styles);
    return;
  }
  RichPara last = t.GetPara(j, styles);
  const RichPara::Format& style = GetStyle(last.format.style).format;
  RichPara head = UnpackPart(t.GetParaPart(i), style);
  t.RemoveParts(i, j - i);
  head.Trim(pi.offset);
  last.Mid(pj.offset);
  AppendParts(head, last);
  head.format = last.format;
  t.SetPara(i, head, style);
  t.RepaintPartsFrom(i);
}

void RichText::Insert(int pos, const RichText& text) {
  // Styles first: even an empty inserted document brings the styles it lacks here.
  AddMissingStyles(styles, text.styles, text);
  if (text.GetLength() == 0)
    return;

  // The inserted text must begin and end with a paragraph; a text that does not is
  // normalized here rather than breaking the joins below.
  const RichTxt* src = &text;
  RichTxt normalized;
  if (!text.IsPara(0) || !text.IsPara(text.GetPartCount() - 1)) {
    normalized = text;
    normalized.Normalize();
    src = &normalized;
  }

  int p = pos;
  {
    const RichTxt& probe = static_cast<const RichTxt&>(*this).GetText(p);
    if (!probe.IsPara(LocatePart(probe, p).part))
      return; // a table without cells: no paragraph to insert into
  }
  p = pos;
  RichTxt& t = GetText(p, true);
  const PartOffset at = LocatePart(t, p);
  const int i = at.part;
  const int n = src->GetPartCount();

  if (n == 1) {
    // One paragraph: its parts go in at the offset.
    const RichPara f =
        UnpackPart(src->GetParaPart(0), quibo::GetStyle(text.styles, t.GetParaPart(i).style).format);
    t.ReplaceParaRange(i, at.offset, at.offset, f.part, styles);
    return;
  }

  const RichPara para = t.GetPara(i, styles);
  const RichPara::Format& pstyle = GetStyle(para.format.style).format;
  RichPara tail = para;
  tail.Mid(at.offset);
  RichPara first = src->GetPara(0, text.styles);
  const RichPara::Format& fstyle = GetStyle(first.format.style).format;
  RichPara head = UnpackPart(t.GetParaPart(i), fstyle);

  Vector<PartHolder> copies = CopyParts(*src, 1, n);
  t.part.insert(t.part.begin() + (i + 1), std::make_move_iterator(copies.begin()),
                std::make_move_iterator(copies.end()));
  t.NoteInserted(i + 1, n - 1);

  RichPara last = UnpackPart(t.GetParaPart(i + n - 1), pstyle);
  // With nothing after the insertion point the last paragraph is the inserted one: an
  // empty one keeps its own character format (the one a removal of it copied), since the
  // paragraph inserted into shows only its last character's.
  const bool own_chars = tail.part.IsEmpty();
  const RichPara::CharFormat chars = last.format.GetCharFormat();
  AppendParts(last, tail);
  last.format = para.format;
  if (own_chars)
    last.format.GetCharFormat() = chars;
  t.SetPara(i + n - 1, last, pstyle);

  head.Trim(at.offset);
  AppendParts(head, first);
  head.format = first.format;
  t.SetPara(i, head, fstyle);

  t.RepaintPartsFrom(i);
}

RichText RichText::Copy(int pos, int count) const {
  RecursiveMutex::Lock lock(mutex);
  RichText r;
  r.styles = styles;
  r.ResetCaches();
  count = std::max(count, 0);
  int p = pos;
  const RichTxt& t = GetText(p);
  const int len = t.GetLength();
  bool toend = false;
  if (len - p < count) {
    count = len - p;
    toend = true;
  }
  const PartOffset a = LocatePart(t, p);
  const PartOffset b = LocatePart(t, p + count);
  // A range that would end inside a table, or a position on a table without cells,
  // copies nothing.
  if (!t.IsPara(a.part) || !t.IsPara(b.part))
    return r;
  if (a.part == b.part)
    r.SetPara(r.GetPartCount(), t.GetParaRange(a.part, a.offset, b.offset, styles), r.styles);
  else {
    r.SetPara(r.GetPartCount(), t.GetParaRange(a.part, a.offset, t.GetPartLength(a.part), styles), r.styles);
    for (int k = a.part + 1; k < b.part; k++) {
      if (t.IsTable(k))
        r.SetPartTable(r.GetPartCount(), RichTable(t.GetPartTable(k)));
      else
        r.SetPara(r.GetPartCount(), t.GetPara(k, styles), r.styles);
      r.ResetCaches();
    }
    r.SetPara(r.GetPartCount(), t.GetParaRange(b.part, 0, b.offset, styles), r.styles);
  }
  if (toend)
    r.SetPara(r.GetPartCount(), RichPara(), r.styles);
  r.ResetCaches();
  return r;
}

int RichText::AdjustSelectionEnd(int anchor, int pos) const {
  RecursiveMutex::Lock lock(mutex);
  int a = anchor;
  const RichTxt& t = GetText(a);
  anchor = std::clamp(anchor, 0, GetLength());
  const int o = anchor - a;
  const int q = std::clamp(pos - o, 0, t.GetLength());
  const int k = LocatePart(t, q).part;
  if (k >= t.GetPartCount() || t.IsPara(k))
    return q + o;
  auto end_of = [&](int m) { return o + t.GetPartPos(m) + t.GetPartLength(m); };
  auto start_of = [&](int m) { return o + t.GetPartPos(m); };
  auto para_before = [&]() {
    for (int m = k - 1; m >= 0; m--)
      if (t.IsPara(m))
        return m;
    return -1;
  };
  auto para_after = [&]() {
    for (int m = k + 1; m < t.GetPartCount(); m++)
      if (t.IsPara(m))
        return m;
    return -1;
  };
  if (q < a) {
    if (int m = para_before(); m >= 0)
      return end_of(m);
    if (int m = para_after(); m >= 0)
      return start_of(m);
    return anchor;
  }
  if (int m = para_after(); m >= 0)
    return start_of(m);
  if (int m = para_before(); m >= 0)
    return end_of(m);
  return anchor;
}

} // namespace quibo
