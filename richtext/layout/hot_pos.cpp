// The table column border under a point. The text walk finds the part under the
// point; a table answers its own borders and frame edges or hands the point to the
// cell under it, whose text walk numbers its nested tables from 1 again. Each level
// adds the tables it passed, so the answer carries the document's table number.
#include "richtext/layout/hot_pos.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "richtext/layout/page.h"
#include "richtext/layout/table_layout.h"
#include "richtext/model/richtext.h"

namespace quibo {

RichHotPos RichTxt::GetHotPos(int x, PagePos y, int tolerance, RichLayoutContext rc) const {
  // Resume at the first part that may end below the point (the parts before end above
  // it), with what the parts before would have left and the tables they hold.
  const int first = std::max(FirstStartAt(y, rc, 1) - 1, 0);
  int64_t passed = GetTablesBefore(first); // tables before the part under the point, nested ones included
  rc = StartOf(first, rc);
  for (int i = first; i < GetPartCount(); i++) {
    RichLayoutContext begin;
    Advance(i, rc, begin);
    const bool table = IsTable(i);
    if (rc.py > y) {
      if (!table)
        break;
      RichHotPos hp = TableGetHotPos(*part[i].table, x, y, tolerance, begin);
      hp.table = (int)std::min<int64_t>((int64_t)hp.table + passed + 1, INT_MAX);
      return hp;
    }
    if (table)
      passed += 1 + (int64_t)GetPartTable(i).GetTableCount();
  }
  return RichHotPos();
}

RichHotPos RichText::GetHotPos(int x, PagePos y, int tolerance, const Rect& page) const {
  RecursiveMutex::Lock lock(mutex);
  RichHotPos hp = RichTxt::GetHotPos(x, y, tolerance, Context(page, PagePos(0, 0)));
  if (hp.IsNullInstance())
    hp.table = 0;
  return hp;
}

} // namespace quibo
