// Painting a laid-out table page by page: cell backgrounds and borders (straight or
// rounded), cell texts, grid lines, repeated header rows, the frame around the part of
// the table on each page, and the cell or whole-table selection. Coordinates are the
// document's, scaled by the painting's zoom.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "richtext/layout/rich_text_icons.h"
#include "richtext/layout/table_layout.h"
#include "richtext/model/richtext.h"

namespace quibo {

namespace {

int Zm(int v, Zoom z) { return z.d ? ClampInt((int64_t)v * z.m / z.d) : 0; }

// Frame, grid, border and margin widths never vanish when zoomed down: a non-zero width
// stays at least 1 unit.
int ZmFloor(int v, Zoom z) {
  if (v <= 0)
    return 0;
  return std::max(Zm(v, z), 1);
}

Rect ZmFloor(const Rect& r, Zoom z) {
  return Rect(ZmFloor(r.left, z), ZmFloor(r.top, z), ZmFloor(r.right, z), ZmFloor(r.bottom, z));
}

// The vertical extent of the table on the pages after a break (device units); left and
// right are set per cell.
struct Strip {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// The pages painted: pieces on other pages are not drawn (their targets draw nothing),
// so that a cell running over many pages costs what the painted pages show of it.
struct PageRange {
  int first = 0, last = INT_MAX;
};

// For each painted page a piece from top (on page `from`) to bottom (on page `to`)
// covers: the rest of the first strip, whole following strips between, the head of the
// last one.
template <class F>
void ForPieces(const PageRange& pages, int from, int to, const Strip& first, const Strip& next, int top,
               int bottom, F fn) {
  auto Painted = [&](int p) { return p >= pages.first && p <= pages.last; };
  if (from >= to) {
    if (Painted(from))
      fn(from, first.left, first.right, top, bottom);
    return;
  }
  if (Painted(from))
    fn(from, first.left, first.right, top, first.bottom);
  for (int p = std::max(from + 1, pages.first); p < to && p <= pages.last; p++)
    fn(p, next.left, next.right, next.top, next.bottom);
  if (Painted(to))
    fn(to, next.left, next.right, next.top, bottom);
}

// The union of the cells on each page, pages in the order first met.
struct PageExtents {
  std::vector<std::pair<int, Rect>> page;
  std::unordered_map<int, size_t> index; // page -> its entry in page

  void Add(int p, int l, int t, int r, int b) {
    const auto [at, added] = index.try_emplace(p, page.size());
    if (added) {
      page.emplace_back(p, Rect(l, t, r, b));
      return;
    }
    Rect& x = page[at->second].second;
    x = Rect(std::min(x.left, l), std::min(x.top, t), std::max(x.right, r), std::max(x.bottom, b));
  }
};

void FillCell(Draw& w, const RichCell& cell, const Rect& r, const Rect& zb, const PaintInfo& q) {
  const Color paper = q.ResolvePaper(cell.format.color);
  const Rect inside(r.left + zb.left, r.top + zb.top, r.right - zb.right, r.bottom - zb.bottom);
  if (!IsNull(paper) && !inside.IsEmpty())
    w.DrawRect(inside, paper);
}

struct TablePainter {
  RichTable& t;
  const RichTable::Layout& lay;
  PageDraw& pw;
  const RichLayoutContext& begin;
  PageRange pages;
  Strip first, next;
  PageExtents extents;

  // Paints the cell whose column context is cc (its position the row's start on the
  // page painted), its rows ending at e, between device x and right, ys and ye: its
  // background (fill) or its borders and text.
  void PaintCell(const RichCell& cell, const RichLayoutContext& cc, PagePos e, int x, int right, int ys,
                 int ye, const PaintInfo& q, bool selected, bool fill) {
    const Rect content = CellContentRect(cell, cc.page);
    if (content.IsEmpty())
      return;
    const Rect zb = ZmFloor(cell.format.border, q.zoom);
    const Rect zm = ZmFloor(cell.format.margin, q.zoom);
    Strip s1 = first, s2 = next;
    s1.left = s2.left = x;
    s1.right = s2.right = right;
    ForPieces(pages, cc.py.page, e.page, s1, s2, ys, ye, [&](int p, int l, int r, int top, int bottom) {
      if (fill)
        FillCell(pw.Page(p), cell, Rect(l, top, r, bottom), zb, q);
      else
        DrawCellBorder(pw.Page(p), Rect(l, top, r, bottom), zb, zm, q.ResolveInk(cell.format.bordercolor),
                       cell.format.rounded);
    });
    if (fill)
      return;
    RichLayoutContext tc = cc;
    tc.page = content;
    tc.py = CellAlign(cell, tc, e);
    cell.text.Paint(pw, tc, q);
    if (selected)
      ForPieces(pages, cc.py.page, e.page, s1, s2, ys, ye, [&](int p, int l, int r, int top, int bottom) {
        q.DrawSelection(pw.Page(p), l, top, r - l, bottom - top);
      });
  }

  // Draws row i of rows (h: page offset of repeated header rows); q's selection moves
  // along the cells. Answers whether the row starts at or after the painted range. A row
  // above the range (extents_only) only adds its extent: it draws nothing in the range,
  // and the caller moves q past it.
  bool DrawRow(const Vector<RichTable::PaintRow>& rows, bool header, int i, PaintInfo& q, int h,
               bool selectable, bool extents_only = false) {
    const RichTable::Format& f = t.format;
    const int nc = t.GetColumns();
    int gw = ZmFloor(f.grid, q.zoom);
    Color gc = f.gridcolor;
    int gh = gw - gw / 2;
    if (f.grid <= 0) {
      gh = 0;
      gw = IsNull(q.showcodes) ? 0 : 1;
      gc = q.showcodes;
    }
    const RichTable::PaintRow& row = rows[i];
    const int rowpage = row.start.page + h;
    const Strip s1 = rowpage != lay.py.page ? next : first;
    // The row's backgrounds first, then its lines and texts: a line drawn before the
    // background beside it loses the pixel they share where the two are smoothed (on
    // screen, in PDF viewers), and a thin grid vanishes from some columns.
    for (int pass = extents_only ? 1 : 0; pass < 2; pass++) {
      const bool fill = pass == 0;
      for (int k = 0; k < nc; k++) {
        const RichTable::PaintCell& pc = row.cell[k];
        if (!pc.valid)
          continue;
        const RichCell& cell = t.GetCell(i, k);
        PagePos e = CellSpanEnd(t, rows, i, k);
        e.page += h;
        const bool inrange = e > q.top;
        int ys = Zm(row.above.y, q.zoom);
        const int ye = Zm(e.y, q.zoom);
        const int xl = Zm(pc.left, q.zoom), xr = Zm(pc.right, q.zoom);
        int x = xl;
        if (k > 0) {
          x = xl - gh;
          if (gw > 0 && !extents_only && !fill)
            ForPieces(pages, rowpage, e.page, s1, next, ys, ye, [&](int p, int, int, int top, int bottom) {
              pw.Page(p).DrawRect(x, top, gw, bottom - top, gc);
            });
          x += gw;
        }
        const int last = ClampSpan(k, cell.hspan, nc);
        const int right = last < nc - 1 ? xr - gh : xr;
        if (!row.first) {
          if (inrange && gw > 0 && !fill)
            pw.Page(rowpage).DrawRect(x, ys, right - x, gw, gc);
          ys += gw;
        }
        if (inrange) {
          RichLayoutContext cc = CellColumnContext(t, rows, i, k, begin, header);
          cc.py.page += h;
          const bool selected = selectable && k >= q.cells.left && i >= q.cells.top &&
                                last <= q.cells.right &&
                                ClampSpan(i, cell.vspan, t.GetRows()) <= q.cells.bottom;
          PaintCell(cell, cc, e, x, right, ys, ye, q, selected, fill);
        }
        if (fill)
          continue;
        Strip a = s1, b = next;
        ForPieces(pages, rowpage, e.page, a, b, ys, ye,
                  [&](int p, int, int, int top, int bottom) { extents.Add(p, x, top, right, bottom); });
        if (extents_only)
          continue;
        const int l = cell.text.GetLength() + 1;
        q.sell -= l;
        q.selh -= l;
        // The highlighted paragraph moves with the selection, so that the paragraph
        // highlighted inside a cell is the right one.
        if (q.highlightpara >= 0)
          q.highlightpara -= l;
        q.tablesel -= cell.text.GetTableCount();
      }
    }
    return PagePos(rowpage, row.start.y) >= q.bottom;
  }
};

// Pages on which some of the table's own header rows are painted: they get no repeat.
bool OwnHeaderOnPage(const RichTable& t, int page) {
  const int hn = std::min(t.format.header, (int)t.layout.row.size());
  for (int r = 0; r < hn; r++)
    if (t.layout.row[r].start.page <= page && page <= t.layout.row[r].end.page)
      return true;
  return false;
}

// The last row that no cell above reaches into, at or before the first laid-out row that
// is not above (rows are in page order: the rows above come first).
template <class Above>
int FirstFreeRowAfter(const RichTable& t, Above above) {
  const Vector<RichTable::PaintRow>& rows = t.layout.row;
  int from = int(std::partition_point(rows.begin(), rows.end(), above) - rows.begin());
  while (from > 0 && !RowIsFree(t, from))
    from--;
  return from;
}

} // namespace

void DrawCorner(Draw& w, int x, int y, int cx, int cy, int ix, int iy, Color color) {
  if (cx == ix || cy == iy) {
    auto Fill = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
      const int l = ClampInt(std::min(x1, x2)), r = ClampInt(std::max(x1, x2));
      const int t = ClampInt(std::min(y1, y2)), b = ClampInt(std::max(y1, y2));
      if (r > l && b > t)
        w.DrawRect(l, t, r - l, b - t, color);
    };
    Fill(x, (int64_t)y + iy, (int64_t)x + cx, (int64_t)y + cy);
    Fill((int64_t)x + ix, y, (int64_t)x + cx, (int64_t)y + cy);
    return;
  }
  // Enough points for a smooth curve at any size, but bounded: widths come from files.
  const int n =
      (int)std::clamp<int64_t>(std::max<int64_t>({1000, std::llabs(cx), std::llabs(cy)}), 1000, 4000);
  std::vector<Point> pt;
  pt.reserve(2 * (n + 1));
  const double q = std::numbers::pi / 2 / n;
  // The offsets are truncated, so that the arcs end exactly on the reaches.
  auto At = [&](int k, int rx, int ry) {
    return Point(ClampInt(x + (int64_t)(std::sin(k * q) * rx)),
                 ClampInt(y + (int64_t)(std::cos(k * q) * ry)));
  };
  for (int k = 0; k <= n; k++)
    pt.push_back(At(k, cx, cy));
  for (int k = n; k >= 0; k--)
    pt.push_back(At(k, ix, iy));
  w.DrawPolygon(pt, color);
}

void DrawCellBorder(Draw& w, const Rect& r, const Rect& b, const Rect& m, Color color, bool round) {
  const int l = r.Height() - (m.top + b.top) - (m.bottom + b.bottom);
  const int t = r.Width() - (b.left + m.left) - (m.right + b.right);
  auto Side = [&](int x, int y, int cx, int cy) {
    if (cx > 0 && cy > 0)
      w.DrawRect(x, y, cx, cy, color);
  };
  if (round && l > 0 && t > 0) {
    const int xl = r.left + b.left + m.left, xr = r.right - (m.right + b.right);
    const int yt = r.top + m.top + b.top, yb = r.bottom - (m.bottom + b.bottom);
    DrawCorner(w, xl, yt, -(b.left + m.left), -(m.top + b.top), -m.left, -m.top, color);
    DrawCorner(w, xr, yt, m.right + b.right, -(m.top + b.top), m.right, -m.top, color);
    DrawCorner(w, xl, yb, -(b.left + m.left), m.bottom + b.bottom, -m.left, m.bottom, color);
    DrawCorner(w, xr, yb, m.right + b.right, m.bottom + b.bottom, m.right, m.bottom, color);
    Side(r.left, yt, b.left, l);
    Side(r.right - b.right, yt, b.right, l);
    Side(xl, r.top, t, b.top);
    Side(xl, r.bottom - b.bottom, t, b.bottom);
    return;
  }
  Side(r.left, r.top, b.left, r.Height());
  Side(r.right - b.right, r.top, b.right, r.Height());
  Side(r.left, r.top, r.Width(), b.top);
  Side(r.left, r.bottom - b.bottom, r.Width(), b.bottom);
}

void PaintTable(RichTable& t, PageDraw& pw, const RichLayoutContext& begin, const PaintInfo& pi,
                bool baselevel) {
  const RichTable::Layout& lay = RealizeTable(t, begin);
  if (t.GetRows() == 0 || t.GetColumns() == 0 || lay.row.empty())
    return;
  const RichTable::Format& f = t.format;
  PaintInfo q = pi;
  const int fw = ZmFloor(f.frame, q.zoom);
  const int gw = ZmFloor(f.grid, q.zoom);
  TablePainter tp{t, lay, pw, begin, {q.top.page, q.bottom.page}, {}, {}, {}};
  tp.first.bottom = Zm(lay.first_page.bottom, q.zoom) - fw;
  tp.next.top = Zm(lay.next_page.top, q.zoom) + fw;
  tp.next.bottom = Zm(lay.next_page.bottom, q.zoom) - fw;
  // A selection from before the table into it selects the table whole, and no text in it.
  const bool whole = q.sell < 0 && q.selh > 0;
  if (whole)
    q.sell = q.selh = 0;
  if (f.newhdrftr && baselevel && !IsNull(q.showcodes)) {
    const Image& icon = RichTextImg::HdrFtr();
    pw.Page(lay.row[0].start.page)
        .DrawImage(-7 - icon.GetWidth(), Zm(lay.row[0].start.y, q.zoom), icon, q.showcodes);
  }
  const bool selectable = q.tablesel == 0;
  // The rows above the painted range: those on the pages before it are passed, those on
  // its page give only their extent (the frame around them); unless a paragraph is
  // highlighted, whose position header rows count along.
  int on_page = 0, from = 0;
  if (q.highlightpara < 0) {
    on_page = FirstFreeRowAfter(t, [&](const RichTable::PaintRow& r) { return r.end.page < q.top.page; });
    from = FirstFreeRowAfter(t, [&](const RichTable::PaintRow& r) { return r.end <= q.top; });
  }
  for (int i = on_page; i < from; i++) {
    // Without spans, the rows between the second and the last lie on the range's page,
    // each across the table: their extent lies between those two rows'.
    if (!t.HasSpans() && i > on_page + 1 && i < from - 1)
      i = from - 1;
    tp.DrawRow(lay.row, false, i, q, 0, selectable, true);
  }
  const RichTable::RowStart above = t.GetRowStart(from);
  q.sell = ClampInt(q.sell - above.pos);
  q.selh = ClampInt(q.selh - above.pos);
  q.tablesel = ClampInt(q.tablesel - above.tables);
  for (int i = from; i < (int)lay.row.size(); i++)
    if (tp.DrawRow(lay.row, false, i, q, 0, selectable))
      break;
  Color framecolor = q.ResolveInk(f.framecolor);
  int frame = fw;
  if (!IsNull(q.showcodes) && frame == 0) {
    frame = 1;
    framecolor = q.showcodes;
  }
  // Repeated header rows show no selection.
  q.sell = q.selh = -1;
  q.tablesel = 0;
  for (size_t k = 0; k < tp.extents.page.size(); k++) {
    const int page = tp.extents.page[k].first;
    if (page > lay.py.page && lay.hasheader && f.header > 0 && !lay.header_row.empty() &&
        !OwnHeaderOnPage(t, page)) {
      for (int i = 0; i < (int)lay.header_row.size(); i++)
        tp.DrawRow(lay.header_row, true, i, q, page, false);
      const Rect& ext = tp.extents.page[k].second;
      if (gw > 0)
        pw.Page(page).DrawRect(ext.left, Zm(lay.header_row.back().end.y, q.zoom), ext.Width(), gw,
                               f.gridcolor);
    }
    const Rect r = tp.extents.page[k].second.Inflated(fw);
    if (r.IsEmpty())
      continue;
    if (frame > 0)
      DrawThickFrame(pw.Page(page), r, framecolor, frame);
    if (whole)
      q.DrawSelection(pw.Page(page), r.left, r.top, r.Width(), r.Height());
  }
}

} // namespace quibo
