// Table layout: column edges, rows laid out down the pages (a row that does not fit
// starts on the next page, header rows repeat on the following pages, kept rows and
// kept tables move whole), cell heights and vertical alignment, and the table-level
// painting and queries used by the text walk.
//
// The table's operations are free functions over RichTable (the model holds the data,
// the layout the algorithms), defined in three files: table_layout.cpp (layout, cache,
// change tracking, natural width), table_paint.cpp (painting) and table_geometry.cpp
// (caret, point, border, vertical move, marked values). The repaint query of an edited
// table is
//   int TableGetInvalid(RichTable& t, PagePos& top, PagePos& bottom, const RichLayoutContext& rc,
//                       RepeatedBand* copies);
// and the border query
//   RichHotPos TableGetHotPos(RichTable& t, int x, PagePos y, int tolerance, const RichLayoutContext& rc);
//
// The cached layout (RichTable::layout) is reused while the table starts at the same
// place with the same page rectangles; every operation below realizes it first.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/core/containers.h"
#include "platform/draw/draw.h"
#include "platform/draw/geometry.h"
#include "richtext/layout/hot_pos.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/layout/para_geometry.h"
#include "richtext/model/table.h"

namespace quibo {

// Helpers the table files share: an int64 value clamped into int; the last row or
// column (first + span, within count) that a span reaches.
int ClampInt(int64_t v);
int ClampSpan(int first, int span, int count);
// No cell of an upper row reaches into row r: the row moves to the next page by itself,
// and the rows from it on are laid out and painted without the rows above.
bool RowIsFree(const RichTable& t, int r);

// The page context in which the table's rows on `page` are laid out: the first-page
// rectangle (whose page start gives the following one) on the table's first page, the
// following-page rectangle after it, the header rectangle for repeated header rows.
RichLayoutContext TablePageContext(const RichTable::Layout& lay, const RichLayoutContext& base, int page,
                                   bool header);

// Column edges (count + 1) for the rectangle [left, right). The products are 64-bit;
// relative widths summing to 0 give equal columns.
Vector<int> TableColumnEdges(const RichTable::Format& f, int left, int right);

// The table's rectangles for the context's page rectangle: first the one on the page
// where the table starts, then the one on the following pages (before any lowering
// under repeated header rows).
void TableRects(const RichTable& t, const RichLayoutContext& rc, Rect& first, Rect& next);

// The table's layout for the context (rc.py is where the table begins): the cached one
// when the position and both rectangles are unchanged, else a fresh one.
const RichTable::Layout& RealizeTable(RichTable& t, const RichLayoutContext& rc);

// Where a cell ends when laid out from rc.py inside rc's (column) rectangle.
PagePos CellHeight(const RichCell& cell, RichLayoutContext rc);
// Where a cell's text starts under its vertical alignment: rc's rectangle is the
// cell's content rectangle, rc.py the row's start, spanend where the cell's rows end.
PagePos CellAlign(const RichCell& cell, const RichLayoutContext& rc, PagePos spanend);
// The cell's rectangle inside its border and margins (may be empty).
Rect CellContentRect(const RichCell& cell, const Rect& column);

// The context in which the cell starting at rows[r].cell[c] is laid out: the cell's
// column between the grid lines, the page rectangle of the row's page, positioned at the
// row's start. header: rows are the repeated header rows (laid out on page 0).
RichLayoutContext CellColumnContext(const RichTable& t, const Vector<RichTable::PaintRow>& rows, int r, int c,
                                    const RichLayoutContext& base, bool header);
// The column of the laid-out cell (r, c) over the context's whole page height, at the
// row's start (the form the border, vertical-move and value queries use).
RichLayoutContext CellColumnOnPage(const RichTable& t, int r, int c, const RichLayoutContext& begin);
// The context of a cell's text inside the column context cc: the content rectangle and
// the start under the cell's vertical alignment. False when there is no room for text.
bool CellTextContext(const RichCell& cell, const RichLayoutContext& cc, PagePos spanend,
                     RichLayoutContext& tc);
// Calls fn(row, column, offset) for each laid-out cell in position order (offset: the
// cell's start within the table) until fn answers true; answers whether it did. From
// row `from` on, when given.
template <class F>
bool ForEachTableCell(const RichTable& t, F fn, int from = 0) {
  const int nr = std::min(t.GetRows(), (int)t.layout.row.size());
  from = std::clamp(from, 0, nr);
  int offset = from > 0 ? ClampInt(t.GetRowStart(from).pos) : 0;
  for (int r = from; r < nr; r++)
    for (int c = 0; c < t.GetColumns(); c++)
      if (t.layout.row[r].cell[c].valid) {
        if (fn(r, c, offset))
          return true;
        offset += t.GetCell(r, c).text.GetLength() + 1;
      }
  return false;
}
// Where the cell starting at rows[r].cell[c] ends its last row.
PagePos CellSpanEnd(const RichTable& t, const Vector<RichTable::PaintRow>& rows, int r, int c);

// The walk's table operations; begin is the context at which the table starts.
void AdvanceTable(RichTable& table, bool baselevel, RichLayoutContext& rc, RichLayoutContext& begin);
PagePos TableFirstLinePos(RichTable& table, const RichLayoutContext& rc);
int TableWidth(const RichTable& table, const RichStyles& styles);

// What an edit inside the table needs repainted: -1 nothing (no change recorded since
// the last reset), 0 only [top, bottom) (the rows of the one changed cell) and, in a header
// row the table repeats, `copies` (each following page's copy of the rows), 1 the whole
// table and everything after it (top is left alone). Without `copies` an edit that shows
// in such copies answers 1.
int TableGetInvalid(RichTable& t, PagePos& top, PagePos& bottom, const RichLayoutContext& rc,
                    RepeatedBand* copies = nullptr);

// Painting (table_paint.cpp). baselevel: the table belongs to the document's own text.
void PaintTable(RichTable& table, PageDraw& pw, const RichLayoutContext& begin, const PaintInfo& pi,
                bool baselevel);
// A cell border in r (device units) of widths b and inner margins m; round draws
// quarter-ellipse corners around the area inside border and margin.
void DrawCellBorder(Draw& w, const Rect& r, const Rect& b, const Rect& m, Color color, bool round);
// A filled quarter ring centred on (x, y) between the outer reach (cx, cy) and the
// inner reach (ix, iy); plain rectangles when a reach has no curve.
void DrawCorner(Draw& w, int x, int y, int cx, int cy, int ix, int iy, Color color);

// Queries (table_geometry.cpp); positions are relative to the table's start.
RichCaret TableCaret(RichTable& table, int pos, const RichLayoutContext& begin);
int TablePos(RichTable& table, int x, PagePos y, const RichLayoutContext& begin);
int TableVertMove(RichTable& table, int pos, int gx, const RichLayoutContext& rc, int dir);
// Defined in table_hot_pos.cpp.
RichHotPos TableGetHotPos(RichTable& table, int x, PagePos y, int tolerance, const RichLayoutContext& begin);
void TableGatherValPos(RichTable& table, Vector<RichValuePos>& f, const RichLayoutContext& begin, int pos,
                       int kind);

} // namespace quibo
