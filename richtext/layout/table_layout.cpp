#include "richtext/layout/table_layout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "richtext/layout/txt_layout.h"
#include "richtext/model/richtext.h"

namespace quibo {

namespace {

int Clamp32(int64_t v) {
  return (int)std::clamp<int64_t>(v, INT_MIN, INT_MAX);
}

// The context in which the text of a cell is walked: the cell's text column on the
// page of the row.
RichLayoutContext CellContext(const RichTable& t, const RichTable::PaintRow& row, const RichTable::PaintCell& pc,
                              const RichCell& cell, const RichLayoutContext& base) {
  RichLayoutContext rc = base;
  rc.page = row.start.page == t.layout.py.page ? t.layout.first_page : t.layout.next_page;
  rc.page.left = pc.textleft;
  rc.page.right = std::max(pc.textleft, pc.textright);
  rc.py = PagePos(row.start.page, Clamp32((int64_t)row.start.y + cell.format.border.top + cell.format.margin.top));
  return rc;
}

int64_t Scale(int v, Zoom z) {
  return z.d ? (int64_t)v * z.m / z.d : 0;
}

// Fills the part of [from, to) lying on each page, x from left to right.
void FillStrip(PageDraw& pw, const PaintInfo& pi, const Rect& first, const Rect& next, int firstpage, int left,
               int right, PagePos from, PagePos to, Color c) {
  if (IsNull(c) || to < from)
    return;
  for (int p = from.page; p <= to.page; p++) {
    const Rect& pg = p == firstpage ? first : next;
    const int top = p == from.page ? from.y : pg.top;
    const int bottom = p == to.page ? to.y : pg.bottom;
    if (bottom <= top)
      continue;
    const int64_t zl = Scale(left, pi.zoom), zt = Scale(top, pi.zoom);
    pw.Page(p).DrawRect(Clamp32(zl), Clamp32(zt), Clamp32(Scale(right, pi.zoom) - zl),
                        Clamp32(Scale(bottom, pi.zoom) - zt), c);
    if (p == INT_MAX)
      break;
  }
}

// Cell (row, column) holding table position pos; pos becomes relative to the cell.
bool FindCell(const RichTable& t, int& pos, int& row, int& column) {
  for (int r = 0; r < t.GetRows(); r++)
    for (int c = 0; c < t.GetColumns(); c++)
      if (t.IsStartingCell(r, c)) {
        const int l = t.GetCell(r, c).text.GetLength();
        row = r;
        column = c;
        if (pos <= l)
          return true;
        pos -= l + 1;
      }
  return row >= 0;
}

Point Master(const RichTable& t, int r, int c) {
  if (t.IsStartingCell(r, c))
    return Point(c, r);
  return t.GetSlot(r, c).master;
}

} // namespace

Vector<int> TableColumnEdges(const RichTable::Format& f, int left, int right) {
  const int n = (int)f.column.size();
  Vector<int> x;
  int64_t sum = 0;
  for (int w : f.column)
    sum += std::max(w, 0);
  const int64_t width = std::max<int64_t>((int64_t)right - left, 0);
  int64_t acc = 0;
  for (int i = 0; i <= n; i++) {
    int64_t e;
    if (sum > 0)
      e = left + acc * width / sum;
    else
      e = left + (n ? width * i / n : 0);
    x.push_back(Clamp32(e));
    if (i < n)
      acc += std::max(f.column[i], 0);
  }
  return x;
}

RichLayoutContext RealizeTable(RichTable& t, RichLayoutContext rc) {
  RichTable::Layout& lay = t.layout;
  const RichTable::Format& f = t.format;
  lay.row.clear();
  lay.header_row.clear();
  lay.hasheader = false;
  lay.size = Size(t.GetColumns(), t.GetRows());
  rc.py.y = Clamp32((int64_t)rc.py.y + f.before);
  lay.py = rc.py;
  lay.first_page = rc.page;
  {
    RichLayoutContext n = rc;
    n.Page();
    lay.next_page = n.page;
  }
  lay.header_page = lay.next_page;
  const int left = Clamp32((int64_t)rc.page.left + f.lm);
  const int right = std::max(left, Clamp32((int64_t)rc.page.right - f.rm));
  const int frame = std::max(f.frame, 0), grid = std::max(f.grid, 0);
  const Vector<int> x = TableColumnEdges(f, left + std::min(frame, (right - left) / 2),
                                         right - std::min(frame, (right - left) / 2));
  const int nc = t.GetColumns(), nr = t.GetRows();
  // Where each row's spanned cells end, indexed by the row in which they end.
  Vector<PagePos> spanend;
  spanend.assign(nr, PagePos(INT_MIN, 0));
  PagePos y = PagePos(rc.py.page, Clamp32((int64_t)rc.py.y + frame));
  for (int r = 0; r < nr; r++) {
    RichTable::PaintRow& row = lay.row.emplace_back();
    row.cell.resize(nc);
    row.first = r == 0;
    row.above = y;
    row.start = y;
    for (int c = 0; c < nc; c++) {
      RichTable::PaintCell& pc = row.cell[c];
      if (!t.IsStartingCell(r, c))
        continue;
      const RichCell& cell = t.GetCell(r, c);
      const int ce = std::min(c + std::max(cell.hspan, 0) + 1, nc);
      pc.left = x[c];
      pc.right = x[ce] - (ce < nc ? grid : 0);
      pc.textleft = Clamp32((int64_t)pc.left + cell.format.border.left + cell.format.margin.left);
      pc.textright = Clamp32((int64_t)pc.right - cell.format.border.right - cell.format.margin.right);
      pc.valid = true;
    }
    // A row whose first lines do not fit below starts on the next page.
    if (!IsEndlessPage(rc.page) && row.start.y > (row.start.page == lay.py.page ? lay.first_page : lay.next_page).top) {
      bool fits = true;
      for (int c = 0; c < nc && fits; c++)
        if (row.cell[c].valid) {
          const RichCell& cell = t.GetCell(r, c);
          RichLayoutContext cc = CellContext(t, row, row.cell[c], cell, rc);
          const Rect pg = cc.page;
          if (cell.text.GetFirstLinePos(cc).page != row.start.page ||
              (int64_t)row.start.y + cell.format.border.top + cell.format.margin.top > pg.bottom)
            fits = false;
        }
      if (!fits) {
        rc.py = row.start;
        rc.Page();
        row.start = rc.py;
        row.above = rc.py;
      }
    }
    PagePos rowend = row.start;
    for (int c = 0; c < nc; c++) {
      RichTable::PaintCell& pc = row.cell[c];
      if (!pc.valid)
        continue;
      const RichCell& cell = t.GetCell(r, c);
      RichLayoutContext cc = CellContext(t, row, pc, cell, rc);
      for (int i = 0; i < cell.text.GetPartCount(); i++) {
        RichLayoutContext b;
        cell.text.Advance(i, cc, b);
      }
      PagePos e(cc.py.page, Clamp32((int64_t)cc.py.y + cell.format.margin.bottom + cell.format.border.bottom));
      if (e.page == row.start.page)
        e.y = std::max<int>(e.y, Clamp32((int64_t)row.start.y + cell.format.minheight));
      pc.end = e;
      const int last = std::min(r + std::max(cell.vspan, 0), nr - 1);
      if (last == r)
        rowend = std::max(rowend, e);
      else
        spanend[last] = std::max(spanend[last], e);
    }
    rowend = std::max(rowend, spanend[r]);
    row.end = rowend;
    y = r + 1 < nr ? PagePos(rowend.page, Clamp32((int64_t)rowend.y + grid)) : rowend;
  }
  // Spanned cells and the cells of a row all end where the row does.
  for (int r = 0; r < nr; r++)
    for (int c = 0; c < nc; c++)
      if (lay.row[r].cell[c].valid) {
        const int last = std::min(r + std::max(t.GetCell(r, c).vspan, 0), nr - 1);
        lay.row[r].cell[c].end = lay.row[last].end;
        lay.row[r].cell[c].bottom = true;
      }
  lay.end = PagePos(y.page, Clamp32((int64_t)y.y + frame));
  if (lay.end.page > rc.py.page) {
    rc.py.page = lay.end.page - 1;
    rc.Page();
  }
  rc.py = lay.end;
  return rc;
}

void AdvanceTable(RichTable& t, bool baselevel, RichLayoutContext& rc, RichLayoutContext& begin) {
  if (t.format.newhdrftr && baselevel)
    rc.HeaderFooter(t.header_text.get(), t.footer_text.get());
  if (t.format.newpage && !IsEndlessPage(rc.page))
    rc.Page();
  begin = rc;
  RichLayoutContext end = RealizeTable(t, rc);
  end.py.y = Clamp32((int64_t)end.py.y + t.format.after);
  if (!IsEndlessPage(end.page) && end.py.y > end.page.bottom)
    end.Page();
  rc = end;
}

void PaintTable(RichTable& t, PageDraw& pw, const RichLayoutContext& begin, const PaintInfo& pi, bool) {
  RichTable::Layout& lay = t.layout;
  if (t.GetRows() == 0 || t.GetColumns() == 0)
    return;
  const RichTable::Format& f = t.format;
  const int left = Clamp32((int64_t)begin.page.left + f.lm);
  const int right = std::max(left, Clamp32((int64_t)begin.page.right - f.rm));
  const int firstpage = lay.py.page;
  // The frame, then the grid as what shows between the cells.
  FillStrip(pw, pi, lay.first_page, lay.next_page, firstpage, left, right, lay.py, lay.end, pi.ResolvePaper(f.framecolor));
  const int frame = std::min(std::max(f.frame, 0), (right - left) / 2);
  PagePos gtop(lay.py.page, Clamp32((int64_t)lay.py.y + frame));
  PagePos gbottom(lay.end.page, Clamp32((int64_t)lay.end.y - frame));
  FillStrip(pw, pi, lay.first_page, lay.next_page, firstpage, left + frame, right - frame, gtop, gbottom,
            pi.ResolvePaper(f.gridcolor));
  const bool whole = pi.sell < 0 && pi.selh > 0;
  int offset = 0;
  for (int r = 0; r < t.GetRows() && r < int(lay.row.size()); r++) {
    const RichTable::PaintRow& row = lay.row[r];
    for (int c = 0; c < t.GetColumns(); c++) {
      if (!t.IsStartingCell(r, c) || c >= int(row.cell.size()) || !row.cell[c].valid)
        continue;
      const RichTable::PaintCell& pc = row.cell[c];
      const RichCell& cell = t.GetCell(r, c);
      FillStrip(pw, pi, lay.first_page, lay.next_page, firstpage, pc.left, pc.right, row.start, pc.end,
                pi.ResolvePaper(cell.format.color));
      const Rect& b = cell.format.border;
      const Color bc = pi.ResolvePaper(cell.format.bordercolor);
      if (b.left > 0)
        FillStrip(pw, pi, lay.first_page, lay.next_page, firstpage, pc.left, pc.left + b.left, row.start, pc.end, bc);
      if (b.right > 0)
        FillStrip(pw, pi, lay.first_page, lay.next_page, firstpage, pc.right - b.right, pc.right, row.start, pc.end, bc);
      if (b.top > 0)
        FillStrip(pw, pi, lay.first_page, lay.next_page, firstpage, pc.left, pc.right, row.start,
                  PagePos(row.start.page, row.start.y + b.top), bc);
      if (b.bottom > 0)
        FillStrip(pw, pi, lay.first_page, lay.next_page, firstpage, pc.left, pc.right,
                  PagePos(pc.end.page, pc.end.y - b.bottom), pc.end, bc);
      PaintInfo cpi = pi;
      cpi.sell -= offset;
      cpi.selh -= offset;
      if (cpi.highlightpara >= 0)
        cpi.highlightpara -= offset;
      RichLayoutContext cc = CellContext(t, row, pc, cell, begin);
      cell.text.Paint(pw, cc, cpi);
      const bool cellsel = pi.tablesel == 0 && pi.cells.left <= c && c <= pi.cells.right &&
                           pi.cells.top <= r && r <= pi.cells.bottom;
      if (whole || cellsel)
        for (int p = row.start.page; p <= pc.end.page; p++) {
          const Rect& pg = p == firstpage ? lay.first_page : lay.next_page;
          const int top = p == row.start.page ? row.start.y : pg.top;
          const int bottom = p == pc.end.page ? pc.end.y : pg.bottom;
          const int64_t zl = Scale(pc.left, pi.zoom), zt = Scale(top, pi.zoom);
          pi.DrawSelection(pw.Page(p), Clamp32(zl), Clamp32(zt), Clamp32(Scale(pc.right, pi.zoom) - zl),
                           Clamp32(Scale(bottom, pi.zoom) - zt));
        }
      offset += cell.text.GetLength() + 1;
    }
  }
}

RichCaret TableCaret(RichTable& t, int pos, const RichLayoutContext& begin) {
  RealizeTable(t, begin);
  int row = -1, column = -1;
  if (!FindCell(t, pos, row, column) || row >= int(t.layout.row.size()))
    return RichCaret();
  const RichTable::PaintRow& pr = t.layout.row[row];
  const RichCell& cell = t.GetCell(row, column);
  return cell.text.GetCaret(pos, CellContext(t, pr, pr.cell[column], cell, begin));
}

int TablePos(RichTable& t, int x, PagePos y, const RichLayoutContext& begin) {
  RealizeTable(t, begin);
  const int nr = std::min(t.GetRows(), int(t.layout.row.size())), nc = t.GetColumns();
  if (nr == 0 || nc == 0)
    return 0;
  int r = 0;
  while (r < nr - 1 && t.layout.row[r].end <= y)
    r++;
  int c = 0;
  const RichTable::PaintRow& pr = t.layout.row[r];
  for (int k = 0; k < nc; k++)
    if (pr.cell[k].valid || !t.IsStartingCell(r, k)) {
      Point m = Master(t, r, k);
      const RichTable::PaintCell& pc = t.layout.row[m.y].cell[m.x];
      if (x >= pc.left)
        c = k;
    }
  const Point m = Master(t, r, c);
  const RichTable::PaintRow& mr = t.layout.row[m.y];
  const RichCell& cell = t.GetCell(m.y, m.x);
  return t.GetCellOffset(m.y, m.x) + cell.text.GetPos(x, y, CellContext(t, mr, mr.cell[m.x], cell, begin));
}

int TableVertMove(RichTable& t, int pos, int gx, const RichLayoutContext& rc, int dir) {
  RealizeTable(t, rc);
  const int nr = std::min(t.GetRows(), int(t.layout.row.size())), nc = t.GetColumns();
  if (nr == 0 || nc == 0)
    return -1;
  auto ColumnAt = [&](int r) {
    int c = 0;
    for (int k = 0; k < nc; k++) {
      const Point m = Master(t, r, k);
      if (gx >= t.layout.row[m.y].cell[m.x].left)
        c = k;
    }
    return c;
  };
  int r, ppos;
  Point m;
  if (pos < 0) {
    r = dir < 0 ? nr - 1 : 0;
    m = Master(t, r, ColumnAt(r));
    ppos = -1;
  } else {
    int row = -1, column = -1;
    ppos = pos;
    if (!FindCell(t, ppos, row, column))
      return -1;
    m = Point(column, row);
  }
  for (;;) {
    const RichTable::PaintRow& pr = t.layout.row[m.y];
    const RichCell& cell = t.GetCell(m.y, m.x);
    const int q = cell.text.GetVertMove(ppos, gx, CellContext(t, pr, pr.cell[m.x], cell, rc), dir);
    if (q >= 0)
      return t.GetCellOffset(m.y, m.x) + q;
    // Leave the cell: below its span going down, above its first row going up.
    r = dir < 0 ? m.y - 1 : m.y + std::max(cell.vspan, 0) + 1;
    if (r < 0 || r >= nr)
      return -1;
    m = Master(t, r, ColumnAt(r));
    ppos = -1;
  }
}

void TableGatherValPos(RichTable& t, Vector<RichValuePos>& f, const RichLayoutContext& begin, int pos, int kind) {
  RealizeTable(t, begin);
  for (int r = 0; r < t.GetRows() && r < int(t.layout.row.size()); r++)
    for (int c = 0; c < t.GetColumns(); c++)
      if (t.IsStartingCell(r, c) && t.layout.row[r].cell[c].valid) {
        const RichCell& cell = t.GetCell(r, c);
        cell.text.GatherValPos(f, CellContext(t, t.layout.row[r], t.layout.row[r].cell[c], cell, begin),
                               pos + t.GetCellOffset(r, c), kind);
      }
}

int TableWidth(const RichTable& t, const RichStyles& styles) {
  const RichTable::Format& f = t.format;
  int64_t sum = 0;
  for (int w : f.column)
    sum += std::max(w, 0);
  int64_t natural = 0;
  for (int r = 0; r < t.GetRows(); r++)
    for (int c = 0; c < t.GetColumns(); c++) {
      if (!t.IsStartingCell(r, c) || t.GetCell(r, c).hspan > 0)
        continue;
      const RichCell& cell = t.GetCell(r, c);
      const int w = f.column[c];
      if (w <= 0 || sum <= 0)
        continue;
      const int64_t content = (int64_t)cell.text.GetWidth(styles) + cell.format.margin.left +
                              cell.format.margin.right + cell.format.border.left + cell.format.border.right +
                              std::max(f.grid, 0);
      natural = std::max(natural, (sum * content + w - 1) / w);
    }
  natural += 2 * (int64_t)std::max(f.frame, 0) + f.lm + f.rm;
  return (int)std::clamp<int64_t>(natural, 0, INT_MAX);
}

PagePos TableFirstLinePos(RichTable& t, const RichLayoutContext& rc) {
  if (t.GetRows() == 0)
    return rc.py;
  RealizeTable(t, rc);
  if (t.layout.row.empty())
    return rc.py;
  PagePos p = t.layout.row[0].start;
  p.y -= std::max(t.format.frame, 0);
  return p;
}

} // namespace quibo
