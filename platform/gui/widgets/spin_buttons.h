// SpinButtons: an up and a down button, a frame at the right end of a number field. A press
// steps once (+1 up, -1 down), again after kSpinRepeatDelay and then every
// kSpinRepeatPeriod while the button is held, on the GUI clock, so that tests drive the
// repeat with a ManualClock.
#pragma once

#include "platform/gui/ctrl.h"

#include <functional>

namespace quibo {

constexpr int kSpinRepeatDelay = 400;
constexpr int kSpinRepeatPeriod = 100;

class SpinButtons : public Ctrl, public CtrlFrame {
 public:
  explicit SpinButtons(std::function<void(int)> step);
  ~SpinButtons() override;

  // The up (+1) or down (-1) button.
  GtkWidget* GetButton(int direction) const { return direction > 0 ? up_ : down_; }
  // The button held down and let go, as by the user.
  void Press(int direction);
  void Release();
  // One step, as a press that is let go at once (the wheel, Up and Down).
  void Step(int direction) { step_(direction); }

  // As a frame: the column of buttons takes its width at the owner's right end.
  void FrameLayout(Rect& r) override;
  void FrameAddSize(Size& sz) override;
  Ctrl* GetFrameCtrl() override { return this; }

 private:
  void Repeat(int direction);
  Size GetColumnSize() const;
  std::function<void(int)> step_;
  GtkWidget* up_ = nullptr;
  GtkWidget* down_ = nullptr;
};

} // namespace quibo
