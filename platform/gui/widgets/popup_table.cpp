/*
 * Keeps each row's shown value and two data values in parallel vectors, plus a style filled by the
 * setters. PopUp passes the rows to the shared pop-up list with the last choice as the marked row.
 * It stores the result as the new cursor, -1 on dismissal, and fires WhenAction only when a row
 * was chosen.
 */
#include "platform/gui/widgets/popup_table.h"

namespace quibo {

void PopUpTable::Clear() {
  values_.clear();
  data_.clear();
  cursor_ = -1;
}

void PopUpTable::Add(const Value& value, const Value& data, const Value& data1) {
  values_.push_back(value);
  data_.push_back({data, data1});
}

PopUpTable& PopUpTable::SetDisplay(const Display& d) {
  style_.display = &d;
  return *this;
}

PopUpTable& PopUpTable::SetLineCy(int cy) {
  style_.row_height = cy;
  return *this;
}

PopUpTable& PopUpTable::Width(int cx) {
  style_.width = cx;
  return *this;
}

void PopUpTable::PopUp(Ctrl& owner) {
  PopUpListStyle style = style_;
  style.cursor = cursor_;
  cursor_ = PopUpList(owner, values_, style);
  if (cursor_ >= 0 && WhenAction)
    WhenAction();
}

} // namespace quibo
