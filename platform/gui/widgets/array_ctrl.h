// ArrayCtrl: a painted table of rows. Each row holds one value per index; an index is a
// hidden key (AddIndex) or a shown column (AddColumn). Columns have a title, a proportional
// width, and show their values through a Convert or a Display (also per cell). A column may
// have an editor control (any of ours) placed over the cell for in-place editing, and a cell
// may hold a free control of its own (SetCtrl).
#pragma once

#include "platform/gui/ctrl.h"
#include "platform/gui/widgets/display.h"
#include "platform/gui/widgets/scroll_bar.h"

#include <functional>
#include <map>
#include <vector>

namespace quibo {

class Bar;
class Convert;

class ArrayCtrl : public Ctrl {
 public:
  class Column {
   public:
    Column& SetConvert(const Convert& c) {
      convert = &c;
      return *this;
    }
    Column& SetDisplay(const Display& d) {
      display = &d;
      return *this;
    }
    // The editor placed over the cell while the row is edited.
    Column& Edit(Ctrl& editor) {
      this->editor = &editor;
      return *this;
    }
    // The value a new row gets in this column.
    Column& Default(const Value& v) {
      default_value = v;
      return *this;
    }

   private:
    friend class ArrayCtrl;
    String title;
    int width = 1;
    int index = 0;
    const Convert* convert = nullptr;
    const Display* display = nullptr;
    Ctrl* editor = nullptr;
    Value default_value;
  };

  ArrayCtrl();
  ~ArrayCtrl() override;

  // ----- columns -----
  // A hidden index (a key); returns its number.
  int AddIndex();
  Column& AddColumn(const String& title, int width = 1);
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  Column& ColumnAt(int i) { return columns_[i]; }
  // Proportional widths from a text ("103 89 78"), one number per column.
  ArrayCtrl& ColumnWidths(const String& widths);
  ArrayCtrl& Header(bool b = true);
  ArrayCtrl& NoHeader() { return Header(false); }
  ArrayCtrl& SetLineCy(int cy);
  int GetLineCy() const { return line_cy_; }
  // The paper of odd rows (the second, fourth, ...); Null: all rows alike.
  ArrayCtrl& OddRowColor(Color paper);
  // The row menu: Insert appends a row (column defaults) and starts editing it; Delete
  // removes the cursor's row, without a question.
  ArrayCtrl& Appending(bool b = true);
  ArrayCtrl& Removing(bool b = true);

  // ----- rows -----
  void Clear();
  int GetCount() const { return static_cast<int>(rows_.size()); }
  // Values in index order; missing ones are Null.
  void Add(const std::vector<Value>& values);
  using Ctrl::Add; // a child control
  void Set(int row, int index, const Value& v);
  Value Get(int row, int index) const;
  // The values of a row in index order.
  const std::vector<Value>& GetRow(int row) const { return rows_[row]; }
  // The cursor moves to the row taking the removed one's place.
  void Remove(int row);
  using Ctrl::Remove; // from the parent
  // Orders the rows by one index; the cursor stays on its row.
  void Sort(int index, const std::function<bool(const Value&, const Value&)>& less);
  // A click on a column's title sorts by the column's values (StdLess), ascending; a
  // second click on the same title descending. The title shows the order.
  ArrayCtrl& HeaderSort(bool b = true);
  void SortByColumn(int column, bool descending = false);
  int GetSortColumn() const { return sort_column_; } // -1: none
  bool IsSortDescending() const { return sort_descending_; }
  static bool StdLess(const Value& a, const Value& b);
  // The row whose first index holds the key, -1 when none.
  int FindKey(const Value& key) const;
  void SetDisplay(int row, int column, const Display& d);
  // A free control in a cell (it fills the cell; the table does not own it).
  void SetCtrl(int row, int column, Ctrl& ctrl);
  Ctrl* GetCtrl(int row, int column) const;

  // ----- cursor -----
  void SetCursor(int row); // -1: none
  bool SetCursorKey(const Value& key);
  int GetCursor() const { return cursor_; }
  bool IsCursor() const { return cursor_ >= 0; }
  void KillCursor() { SetCursor(-1); }

  // ----- editing in place -----
  // Puts the editors over the row's cells (with the row's values).
  bool StartEdit(int row);
  // Takes the editors' values into the row; false (editing goes on) when an editor refuses.
  bool AcceptEdit();
  void CancelEdit();
  bool IsEdit() const { return edit_row_ >= 0; }
  // What a user does: edits a cell through its column's editor and accepts.
  bool UserEditCell(int row, int column, const Value& v);

  // ----- events -----
  std::function<void()> WhenEnterRow;   // the cursor came to a row
  std::function<void()> WhenLeaveRow;   // the cursor leaves a row (not a removed one)
  std::function<void()> WhenAcceptRow;  // a row edit was accepted
  std::function<void()> WhenAcceptEdit; // an in-place edit was accepted (after WhenAcceptRow)
  // The contents changed by the user (edits, appends, removals): WhenAction.
  // The context menu's items; default: the row menu.
  std::function<void(Bar&)> WhenBar;
  void StdBar(Bar& bar);

  // The row under a view point, -1 when none; the rectangle of a cell in the view.
  int GetRowAt(Point p) const;
  Rect GetCellRect(int row, int column) const;
  int GetHeaderCy() const;

  void Paint(Draw& w) override;
  void LeftDown(Point p, dword keyflags) override;
  void LeftDouble(Point p, dword keyflags) override;
  void RightDown(Point p, dword keyflags) override;
  bool Key(dword key, int count) override;
  void MouseWheel(Point p, int zdelta, dword keyflags) override;
  void Layout() override;
  bool Accept() override;

 private:
  void RowBar(Bar& bar);
  void DoAppend();
  void DoRemove();
  void SyncScroll();
  void PlaceCtrls();
  int ColumnLeft(int column) const;
  int ColumnWidth(int column) const;
  int IndexCount() const { return index_count_; }
  Value CellValue(int row, int column) const;

  std::vector<Column> columns_;
  std::vector<std::vector<Value>> rows_;
  std::map<std::pair<int, int>, const Display*> cell_displays_;
  std::map<std::pair<int, int>, Ctrl*> cell_ctrls_;
  ScrollBar sb_;
  int index_count_ = 0;
  int cursor_ = -1;
  int edit_row_ = -1;
  bool header_ = true;
  bool header_sort_ = false;
  int sort_column_ = -1;
  bool sort_descending_ = false;
  bool appending_ = false, removing_ = false;
  int line_cy_ = 0;
  Color odd_paper_ = Null;
};

} // namespace quibo
