// Start-up of the GUI (GTK 3 on X11) and the event loop of the GUI thread.
//
// Everything of platform/gui runs on the thread that called GuiInit. Controls start the
// GUI on first use, so tests need no set-up beyond a display (they run under Xvfb).
#pragma once

#include "platform/core/text.h"

#include <functional>

namespace quibo {

// Opens the display once; false when there is none.
bool GuiInit();
// GuiInit, ending the program with a clear message when there is no display.
void EnsureGui();
bool IsGuiStarted();

// Handles every pending event and every due timer, without waiting.
void ProcessEvents();
// Handles events until `done` answers true or `max_ms` of real time passed (a window that
// has to be mapped by the X server first); answers done(). The default is long: what is
// sure to come only comes later on a loaded machine.
bool ProcessEventsUntil(const std::function<bool()>& done, int max_ms = 60000);
// Waits for events at most `max_ms` and handles them: returns after the first that came,
// or when the time is over (a program run beside the GUI waits here, platform/core's
// ProcessOptions::wait).
void WaitForEvents(int max_ms);
// Runs the event loop until `done` answers true (checked after every event). Loops nest.
void RunEventLoop(const std::function<bool()>& done);
// Depth of the event loops that run now (0 outside any).
int GetEventLoopLevel();
// Wakes the innermost waiting loop so that it checks its `done` again.
void WakeEventLoop();

// The GUI zoom: pixels per layout unit of dialogs. Horizontally the theme font's average
// letter width against the one the layouts were drawn for (so their texts fit their cells),
// vertically the theme's font size against 10 points at 96 dpi.
double GetGuiZoomX();
double GetGuiZoomY();
int Zx(int v);
int Zy(int v);

// Test seam: the GUI zoom is (zx, zy) while this lives, whatever the theme font; the zoom
// before comes back after. Controls placed meanwhile keep the pixels they were given.
class GuiZoomForTests {
 public:
  GuiZoomForTests(double zx, double zy);
  ~GuiZoomForTests();
  GuiZoomForTests(const GuiZoomForTests&) = delete;
  GuiZoomForTests& operator=(const GuiZoomForTests&) = delete;

 private:
  double old_x_, old_y_;
  bool old_set_;
};

// The standard screen zoom for rich text: screen pixels per 600 dots, from the screen's font
// scale (96/600 at 96 dpi). The rich-text layer installs a hook that receives it at
// start-up (or at once, when the GUI already runs).
void GetStdScreenZoom(int& num, int& den);
void SetStdScreenZoomHook(std::function<void(int num, int den)> hook);

// Lines scrolled per wheel step.
int GetWheelLines();

// The beep of a refused action.
void BeepExclamation();

} // namespace quibo
