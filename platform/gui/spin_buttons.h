// SpinButtons: an up and a down button at the right of a number field. A press steps once
// (+1 up, -1 down), again after kSpinRepeatDelay and then every kSpinRepeatPeriod while the
// button is held, on the GUI clock, so that tests drive the repeat with a ManualClock.
#pragma once

#include "platform/gui/ctrl.h"

#include <functional>

namespace quibo {

constexpr int kSpinRepeatDelay = 400;
constexpr int kSpinRepeatPeriod = 100;

class SpinButtons {
 public:
  explicit SpinButtons(std::function<void(int)> step);
  ~SpinButtons(); // removes the buttons from the field
  SpinButtons(const SpinButtons&) = delete;
  SpinButtons& operator=(const SpinButtons&) = delete;

  // The column of the two buttons, packed beside the field's entry by the field.
  GtkWidget* GetWidget() const { return box_; }
  // The up (+1) or down (-1) button.
  GtkWidget* GetButton(int direction) const { return direction > 0 ? up_ : down_; }
  // The button held down and let go, as by the user.
  void Press(int direction);
  void Release();
  // One step, as a press that is let go at once (the wheel, Up and Down).
  void Step(int direction) { step_(direction); }

 private:
  void Repeat(int direction);
  std::function<void(int)> step_;
  GtkWidget* box_ = nullptr;
  GtkWidget* up_ = nullptr;
  GtkWidget* down_ = nullptr;
};

} // namespace quibo
