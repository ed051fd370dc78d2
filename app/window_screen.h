// Window pieces the main window needs from the GUI floor, as stand-ins over GTK until
// TopWindow offers them: its place on the screen (rectangle, the rectangle it has when not
// maximised, states, the work area of its monitor), the control focused on activation,
// files dropped anywhere on the window, and a separator line along a frame's top.
#pragma once

#include "app/window_placement.h"
#include "platform/gui/top_window.h"

namespace quibo {

class WindowScreen {
 public:
  explicit WindowScreen(TopWindow& window);
  // Disconnects from the window, which outlives this member while it is destroyed.
  ~WindowScreen();
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  // The work area of the monitor holding the window (the first monitor before it is open).
  Rect GetWorkArea() const;
  // The window's rectangle (its frames included, its decorations not).
  Rect GetRect() const;
  void SetRect(const Rect& r);
  // The rectangle of the normal state, also while maximised or minimised.
  Rect GetNormalRect() const;
  bool IsMaximized() const;
  bool IsMinimized() const;
  void Maximize(bool b = true);

  WindowPlacement GetPlacement() const;
  // Restores a placement read from the settings, brought into the work area.
  void SetPlacement(const WindowPlacement& stored);

  // The control that gets the focus when the window becomes active and no control of it
  // has the focus.
  void ActiveFocus(Ctrl& ctrl) { active_focus_ = &ctrl; }
  // Files dropped on the window outside controls that take drops themselves reach the
  // window's DragAndDrop.
  void AcceptFileDrops();

 private:
  friend struct WindowScreenSignals;
  TopWindow& window_;
  Ctrl* active_focus_ = nullptr;
  Rect requested_;
  Rect normal_;
  bool maximized_ = false; // asked for while the window is not open
};

} // namespace quibo

namespace quibo {

// A line along the top of the area below it (between the menu bar and the tool bar).
class TopSeparatorFrame : public CtrlFrame {
 public:
  void FrameLayout(Rect& r) override;
  void FramePaint(cairo_t* cr, const Rect& r) override;
  void FrameAddSize(Size& sz) override;
};

} // namespace quibo
