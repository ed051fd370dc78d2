// Controls that wrap real GTK widgets, for dialogs: Button, Label, EditField, EditInt,
// DropList and Option. Each is a value control: SetData and GetData take and give a Value
// (Null shows as empty), setting a value from the program never fires WhenAction, and user
// input sets the modified flag and fires it.
#pragma once

#include "platform/gui/ctrl.h"

#include <functional>
#include <vector>

namespace quibo {

class Button : public Ctrl {
 public:
  Button();
  explicit Button(const String& label) : Button() { SetLabel(label); }
  Button& SetLabel(const String& label);
  String GetLabel() const;
  // The button answers Enter (Ok) or Escape (Cancel) when no focused control took the key.
  Button& Ok(bool b = true) {
    ok_ = b;
    return *this;
  }
  Button& Cancel(bool b = true) {
    cancel_ = b;
    return *this;
  }
  // As if clicked.
  void Push();
  bool HotKey(dword key) override;

 private:
  bool ok_ = false, cancel_ = false;
};

class Label : public Ctrl {
 public:
  Label();
  explicit Label(const String& text) : Label() { SetText(text); }
  Label& SetText(const String& text);
  String GetText() const;
  // Breaks long lines at the given width (pixels).
  Label& Wrap(int width);
  void SetData(const Value& v) override;
  Value GetData() const override;
};

class EditField : public Ctrl {
 public:
  EditField();
  void SetData(const Value& v) override;
  Value GetData() const override; // the text as a String; Null when empty
  String GetText() const;
  EditField& MaxChars(int n);
  EditField& NotNull(bool b = true) {
    not_null_ = b;
    return *this;
  }
  // Returns an error text for input that must not be accepted ("" when fine).
  std::function<String(const String&)> Validator;
  bool Accept() override;
  // Types text as a user would (fires the action).
  void UserInput(const String& text);

 protected:
  void EditableChanged() override;

 private:
  bool not_null_ = false;
  bool setting_ = false;
  friend struct WidgetSignals;
};

class EditInt : public Ctrl {
 public:
  EditInt();
  EditInt& MinMax(int min, int max);
  void SetData(const Value& v) override; // Null shows empty
  Value GetData() const override;        // int, or Null when empty or not a number
  bool Accept() override;                // refuses text that is not a number in range
  EditInt& NotNull(bool b = true) {
    not_null_ = b;
    return *this;
  }
  int GetMin() const { return min_; }
  int GetMax() const { return max_; }
  void UserInput(const String& text);

 private:
  int min_ = INT_MIN + 1, max_ = INT_MAX;
  bool not_null_ = false;
  bool setting_ = false;
  friend struct WidgetSignals;
};

class DropList : public Ctrl {
 public:
  DropList();
  DropList& Add(const Value& key, const String& text);
  DropList& Add(const String& text) { return Add(Value(text), text); }
  void ClearList();
  int GetCount() const { return static_cast<int>(keys_.size()); }
  const Value& GetKey(int i) const { return keys_[i]; }
  String GetValueText(int i) const { return texts_[i]; }
  int GetIndex() const;
  void SetIndex(int i);
  int FindKey(const Value& key) const;
  void SetData(const Value& key) override; // a key that is not listed selects nothing
  Value GetData() const override;          // the key chosen, Null when none
  void UserSelect(int i);

 private:
  std::vector<Value> keys_;
  std::vector<String> texts_;
  bool setting_ = false;
  friend struct WidgetSignals;
};

class Option : public Ctrl {
 public:
  Option();
  explicit Option(const String& label) : Option() { SetLabel(label); }
  Option& SetLabel(const String& label);
  void Set(bool b);
  bool Get() const;
  void SetData(const Value& v) override; // Null and false clear it
  Value GetData() const override;        // 1 or 0
  void UserToggle();

 private:
  bool setting_ = false;
  friend struct WidgetSignals;
};

} // namespace quibo
