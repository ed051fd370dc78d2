/*
 * Draws and drives the tab-stop list: rows of three Values painted under a title band, with the
 * caller's three editors laid over the current row. SetCursor scrolls the current row into view
 * and reloads the editors from it. An editor's action writes its value back into that row and
 * fires WhenAcceptRow. Painting, hit-testing and editor placement all use RowHeight and the column
 * weights, so they agree.
 */
#include "editor/formatting/panel_stand_ins.h"

#include "editor/formatting/unit_edit.h"
#include "platform/core/translate.h"
#include "platform/draw/draw.h"
#include "platform/gui/bar.h"
#include "platform/gui/gui_start.h"
#include "richtext/model/format.h"

#include <algorithm>

namespace quibo {

namespace {

// Proportions of the tab list's columns.
constexpr int kColumnWeight[TabStopList::COLUMN_COUNT] = {103, 89, 78};
// Sum of the weights: a width of 270 puts the column starts at 0, 103 and 192, with the last
// column ending at 270.
constexpr int kWeightTotal = 103 + 89 + 78;
// Space around the texts of rows and titles, layout units.
constexpr int kCellGap = 2;
constexpr int kWheelStep = 120;

Font GuiFont() { return StdFont(GetStdFontHeight()); }

} // namespace

TabStopList::TabStopList() { WantFocus(); }

void TabStopList::SetEditors(UnitEdit& pos, DropList& type, DropList& fill) {
  pos_editor_ = &pos;
  type_editor_ = &type;
  fill_editor_ = &fill;
  // The order matches the Column enum, so each editor's action names the column it writes.
  Ctrl* editors[] = {&pos, &type, &fill};
  for (int c = 0; c < COLUMN_COUNT; c++) {
    Ctrl::Add(*editors[c]);
    editors[c]->Hide();
    editors[c]->WhenAction = [this, c] { EditorChanged(c); };
  }
}

void TabStopList::AddRow(const Value& pos, const Value& type, const Value& fill) {
  rows_.push_back(Row{pos, type, fill});
  Refresh();
}

void TabStopList::Clear() {
  rows_.clear();
  cursor_ = -1;
  top_ = 0;
  PlaceEditors();
  Refresh();
}

void TabStopList::SetCursor(int row) {
  // Any row outside the list, -1 included, leaves no current row.
  cursor_ = row >= 0 && row < GetCount() ? row : -1;
  if (cursor_ >= 0) {
    // Scrolls just enough: with top_ at 0, 4 visible rows and row 6 chosen, top_ becomes 3.
    top_ = std::min(top_, cursor_);
    top_ = std::max(top_, cursor_ - VisibleRows() + 1);
  }
  LoadEditors();
  PlaceEditors();
  Refresh();
}

void TabStopList::UserAppend() {
  rows_.push_back(Row{Value(), Value(int(RICH_ALIGN_LEFT)), Value(0)});
  SetCursor(GetCount() - 1);
  SetModify();
  if (WhenContentsChanged)
    WhenContentsChanged();
}

void TabStopList::UserRemove(int row) {
  if (row < 0 || row >= GetCount())
    return;
  rows_.erase(rows_.begin() + row);
  // The next row takes the removed row's place, or else the new last row does; removing the only
  // row leaves no current row.
  SetCursor(std::min(row, GetCount() - 1));
  SetModify();
  if (WhenContentsChanged)
    WhenContentsChanged();
}

void TabStopList::RowMenu(Bar& bar) {
  bar.Add(t_("Append"), [this] { UserAppend(); });
  // Captured when the menu is built, so Delete acts on the row that was current at the
  // right-click.
  const int row = cursor_;
  bar.Add(row >= 0, t_("Delete"), [this, row] { UserRemove(row); });
}

int TabStopList::RowHeight() const { return GuiFont().GetCy() + Zy(2 * kCellGap) + Zy(4); }

int TabStopList::ColumnX(int column) const {
  int weight = 0;
  for (int c = 0; c < column; c++)
    weight += kColumnWeight[c];
  // Integer division rounds each start down; ColumnX(COLUMN_COUNT) is the full width.
  return GetSize().cx * weight / kWeightTotal;
}

int TabStopList::VisibleRows() const {
  return std::max(1, (GetSize().cy - HeaderHeight()) / std::max(1, RowHeight()));
}

String TabStopList::CellText(int row, int column) const {
  const Value& v = rows_[row][column];
  if (IsNull(v))
    return String();
  if (column == POS) {
    const int pos = v.To<int>();
    // A set RIGHTPOS bit marks a distance from the right edge; the bit is masked off before
    // formatting.
    if (pos & RichTab::RIGHTPOS) {
      const int distance = pos & ~RichTab::RIGHTPOS;
      return (pos_editor_ ? AsString(pos_editor_->Format(distance)) : AsString(Value(distance))) + " " +
             t_("from right");
    }
    return pos_editor_ ? AsString(pos_editor_->Format(v)) : AsString(v);
  }
  // Type and fill show the drop list's text for the stored key, or the raw value when there is no
  // editor or the key is not found.
  const DropList* list = column == TYPE ? type_editor_ : fill_editor_;
  if (list) {
    const int i = list->FindKey(v);
    if (i >= 0)
      return list->GetValueText(i);
  }
  return AsString(v);
}

void TabStopList::Paint(Draw& w) {
  const Size sz = GetSize();
  const Font f = GuiFont();
  const int rh = RowHeight();
  const int gap = Zx(kCellGap);
  w.DrawRect(0, 0, sz.cx, sz.cy, SPaperColor());
  w.DrawRect(0, 0, sz.cx, HeaderHeight(), SFaceColor());
  static const char* const kTitles[COLUMN_COUNT] = {"Tab position", "Type", "Fill"};
  for (int c = 0; c < COLUMN_COUNT; c++) {
    w.DrawText(ColumnX(c) + gap, gap, t_(kTitles[c]), f, STextColor());
    if (c)
      w.DrawRect(ColumnX(c), 0, 1, sz.cy, SLtGray());
  }
  for (int r = top_; r < GetCount(); r++) {
    const int y = HeaderHeight() + (r - top_) * rh;
    if (y >= sz.cy)
      break;
    const bool current = r == cursor_;
    if (current)
      w.DrawRect(0, y, sz.cx, rh, SHighlight());
    for (int c = 0; c < COLUMN_COUNT; c++)
      w.DrawText(ColumnX(c) + gap, y + gap, CellText(r, c).c_str(), f,
                 current ? SHighlightText() : STextColor());
  }
  w.DrawRect(0, 0, sz.cx, 1, SGray());
  w.DrawRect(0, sz.cy - 1, sz.cx, 1, SGray());
  w.DrawRect(0, 0, 1, sz.cy, SGray());
  w.DrawRect(sz.cx - 1, 0, 1, sz.cy, SGray());
}

void TabStopList::Layout() { PlaceEditors(); }

void TabStopList::LeftDown(Point p, dword) {
  SetFocus();
  // Clicks on the title band or below the last row leave the current row unchanged.
  const int row = p.y < HeaderHeight() ? -1 : top_ + (p.y - HeaderHeight()) / RowHeight();
  if (row >= 0 && row < GetCount())
    SetCursor(row);
}

void TabStopList::RightDown(Point p, dword keyflags) {
  LeftDown(p, keyflags);
  MenuBar::Execute([this](Bar& bar) { RowMenu(bar); });
}

void TabStopList::MouseWheel(Point, int zdelta, dword) {
  const int max_top = std::max(0, GetCount() - VisibleRows());
  // Scrolls one row per kWheelStep of delta, toward the top for a positive delta, kept within 0
  // and the row count minus the visible rows.
  top_ = std::clamp(top_ - zdelta / kWheelStep, 0, max_top);
  PlaceEditors();
  Refresh();
}

void TabStopList::LoadEditors() {
  if (!pos_editor_ || cursor_ < 0)
    return;
  // While set, EditorChanged writes nothing, so an editor that fires during SetData cannot write
  // back into the row.
  loading_ = true;
  const Row& row = rows_[cursor_];
  Value pos = row[POS];
  // A stop measured from the right shows its distance until the user types a position.
  if (!IsNull(pos) && (pos.To<int>() & RichTab::RIGHTPOS))
    pos = Value(pos.To<int>() & ~RichTab::RIGHTPOS);
  pos_editor_->SetData(pos);
  type_editor_->SetData(row[TYPE]);
  fill_editor_->SetData(row[FILL]);
  loading_ = false;
}

void TabStopList::PlaceEditors() {
  if (!pos_editor_)
    return;
  Ctrl* editors[] = {pos_editor_, type_editor_, fill_editor_};
  const int y = HeaderHeight() + (cursor_ - top_) * RowHeight();
  // The editors show only when the current row lies wholly in the visible area; a row above top_
  // or cut off at the bottom hides them.
  const bool shown = cursor_ >= 0 && cursor_ >= top_ && y + RowHeight() <= GetSize().cy;
  for (int c = 0; c < COLUMN_COUNT; c++) {
    editors[c]->Show(shown);
    if (shown)
      editors[c]->LeftPos(ColumnX(c), ColumnX(c + 1) - ColumnX(c)).TopPos(y, RowHeight());
  }
}

void TabStopList::EditorChanged(int column) {
  if (loading_ || cursor_ < 0)
    return;
  Ctrl* editors[] = {pos_editor_, type_editor_, fill_editor_};
  // Only the edited column is written, so editing the position column stores the plain value
  // without the RIGHTPOS bit.
  rows_[cursor_][column] = editors[column]->GetData();
  SetModify();
  Refresh();
  if (WhenAcceptRow)
    WhenAcceptRow();
}

} // namespace quibo
