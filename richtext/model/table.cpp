#include "richtext/model/table.h"

#include "richtext/model/detached.h"
#include "richtext/model/richtext.h"

#include <algorithm>

namespace quibo {

namespace {

// The building operations grow the grid to the row and column they are given. Readers
// of damaged files may give absurd numbers; beyond these bounds a call changes nothing,
// so a single number cannot allocate without bound.
constexpr int kMaxBuildRows = 1000000;
constexpr int kMaxBuildColumns = 10000;

} // namespace

// Formats ------------------------------------------------------------------------------

int RichCell::Format::TextWidth(int width) const {
  int64 text = int64(width) - margin.left - margin.right - border.left - border.right;
  return int(std::clamp<int64>(text, 0, INT_MAX));
}

bool operator==(const RichCell::Format& a, const RichCell::Format& b) {
  return a.border == b.border && a.margin == b.margin && a.align == b.align && a.minheight == b.minheight &&
         a.color == b.color && a.bordercolor == b.bordercolor && a.keep == b.keep && a.rounded == b.rounded;
}

bool operator==(const RichTable::Format& a, const RichTable::Format& b) {
  return a.before == b.before && a.lm == b.lm && a.rm == b.rm && a.after == b.after && a.frame == b.frame &&
         a.framecolor == b.framecolor && a.grid == b.grid && a.gridcolor == b.gridcolor &&
         a.column == b.column && a.header == b.header && a.keep == b.keep && a.newpage == b.newpage &&
         a.newhdrftr == b.newhdrftr && a.header_qtf == b.header_qtf && a.footer_qtf == b.footer_qtf;
}

// RichCell -----------------------------------------------------------------------------

RichCell::RichCell() { ClearText(); }

void RichCell::ClearText() {
  text = RichTxt();
  text.SetPara(0, RichPara(), GetDefaultRichStyle().format);
  text.ResetCaches();
}

void RichCell::ClearText(const RichPara::Format& format, const RichStyles& styles) {
  text = RichTxt();
  RichPara para;
  para.format = format;
  text.SetPara(0, para, GetStyle(styles, format.style).format);
  text.ResetCaches();
}

// RichTable: construction, copy, move --------------------------------------------------

RichTable::RichTable() = default;

RichTable::RichTable(const RichTable& src) {
  format = src.format;
  cell = src.cell;
  Normalize();
  RebuildHeaderFooter();
}

RichTable& RichTable::operator=(const RichTable& src) {
  if (this != &src) {
    RichTable copy(src);
    *this = std::move(copy);
  }
  return *this;
}

// The row index moves with the cells it sums; the source is left an empty table.
RichTable::RichTable(RichTable&& src) noexcept : RichTableData(std::exchange<RichTableData>(src, {})) {}

RichTable& RichTable::operator=(RichTable&& src) noexcept {
  if (this != &src)
    RichTableData::operator=(std::exchange<RichTableData>(src, {}));
  return *this;
}

RichTable::~RichTable() = default;

// The parsed header and footer are derived from the format's QTF texts.
void RichTable::RebuildHeaderFooter() {
  SetRichTextFromQTF(header_text, format.header_qtf);
  SetRichTextFromQTF(footer_text, format.footer_qtf);
}

// Building -----------------------------------------------------------------------------

void RichTable::AddColumn(int width) {
  if (GetColumns() >= kMaxBuildColumns)
    return;
  format.column.push_back(width);
  InvalidateLayout();
}

Array<RichCell>* RichTable::GrowTo(int row, int column) {
  if (row < 0 || row >= kMaxBuildRows || column < -1 || column >= kMaxBuildColumns)
    return nullptr;
  if (cell.GetCount() <= row)
    cell.SetCount(row + 1);
  Array<RichCell>& r = cell[row];
  if (r.GetCount() <= column) {
    // A row is filled cell by cell up to its columns: room for all of them at once.
    if (column < GetColumns())
      r.Reserve(GetColumns());
    r.SetCount(column + 1);
  }
  RowsChanged();
  InvalidateLayout();
  return &r;
}

Array<RichCell>& RichTable::RowAt(int row) {
  Array<RichCell>* r = GrowTo(row, -1);
  return r ? *r : DetachedScratch<Array<RichCell>>();
}

RichCell* RichTable::CellAt(int row, int column) {
  if (column < 0)
    return nullptr;
  Array<RichCell>* r = GrowTo(row, column);
  return r ? &(*r)[column] : nullptr;
}

void RichTable::SetCellText(int row, int column, RichTxt&& text) {
  if (RichCell* c = CellAt(row, column))
    c->text = std::move(text);
}

void RichTable::SetCellFormat(int row, int column, const RichCell::Format& fmt) {
  if (RichCell* c = CellAt(row, column))
    c->format = fmt;
}

void RichTable::SetSpan(int row, int column, int vspan, int hspan) {
  if (RichCell* c = CellAt(row, column)) {
    c->vspan = vspan;
    c->hspan = hspan;
  }
}

void RichTable::SetFormat(const Format& fmt) {
  format = fmt;
  RebuildHeaderFooter();
  // Widths or header rows may have changed: what was laid out or counted is stale.
  InvalidateLayout();
  RowsChanged();
}

// Queries ------------------------------------------------------------------------------

bool RichTable::IsCell(int row, int column) const {
  return row >= 0 && row < GetRows() && column >= 0 && column < cell[row].GetCount();
}

const RichCell& RichTable::GetCell(int row, int column) const {
  static const RichCell empty;
  return IsCell(row, column) ? cell[row][column] : empty;
}

RichCell& RichTable::GetCell(int row, int column) {
  return IsCell(row, column) ? cell[row][column] : DetachedScratch<RichCell>();
}

const RichTable::Slot& RichTable::GetSlot(int row, int column) const {
  static const Slot starting;
  if (row < 0 || row >= int(slots.size()) || column < 0 || column >= int(slots[row].size()))
    return starting;
  return slots[row][column];
}

bool RichTable::IsStartingCell(int row, int column) const { return GetSlot(row, column).starts; }

void RichTable::RowsChanged(int from, int to) const {
  rows_stale_from = std::min(rows_stale_from, from);
  rows_stale_to = std::max(rows_stale_to, to);
}

namespace {

RichTable::RowStart operator+(RichTable::RowStart a, RichTable::RowStart b) {
  return {a.pos + b.pos, a.tables + b.tables};
}

RichTable::RowStart operator-(RichTable::RowStart a, RichTable::RowStart b) {
  return {a.pos - b.pos, a.tables - b.tables};
}

} // namespace

void RichTable::SyncRows() const {
  const int nr = GetRows();
  if (int(row_sum.size()) != nr || int(row_start.size()) != nr + 1) {
    row_sum.assign(nr, RowStart());
    row_start.Assign(std::vector<RowStart>(std::size_t(nr) + 1));
    RowsChanged();
  }
  if (rows_stale_from > rows_stale_to)
    return;
  const int from = std::clamp(rows_stale_from, 0, nr), to = std::min(rows_stale_to, nr - 1);
  rows_stale_from = INT_MAX;
  rows_stale_to = -1;
  if (from > to)
    return;
  // The starts up to the one after the stale rows are summed again; those below move
  // by as much as that one.
  row_start.MoveStart(std::size_t(to) + 2);
  const RowStart was = row_start[to + 1];
  for (int r = from; r <= to; r++) {
    RowStart sum;
    for (int c = 0; c < cell[r].GetCount(); c++)
      if (IsStartingCell(r, c)) {
        sum.pos += int64(cell[r][c].text.GetLength()) + 1;
        sum.tables += cell[r][c].text.GetTableCount();
      }
    row_sum[r] = sum;
    row_start.Set(std::size_t(r) + 1, row_start[r] + sum);
  }
  row_start.MoveFrom(std::size_t(to) + 2, row_start[to + 1] - was);
}

RichTable::RowStart RichTable::GetRowStart(int row) const {
  SyncRows();
  const int r = std::clamp(row, 0, GetRows());
  return row_start[r];
}

int RichTable::RowOfPos(int pos) const {
  SyncRows();
  // The first row whose start plus sum (its end and separator) passes pos.
  int lo = 1, hi = GetRows() + 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (int64(pos) < GetRowStart(mid).pos)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo - 1;
}

int RichTable::GetLength() const {
  const int64 sum = GetRowStart(GetRows()).pos;
  return ClampToInt(sum > 0 ? sum - 1 : 0);
}

int RichTable::GetTableCount() const { return ClampToInt(GetRowStart(GetRows()).tables); }

// Change tracking ----------------------------------------------------------------------

void RichTable::InvalidateLayout() { layout.Invalidate(); }

void RichTable::MarkCellChanged(int row, int column) {
  const bool laid_out = layout.size == Size(GetColumns(), GetRows());
  // The last row the cell reaches.
  const int last = int(std::min<int64>(int64(row) + std::max(GetCell(row, column).vspan, 0), GetRows() - 1));
  // An edit in a header row that keeps the table's layout repaints the edited rows, and
  // where the rows repeat on the following pages, their copies there.
  if (row < format.header && !laid_out)
    changes.state = TableChange::kWholeTable;
  else if (changes.state == TableChange::kOneCell && changes.row == row && changes.column == column)
    ;
  else if (changes.state == TableChange::kNothing && laid_out && !layout.IsStale()) {
    changes.state = TableChange::kOneCell;
    changes.row = row;
    changes.column = column;
    changes.py = layout.py;
    changes.first_page = layout.first_page;
    changes.next_page = layout.next_page;
    changes.end = last >= 0 && last < int(layout.row.size()) ? layout.row[last].end : PagePos();
  } else
    changes.state = TableChange::kWholeTable;
  if (row >= 0 && row <= last && laid_out) {
    layout.stale_from = std::min(layout.stale_from, row);
    layout.stale_to = std::max(layout.stale_to, last);
  } else
    InvalidateLayout();
  if (row >= 0 && row < GetRows())
    RowsChanged(row, row);
  else
    RowsChanged();
}

// Normal form --------------------------------------------------------------------------

void RichTable::RebuildSlots() {
  const int nc = GetColumns();
  const int nr = GetRows();
  for (int r = 0; r < nr; r++)
    cell[r].SetCount(nc);
  InvalidateLayout();
  RowsChanged();
  changes.Reset();
  slots.assign(nr, Vector<Slot>(nc));
  covered_slots = 0;
  for (int i = 0; i < nr; i++)
    for (int j = 0; j < nc; j++) {
      if (!slots[i][j].starts)
        continue;
      RichCell& c = cell[i][j];
      // A cell starting in a header row ends in the header; spans are clamped in 64
      // bits so that spans near INT_MAX cannot overflow.
      int limit = i < format.header ? std::min(format.header, nr) : nr;
      int64 e = int64(i) + c.vspan;
      if (e >= limit)
        e = limit - 1;
      c.vspan = ClampToInt(e - i);
      int64 r = int64(j) + c.hspan;
      if (r >= nc)
        r = nc - 1;
      c.hspan = ClampToInt(r - j);
      if (e < i || r < j)
        continue; // a negative span covers nothing
      for (int k = i; k <= e; k++)
        for (int m = j; m <= r; m++) {
          if (k == i && m == j)
            continue;
          Slot& s = slots[k][m];
          covered_slots += s.starts;
          s.starts = false;
          s.master = Point(j, i);
          RichCell& covered = cell[k][m];
          covered.format = RichCell::Format();
          covered.vspan = 0;
          covered.ClearText();
          covered.hspan = int(r - m);
        }
    }
}

// A row can go when no cell both starts and ends in it: every slot is covered from
// above or starts a cell that continues into the next row.
bool RichTable::IsRowRedundant(int k) const {
  if (GetColumns() == 0)
    return true;
  for (int m = 0; m < GetColumns(); m++)
    if (slots[k][m].starts && cell[k][m].vspan <= 0)
      return false;
  return true;
}

// A column can go when no cell starts in it.
bool RichTable::IsColumnRedundant(int m) const {
  for (int k = 0; k < GetRows(); k++)
    if (slots[k][m].starts)
      return false;
  return true;
}

void RichTable::RemoveRedundantRow(int k) {
  const Array<RichCell> kept = cell[k];
  const Vector<Slot> oldslots = slots[k];
  if (k < format.header)
    format.header--;
  for (int m = 0; m < GetColumns(); m++) {
    const Slot& s = oldslots[m];
    if (!s.starts && s.master.x == m)
      cell[s.master.y][s.master.x].vspan--;
  }
  cell.Remove(k);
  // A cell that started in the removed row moves down into the row it covered.
  if (k < GetRows())
    for (int m = 0; m < GetColumns() && m < kept.GetCount(); m++)
      if (oldslots[m].starts) {
        RichCell& c = cell[k][m];
        c.format = kept[m].format;
        c.vspan = kept[m].vspan - 1;
        c.hspan = kept[m].hspan;
        c.text = kept[m].text;
      }
}

void RichTable::DropColumn(int m) {
  if (m < 0 || m >= GetColumns())
    return;
  for (int k = 0; k < GetRows(); k++) {
    const Slot& s = GetSlot(k, m);
    if (!s.starts && s.master.y == k && IsCell(k, s.master.x))
      cell[k][s.master.x].hspan--;
  }
  for (int k = 0; k < GetRows(); k++)
    if (m < cell[k].GetCount())
      cell[k].Remove(m);
  format.column.erase(format.column.begin() + m);
}

void RichTable::NormalizeWidths() {
  Vector<int>& w = format.column;
  const int n = int(w.size());
  if (n == 0)
    return;
  // Widths come from files: negative ones count as 0, and the sum and the products are
  // taken in 64 bits.
  int64 s = 0;
  for (int& x : w) {
    x = std::max(x, 0);
    s += x;
  }
  if (s == 10000)
    return;
  if (n == 1) {
    w[0] = 10000;
    return;
  }
  // Each column edge is rounded to the nearest part, not each width down, so that widths
  // read from dots come back as the same dots (and no edge drifts when a file is read and
  // written over and over).
  int64 sum = 0;
  int before = 0;
  for (int i = 0; i < n; i++) {
    sum += w[i];
    int edge = i == n - 1 ? 10000 : s <= 0 ? int(int64(i + 1) * 10000 / n) : int((sum * 10000 + s / 2) / s);
    w[i] = edge - before;
    before = edge;
  }
}

void RichTable::Normalize() {
  RebuildSlots();
  if (GetRows() >= 2)
    for (int k = 1; k < GetRows();) {
      if (IsRowRedundant(k)) {
        RemoveRedundantRow(k);
        RebuildSlots();
      } else
        k++;
    }
  if (GetColumns() >= 2)
    for (int m = 1; m < GetColumns();) {
      if (IsColumnRedundant(m)) {
        int64 w = std::max(format.column[m], 0);
        DropColumn(m);
        format.column[m - 1] = ClampToInt(std::max(format.column[m - 1], 0) + w);
        RebuildSlots();
      } else
        m++;
    }
  NormalizeWidths();
}

void RichTable::AdjustSelection(Rect& r) const {
  const int nr = GetRows();
  const int nc = GetColumns();
  if (nr == 0 || nc == 0)
    return;
  for (;;) {
    if (r.top > r.bottom || r.left > r.right)
      return;
    // Slots beyond the table are read as the nearest slot inside it, so scanning the
    // clamped range visits the same slots as scanning the given one.
    const int top = std::clamp(r.top, 0, nr - 1), bottom = std::clamp(r.bottom, 0, nr - 1);
    const int left = std::clamp(r.left, 0, nc - 1), right = std::clamp(r.right, 0, nc - 1);
    bool changed = false;
    for (int i = top; i <= bottom && !changed; i++)
      for (int j = left; j <= right && !changed; j++) {
        const Slot& s = GetSlot(i, j);
        int x = s.starts ? j : s.master.x;
        int y = s.starts ? i : s.master.y;
        const RichCell& c = GetCell(y, x);
        int64 xr = int64(x) + c.hspan;
        int64 yb = int64(y) + c.vspan;
        if (x < r.left)
          r.left = x;
        else if (xr > r.right)
          r.right = ClampToInt(xr);
        else if (y < r.top)
          r.top = y;
        else if (yb > r.bottom)
          r.bottom = ClampToInt(yb);
        else
          continue;
        changed = true;
      }
    if (!changed)
      return;
  }
}

// Zoom ---------------------------------------------------------------------------------

void RichTable::ApplyZoom(Zoom z, const RichStyles& ostyles, const RichStyles& zstyles) {
  InvalidateLayout();
  RowsChanged();
  changes.state = TableChange::kWholeTable;
  format.frame = z.ScaleWidth(format.frame);
  format.grid = z.ScaleWidth(format.grid);
  format.before = z.Scale(format.before);
  format.lm = z.Scale(format.lm);
  format.rm = z.Scale(format.rm);
  format.after = z.Scale(format.after);
  auto scale_rect = [&](Rect& rc) {
    rc = Rect(z.Scale(rc.left), z.Scale(rc.top), z.Scale(rc.right), z.Scale(rc.bottom));
  };
  for (int r = 0; r < GetRows(); r++)
    for (int c = 0; c < cell[r].GetCount(); c++)
      if (IsStartingCell(r, c)) {
        RichCell& rc = cell[r][c];
        scale_rect(rc.format.border);
        scale_rect(rc.format.margin);
        rc.format.minheight = z.Scale(rc.format.minheight);
        rc.text.ApplyZoom(z, ostyles, zstyles);
      }
}

} // namespace quibo
