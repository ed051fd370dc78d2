// The column border or frame edge of a table under a point, for dragging columns wider
// or narrower; tables nested in cells answer their own borders.
#include <cstdint>
#include <cstdlib>

#include "richtext/layout/table_layout.h"
#include "richtext/model/richtext.h"

namespace quibo {

// The frame's left and right edges are checked first. Then the cells are walked in row order until
// one reaches below y: a column border near x wins, otherwise the cell under x answers with its
// own text's hot position.
RichHotPos TableGetHotPos(RichTable& t, int x, PagePos y, int tolerance, const RichLayoutContext& begin) {
  const RichTable::Layout& lay = RealizeTable(t, begin);
  const Rect& fp = lay.first_page;
  RichHotPos hp;
  // The tolerance is inclusive and computed in 64 bits: with the edge at 100 and a tolerance of 5,
  // x=105 still counts as near.
  auto Near = [&](int edge) { return std::llabs((int64_t)x - edge) <= tolerance; };
  auto Border = [&](int column, int edge, bool inner) {
    hp.column = column;
    hp.delta = ClampInt((int64_t)x - edge);
    // The outer edges report left and cx as 0; the inner borders carry the first page's table
    // rectangle.
    hp.left = inner ? fp.left : 0;
    hp.cx = inner ? fp.Width() : 0;
    hp.textleft = begin.page.left;
    hp.textcx = begin.page.Width();
  };
  if (Near(fp.left)) {
    Border(RichHotPos::kLeftEdge, fp.left, false);
    return hp;
  }
  if (Near(fp.right)) {
    Border(RichHotPos::kRightEdge, fp.right, false);
    return hp;
  }
  const int nc = t.GetColumns();
  const int64_t grid = std::max(t.format.grid, 0);
  int tables = 0;
  ForEachTableCell(t, [&](int r, int c, int) {
    const RichCell& cell = t.GetCell(r, c);
    const RichTable::PaintCell& pc = lay.row[r].cell[c];
    const PagePos e = CellSpanEnd(t, lay.row, r, c);
    if (e > y) {
      const int last = ClampSpan(c, cell.hspan, nc);
      if (last < nc - 1 && Near(pc.right)) {
        Border(last, pc.right, true);
        return true;
      }
      if ((c == 0 || x >= pc.left - grid) && (last == nc - 1 || x < pc.right)) {
        RichLayoutContext tc;
        if (CellTextContext(cell, CellColumnOnPage(t, r, c, begin), e, tc)) {
          hp = cell.text.GetHotPos(x, y, tolerance, tc);
          // Offsets the nested table's index by the tables counted in the cells walked before this
          // one.
          hp.table += tables;
        }
        return true;
      }
    }
    tables += cell.text.GetTableCount();
    return false;
  });
  return hp;
}

} // namespace quibo
