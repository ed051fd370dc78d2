/*
 * Keeps the table's rows as vectors of Values, one slot per index, and draws them itself. Paint
 * walks the visible rows through each cell's Display, and SyncScroll and PlaceCtrls keep the
 * scroll bar frame, the cell controls and the in-place editors in step with the rows. Remove and
 * Sort carry the per-cell display and control maps along, so these stay with their rows. Editing
 * runs StartEdit, then AcceptEdit or CancelEdit. Moving the cursor, starting another edit,
 * appending and Accept all try AcceptEdit first and stop when an editor refuses. User-driven
 * changes end in UpdateAction, while programmatic calls such as Add and Set only refresh.
 */
#include "platform/gui/widgets/array_ctrl.h"

#include "platform/draw/draw.h"
#include "platform/draw/font.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/widgets/popup_list.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <glib.h>

#include <algorithm>
#include <numeric>
#include <sstream>

namespace quibo {

ArrayCtrl::ArrayCtrl() {
  WantFocus();
  sb_.Vert().AutoHide();
  // Scrolling moves the cell controls and editors along with the rows, so they are placed again
  // before the repaint.
  sb_.WhenScroll = [this] {
    PlaceCtrls();
    Refresh();
  };
  AddFrame(sb_);
  line_cy_ = StdRowHeight();
}

// The scroll bar is a member added as a frame, so it is taken out of the frame list before the
// member is destroyed.
ArrayCtrl::~ArrayCtrl() { RemoveFrame(sb_); }

// Every existing row grows by one Null slot, so each row always holds index_count_ values. The new
// index's number is the old count.
int ArrayCtrl::AddIndex() {
  for (auto& row : rows_)
    row.resize(index_count_ + 1);
  return index_count_++;
}

ArrayCtrl::Column& ArrayCtrl::AddColumn(const String& title, int width) {
  Column c;
  c.title = title;
  // Widths are proportional weights of at least 1, so ColumnLeft never divides by a zero total
  // once a column exists.
  c.width = std::max(width, 1);
  // Each column takes its own index, so its values are stored and read through c.index, not
  // through the column number.
  c.index = AddIndex();
  columns_.push_back(c);
  Refresh();
  return columns_.back();
}

ArrayCtrl& ArrayCtrl::ColumnWidths(const String& widths) {
  std::istringstream in(widths);
  int w = 0;
  // Reads whitespace-separated integers. Extra numbers are ignored, reading stops at the first
  // non-number, and columns without a number keep their width. "103 89" on three columns changes
  // only the first two.
  for (size_t i = 0; i < columns_.size() && in >> w; ++i)
    columns_[i].width = std::max(w, 1);
  PlaceCtrls();
  Refresh();
  return *this;
}

ArrayCtrl& ArrayCtrl::Header(bool b) {
  header_ = b;
  Layout();
  return *this;
}

ArrayCtrl& ArrayCtrl::SetLineCy(int cy) {
  line_cy_ = std::max(cy, 1);
  Layout();
  return *this;
}

ArrayCtrl& ArrayCtrl::OddRowColor(Color paper) {
  odd_paper_ = paper;
  Refresh();
  return *this;
}

ArrayCtrl& ArrayCtrl::Appending(bool b) {
  appending_ = b;
  return *this;
}

ArrayCtrl& ArrayCtrl::Removing(bool b) {
  removing_ = b;
  return *this;
}

// ----- rows -----

void ArrayCtrl::Clear() {
  // An open edit is dropped, not accepted, because its row goes away.
  CancelEdit();
  rows_.clear();
  cell_displays_.clear();
  // Free cell controls are detached from the table but not deleted. The table does not own them.
  for (auto& [cell, c] : cell_ctrls_)
    c->Remove();
  cell_ctrls_.clear();
  cursor_ = -1;
  SyncScroll();
  Refresh();
}

void ArrayCtrl::Add(const std::vector<Value>& values) {
  std::vector<Value> row = values;
  // Shorter input is padded with Null and longer input is cut to index_count_, so every row keeps
  // the same length.
  row.resize(index_count_);
  rows_.push_back(std::move(row));
  SyncScroll();
  Refresh();
}

void ArrayCtrl::Set(int row, int index, const Value& v) {
  // An out-of-range row or index is ignored here, and Get returns Null for it.
  if (row < 0 || row >= GetCount() || index < 0 || index >= index_count_)
    return;
  rows_[row][index] = v;
  Refresh();
}

Value ArrayCtrl::Get(int row, int index) const {
  if (row < 0 || row >= GetCount() || index < 0 || index >= index_count_)
    return Value();
  return rows_[row][index];
}

namespace {

// Cell maps keyed by (row, column) after a row is removed: later rows move up.
template <class T>
void RemoveRowFrom(std::map<std::pair<int, int>, T>& m, int row, const std::function<void(T)>& drop) {
  // Example: removing row 2 drops the cells (2, c), leaves (1, c) as it is and moves (3, c) to (2,
  // c).
  std::map<std::pair<int, int>, T> out;
  for (auto& [cell, v] : m) {
    // drop lets the caller release what the removed row held, such as detaching its control.
    if (cell.first == row)
      drop(v);
    else
      out[{cell.first > row ? cell.first - 1 : cell.first, cell.second}] = v;
  }
  m = std::move(out);
}

} // namespace

void ArrayCtrl::Remove(int row) {
  if (row < 0 || row >= GetCount())
    return;
  // An edit on the removed row is cancelled without taking its values.
  if (edit_row_ == row)
    CancelEdit();
  rows_.erase(rows_.begin() + row);
  RemoveRowFrom<const Display*>(cell_displays_, row, [](const Display*) {});
  RemoveRowFrom<Ctrl*>(cell_ctrls_, row, [](Ctrl* c) { c->Remove(); });
  if (cursor_ == row) {
    // The removed row is not left; the row taking its place is entered.
    cursor_ = -1;
    // Because cursor_ is already -1, SetCursor fires no WhenLeaveRow and does not return early
    // when the new row has the old number. With 5 rows and row 4 removed, the cursor goes to row
    // 3.
    if (GetCount() > 0)
      SetCursor(std::min(row, GetCount() - 1));
  } else if (cursor_ > row) {
    // Rows below the removed one moved up, so a cursor below it follows its row.
    --cursor_;
  }
  SyncScroll();
  PlaceCtrls();
  Refresh();
}

namespace {

// Cell maps keyed by (row, column) after the rows were reordered (old row -> new row).
template <class T>
void ReorderRowsOf(std::map<std::pair<int, int>, T>& m, const std::vector<int>& place) {
  std::map<std::pair<int, int>, T> out;
  // place[old] is the row's new number, and each cell keeps its column.
  for (auto& [cell, v] : m)
    out[{place[cell.first], cell.second}] = v;
  m = std::move(out);
}

} // namespace

// Rows keep what belongs to them: the cursor, cell displays and free controls move along.
void ArrayCtrl::Sort(int index, const std::function<bool(const Value&, const Value&)>& less) {
  if (index < 0 || index >= index_count_)
    return;
  CancelEdit();
  // order lists the old row numbers in sorted order. stable_sort keeps rows with equal keys in
  // their previous order.
  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return less(rows_[a][index], rows_[b][index]); });
  std::vector<std::vector<Value>> rows(rows_.size());
  std::vector<int> place(rows_.size());
  for (size_t i = 0; i < order.size(); ++i) {
    rows[i] = std::move(rows_[order[i]]);
    // Example: the keys c, a, b give order 1, 2, 0 and place 2, 0, 1, so a cursor on row 0 (c)
    // moves to row 2.
    place[order[i]] = static_cast<int>(i);
  }
  rows_ = std::move(rows);
  ReorderRowsOf(cell_displays_, place);
  ReorderRowsOf(cell_ctrls_, place);
  if (cursor_ >= 0) {
    cursor_ = place[cursor_];
    // The cursor's row is scrolled into view at its new position.
    sb_.ScrollInto(cursor_ * line_cy_, line_cy_);
  }
  PlaceCtrls();
  Refresh();
}

ArrayCtrl& ArrayCtrl::HeaderSort(bool b) {
  header_sort_ = b;
  return *this;
}

// Empty values first, numbers by value, the rest by their text in the user's collation,
// ignoring case.
bool ArrayCtrl::StdLess(const Value& a, const Value& b) {
  // Null sorts before any other value. Two Nulls are not less in either direction, so they count
  // as equal.
  if (IsNull(a) || IsNull(b))
    return IsNull(a) && !IsNull(b);
  if (a.IsNumber() && b.IsNumber())
    return a.GetDouble() < b.GetDouble();
  // Both texts are case-folded before collation. The folded copies are allocated by GLib and freed
  // below.
  gchar* x = g_utf8_casefold(a.ToString().c_str(), -1);
  gchar* y = g_utf8_casefold(b.ToString().c_str(), -1);
  const bool less = g_utf8_collate(x, y) < 0;
  g_free(x);
  g_free(y);
  return less;
}

void ArrayCtrl::SortByColumn(int column, bool descending) {
  if (column < 0 || column >= GetColumnCount())
    return;
  sort_column_ = column;
  sort_descending_ = descending;
  // Descending swaps StdLess's arguments, so the stable sort still keeps equal values in their
  // order.
  if (descending)
    Sort(columns_[column].index, [](const Value& a, const Value& b) { return StdLess(b, a); });
  else
    Sort(columns_[column].index, StdLess);
}

int ArrayCtrl::FindKey(const Value& key) const {
  // The key is looked up only in index 0, the first index added, and the first match wins. Without
  // any index, no row matches.
  for (int i = 0; i < GetCount(); ++i)
    if (index_count_ > 0 && rows_[i][0] == key)
      return i;
  return -1;
}

void ArrayCtrl::SetDisplay(int row, int column, const Display& d) {
  // The Display is held by pointer and not owned, so it must outlive its use by the table.
  cell_displays_[{row, column}] = &d;
  Refresh();
}

void ArrayCtrl::SetCtrl(int row, int column, Ctrl& ctrl) {
  auto& slot = cell_ctrls_[{row, column}];
  // A different control already in the cell is detached from the table. Setting the same control
  // again keeps it.
  if (slot && slot != &ctrl)
    slot->Remove();
  slot = &ctrl;
  if (ctrl.GetParent() != this)
    Add(ctrl);
  PlaceCtrls();
}

Ctrl* ArrayCtrl::GetCtrl(int row, int column) const {
  auto it = cell_ctrls_.find({row, column});
  return it == cell_ctrls_.end() ? nullptr : it->second;
}

// ----- cursor -----

void ArrayCtrl::SetCursor(int row) {
  // Out-of-range rows and the current row are ignored. -1 clears the cursor.
  if (row < -1 || row >= GetCount() || row == cursor_)
    return;
  // If the open edit is refused, the cursor stays where it is.
  if (IsEdit() && !AcceptEdit())
    return;
  // WhenLeaveRow runs while GetCursor still returns the old row. WhenEnterRow runs after the new
  // row is set and scrolled into view.
  if (cursor_ >= 0 && WhenLeaveRow)
    WhenLeaveRow();
  cursor_ = row;
  if (row >= 0) {
    sb_.ScrollInto(row * line_cy_, line_cy_);
    if (WhenEnterRow)
      WhenEnterRow();
  }
  Refresh();
}

bool ArrayCtrl::SetCursorKey(const Value& key) {
  int i = FindKey(key);
  if (i >= 0)
    SetCursor(i);
  return i >= 0;
}

// ----- geometry -----

int ArrayCtrl::GetHeaderCy() const { return header_ ? line_cy_ : 0; }

int ArrayCtrl::ColumnLeft(int column) const {
  int total = 0, before = 0;
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (int(i) < column)
      before += columns_[i].width;
    total += columns_[i].width;
  }
  // Columns share the control's width by weight. Example: weights 1, 2, 1 on 400 pixels give lefts
  // 0, 100 and 300, and ColumnLeft(3) is 400. So ColumnWidth(1) is 200 and the last column ends
  // exactly at the right edge.
  return total > 0 ? GetSize().cx * before / total : 0;
}

int ArrayCtrl::ColumnWidth(int column) const { return ColumnLeft(column + 1) - ColumnLeft(column); }

Rect ArrayCtrl::GetCellRect(int row, int column) const {
  // Rows start below the header and move up by the scroll position.
  int y = GetHeaderCy() + row * line_cy_ - sb_.Get();
  return Rect(ColumnLeft(column), y, ColumnLeft(column) + ColumnWidth(column), y + line_cy_);
}

int ArrayCtrl::GetRowAt(Point p) const {
  if (p.y < GetHeaderCy())
    return -1;
  // Example: with a header of 20, a line height of 20 and a scroll of 30, a point at y 65 gives
  // (65 - 20 + 30) / 20, which is row 3.
  int row = (p.y - GetHeaderCy() + sb_.Get()) / line_cy_;
  return row >= 0 && row < GetCount() ? row : -1;
}

void ArrayCtrl::SyncScroll() {
  // The page is the view height below the header, and the total is the height of all rows. The
  // current scroll position is kept.
  int page = std::max(GetSize().cy - GetHeaderCy(), 0);
  sb_.Set(sb_.Get(), page, GetCount() * line_cy_);
}

void ArrayCtrl::Layout() {
  SyncScroll();
  PlaceCtrls();
  Refresh();
}

void ArrayCtrl::PlaceCtrls() {
  auto place = [&](Ctrl* c, int row, int column) {
    Rect r = GetCellRect(row, column);
    // A control is shown only when part of it lies between the header and the bottom edge. Other
    // controls are still placed but hidden.
    bool visible = r.bottom > GetHeaderCy() && r.top < GetSize().cy;
    c->SetRect(r);
    c->Show(visible);
  };
  for (auto& [cell, c] : cell_ctrls_)
    place(c, cell.first, cell.second);
  // Editors are part of the layout only while a row is being edited.
  if (IsEdit())
    for (int i = 0; i < GetColumnCount(); ++i)
      if (Ctrl* e = columns_[i].editor)
        place(e, edit_row_, i);
}

Value ArrayCtrl::CellValue(int row, int column) const {
  const Column& c = columns_[column];
  Value v = rows_[row][c.index];
  // A column's Convert formats the stored value for display. The stored value itself stays
  // unchanged.
  return c.convert ? c.convert->Format(v) : v;
}

// ----- painting -----

void ArrayCtrl::Paint(Draw& w) {
  Size sz = GetSize();
  w.DrawRect(Rect(sz), SPaperColor());
  for (int i = 0; i < GetColumnCount(); ++i) {
    Rect head(ColumnLeft(i), 0, ColumnLeft(i) + ColumnWidth(i), GetHeaderCy());
    if (header_) {
      String title = columns_[i].title;
      // The sort column's title gets a down or an up triangle for descending or ascending order.
      if (i == sort_column_)
        title += sort_descending_ ? " \u25BC" : " \u25B2";
      StdDisplay().Paint(w, head, title, STextColor(), SFaceColor(), 0);
      w.DrawRect(head.right - 1, 0, 1, head.Height(), SGray());
      w.DrawRect(head.left, head.bottom - 1, head.Width(), 1, SGray());
    }
  }
  // Rows are clipped to the area below the header, so a partly scrolled row does not paint over
  // it.
  w.Clip(Rect(0, GetHeaderCy(), sz.cx, sz.cy));
  // Painting starts at the first row the scroll position reaches and stops at the first row below
  // the view.
  int first = std::max(sb_.Get() / line_cy_, 0);
  for (int row = first; row < GetCount(); ++row) {
    if (GetCellRect(row, 0).top >= sz.cy)
      break;
    bool cursor = row == cursor_;
    // The cursor row is highlighted when the table has focus and gray otherwise. Odd rows use
    // odd_paper_ only when it is set.
    Color paper = cursor                           ? (HasFocus() ? SHighlight() : SLtGray())
                  : row % 2 && !IsNull(odd_paper_) ? odd_paper_
                                                   : SPaperColor();
    Color ink = cursor && HasFocus() ? SHighlightText() : STextColor();
    for (int i = 0; i < GetColumnCount(); ++i) {
      Rect r = GetCellRect(row, i);
      auto cell = cell_displays_.find({row, i});
      // A per-cell Display wins over the column's Display, which wins over StdDisplay.
      const Display& d = cell != cell_displays_.end() ? *cell->second
                         : columns_[i].display        ? *columns_[i].display
                                                      : StdDisplay();
      d.Paint(w, r, CellValue(row, i), ink, paper, cursor ? dword(Display::CURSOR) : 0);
    }
  }
  w.End();
}

// ----- input -----

void ArrayCtrl::LeftDown(Point p, dword) {
  SetFocus();
  // A click in the header sorts by the column that was hit instead of moving the cursor. A pending
  // edit must be accepted first.
  if (header_ && header_sort_ && p.y >= 0 && p.y < GetHeaderCy()) {
    // The first click on a column sorts ascending, the next descending and the next ascending
    // again, because descending is asked for only when that column is already sorted ascending.
    for (int i = 0; i < GetColumnCount(); ++i)
      if (p.x >= ColumnLeft(i) && p.x < ColumnLeft(i) + ColumnWidth(i) && (!IsEdit() || AcceptEdit()))
        SortByColumn(i, i == sort_column_ && !sort_descending_);
    return;
  }
  int row = GetRowAt(p);
  if (row >= 0)
    SetCursor(row);
}

void ArrayCtrl::LeftDouble(Point p, dword) {
  int row = GetRowAt(p);
  // A double click edits only the row that already has the cursor, which the first click of the
  // pair has moved there.
  if (row >= 0 && row == cursor_)
    StartEdit(row);
}

void ArrayCtrl::RightDown(Point p, dword keyflags) {
  // The cursor moves to the clicked row first, so the menu acts on that row.
  LeftDown(p, keyflags);
  MenuBar::Execute([this](Bar& bar) { RowBar(bar); });
}

void ArrayCtrl::RowBar(Bar& bar) {
  if (WhenBar)
    WhenBar(bar);
  else
    StdBar(bar);
}

void ArrayCtrl::StdBar(Bar& bar) {
  // Key scans this same row menu, so Insert and Delete work as keys only when the menu offers
  // them.
  if (appending_)
    bar.Add("Append", [this] { DoAppend(); }).Key(K_INSERT);
  if (removing_)
    bar.Add(IsCursor(), "Delete", [this] { DoRemove(); }).Key(K_DELETE);
}

void ArrayCtrl::DoAppend() {
  // An open edit is closed first, and a refused one stops the append.
  if (IsEdit() && !AcceptEdit())
    return;
  std::vector<Value> row(index_count_);
  for (const Column& c : columns_)
    row[c.index] = c.default_value;
  Add(row);
  // The new row gets the cursor and counts as a user change before its editing starts, so
  // WhenAction fires even if that edit is then cancelled.
  SetCursor(GetCount() - 1);
  UpdateAction();
  StartEdit(GetCount() - 1);
}

void ArrayCtrl::DoRemove() {
  if (!IsCursor())
    return;
  Remove(cursor_);
  UpdateAction();
}

bool ArrayCtrl::Key(dword key, int) {
  if (IsEdit()) {
    if (key == K_ENTER) {
      AcceptEdit(); // a refusing editor keeps the edit open
      return true;
    }
    if (key == K_ESCAPE) {
      CancelEdit();
      return true;
    }
    // During an edit, other keys are left to the editors instead of moving the cursor or reaching
    // the row menu.
    return false;
  }
  // Menu shortcuts are tried before the cursor keys.
  if (Bar::Scan([this](Bar& bar) { RowBar(bar); }, key))
    return true;
  int n = GetCount();
  // A page is the number of whole rows in the view, and at least one.
  int page = std::max(sb_.GetPage() / line_cy_, 1);
  switch (key) {
    // With no cursor, Up and Down go to the first row. A key counts as used only when rows exist.
    case K_UP: SetCursor(cursor_ < 0 ? 0 : std::max(cursor_ - 1, 0)); return n > 0;
    case K_DOWN: SetCursor(cursor_ < 0 ? 0 : std::min(cursor_ + 1, n - 1)); return n > 0;
    case K_PAGEUP: SetCursor(std::max(cursor_ - page, 0)); return n > 0;
    case K_PAGEDOWN: SetCursor(std::min(cursor_ + page, n - 1)); return n > 0;
    case K_HOME: SetCursor(n > 0 ? 0 : -1); return n > 0;
    // End on an empty table clears the cursor.
    case K_END: SetCursor(n - 1); return n > 0;
    // Enter starts editing the cursor's row. It is reported unused when no column has an editor.
    case K_ENTER: return IsCursor() && StartEdit(cursor_);
  }
  return false;
}

void ArrayCtrl::MouseWheel(Point, int zdelta, dword) { sb_.Wheel(zdelta); }

// ----- editing -----

bool ArrayCtrl::StartEdit(int row) {
  if (row < 0 || row >= GetCount())
    return false;
  if (IsEdit() && !AcceptEdit())
    return false;
  // Editing needs at least one column with an editor. Otherwise nothing changes.
  bool any = false;
  for (const Column& c : columns_)
    any = any || c.editor;
  if (!any)
    return false;
  if (cursor_ != row)
    SetCursor(row);
  // edit_row_ is set only after the cursor has moved, because SetCursor tries AcceptEdit while an
  // edit is open.
  edit_row_ = row;
  Ctrl* first = nullptr;
  for (Column& c : columns_)
    if (c.editor) {
      if (c.editor->GetParent() != this)
        Add(*c.editor);
      // Each editor gets the row's stored value, not the Convert's text, and starts unmodified.
      c.editor->SetData(rows_[row][c.index]);
      c.editor->ClearModify();
      if (!first)
        first = c.editor;
    }
  PlaceCtrls();
  // Focus goes to the editor of the leftmost editable column.
  if (first)
    first->SetFocus();
  return true;
}

bool ArrayCtrl::AcceptEdit() {
  if (!IsEdit())
    return true;
  // Every editor must accept before any value is written, so a refusal leaves the row untouched.
  for (Column& c : columns_)
    if (c.editor && !c.editor->Accept())
      return false;
  int row = edit_row_;
  bool changed = false;
  for (Column& c : columns_)
    if (c.editor) {
      Value v = c.editor->GetData();
      // changed records whether any stored value differs, so WhenAction fires only for real
      // changes.
      changed = changed || !(v == rows_[row][c.index]);
      rows_[row][c.index] = v;
    }
  // The editors are removed before the callbacks run, so IsEdit is false inside them.
  CancelEdit();
  if (WhenAcceptRow)
    WhenAcceptRow();
  if (WhenAcceptEdit)
    WhenAcceptEdit();
  if (changed)
    UpdateAction();
  return true;
}

void ArrayCtrl::CancelEdit() {
  if (!IsEdit())
    return;
  // edit_row_ is cleared first, so IsEdit is false from here on.
  edit_row_ = -1;
  bool had_focus = false;
  for (Column& c : columns_)
    if (c.editor) {
      had_focus = had_focus || c.editor->HasFocus();
      c.editor->Remove();
    }
  // When an editor had focus, focus returns to the table so keys keep reaching it.
  if (had_focus)
    SetFocus();
  Refresh();
}

bool ArrayCtrl::UserEditCell(int row, int column, const Value& v) {
  // Goes through StartEdit so the other editors hold the row's values. Only the given column gets
  // v and is marked modified before AcceptEdit. Returns false when that column has no editor, the
  // row is out of range or an editor refuses.
  if (column < 0 || column >= GetColumnCount() || !columns_[column].editor || !StartEdit(row))
    return false;
  columns_[column].editor->SetData(v);
  columns_[column].editor->SetModify();
  return AcceptEdit();
}

// A pending edit must be accepted before the control's own checks run.
bool ArrayCtrl::Accept() { return AcceptEdit() && Ctrl::Accept(); }

} // namespace quibo
