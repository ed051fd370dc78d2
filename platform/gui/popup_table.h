// PopUpTable: a one-column list with extra data per row that pops up below a control (the
// shared pop-up list); the action fires on a choice.
#pragma once

#include "platform/gui/popup_list.h"

#include <functional>
#include <vector>

namespace quibo {

class PopUpTable {
 public:
  void Clear();
  // A row: the value shown and data the caller keeps with it.
  void Add(const Value& value, const Value& data = Value());
  int GetCount() const { return static_cast<int>(values_.size()); }
  const Value& Get(int i) const { return values_[i]; }
  const Value& GetRowData(int i) const { return data_[i]; }
  PopUpTable& SetDisplay(const Display& d);
  PopUpTable& SetLineCy(int cy);
  PopUpTable& Width(int cx);
  // Shows the list below the owner until a choice or dismissal.
  void PopUp(Ctrl& owner);
  // The chosen row, -1 when the list was dismissed.
  int GetCursor() const { return cursor_; }
  std::function<void()> WhenAction;

 private:
  std::vector<Value> values_, data_;
  PopUpListStyle style_;
  int cursor_ = -1;
};

} // namespace quibo
