// TopWindow: a top-level window (a GtkWindow) holding controls, with modal runs that return
// exit codes and nest.
//
// A modal run (Run, Execute) ends with Break(code). OK buttons call AcceptBreak(IDOK), which
// first runs the acceptance check of every control; Cancel and closing the window give
// IDCANCEL. Tests answer modal runs by script through SetModalHook (dialog_hooks.h): the
// window is then never shown and the hook's code is the answer.
#pragma once

#include "platform/draw/image.h"
#include "platform/gui/ctrl.h"

#include <memory>

typedef struct _GtkWindow GtkWindow;
typedef struct _GtkWindowGroup GtkWindowGroup;

namespace quibo {

class Stream;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDEXIT = 9999;

class TopWindow : public Ctrl {
 public:
  TopWindow();
  ~TopWindow() override;

  TopWindow& Title(const String& title);
  const String& GetTitle() const { return title_; }
  TopWindow& Sizeable(bool b = true);
  TopWindow& MinimizeBox(bool b = true);
  TopWindow& MaximizeBox(bool b = true);
  // The window's icon and its large icon (empty images are left out).
  TopWindow& Icon(const Image& small, const Image& large = Image());
  // Icons as PNG bytes (small and large); empty bytes leave the icon unset.
  TopWindow& IconPng(const String& png, const String& large_png = String());
  // The size of the view (inside the window's frames: menu bar, tool bar, status bar).
  TopWindow& SetViewSize(Size sz);
  TopWindow& SetMinViewSize(Size sz);
  // View and minimal size in layout units (scaled by the GUI font zoom).
  TopWindow& LayoutSize(Size sz);
  Size GetMinSize() const override;

  // ----- placement in screen coordinates -----
  // The window's rectangle is its client area (frames and view, without the window
  // manager's decorations). Each value set is clamped to -10000..10000. A window that was
  // never placed opens centred (on its owner, or at GetDefaultRect).
  TopWindow& SetRect(const Rect& r);
  TopWindow& SetRect(int x, int y, int cx, int cy) { return SetRect(Rect(x, y, x + cx, y + cy)); }
  Rect GetRect() const;
  // The rectangle the window has when neither maximised nor minimised.
  Rect GetNormalRect() const;
  // The work area of the monitor that holds the window (the primary one while it is closed).
  Rect GetWorkArea() const;
  // The window's own size (view and frames) centred in the primary monitor's work area.
  Rect GetDefaultRect() const;
  TopWindow& Maximize(bool b = true);
  TopWindow& Minimize(bool b = true);
  bool IsMaximized() const { return maximized_; }
  bool IsMinimized() const { return minimized_; }
  // Packed version 0, the normal rectangle, the current rectangle (left, top, right, bottom
  // as 4-byte ints), a state byte (bit 7 minimised, bit 6 maximised). Loading brings a
  // minimised window back normal, fits the rectangle into the work area and maximises
  // when the bit says so.
  void SerializePlacement(Stream& s);
  // The control that gets the focus whenever the window is activated.
  TopWindow& ActiveFocus(Ctrl& c) {
    active_focus_ = &c;
    return *this;
  }
  // The owner places the window: Open leaves it where SetRect put it.
  TopWindow& NoCenter();

  // Opens the window (transient for `owner` when given) centred on the owner or the screen.
  // Opened while another window runs modally, it stays over that window and takes input.
  void Open(TopWindow* owner = nullptr);
  void OpenMain() { Open(nullptr); }
  void Close();
  bool IsOpen() const { return open_; }

  // Runs the event loop until Break; returns the code. Nests.
  int Run(bool appmodal = false);
  // Opens as a modal dialog of the active window, runs, closes; returns the code.
  int Execute();
  void Break(int code = IDEXIT);
  // The acceptance check of all controls, then Break(code); false when a control refused.
  bool AcceptBreak(int code);
  void RejectBreak(int code);
  bool InLoop() const { return run_ && run_->running; }
  int GetExitCode() const { return exit_code_; }
  std::function<void()> Acceptor(int code) {
    return [this, code] { AcceptBreak(code); };
  }
  std::function<void()> Rejector(int code) {
    return [this, code] { RejectBreak(code); };
  }
  std::function<void()> Breaker(int code) {
    return [this, code] { Break(code); };
  }

  // Drags and drops on the window outside its controls go to DragAndDrop when over the
  // view (view coordinates) and here when over its frames: menu bar, tool bar, status bar
  // (window coordinates). Default: as a drop on the view (the point then lies outside it).
  virtual void FrameDragAndDrop(Point p, PasteClip& clip);

  // The window manager's close button. Default: IDCANCEL when in a modal run, else Close.
  std::function<void()> WhenClose;

  // Escape in a modal run cancels it when no control took the key.
  bool HotKey(dword key) override;

  // The active window of this program (or the last one opened; a modal dialog over the active
  // window), null when none is open.
  static TopWindow* GetActiveWindow();
  static const std::vector<TopWindow*>& GetOpenWindows();

  // The window's pixels as the X server shows them (empty when it is not open).
  Image CaptureImage() const;
  // The same, written as a PNG file; false when the window is not open or the file could
  // not be written.
  bool SaveScreenshotPng(const String& path) const;

  GtkWindow* GetGtkWindow() const { return window_; }

 private:
  void CloseRequest();
  void ApplyRect();
  void LeaveOwnGroup();
  // Gives the focus back to the control of this window that had it last (else the
  // ActiveFocus control) and brings the window to the front.
  void RestoreFocus();
  GtkWindow* window_ = nullptr;
  GtkWindowGroup* own_group_ = nullptr; // opened during another window's modal run
  String title_;
  Size view_size_{0, 0};
  Size min_view_size_{0, 0};
  bool open_ = false;
  // The state of the innermost modal run, shared with its loop so that the loop ends well
  // even when the window is destroyed while it runs.
  struct RunState {
    bool running = true;
    bool alive = true;
  };
  std::shared_ptr<RunState> run_;
  int exit_code_ = 0;
  unsigned long activate_tick_ = 0;
  Rect rect_set_ = Null;    // placed by the program; Null: centred when opened
  Rect normal_rect_ = Null; // the last rectangle while neither maximised nor minimised
  Rect current_rect_ = Null;
  bool maximized_ = false;
  bool minimized_ = false;
  bool no_center_ = false;
  Ctrl* active_focus_ = nullptr;
  // The control of this window that got the focus last; only used after it is found among
  // the window's controls again (it may have gone).
  Ctrl* last_focus_ = nullptr;
  friend struct TopWindowSignals;
  friend class Ctrl;
};

// r moved into area and, where larger, cut to it.
Rect FitIntoArea(Rect r, const Rect& area);

} // namespace quibo
