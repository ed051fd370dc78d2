// A long paragraph read and changed near a range of positions only. A packed paragraph
// (para_pack.h) is its format and then a stream of items, which only a walk from the
// start can place: its index marks the stream every few hundred bytes with the position,
// the next object and the character format there, so that the parts of a range decode
// from the nearest mark and a change rewrites only the bytes between two marks. A key in
// a paragraph of megabytes then costs what it changes.
//
// What the layout keeps of a long paragraph between its edits (its lines) is held beside
// the index, opaque here (LongParaLayout), and told which positions each change replaced.
#pragma once

#include "richtext/model/packed_bytes.h"
#include "richtext/model/para.h"
#include "richtext/model/para_pack.h"
#include "richtext/model/pending_shift.h"

#include <memory>
#include <string_view>
#include <vector>

namespace quibo {

// A paragraph of more positions than this is read and changed through its index.
constexpr int kLongParagraph = kRichParaCacheMaxLength;

class LongParaIndex {
 public:
  // Marks the packed bytes of a paragraph whose parts are packed against base (its
  // style's character format).
  LongParaIndex(std::string_view packed, const Array<RichObject>& objects, const RichPara::CharFormat& base);

  // Whether the marks hold for parts packed against base.
  bool IsFor(const RichPara::CharFormat& base) const { return base == base_; }
  int GetLength() const { return length_; }
  // Field parts: the layout reads only paragraphs without them a window at a time.
  int GetFieldCount() const { return fields_; }
  // The character format in force after the last part: the paragraph's own.
  const RichPara::CharFormat& GetEndFormat() const { return end_format_; }

  // The parts of positions [from, to) (clamped to the paragraph), as the whole paragraph
  // unpacked, trimmed to `to` and cut at `from` holds them.
  Array<RichPara::Part> GetParts(const PackedBytes& packed, const Array<RichObject>& objects, int from,
                                 int to) const;
  // Where the parts begin in the packed bytes: the paragraph format lies before.
  std::size_t GetPartsStart() const { return marks_[0].byte; }
  // Puts `with` in place of positions [from, to): the bytes between the marks around the
  // range are packed again and the objects there replaced; the marks after them move.
  void Replace(PackedBytes& packed, Array<RichObject>& objects, int from, int to,
               const Array<RichPara::Part>& with);

  // Bytes between marks at most (about); tests read it.
  static constexpr std::size_t kSpacing = 512;
  // Bytes packed again up to this many keep as many marks as they had.
  static constexpr std::size_t kKeptMarksSpan = 4 * kSpacing;

 private:
  // A resume point (para_pack.h) in the packed bytes; formats shared with the mark before
  // when equal.
  struct Mark {
    std::size_t byte = 0;
    int pos = 0;
    int object = 0;
    std::shared_ptr<const RichPara::CharFormat> format;
    std::size_t lead = 0;
    std::shared_ptr<const RichPara::CharFormat> lead_format;
  };

  // Marks in `bytes`, which begin at byte start of the packed bytes, walked from `state`
  // at start (after mark `first`), into out; the state becomes that at their end.
  void AddMarks(std::string_view bytes, std::size_t start, const Array<RichObject>& objects,
                PackedPartsState& state, const Mark& first, std::vector<Mark>& out) const;
  Mark MakeMark(const PackedResumePoint& point, std::size_t start, const Mark& before) const;
  // How far a key moved the marks after it.
  struct Shift {
    std::ptrdiff_t bytes = 0;
    int pos = 0;
    int objects = 0;

    Shift& operator+=(const Shift& d) {
      bytes += d.bytes;
      pos += d.pos;
      objects += d.objects;
      return *this;
    }
    bool operator==(const Shift&) const = default;
  };
  struct MoveMark {
    void operator()(Mark& m, const Shift& d, int sign) const;
  };
  // The position of mark k, read without copying the mark (the searches).
  int PosAt(std::size_t k) const { return marks_.Stored(k).pos + marks_.PendingAt(k).pos; }
  // The last mark at or before pos, and the first after it at or beyond `to` (the mark
  // count when none is).
  std::size_t MarkBefore(int pos) const;
  std::size_t MarkFrom(std::size_t after, int to) const;
  // Where mark k lies in the packed bytes, their end for k = the mark count.
  std::size_t ByteOf(const PackedBytes& packed, std::size_t k) const {
    return k < marks_.size() ? std::min(marks_[k].byte, packed.size()) : packed.size();
  }
  // The parts between marks a and b (the end for b = the mark count).
  Array<RichPara::Part> Decode(const PackedBytes& packed, const Array<RichObject>& objects, std::size_t a,
                               std::size_t b) const;

  RichPara::CharFormat base_;
  RichPara::CharFormat end_format_;
  // The first where the parts begin. A key moves every mark after it; the next key moves
  // only those between the two.
  PendingShift<Mark, Shift, MoveMark> marks_;
  int length_ = 0;
  int fields_ = 0;
};

// What the layout keeps of a long paragraph between edits; the model tells it which
// positions each change of the text replaced, and when the editor repainted what the
// changes since the last repaint touched (the change tracking was reset).
class LongParaLayout {
 public:
  virtual void TextReplaced(int pos, int removed, int inserted) = 0;
  virtual void Repainted() = 0;
  virtual ~LongParaLayout() = default;
};

} // namespace quibo
