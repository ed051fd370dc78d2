// RichPackedParts: the first parts of a paragraph, packed while the rest of it is still
// being read. A reader of a long paragraph hands its parts over as it goes, so that the
// paragraph never stands whole as 4-byte characters; RichTxt::SetPara then stores these
// parts followed by those of a RichPara, in the very bytes RichPara::Pack gives the
// whole paragraph.
#pragma once

#include "richtext/model/para.h"

#include <cstdint>
#include <vector>

namespace quibo {

class RichPackedParts {
 public:
  // Packs `parts` after those held, against base, the character format of the style
  // the paragraph will have (the base of the first call holds for every later one).
  void Append(const Array<RichPara::Part>& parts, const RichPara::CharFormat& base);
  // Packs `part` before those held (a list's label known once the text is read).
  void Prepend(const RichPara::Part& part, const RichPara::CharFormat& base);

  bool IsEmpty() const { return parts_ == 0; }
  // Positions of the parts held.
  std::int64_t GetLength() const { return length_; }
  bool HasIndexEntries() const { return index_entries_; }
  const RichPara::CharFormat& GetBase() const { return base_; }

  // Appends the packed parts to `out`, which ends after a part of format prev (the
  // style's format before any part), and their objects to `objects`; prev becomes the
  // format of the last part. Each block is freed once copied; this ends empty.
  void MoveInto(String& out, RichPara::CharFormat& prev, Array<RichObject>& objects);
  // The parts unpacked, for a paragraph stored against another base; this ends empty.
  Array<RichPara::Part> Unpack();
  std::size_t GetByteCount() const;

 private:
  RichPara::CharFormat base_;
  // The formats of the first and of the last part held: the blocks leave out the first
  // part's change of format, which depends on what stands before it.
  RichPara::CharFormat first_, last_;
  std::vector<String> blocks_;
  Array<RichObject> objects_;
  std::int64_t parts_ = 0;
  std::int64_t length_ = 0;
  bool index_entries_ = false;
};

} // namespace quibo
