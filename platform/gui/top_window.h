// TopWindow: a top-level window (a GtkWindow) holding controls, with modal runs that return
// exit codes and nest.
//
// A modal run (Run, Execute) ends with Break(code). OK buttons call AcceptBreak(IDOK), which
// first runs the acceptance check of every control; Cancel and closing the window give
// IDCANCEL. Tests answer modal runs by script through SetModalHook (test_hooks.h): the
// window is then never shown and the hook's code is the answer.
#pragma once

#include "platform/draw/image.h"
#include "platform/gui/ctrl.h"

#include <memory>

typedef struct _GtkWindow GtkWindow;

namespace quibo {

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

  // Opens the window (transient for `owner` when given) centred on the owner or the screen.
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

  // The window manager's close button. Default: IDCANCEL when in a modal run, else Close.
  std::function<void()> WhenClose;

  // Escape in a modal run cancels it when no control took the key.
  bool HotKey(dword key) override;

  // The active window of this program (or the last one opened), null when none is open.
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
  GtkWindow* window_ = nullptr;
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
  friend struct TopWindowSignals;
};

} // namespace quibo
