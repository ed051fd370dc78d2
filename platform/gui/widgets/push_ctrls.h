// Painted push controls: ToolButton, an image button with the flat look of tool bars (also
// a frame of another control, or a child of a painted one), and DataPusher, a field that
// shows a value and is pushed to edit it.
#pragma once

#include "platform/gui/ctrl.h"

namespace quibo {

// Shared by the push controls: pressed while the left button is held over them, pushed on
// its release over them (a press dragged away and released elsewhere does nothing). No
// keyboard focus by default.
class Pusher : public Ctrl {
 public:
  Pusher();
  // As if clicked: fires the action when enabled.
  void Push();
  void UserPush() { Push(); }
  bool IsPressed() const { return pressed_ && hover_; }
  bool IsHover() const { return hover_; }

  void LeftDown(Point p, dword keyflags) override;
  void LeftUp(Point p, dword keyflags) override;
  void MouseMove(Point p, dword keyflags) override;
  void MouseEnter(Point p, dword keyflags) override;
  void MouseLeave() override;
  void CancelMode() override;
  // Space and Enter push a focused control.
  bool Key(dword key, int count) override;
  void GotFocus() override { Refresh(); }
  void LostFocus() override { Refresh(); }

 protected:
  // The left button is down on the control (over it or not).
  bool IsHeld() const { return pressed_; }
  // A release over the control pushes it.
  virtual void Released() { Push(); }

 private:
  void SetHover(bool b);
  bool pressed_ = false;
  bool hover_ = false;
};

// An image button with the flat tool look: only its image until the pointer is over it,
// pushed in while checked. Takes no keyboard focus. As a frame it takes its width at the
// right end of its owner (Left(): at the left end), so a field can carry a button beside
// its text. A repeating button fires on the press, again after ToolBar::kRepeatDelay and
// then every ToolBar::kRepeatPeriod while held over it (GUI clock), not on the release.
class ToolButton : public Pusher, public CtrlFrame {
 public:
  ToolButton();
  ToolButton& SetImage(const Image& img);
  const Image& GetImage() const { return image_; }
  ToolButton& Left(bool b = true);
  ToolButton& Check(bool b);
  bool IsChecked() const { return checked_; }
  ToolButton& Repeat(bool b = true);

  void Paint(Draw& w) override;
  void LeftDown(Point p, dword keyflags) override;
  void LeftUp(Point p, dword keyflags) override;
  void CancelMode() override;
  // The image's size: a button may be placed as small as that (in a list's row of buttons).
  Size GetMinSize() const override;
  // The image with a margin around it: what the button takes as a frame.
  Size GetStdSize() const;

  void FrameLayout(Rect& r) override;
  void FrameAddSize(Size& sz) override { sz.cx += GetStdSize().cx; }
  Ctrl* GetFrameCtrl() override { return this; }

 protected:
  void Released() override;

 private:
  void RepeatTick();
  Image image_;
  bool left_ = false;
  bool checked_ = false;
  bool repeat_ = false;
};

// Shows a value (its text, cut with an ellipsis when it does not fit) in a button-like
// field; a push (click, or Space or Enter while focused) fires the action, where the owner
// edits the value. Takes the keyboard focus unless NoWantFocus. Frames may carry
// buttons beside the text (ToolButton).
class DataPusher : public Pusher {
 public:
  DataPusher();
  void SetData(const Value& v) override; // Null shows empty
  Value GetData() const override { return value_; }

  void Paint(Draw& w) override;
  Size GetMinSize() const override;

 private:
  Value value_;
};

// The text cut to fit a width, ending in an ellipsis when cut.
String EllipsisText(const String& text, const Font& font, int width);

} // namespace quibo
