// Geometry queries inside a laid-out table: the caret of a position, the position under
// a point, the column border under a point, moving a line up or down from cell to cell,
// and the marked values of the cells. Positions are relative to the table's start;
// cells count in row order, each cell's text followed by one separator position.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "richtext/layout/table_layout.h"
#include "richtext/model/richtext.h"

namespace quibo {

namespace {

// The cell that covers slot (r, c): the cell itself when one starts there.
Point Master(const RichTable& t, int r, int c) {
  if (t.IsStartingCell(r, c))
    return Point(c, r);
  return t.GetSlot(r, c).master;
}

} // namespace

RichCaret TableCaret(RichTable& t, int pos, const RichLayoutContext& begin) {
  const RichTable::Layout& lay = RealizeTable(t, begin);
  RichCaret caret;
  // From the row holding pos.
  const int first = t.RowOfPos(pos) < (int)lay.row.size() ? t.RowOfPos(pos) : 0;
  pos -= ClampInt(t.GetRowStart(first).pos);
  ForEachTableCell(
      t,
      [&](int r, int c, int) {
        const RichCell& cell = t.GetCell(r, c);
        const int l = cell.text.GetLength();
        if (pos > l) {
          pos -= l + 1;
          return false;
        }
        RichLayoutContext tc;
        if (CellTextContext(cell, CellColumnContext(t, lay.row, r, c, begin, false),
                            CellSpanEnd(t, lay.row, r, c), tc))
          caret = cell.text.GetCaret(pos, tc);
        return true;
      },
      first);
  return caret;
}

int TablePos(RichTable& t, int x, PagePos y, const RichLayoutContext& begin) {
  const RichTable::Layout& lay = RealizeTable(t, begin);
  const int nc = t.GetColumns();
  const int grid = std::max(t.format.grid, 0);
  int answer = -1, end = 0;
  ForEachTableCell(t, [&](int r, int c, int offset) {
    const RichCell& cell = t.GetCell(r, c);
    const RichTable::PaintCell& pc = lay.row[r].cell[c];
    const PagePos e = CellSpanEnd(t, lay.row, r, c);
    end = offset + cell.text.GetLength() + 1;
    if (y >= e || (c > 0 && (int64_t)x < (int64_t)pc.textleft - grid) ||
        (ClampSpan(c, cell.hspan, nc) < nc - 1 && x >= pc.textright))
      return false;
    RichLayoutContext tc;
    answer = offset;
    if (CellTextContext(cell, CellColumnContext(t, lay.row, r, c, begin, false), e, tc))
      answer += cell.text.GetPos(x, y, tc);
    return true;
  });
  return answer >= 0 ? answer : std::max(end - 1, 0);
}

int TableVertMove(RichTable& t, int pos, int gx, const RichLayoutContext& rc, int dir) {
  const int nr = t.GetRows(), nc = t.GetColumns();
  if (nr == 0 || nc == 0)
    return -1;
  // Vertical moves are asked with the context of the text's start, not of the table's:
  // the layout made for it must not replace the one the painting uses.
  struct KeepLayout {
    RichTable& t;
    RichTable::Layout saved;
    ~KeepLayout() { t.layout = std::move(saved); }
  } keep{t, t.layout};
  const RichTable::Layout& lay = RealizeTable(t, rc);
  if ((int)lay.row.size() != nr)
    return -1;
  // Entering a row: the first column whose text column reaches right of the goal.
  auto EntryColumn = [&](int r) {
    for (int k = 0; k < nc; k++) {
      const Point m = Master(t, r, k);
      if (lay.row[m.y].cell[m.x].textright > gx)
        return k;
    }
    return nc - 1;
  };
  int r = 0, c = 0, ppos = -1;
  if (pos < 0) {
    r = dir < 0 ? nr - 1 : 0;
    c = EntryColumn(r);
  } else {
    ForEachTableCell(t, [&](int row, int column, int offset) {
      const int l = t.GetCell(row, column).text.GetLength();
      if (pos - offset > l)
        return false;
      r = row;
      c = column;
      ppos = pos - offset;
      return true;
    });
  }
  for (;;) {
    // A slot covered by a spanned cell is answered by that cell.
    const Point m = Master(t, r, c);
    const RichCell& cell = t.GetCell(m.y, m.x);
    RichLayoutContext cc = CellColumnOnPage(t, m.y, m.x, rc);
    cc.page = CellContentRect(cell, cc.page);
    cc.py = rc.py;
    const int q = cell.text.GetVertMove(ppos, gx, cc, dir);
    if (q >= 0)
      return t.GetCellOffset(m.y, m.x) + q;
    // Leaving a cell downwards continues below its span.
    r = dir < 0 ? m.y - 1 : ClampSpan(m.y, cell.vspan, INT_MAX) + 1;
    if (r < 0 || r >= nr)
      return -1;
    ppos = -1;
  }
}

void TableGatherValPos(RichTable& t, Vector<RichValuePos>& f, const RichLayoutContext& begin, int pos,
                       int kind) {
  const RichTable::Layout& lay = RealizeTable(t, begin);
  ForEachTableCell(t, [&](int r, int c, int offset) {
    const RichCell& cell = t.GetCell(r, c);
    RichLayoutContext tc;
    if (CellTextContext(cell, CellColumnOnPage(t, r, c, begin), CellSpanEnd(t, lay.row, r, c), tc))
      cell.text.GatherValPos(f, tc, pos + offset, kind);
    return false;
  });
}

} // namespace quibo
