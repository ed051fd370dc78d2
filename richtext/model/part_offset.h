// Where a position relative to a text lies, for the range operations of the document.
#pragma once

#include "richtext/model/rich_txt.h"

#include <algorithm>

namespace quibo {

// Part i and the offset inside it. A position at the end of a part belongs to that part;
// one past the last part gives the part count and offset 0.
struct PartOffset {
  int part = 0;
  int offset = 0;
};

inline PartOffset LocatePart(const RichTxt& t, int pos) {
  PartOffset r;
  r.part = t.PartOfPos(pos);
  if (r.part < t.GetPartCount())
    r.offset = std::max(pos - t.GetPartPos(r.part), 0);
  return r;
}

} // namespace quibo
