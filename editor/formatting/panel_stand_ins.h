// A stand-in for a control the GUI floor has not built yet, kept to what the formatting
// panels need: the tab-stop list with its cell editors. It goes for the floor's ArrayCtrl.
#pragma once

#include "platform/gui/ctrl.h"
#include "platform/gui/widgets.h"

#include <array>
#include <functional>
#include <vector>

namespace quibo {

class UnitEdit;

// The tab-stop list: rows of (position in dots, alignment, fill) under the titles "Tab
// position", "Type" and "Fill". The current row is edited in place by three cell
// editors; the right-click menu appends a row (left, no fill) or deletes the current one.
class TabStopList : public Ctrl {
 public:
  enum Column { POS, TYPE, FILL, COLUMN_COUNT };
  using Row = std::array<Value, COLUMN_COUNT>;

  TabStopList();
  // The cell editors (owned by the caller); the position column shows through pos.
  void SetEditors(UnitEdit& pos, DropList& type, DropList& fill);

  int GetCount() const { return static_cast<int>(rows_.size()); }
  const Value& Get(int row, int column) const { return rows_[row][column]; }
  // Program changes: fire nothing.
  void AddRow(const Value& pos, const Value& type, const Value& fill);
  void Clear();
  int GetCursor() const { return cursor_; }
  void SetCursor(int row);

  // As the list's menu does it: both fire WhenContentsChanged.
  void UserAppend();
  void UserRemove(int row);
  // The menu the right button opens ("Append", and "Delete" on a row).
  void RowMenu(class Bar& bar);

  // The rows changed (appended, removed); a cell edit was accepted.
  std::function<void()> WhenContentsChanged;
  std::function<void()> WhenAcceptRow;

  void Paint(Draw& w) override;
  void Layout() override;
  void LeftDown(Point p, dword keyflags) override;
  void RightDown(Point p, dword keyflags) override;
  void MouseWheel(Point p, int zdelta, dword keyflags) override;

  // The text a cell shows.
  String CellText(int row, int column) const;

 private:
  int RowHeight() const;
  int HeaderHeight() const { return RowHeight(); }
  int ColumnX(int column) const;
  int VisibleRows() const;
  void PlaceEditors();
  void LoadEditors();
  void EditorChanged(int column);

  std::vector<Row> rows_;
  int cursor_ = -1;
  int top_ = 0;
  UnitEdit* pos_editor_ = nullptr;
  DropList* type_editor_ = nullptr;
  DropList* fill_editor_ = nullptr;
  bool loading_ = false;
};

} // namespace quibo
