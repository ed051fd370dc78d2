#include "richtext/layout/table_layout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "richtext/layout/txt_layout.h"
#include "richtext/model/richtext.h"

namespace quibo {

namespace {

// The rectangle the table had computed for the following pages, before the lowering
// under repeated header rows (the header rectangle keeps that top).
Rect ComputedNextPage(const RichTable::Layout& lay) {
  if (!lay.hasheader)
    return lay.next_page;
  return Rect(lay.next_page.left, lay.header_page.top, lay.next_page.right, lay.next_page.bottom);
}

bool AtPageTop(const RichTable::Layout& lay, const RichLayoutContext& rc, PagePos start) {
  return start.y <= (start.page == rc.py.page ? rc.page.top : lay.next_page.top);
}

// The cell's minimal height fits when the cell starts at y in the column rectangle: it
// ends above the bottom of the rectangle's room for text.
bool MinimalHeightFits(const RichCell& cell, const Rect& column, int y) {
  const RichCell::Format& f = cell.format;
  const int64_t m =
      (int64_t)y + f.margin.top + f.border.top + std::max(f.minheight, 0) + f.margin.bottom + f.border.bottom;
  return m <= CellContentRect(cell, column).bottom;
}

// A row laid out afresh: its cells, the starting ones marked valid.
void ResetRow(const RichTable& t, RichTable::PaintRow& row, int r) {
  // The cells are reset in place: a table laid out again allocates nothing per row.
  row.above = row.start = row.end = PagePos();
  row.first = row.least = row.spans_below = false;
  row.cell.assign(t.GetColumns(), RichTable::PaintCell());
  for (int k = 0; k < t.GetColumns(); k++)
    row.cell[k].valid = t.IsStartingCell(r, k);
}

// The rectangles a layout's body rows are laid out in: first on the page where the
// table's context begins, next on the following ones.
struct BodyPages {
  int page = 0;
  Rect first = Rect(0, 0, 0, 0), next = Rect(0, 0, 0, 0);
  BodyPages() = default;
  explicit BodyPages(const RichTable::Layout& lay)
      : page(lay.py.page), first(lay.first_page), next(lay.next_page) {}
  const Rect& On(int p) const { return p == page ? first : next; }
};

// Where the rows below a relaid row may stop: the layout they had (the row's end before
// it was laid out again, ends[r - from], kept on the same pages only), rows after
// `after` that no edit touched.
// same_pages: the page rectangles are those the rows were laid out in (else the rows
// below may only move one by one, each in a place where it lies well inside its page
// then and now); pages: the layout's rectangles when the rows were laid out.
struct RowsBefore {
  int after = INT_MAX;
  Vector<PagePos> ends;
  bool same_pages = true;
  bool tried_shift = false;
  BodyPages pages, now; // the rectangles then, and those the rows are laid out in now
};

// The column of the laid-out cell k of row, on p's page, from p.
RichLayoutContext CellColumnAt(const RichTable::Layout& lay, const RichLayoutContext& c,
                               const RichTable::PaintRow& row, int k, PagePos p, bool header) {
  RichLayoutContext cc = TablePageContext(lay, c, p.page, header);
  cc.page.left = row.cell[k].textleft;
  cc.page.right = row.cell[k].textright;
  cc.py = p;
  return cc;
}

// Whether row i, to start at p (below its grid line), moves whole to the next page: a
// first line (or, when it is kept, any line) would cross the page bottom, or a minimal
// height that a whole page holds would; never when it already begins its page, which
// would only leave that page empty. The row's cells have their columns.
bool RowGoesToNextPage(const RichTable& t, const RichTable::Layout& lay, const RichTable::PaintRow& row,
                       int i, PagePos p, const RichLayoutContext& c, bool header, bool keep) {
  const int top = TablePageContext(lay, c, p.page, header).page.top;
  if (!RowIsFree(t, i) || p.y <= ClampInt((int64_t)top + std::max(t.format.frame, 0)))
    return false;
  const Rect& following = header ? lay.header_page : lay.next_page;
  for (int k = 0; k < t.GetColumns(); k++) {
    if (!row.cell[k].valid)
      continue;
    const RichCell& cell = t.GetCell(i, k);
    const RichLayoutContext cc = CellColumnAt(lay, c, row, k, p, header);
    const Rect content = CellContentRect(cell, cc.page);
    PagePos q = p;
    if (!content.IsEmpty()) {
      RichLayoutContext tc = cc;
      tc.page = content;
      tc.py.y = ClampInt((int64_t)p.y + cell.format.border.top + cell.format.margin.top);
      q = cell.text.GetFirstLinePos(tc);
    }
    const PagePos kk = keep ? CellHeight(cell, cc) : p;
    const bool least =
        cell.format.minheight > 0 && !MinimalHeightFits(cell, cc.page, p.y) &&
        MinimalHeightFits(cell, Rect(cc.page.left, following.top, cc.page.right, following.bottom),
                          following.top);
    if (q.page > p.page || kk.page > p.page || least)
      return true;
  }
  return false;
}

// The cells' texts of row r lay out alike from a page's top and from lower down: each
// begins with a laid-out paragraph that does not ask to be first on a page (which breaks
// away from the top only; a nested table first in a cell would ask its own cells).
bool StartsAlikeAtTop(const RichTable& t, int r) {
  for (int k = 0; k < t.GetColumns(); k++) {
    if (!t.IsStartingCell(r, k))
      continue;
    const RichTxt& text = t.GetCell(r, k).text;
    if (text.GetPartCount() == 0)
      continue;
    if (!text.IsPara(0) || text.GetParaPart(0).layout_cx < 0 || text.GetParaPart(0).layout_flags.firstonpage)
      return false;
  }
  return true;
}

// Row i of a layout made earlier (rows[i], laid out in the rectangles of before.pages),
// now to follow p (the end of the row above), is placed without laying its cells out
// again where its height is known and does not depend on where it lands: it lay on one
// page, ending above the bottom, reaches into no other row, holds no cell of a minimal
// height (dropped when it would reach past the bottom), and no cell above reaches in.
// It moves by as much as its start: on p's page where it ends above the bottom there,
// else to the next page's top where a fresh layout moves it (a first line would cross
// the bottom; a row that would split, or a kept one only a later line of which crosses,
// is laid out). It lands at a page's top or leaves one only when its cells start alike
// there. c: the rows' context.
bool PlaceRow(const RichTable& t, const RichTable::Layout& lay, const RowsBefore& before,
              RichTable::PaintRow& row, int i, PagePos p, const RichLayoutContext& c) {
  if (row.start.page != row.end.page)
    return false;
  const Rect& was = before.pages.On(row.start.page);
  if (row.end.y >= was.bottom || row.least || row.spans_below)
    return false;
  const int64_t frame = std::max(t.format.frame, 0);
  const int64_t height = (int64_t)row.end.y - row.start.y;
  PagePos above = p, at(p.page, ClampInt((int64_t)p.y + std::max(t.format.grid, 0)));
  const Rect* now = &before.now.On(at.page);
  bool first = false;
  if (at.y + height >= now->bottom) {
    if (!RowGoesToNextPage(t, lay, row, i, at, c, false, false))
      return false;
    above = at = PagePos(p.page + 1, lay.next_page.top);
    now = &before.now.On(at.page);
    first = true;
    if (at.y + height >= now->bottom)
      return false;
  }
  const bool was_top = row.first || row.start.y <= was.top + frame;
  const bool now_top = first || at.y <= now->top + frame;
  if ((was_top || now_top) && !StartsAlikeAtTop(t, i))
    return false;
  const int64_t dy = (int64_t)at.y - row.start.y;
  row.above = above;
  row.first = first;
  row.start = at;
  row.end = PagePos(at.page, int(row.end.y + dy));
  return true;
}

// The rows after row i, which PlaceRow has just placed (from `page`), are placed as
// PlaceRow would place them, without its questions, while each began below the row
// above on the same page and ends above its bottom, then and now, and holds no cell of
// a minimal height nor one spanning rows: the common row of a long table, moved at the
// pace of memory. On the same pages (before.ends holds row i's earlier end), stops where
// the rows would stand as they were, and adds their earlier ends. Answers the last row
// placed.
int FollowOnPage(const RichTable& t, RowsBefore& before, Vector<RichTable::PaintRow>& rows, int i, int n,
                 int page) {
  if (t.HasSpans())
    return i;
  const int64_t frame = std::max(t.format.frame, 0), grid = std::max(t.format.grid, 0);
  const Rect& was = before.pages.On(page);
  const PagePos* p = &rows[i].end;
  const Rect& now = before.now.On(p->page);
  for (int j = i + 1; j < n; j++) {
    if (before.same_pages && before.ends.back() == *p)
      return j - 1;
    RichTable::PaintRow& row = rows[j];
    const int at = ClampInt(p->y + grid);
    const int64_t dy = (int64_t)at - row.start.y;
    if (row.first || row.least || row.start.page != page || row.end.page != page ||
        row.start.y <= was.top + frame || row.end.y >= was.bottom || at <= now.top + frame ||
        row.end.y + dy >= now.bottom)
      return j - 1;
    if (before.same_pages)
      before.ends.push_back(row.end);
    row.above = *p;
    row.start = PagePos(p->page, at);
    row.end = PagePos(p->page, int(row.end.y + dy));
    p = &row.end;
  }
  return n - 1;
}

bool ShiftRowsBelow(const RichTable& t, const RichTable::Layout& lay, Vector<RichTable::PaintRow>& rows,
                    int from, PagePos was, PagePos now, PagePos& end, const RichLayoutContext& c);

// Lays out rows from..n-1 of rows (rows above from stand) from p, where the row above
// ended (the table's start for the first row); answers where they end. c gives the
// column rectangle and the texts; header: the rows are header rows laid out alone. With
// before, rows of a layout made earlier: once a row after before->after would start
// where it started then, it and the rows below stand as they were, or move by as much
// as the rows above moved while they stay on their page.
PagePos LayoutRows(const RichTable& t, const RichTable::Layout& lay, Vector<RichTable::PaintRow>& rows,
                   PagePos p, const RichLayoutContext& c, int from, int n, bool header,
                   RowsBefore* before = nullptr) {
  const RichTable::Format& f = t.format;
  const int nc = t.GetColumns();
  const int grid = std::max(f.grid, 0);
  const Vector<int> x = TableColumnEdges(f, c.page.left, c.page.right);
  if (!before)
    rows.resize(n);
  // Where the cell last started in each column ends: at its bottom row it gives that
  // row's end (no other cell starts in the column in between).
  Vector<PagePos> cell_end(nc);
  // Rows are reset as the layout reaches them (a cell spanning rows marks its last row
  // before that row's turn); a reset row's earlier end is kept for the comparison.
  int reset = from;
  auto Reach = [&](int e) {
    for (; reset <= e; reset++) {
      if (before && before->same_pages)
        before->ends.push_back(rows[reset].end);
      ResetRow(t, rows[reset], reset);
    }
  };
  for (int i = from; i < n; i++) {
    if (before && i > before->after && i > from && reset == i && RowIsFree(t, i)) {
      if (before->same_pages) {
        const PagePos was = before->ends[i - 1 - from];
        PagePos end = lay.end;
        if (was == p)
          return end;
        // Tried once: a table it does not fit would be walked again row by row.
        if (!before->tried_shift) {
          before->tried_shift = true;
          if (ShiftRowsBelow(t, lay, rows, i, was, p, end, c))
            return end;
        }
      }
      const PagePos old_end = rows[i].end;
      if (PlaceRow(t, lay, *before, rows[i], i, p, c)) {
        if (before->same_pages)
          before->ends.push_back(old_end);
        const int last = FollowOnPage(t, *before, rows, i, n, old_end.page);
        reset += last - i + 1;
        i = last;
        p = rows[i].end;
        continue;
      }
    }
    Reach(i);
    RichTable::PaintRow& row = rows[i];
    row.first = i == 0;
    row.above = p;
    if (i > 0)
      p.y = ClampInt((int64_t)p.y + grid);
    bool keep = i < f.header || f.keep;
    for (int k = 0; k < nc; k++) {
      if (!row.cell[k].valid)
        continue;
      const RichCell& cell = t.GetCell(i, k);
      const int last = ClampSpan(k, cell.hspan, nc);
      RichTable::PaintCell& pc = row.cell[k];
      pc.left = x[k];
      pc.right = x[last + 1];
      pc.textleft = k == 0 ? pc.left : ClampInt((int64_t)pc.left + grid / 2);
      pc.textright = last >= nc - 1 ? pc.right : ClampInt((int64_t)pc.right - (grid - grid / 2));
      pc.bottom = false;
      row.least = row.least || cell.format.minheight > 0;
      const int e = ClampSpan(i, cell.vspan, n);
      row.spans_below = row.spans_below || e > i;
      Reach(e);
      rows[e].cell[k].bottom = true;
      keep = keep || cell.format.keep;
    }
    if (RowGoesToNextPage(t, lay, row, i, p, c, header, keep)) {
      p = PagePos(p.page + 1, header ? lay.header_page.top : lay.next_page.top);
      row.above = p;
      row.first = true;
    }
    row.start = p;
    for (int k = 0; k < nc; k++)
      if (row.cell[k].valid)
        cell_end[k] = CellHeight(t.GetCell(i, k), CellColumnAt(lay, c, row, k, p, header));
    PagePos end = p;
    for (int k = 0; k < nc; k++)
      if (row.cell[k].bottom)
        end = std::max(end, cell_end[k]);
    row.end = end;
    p = end;
  }
  return p;
}

// Rows from..end of a layout that begin where the row above ended, was, now moved to
// now: laid out anew they come out moved by as much when all of them lie on was's page,
// well inside it (no row or line meets the page's bottom, no cell's text starts at its
// top, where a page-break flag would not break) and no cell has a minimal height (which
// is dropped when it would reach past the bottom). end: the layout's end, moved too.
bool ShiftRowsBelow(const RichTable& t, const RichTable::Layout& lay, Vector<RichTable::PaintRow>& rows,
                    int from, PagePos was, PagePos now, PagePos& end, const RichLayoutContext& c) {
  const RichTable::Format& f = t.format;
  const int nr = (int)rows.size();
  const int page = was.page;
  if (now.page != page || lay.end.page != page)
    return false;
  const Rect pr = TablePageContext(lay, c, page, false).page;
  const int64_t dy = int64_t(now.y) - was.y;
  if (int64_t(std::min(was.y, now.y)) + std::max(f.grid, 0) <= int64_t(pr.top) + std::max(f.frame, 0) ||
      int64_t(lay.end.y) + std::max<int64_t>(dy, 0) >= pr.bottom)
    return false;
  // The rows are checked as they are moved, one pass over the row records; a row that
  // may not move moves those before it back.
  auto Move = [](RichTable::PaintRow& row, int64_t by) {
    auto By = [by](PagePos& p) { p.y = int(p.y + by); };
    By(row.above);
    By(row.start);
    By(row.end);
  };
  for (int r = from; r < nr; r++) {
    RichTable::PaintRow& row = rows[r];
    if (row.least || row.above.page != page || row.start.page != page || row.end.page != page) {
      for (int k = from; k < r; k++)
        Move(rows[k], -dy);
      return false;
    }
    Move(row, dy);
  }
  end = lay.end;
  end.y = int(end.y + dy);
  return true;
}

// Moves a layout that lies on the page of its start, well inside it, down or up on that
// page by where the table now starts: laid out anew it comes out moved by as much, as
// no row or line meets the page's bottom (the end stays above it), no cell's text
// starts at the page's top (where a page-break flag would not break), and no cell has
// a minimal height (which is dropped when it would reach past the bottom).
bool MoveOnPage(const RichTable& t, RichTable::Layout& lay, const RichLayoutContext& rc) {
  const RichTable::Format& f = t.format;
  const int page = rc.py.page;
  if (lay.hasheader || f.header > 0 || lay.row.empty() || lay.py.page != page || lay.end.page != page)
    return false;
  const int64_t dy = int64_t(rc.py.y) - lay.py.y;
  const int64_t start = int64_t(std::min(rc.py.y, lay.py.y)) + f.before;
  if (start + std::max(f.frame, 0) <= lay.first_page.top ||
      lay.end.y + std::max<int64_t>(dy, 0) >= lay.first_page.bottom)
    return false;
  for (const RichTable::PaintRow& row : lay.row)
    if (row.least || row.above.page != page || row.start.page != page || row.end.page != page)
      return false;
  auto Move = [&](PagePos& p) { p.y = int(p.y + dy); };
  for (RichTable::PaintRow& row : lay.row) {
    Move(row.above);
    Move(row.start);
    Move(row.end);
  }
  Move(lay.end);
  lay.py = rc.py;
  return true;
}

// Where the first row starts when the table's rows start at s: below the frame.
PagePos FirstRowAt(const RichTable& t, PagePos s) {
  return PagePos(s.page, ClampInt((int64_t)s.y + std::max(t.format.frame, 0)));
}

} // namespace

bool RowIsFree(const RichTable& t, int r) {
  if (!t.HasSpans()) // every slot starts a cell: the common table answers at once
    return true;
  for (int c = 0; c < t.GetColumns(); c++)
    if (!t.IsStartingCell(r, c) && t.GetSlot(r, c).master.y < r)
      return false;
  return true;
}

int ClampInt(int64_t v) { return (int)std::clamp<int64_t>(v, INT_MIN, INT_MAX); }

int ClampSpan(int first, int span, int count) {
  return (int)std::clamp<int64_t>((int64_t)first + std::max(span, 0), 0, std::max(count - 1, 0));
}

RichLayoutContext TablePageContext(const RichTable::Layout& lay, const RichLayoutContext& base, int page,
                                   bool header) {
  RichLayoutContext c = base;
  c.current_header_cy = c.current_footer_cy = 0;
  c.header_cy = c.footer_cy = 0;
  if (header)
    c.page = lay.header_page;
  else if (page == lay.py.page) {
    // A page start inside the first page turns its rectangle into the following one.
    c.page = lay.first_page;
    c.header_cy = ClampInt((int64_t)lay.next_page.top - lay.first_page.top);
    c.footer_cy = ClampInt((int64_t)lay.first_page.bottom - lay.next_page.bottom);
  } else
    c.page = lay.next_page;
  return c;
}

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
    x.push_back(ClampInt(e));
    if (i < n)
      acc += std::max(f.column[i], 0);
  }
  return x;
}

void TableRects(const RichTable& t, const RichLayoutContext& rc, Rect& first, Rect& next) {
  const RichTable::Format& f = t.format;
  const Rect& P = rc.page;
  const Rect n0(P.left, ClampInt((int64_t)P.top + rc.header_cy - rc.current_header_cy), P.right,
                ClampInt((int64_t)P.bottom + rc.current_footer_cy - rc.footer_cy));
  const int64_t frame = std::max(f.frame, 0);
  auto Narrow = [&](const Rect& r) {
    return Rect(ClampInt(r.left + f.lm + frame), ClampInt(r.top + frame), ClampInt(r.right - f.rm - frame),
                ClampInt(r.bottom - frame));
  };
  first = Narrow(P);
  if (first.IsEmpty()) {
    first = P;
    next = n0;
    return;
  }
  next = Narrow(n0);
  if (next.bottom <= next.top)
    next = n0;
}

namespace {

// Lays out the header rows alone, as they repeat on the following pages, and decides
// whether they repeat (they fit on one page and leave room below) and where the rows
// start (a first body row that does not fit under the header rows moves the table to
// the next page). Sets the layout's header rows and rectangles from the following-page
// rectangle N; answers where the rows start.
PagePos PlaceHeaderRows(RichTable& t, RichTable::Layout& lay, const RichLayoutContext& rc, const Rect& F,
                        const Rect& N) {
  const RichTable::Format& f = t.format;
  const int nr = t.GetRows();
  lay.next_page = N;
  lay.header_page = N;
  lay.hasheader = false;
  lay.header_row.clear();
  PagePos start(rc.py.page, ClampInt((int64_t)rc.py.y + f.before));
  if (start.y > F.bottom)
    start = PagePos(rc.py.page + 1, N.top);
  if (f.header <= 0 || nr <= 0)
    return start;
  const int grid = std::max(f.grid, 0);
  const int hn = std::min(f.header, nr);
  RichLayoutContext hc = rc;
  hc.page = N;
  hc.header_cy = hc.footer_cy = hc.current_header_cy = hc.current_footer_cy = 0;
  LayoutRows(t, lay, lay.header_row, FirstRowAt(t, PagePos(0, N.top)), hc, 0, hn, true);
  const PagePos hend = lay.header_row.back().end;
  // Header rows are repeated only when they fit on one page and leave room below.
  if (lay.header_row.front().start.page != hend.page || (int64_t)hend.y + grid >= N.bottom) {
    lay.header_row.clear();
    return start;
  }
  if (nr > hn && !AtPageTop(lay, rc, start)) {
    // The rows up to the first body row tell.
    Vector<RichTable::PaintRow> trial;
    LayoutRows(t, lay, trial, FirstRowAt(t, start), TablePageContext(lay, rc, start.page, false), 0, hn + 1,
               false);
    // The first body row is never shown without the header rows above it.
    if (trial[hn].start.page != start.page)
      start = PagePos(start.page + 1, N.top);
  }
  lay.hasheader = true;
  lay.header_page.bottom = hend.y;
  lay.next_page.top = ClampInt((int64_t)hend.y + grid);
  return start;
}

// Lays out again the rows of the cells edited since the layout was made, and the rows
// below them as far as they move other than by the edit's change of height: from the
// first row at or above the edit that no cell above reaches into. An edit in the header
// rows or the first body row lays the repeated header rows out again, which must leave
// the table's start where it was and still repeat. When they come out of another height
// on a table of several pages, every following page's rows start higher or lower: the
// rows below move one by one where they lie well inside their pages, and are laid out
// again where not. False when the whole table must be laid out (a kept table, moved
// whole; a table that now starts on another page).
bool LayOutStaleRows(RichTable& t, const RichLayoutContext& rc, const Rect& F, const Rect& N) {
  RichTable::Layout& lay = t.layout;
  const int nr = t.GetRows();
  int from = std::min(lay.stale_from, nr - 1);
  while (from > 0 && !RowIsFree(t, from))
    from--;
  // The column edges are the same on every page (the rectangles differ in height only).
  if (t.format.keep || from < 0 || lay.stale_to >= nr || lay.first_page.left != lay.next_page.left ||
      lay.first_page.right != lay.next_page.right)
    return false;
  bool one_page_only = false; // the layout holds only while the table keeps to one page
  RowsBefore before;
  before.after = lay.stale_to;
  before.pages = BodyPages(lay);
  if (from <= t.format.header && t.format.header > 0) {
    const bool hasheader = lay.hasheader;
    const Rect next = lay.next_page, header = lay.header_page;
    const bool one_page = lay.end.page == lay.start.page;
    if (PlaceHeaderRows(t, lay, rc, F, N) != lay.start || lay.hasheader != hasheader)
      return false;
    if (lay.next_page != next || lay.header_page != header) {
      if (one_page)
        one_page_only = true;
      else
        before.same_pages = false;
    }
  }
  before.now = BodyPages(lay);
  if (before.same_pages)
    before.ends.reserve(nr - from);
  const RichLayoutContext c = TablePageContext(lay, rc, lay.py.page, false);
  const PagePos p = from == 0 ? FirstRowAt(t, lay.start) : lay.row[from - 1].end;
  lay.end = LayoutRows(t, lay, lay.row, p, c, from, nr, false, &before);
  if (one_page_only && lay.end.page != lay.start.page)
    return false;
  lay.stale_from = INT_MAX;
  lay.stale_to = -1;
  return true;
}

} // namespace

const RichTable::Layout& RealizeTable(RichTable& t, const RichLayoutContext& rc) {
  RichTable::Layout& lay = t.layout;
  const RichTable::Format& f = t.format;
  const int nc = t.GetColumns(), nr = t.GetRows();
  Rect F, N;
  TableRects(t, rc, F, N);
  if (lay.IsValid() && lay.first_page == F && ComputedNextPage(lay) == N && lay.size == Size(nc, nr) &&
      (int)lay.row.size() == nr) {
    if (!lay.IsStale() && (lay.py == rc.py || MoveOnPage(t, lay, rc)))
      return lay;
    if (lay.IsStale() && lay.py == rc.py && LayOutStaleRows(t, rc, F, N))
      return lay;
  }
  lay.stale_from = INT_MAX;
  lay.stale_to = -1;
  lay.size = Size(nc, nr);
  lay.py = rc.py;
  lay.first_page = F;
  PagePos start = PlaceHeaderRows(t, lay, rc, F, N);
  lay.end = LayoutRows(t, lay, lay.row, FirstRowAt(t, start), TablePageContext(lay, rc, start.page, false), 0,
                       nr, false);
  if (f.keep && nr > 0 && lay.row.front().start.page != lay.row.back().end.page &&
      !AtPageTop(lay, rc, start)) {
    // From the top of the next page: a table with repeated header rows shows its own
    // header rows there, in the place of the repeated ones.
    start = PagePos(start.page + 1, ComputedNextPage(lay).top);
    lay.end = LayoutRows(t, lay, lay.row, FirstRowAt(t, start), TablePageContext(lay, rc, start.page, false),
                         0, nr, false);
  }
  lay.start = start;
  return lay;
}

Rect CellContentRect(const RichCell& cell, const Rect& r) {
  const RichCell::Format& f = cell.format;
  return Rect(ClampInt((int64_t)r.left + f.margin.left + f.border.left),
              ClampInt((int64_t)r.top + f.margin.top + f.border.top),
              ClampInt((int64_t)r.right - f.margin.right - f.border.right),
              ClampInt((int64_t)r.bottom - f.margin.bottom - f.border.bottom));
}

PagePos CellHeight(const RichCell& cell, RichLayoutContext rc) {
  const RichCell::Format& f = cell.format;
  const PagePos s = rc.py;
  const Rect content = CellContentRect(cell, rc.page);
  const int64_t above = (int64_t)f.margin.top + f.border.top;
  const int64_t below = (int64_t)f.margin.bottom + f.border.bottom;
  if (content.IsEmpty()) {
    // No room for text: the cell still takes a little height.
    const int64_t y = s.y + above + below + 80;
    if (y < rc.page.bottom)
      return PagePos(s.page, (int)y);
    rc.Page();
    return PagePos(rc.py.page, ClampInt((int64_t)rc.py.y + 80));
  }
  RichLayoutContext cc = rc;
  cc.page = content;
  cc.py = PagePos(s.page, ClampInt(s.y + above));
  // The cell text's cached starts: a table laid out again in the same place (an edit in
  // another cell) does not step through this cell's parts.
  cc = cell.text.StartOf(cell.text.GetPartCount(), cc);
  const PagePos end(cc.py.page, ClampInt(cc.py.y + below));
  if (!MinimalHeightFits(cell, rc.page, s.y))
    return end; // a minimal height larger than the room left is ignored here
  return std::max(end, PagePos(s.page, ClampInt(s.y + above + std::max(f.minheight, 0) + below)));
}

PagePos CellAlign(const RichCell& cell, const RichLayoutContext& rc, PagePos e) {
  const RichCell::Format& f = cell.format;
  const PagePos s = rc.py;
  const int y0 = ClampInt((int64_t)s.y + f.margin.top + f.border.top);
  if (s.page != e.page || (f.align != RICH_VALIGN_BOTTOM && f.align != RICH_VALIGN_CENTER))
    return PagePos(s.page, y0);
  // Laid out from the top of the text, as the cell's height was, so that tables nested
  // in the cell keep their cached layouts.
  RichLayoutContext cc = rc;
  cc.py.y = y0;
  cc = cell.text.StartOf(cell.text.GetPartCount(), cc);
  if (cc.py.page != s.page)
    return PagePos(s.page, y0);
  const int64_t free = (int64_t)e.y - cc.py.y - f.margin.bottom - f.border.bottom;
  if (free <= 0)
    return PagePos(s.page, y0);
  return PagePos(s.page, ClampInt(y0 + (f.align == RICH_VALIGN_BOTTOM ? free : free / 2)));
}

RichLayoutContext CellColumnContext(const RichTable& t, const Vector<RichTable::PaintRow>& rows, int r, int c,
                                    const RichLayoutContext& base, bool header) {
  const RichTable::PaintRow& row = rows[r];
  RichLayoutContext cc = TablePageContext(t.layout, base, row.start.page, header);
  cc.page.left = row.cell[c].textleft;
  cc.page.right = row.cell[c].textright;
  cc.py = row.start;
  return cc;
}

RichLayoutContext CellColumnOnPage(const RichTable& t, int r, int c, const RichLayoutContext& begin) {
  RichLayoutContext cc = begin;
  const RichTable::PaintCell& pc = t.layout.row[r].cell[c];
  cc.page = Rect(pc.textleft, begin.page.top, pc.textright, begin.page.bottom);
  cc.py = t.layout.row[r].start;
  return cc;
}

bool CellTextContext(const RichCell& cell, const RichLayoutContext& cc, PagePos spanend,
                     RichLayoutContext& tc) {
  const Rect content = CellContentRect(cell, cc.page);
  if (content.IsEmpty())
    return false;
  tc = cc;
  tc.page = content;
  tc.py = CellAlign(cell, tc, spanend);
  return true;
}

PagePos CellSpanEnd(const RichTable& t, const Vector<RichTable::PaintRow>& rows, int r, int c) {
  return rows[ClampSpan(r, t.GetCell(r, c).vspan, (int)rows.size())].end;
}

void AdvanceTable(RichTable& t, bool baselevel, RichLayoutContext& rc, RichLayoutContext& begin) {
  if (t.format.newhdrftr && baselevel)
    rc.SwitchHeaderFooter(t.header_text.get(), t.footer_text.get());
  if (t.format.newpage && !IsEndlessPage(rc.page))
    rc.Page();
  begin = rc;
  const RichTable::Layout& lay = RealizeTable(t, rc);
  const int endy = ClampInt((int64_t)lay.end.y + std::max(t.format.frame, 0) + t.format.after);
  if (lay.end.page > rc.py.page) {
    // One page start lets the header and footer heights in force take effect.
    rc.py.page = lay.end.page - 1;
    rc.Page();
  }
  rc.py = PagePos(lay.end.page, endy);
  if (!IsEndlessPage(rc.page) && rc.py.y > rc.page.bottom)
    rc.Page();
}

PagePos TableFirstLinePos(RichTable& t, const RichLayoutContext& rc) {
  if (t.GetRows() == 0)
    return rc.py;
  const RichTable::Layout& lay = RealizeTable(t, rc);
  if (lay.row.empty())
    return rc.py;
  PagePos p = lay.row[0].start;
  p.y = ClampInt((int64_t)p.y - std::max(t.format.frame, 0));
  return p;
}

int TableWidth(const RichTable& t, const RichStyles& styles) {
  const RichTable::Format& f = t.format;
  const int nc = t.GetColumns();
  int64_t sum = 0;
  for (int w : f.column)
    sum += std::max(w, 0);
  int64_t natural = 0;
  for (int c = 0; c < nc; c++) {
    // Relative widths summing to 0 count as equal columns; a column of width 0 asks
    // for nothing.
    const int64_t w = sum > 0 ? std::max(f.column[c], 0) : 1;
    if (w <= 0)
      continue;
    // The column holds its widest cell and its share of the grid lines.
    int64_t content = 0;
    for (int r = 0; r < t.GetRows(); r++) {
      const RichCell& cell = t.GetCell(r, c);
      const RichCell::Format& cf = cell.format;
      content = std::max(content, (int64_t)cell.text.GetWidth(styles) + cf.border.left + cf.border.right +
                                      cf.margin.left + cf.margin.right);
    }
    content += std::max(f.grid, 0);
    const int64_t total = sum > 0 ? sum : nc;
    natural = std::max(natural, (total * std::max<int64_t>(content, 0) + w - 1) / w);
  }
  // The frame on both sides, and a dot per column for the rounding of the edges.
  natural += nc + 2 * (int64_t)std::max(f.frame, 0) + f.lm + f.rm;
  return (int)std::clamp<int64_t>(natural, 0, INT_MAX);
}

namespace {

// The band of each following page's copy of rows row..last: empty where the rows are not
// repeated; false when a cell reaches from the repeated header rows into the body.
bool HeaderCopies(const RichTable& t, int row, int last, RepeatedBand& copies) {
  const RichTable::Layout& lay = t.layout;
  copies = RepeatedBand();
  const int hn = std::min(t.format.header, (int)lay.row.size());
  if (row >= hn || !lay.hasheader || lay.start.page == lay.end.page)
    return true;
  if (last >= hn || last >= (int)lay.header_row.size())
    return false;
  // The pages below the table's own header rows, to its last row's.
  copies.first = std::max(lay.py.page, lay.row[hn - 1].end.page) + 1;
  copies.last = lay.row.back().end.page;
  copies.top = std::min(lay.header_row[row].above.y, lay.header_row[row].start.y);
  copies.bottom = lay.header_row[last].end.y;
  return true;
}

} // namespace

int TableGetInvalid(RichTable& t, PagePos& top, PagePos& bottom, const RichLayoutContext& rc,
                    RepeatedBand* copies) {
  if (copies)
    *copies = RepeatedBand();
  const TableChanges& c = t.changes;
  if (c.state == TableChange::kNothing)
    return -1;
  const RichTable::Layout& lay = RealizeTable(t, rc);
  Rect F, N;
  TableRects(t, rc, F, N);
  if (c.state != TableChange::kOneCell || c.row < 0 || c.row >= (int)lay.row.size() || c.column < 0 ||
      c.column >= t.GetColumns())
    return 1;
  const int last = ClampSpan(c.row, t.GetCell(c.row, c.column).vspan, (int)lay.row.size());
  // The recorded next-page rectangle is the one lowered under the repeated header rows:
  // the same again when neither the page nor the header rows' height changed (an edit in
  // a header row is recorded as one cell only where the header rows do not repeat).
  if (F != c.first_page || lay.next_page != c.next_page || rc.py != c.py || lay.row[last].end != c.end)
    return 1;
  RepeatedBand band;
  if (!HeaderCopies(t, c.row, last, band) || (!band.IsEmpty() && !copies))
    return 1;
  if (copies)
    *copies = band;
  top = lay.row[c.row].start;
  bottom = lay.row[last].end;
  return 0;
}

} // namespace quibo
