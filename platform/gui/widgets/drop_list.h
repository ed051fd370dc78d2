// DropList: a painted box showing a value, with a pop-up list of entries (key and value) to
// choose from. The value set is kept even when no entry has it (the box then shows blank);
// the action fires only on the user's choice.
#pragma once

#include "platform/gui/ctrl.h"
#include "platform/gui/widgets/display.h"
#include "platform/gui/widgets/push_ctrls.h"

#include <functional>
#include <memory>
#include <vector>

namespace quibo {

class DropList : public Ctrl {
 public:
  DropList();
  // An entry: its key (the control's value) and the value its row and the box show.
  DropList& Add(const Value& key, const Value& value);
  DropList& Add(const Value& key, const String& text) { return Add(key, Value(text)); }
  DropList& Add(const Value& key, const char* text) { return Add(key, Value(String(text))); }
  DropList& Add(const String& text) { return Add(Value(text), Value(text)); }
  void ClearList();
  int GetCount() const { return static_cast<int>(keys_.size()); }
  const Value& GetKey(int i) const { return keys_[i]; }
  const Value& GetValue(int i) const { return values_[i]; }
  String GetValueText(int i) const { return DisplayText(values_[i]); }
  int FindKey(const Value& key) const;
  // The entry holding the value, -1 when none.
  int GetIndex() const { return FindKey(value_); }
  void SetIndex(int i);
  // A key that is not listed selects no entry and shows blank, but is kept: GetData gives
  // the value last set, by the program or by the user's choice.
  void SetData(const Value& key) override;
  Value GetData() const override { return value_; }

  // The rows are painted through `rows`, the closed box through `box` (default: the rows'
  // display).
  DropList& SetDisplay(const Display& rows);
  DropList& SetValueDisplay(const Display& box);
  DropList& SetLineCy(int cy);
  // With WhenPush set, a click on the text area calls it and only the arrow drops the list.
  std::function<void()> WhenPush;

  // Inserts a button at place i of the row of buttons in front of the drop arrow (0 is the
  // leftmost, GetButtonCount() next to the arrow); the list owns it, the caller gives it an
  // image, a tip and an action.
  ToolButton& InsertButton(int i);
  ToolButton& AddButton() { return InsertButton(GetButtonCount()); }
  int GetButtonCount() const { return static_cast<int>(buttons_.size()); }
  ToolButton& GetButton(int i) { return *buttons_[i]; }

  // Opens the list (the user's choice fires the action).
  void Drop();
  // What a user does: chooses entry i, clicks the text area.
  void UserSelect(int i);
  void UserPush();

  void Paint(Draw& w) override;
  void LeftDown(Point p, dword keyflags) override;
  bool Key(dword key, int count) override;
  void MouseWheel(Point p, int zdelta, dword keyflags) override;
  Size GetMinSize() const override;
  // The width at which a text cx wide shows whole beside the buttons and the arrow.
  int WidthForText(int cx) const;
  void GotFocus() override { Refresh(); }
  void LostFocus() override { Refresh(); }

  // The arrow's part of the view, and the text's (left of the buttons).
  Rect GetArrowRect() const;
  Rect GetTextRect() const;

 private:
  void Choose(int i);
  void PlaceButtons();
  Value value_;
  std::vector<std::unique_ptr<ToolButton>> buttons_;
  std::vector<Value> keys_, values_;
  const Display* display_ = nullptr;
  const Display* value_display_ = nullptr;
  int line_cy_ = 0;
};

} // namespace quibo
