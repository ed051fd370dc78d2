// Structure operations of one table: rows and columns in and out, splitting a cell,
// cell formats over a rectangle, pasting the cells of another table and cutting a
// rectangle out as a table of its own. Every change ends in normal form.
#include "richtext/model/table.h"

#include "platform/core/null.h"
#include "richtext/model/detached.h"
#include "richtext/model/richtext.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace quibo {

namespace {

// Gives cell an empty text: one empty paragraph in the format with which pattern's text
// begins, so that a new cell continues the look of its neighbour.
void ClearLike(RichCell& cell, const RichCell& pattern, const RichStyles& styles) {
  const RichPara::Format fmt = pattern.text.GetFirstFormat(styles);
  cell.ClearText(fmt, styles);
}

} // namespace

void RichTable::EnsureSlots() {
  bool sound = int(slots.size()) == GetRows();
  for (int r = 0; sound && r < GetRows(); r++)
    sound = cell[r].GetCount() == GetColumns() && int(slots[r].size()) == GetColumns();
  if (!sound)
    RebuildSlots();
}

void RichTable::InsertEmptyRows(int at, int count) {
  std::vector<std::unique_ptr<Array<RichCell>>> tail;
  while (GetRows() > at)
    tail.push_back(cell.Detach(GetRows() - 1));
  for (int k = 0; k < count; k++)
    cell.Add().SetCount(GetColumns());
  for (; !tail.empty(); tail.pop_back())
    cell.Add(std::move(tail.back()));
}

bool RichTable::IsRectInside(const Rect& r) const {
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right < GetColumns() &&
         r.bottom < GetRows();
}

// Rows and columns -----------------------------------------------------------------------

bool RichTable::InsertRow(int row, const RichStyles& styles) {
  EnsureSlots();
  const int nr = GetRows();
  const int nc = GetColumns();
  if (row < 0 || row > nr)
    return false;
  if (row < format.header)
    format.header++;
  // A cell that reaches from above across the place grows over the new row; it is
  // counted once, in its own first column.
  if (row < nr)
    for (int m = 0; m < nc; m++) {
      const Slot& s = slots[row][m];
      if (!s.starts && s.master.x == m)
        cell[s.master.y][m].vspan++;
    }
  InsertEmptyRows(row, 1);
  Array<RichCell>& added = cell[row];
  const int source = row < nr ? row + 1 : row - 1;
  if (source >= 0)
    for (int m = 0; m < nc; m++) {
      const RichCell& src = cell[source][m];
      added[m].format = src.format;
      added[m].hspan = src.hspan;
      ClearLike(added[m], src, styles);
    }
  Normalize();
  return true;
}

bool RichTable::RemoveRow(int row) {
  EnsureSlots();
  if (row < 0 || row >= GetRows())
    return false;
  if (row < format.header)
    format.header--;
  for (int m = 0; m < GetColumns(); m++) {
    const Slot& s = slots[row][m];
    if (!s.starts && s.master.x == m)
      cell[s.master.y][m].vspan--;
  }
  // A cell starting in the row goes with it; the slots it covered below are covered
  // cells already (default format, empty text) and stand on their own from now on.
  cell.Remove(row);
  Normalize();
  return true;
}

bool RichTable::InsertColumn(int column, const RichStyles& styles) {
  EnsureSlots();
  const int nc = GetColumns();
  if (nc < 1 || column < 0 || column > nc)
    return false;
  const bool inside = column < nc;
  for (int k = 0; k < GetRows(); k++) {
    if (inside) {
      // A cell of this row spanning across the place grows over the new column.
      const Slot& s = slots[k][column];
      if (!s.starts && s.master.y == k)
        cell[k][s.master.x].hspan++;
    }
    RichCell& added = cell[k].Insert(column);
    const RichCell& src = cell[k][inside ? column + 1 : column - 1];
    added.format = src.format;
    added.vspan = src.vspan;
    ClearLike(added, src, styles);
  }
  const int width = format.column[inside ? column : nc - 1];
  format.column.insert(format.column.begin() + column, width);
  Normalize();
  return true;
}

// Splitting ----------------------------------------------------------------------------

bool RichTable::CanSplitCell(Point at, Size size) const {
  if (!IsCell(at.y, at.x) || at.x >= GetColumns() || !IsStartingCell(at.y, at.x))
    return false;
  if (size.cx < 1 || size.cy < 1)
    return false;
  // A negative span covers nothing, like a span of 0.
  const RichCell& c = cell[at.y][at.x];
  const int64 extra_rows = int64(size.cy) - (std::max(c.vspan, 0) + 1);
  const int64 extra_columns = int64(size.cx) - (std::max(c.hspan, 0) + 1);
  if (extra_rows > 0 && GetRows() + extra_rows > kMaxEditRows)
    return false;
  if (extra_columns > 0 && GetColumns() + extra_columns > kMaxEditColumns)
    return false;
  return true;
}

bool RichTable::SplitCell(Point at, Size size, const RichStyles& styles) {
  EnsureSlots();
  if (!CanSplitCell(at, size))
    return false;
  const int x = at.x;
  const int y = at.y;
  const int cx = size.cx;
  const int cy = size.cy;
  RichCell& c = cell[y][x]; // cells keep their addresses while rows and cells move
  c.vspan = std::max(c.vspan, 0);
  c.hspan = std::max(c.hspan, 0);
  const int extra_rows = cy - (c.vspan + 1);
  const int extra_columns = cx - (c.hspan + 1);
  const int nc = GetColumns();

  if (extra_rows > 0) {
    const Vector<Slot> rowslots = slots[y];
    if (y < format.header)
      format.header += extra_rows;
    InsertEmptyRows(y + 1, extra_rows);
    for (int k = y + 1; k <= y + extra_rows; k++) {
      Array<RichCell>& added = cell[k];
      for (int m = 0; m < nc; m++) {
        const RichCell& src = cell[y][m];
        added[m].format = src.format;
        added[m].hspan = src.hspan;
        ClearLike(added[m], src, styles);
      }
    }
    // Every cell crossing row y grows over the new rows; the split cell is cut below.
    for (int m = 0; m < nc; m++) {
      const Slot& s = rowslots[m];
      if (s.starts)
        cell[y][m].vspan += extra_rows;
      else if (s.master.x == m)
        cell[s.master.y][m].vspan += extra_rows;
    }
  }
  c.vspan = 0;
  // With fewer rows than the cell spanned, the last row of the area covers the rest.
  if (extra_rows < 0)
    cell[y + cy - 1][x].vspan = -extra_rows;
  for (int i = 1; i < cy; i++) {
    RichCell& d = cell[y + i][x];
    d.format = c.format;
    d.hspan = c.hspan;
    ClearLike(d, c, styles);
  }
  RebuildSlots();

  if (extra_columns > 0) {
    int64 total = 0;
    for (int m = x; m <= x + c.hspan && m < nc; m++)
      total += std::max(format.column[m], 0);
    format.column.insert(format.column.begin() + x, extra_columns, 0);
    // The split area keeps its width; the first column takes what division leaves.
    const int share = ClampToInt(total / cx);
    for (int j = 1; j < cx; j++)
      format.column[x + j] = share;
    format.column[x] = ClampToInt(total - int64(cx - 1) * share);
    for (int k = 0; k < GetRows(); k++) {
      const Slot s = slots[k][x];
      const RichCell& src = cell[k][x];
      for (int e = 0; e < extra_columns; e++) {
        RichCell& added = cell[k].Insert(x + 1);
        added.format = src.format;
        added.vspan = src.vspan;
        ClearLike(added, src, styles);
      }
      if (s.starts)
        cell[k][x].hspan += extra_columns;
      else if (s.master.y == k)
        cell[k][s.master.x].hspan += extra_columns;
    }
  }

  // Each row of the area: cells of their own, the last one covering what the split cell
  // spanned beyond the area.
  for (int i = 0; i < cy; i++) {
    const RichCell& first = cell[y + i][x];
    for (int j = 0; j < cx; j++) {
      RichCell& d = cell[y + i][x + j];
      if (j < cx - 1)
        d.hspan = 0;
      if (j > 0) {
        d.format = first.format;
        d.vspan = first.vspan;
        ClearLike(d, first, styles);
      }
    }
  }
  Normalize();
  return true;
}

// Cell formats -------------------------------------------------------------------------

RichCell::Format RichTable::GetCellFormat(const Rect& r) const {
  RichCell::Format f;
  bool first = true;
  auto mix = [](int& a, int b) {
    if (a != b)
      a = Null;
  };
  auto mix_rect = [&](Rect& a, const Rect& b) {
    mix(a.left, b.left);
    mix(a.top, b.top);
    mix(a.right, b.right);
    mix(a.bottom, b.bottom);
  };
  auto mix_color = [](Color& a, Color b) {
    if (a != b)
      a = VoidColor();
  };
  // The first cell starting in the rectangle gives the values (a covered top-left slot
  // holds only the default format).
  ForEachCellIn(r, [&](int i, int j) {
    const RichCell::Format& g = GetCell(i, j).format;
    if (first) {
      f = g;
      first = false;
      return;
    }
    mix_rect(f.border, g.border);
    mix_rect(f.margin, g.margin);
    mix(f.align, g.align);
    mix_color(f.color, g.color);
    mix_color(f.bordercolor, g.bordercolor);
  });
  return f;
}

bool RichTable::SetCellFormat(const Rect& r, const RichCell::Format& fmt, bool setkeep, bool setround) {
  EnsureSlots();
  if (!IsRectInside(r))
    return false;
  auto set = [](int& a, int b) {
    if (!IsNull(b))
      a = b;
  };
  auto set_rect = [&](Rect& a, const Rect& b) {
    set(a.left, b.left);
    set(a.top, b.top);
    set(a.right, b.right);
    set(a.bottom, b.bottom);
  };
  auto set_color = [](Color& a, Color b) {
    if (b != VoidColor())
      a = b;
  };
  ForEachCellIn(r, [&](int i, int j) {
    RichCell::Format& g = cell[i][j].format;
    set_rect(g.border, fmt.border);
    set_rect(g.margin, fmt.margin);
    set(g.align, fmt.align);
    set(g.minheight, fmt.minheight);
    set_color(g.color, fmt.color);
    set_color(g.bordercolor, fmt.bordercolor);
    if (setkeep)
      g.keep = fmt.keep;
    if (setround)
      g.rounded = fmt.rounded;
  });
  Normalize();
  return true;
}

// Copying and pasting cells ------------------------------------------------------------

RichTable::RichTable(const RichTable& src, const Rect& r) {
  if (!src.IsRectInside(r))
    return;
  format = src.format;
  const int rows = r.bottom - r.top + 1;
  format.header = std::clamp(src.format.header - r.top, 0, rows);
  format.column.assign(src.format.column.begin() + r.left, src.format.column.begin() + r.right + 1);
  for (int i = r.top; i <= r.bottom; i++) {
    Array<RichCell>& row = cell.Add();
    for (int j = r.left; j <= r.right; j++)
      row.Add(src.GetCell(i, j));
  }
  Normalize();
  RebuildHeaderFooter();
}

bool RichTable::PasteCells(Point at, const RichTable& source) {
  EnsureSlots();
  const int nc = GetColumns();
  if (at.x < 0 || at.x >= nc || at.y < 0 || at.y >= GetRows())
    return false;
  const int columns = std::min(source.GetColumns(), nc - at.x);
  const int rows = source.GetRows();
  if (columns <= 0 || rows <= 0)
    return false;
  const int64 need = int64(at.y) + rows;
  if (need > GetRows() && need > kMaxEditRows)
    return false;
  // The cells are copied out first: the source may be this table, or lie in one of the
  // cells about to be overwritten.
  Array<Array<RichCell>> pasted;
  for (int i = 0; i < rows; i++) {
    Array<RichCell>& row = pasted.Add();
    for (int j = 0; j < columns; j++)
      row.Add(source.GetCell(i, j));
  }
  // Rows added below start as copies of the last row, texts included.
  while (GetRows() < need)
    cell.Add(cell.Top());
  for (int i = 0; i < rows; i++)
    for (int j = 0; j < columns; j++)
      cell[at.y + i][at.x + j] = std::move(pasted[i][j]);
  Normalize();
  return true;
}

} // namespace quibo
