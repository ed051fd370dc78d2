// Switch: a group of radio buttons, one per case, each with a value (0..n-1 unless given).
// Null selects no case; the action fires on the user's choice only.
#pragma once

#include "platform/gui/ctrl.h"

#include <vector>

namespace quibo {

class Switch : public Ctrl {
 public:
  Switch();
  ~Switch() override;
  // The cases from a '\n'-separated text ('&x' marks the access key), values 0..n-1.
  Switch& SetLabel(const String& cases);
  Switch& Add(const Value& value, const String& text);
  void Clear();
  Switch& Horizontal(bool b = true);
  Switch& Vertical() { return Horizontal(false); }
  int GetCount() const { return static_cast<int>(values_.size()); }
  // The chosen case, -1 when none.
  int GetIndex() const;
  void SetData(const Value& v) override;
  Value GetData() const override;
  void UserSelect(int i);

 private:
  void Select(int i);
  GtkWidget* none_ = nullptr; // the hidden case that is active while none is chosen
  std::vector<GtkWidget*> buttons_;
  std::vector<Value> values_;
  bool setting_ = false;
  friend struct SwitchSignals;
};

} // namespace quibo
