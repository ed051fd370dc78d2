// PopUpTable: a one-column list with extra data per row that pops up below a control (the
// shared pop-up list); the action fires on a choice.
#pragma once

#include "platform/gui/widgets/popup_list.h"

#include <array>
#include <functional>
#include <vector>

namespace quibo {

class PopUpTable {
 public:
  void Clear();
  // A row: the value shown and data the caller keeps with it (one or two values).
  void Add(const Value& value, const Value& data = Value(), const Value& data1 = Value());
  int GetCount() const { return static_cast<int>(values_.size()); }
  const Value& Get(int i) const { return values_[i]; }
  // The row's data: index 0 or 1.
  const Value& GetRowData(int i, int index = 0) const { return data_[i][index != 0]; }
  PopUpTable& SetDisplay(const Display& d);
  PopUpTable& SetLineCy(int cy);
  PopUpTable& Width(int cx);
  // Shows the list below the owner until a choice or dismissal.
  void PopUp(Ctrl& owner);
  // The chosen row, -1 when the list was dismissed.
  int GetCursor() const { return cursor_; }
  std::function<void()> WhenAction;

 private:
  std::vector<Value> values_;
  std::vector<std::array<Value, 2>> data_;
  PopUpListStyle style_;
  int cursor_ = -1;
};

} // namespace quibo
