// Table layout: column edges, rows laid out down the pages (a row that does not fit
// starts on the next page), and the table-level painting and queries used by the text
// walk. The table's cached layout (RichTable::layout) holds the rows of the last walk.
#pragma once

#include "platform/core/containers.h"
#include "platform/draw/geometry.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/layout/para_geometry.h"
#include "richtext/model/table.h"

namespace quibo {

// Column edges (count + 1) inside the table's frame for the rectangle [left, right).
// The products are 64-bit; relative widths summing to 0 give equal columns.
Vector<int> TableColumnEdges(const RichTable::Format& f, int left, int right);

// Lays the table out from rc's position (rc is a copy); answers the context at its end.
RichLayoutContext RealizeTable(RichTable& table, RichLayoutContext rc);

// The walk's table operations; begin is the context at which the table starts.
void AdvanceTable(RichTable& table, bool baselevel, RichLayoutContext& rc, RichLayoutContext& begin);
void PaintTable(RichTable& table, PageDraw& pw, const RichLayoutContext& begin, const PaintInfo& pi,
                bool baselevel);
RichCaret TableCaret(RichTable& table, int pos, const RichLayoutContext& begin);
int TablePos(RichTable& table, int x, PagePos y, const RichLayoutContext& begin);
int TableVertMove(RichTable& table, int pos, int gx, const RichLayoutContext& rc, int dir);
void TableGatherValPos(RichTable& table, Vector<RichValuePos>& f, const RichLayoutContext& begin, int pos,
                       int kind);
int TableWidth(const RichTable& table, const RichStyles& styles);
PagePos TableFirstLinePos(RichTable& table, const RichLayoutContext& rc);

} // namespace quibo
