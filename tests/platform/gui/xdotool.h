// Runs xdotool (pointer and keys through the X server's test extension) while the GUI keeps
// processing events, for end-to-end tests of gestures under Xvfb.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/geometry.h"
#include "platform/gui/ctrl.h"
#include "platform/gui/gui_start.h"

#include <gtk/gtk.h>

#include <glib.h>
#include <sys/wait.h>

#include <vector>

namespace quibo {

// Handles what the X server holds for this program now: a round trip brings every event
// made before it (by an xdotool that ended: its closing synced its input with the server),
// then every pending event and due timer is handled.
inline void SettleEvents() {
  GdkDisplay* d = gdk_display_get_default();
  // What the program sends itself through the server (a drag within it) comes back too.
  for (int round = 0; round < 20; round++) {
    ProcessEvents();
    if (!d)
      break;
    gdk_display_sync(d);
    if (!g_main_context_pending(nullptr))
      break;
  }
  ProcessEvents();
}

// Settles, then waits until the window has gone through a painting of its frame clock, so
// that what it was asked to show is on the screen (for a capture of the window).
inline bool SettlePainting(GtkWindow* window) {
  SettleEvents();
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window));
  if (!clock)
    return false;
  bool painted = false;
  gulong id =
      g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* p) { *p = true; }), &painted);
  gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
  bool ok = ProcessEventsUntil([&] { return painted; }, 10000);
  g_signal_handler_disconnect(clock, id);
  SettleEvents();
  return ok;
}

// Starts xdotool with the arguments (an argument vector, no shell) and processes events
// until it ends, then settles: its closing synced its input with the server, so every
// event it made has been handled on return. False when it could not run or did not end
// within the time.
inline bool RunXdotool(const std::vector<String>& args, int max_ms = 10000) {
  std::vector<char*> argv;
  String program = "xdotool";
  argv.push_back(program.data());
  std::vector<String> copy = args;
  for (String& a : copy)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  GPid pid = 0;
  if (!g_spawn_async(nullptr, argv.data(), nullptr,
                     GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr, &pid,
                     nullptr))
    return false;
  bool done = false;
  int status = -1;
  struct Watch {
    bool* done;
    int* status;
  } watch{&done, &status};
  g_child_watch_add(
      pid,
      [](GPid p, gint st, gpointer data) {
        auto* w = static_cast<Watch*>(data);
        *w->status = st;
        *w->done = true;
        g_spawn_close_pid(p);
      },
      &watch);
  bool ended = ProcessEventsUntil([&] { return done; }, max_ms);
  SettleEvents();
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// xdotool arguments that drag with the left button from one screen point to another in
// small steps, pausing so that the program sees every step.
inline std::vector<String> XdotoolDrag(Point from, Point to, const char* pause = "0.15") {
  auto xy = [](Point p) { return std::vector<String>{std::to_string(p.x), std::to_string(p.y)}; };
  std::vector<String> a;
  auto add = [&](std::vector<String> v) { a.insert(a.end(), v.begin(), v.end()); };
  add({"mousemove"});
  add(xy(from));
  add({"sleep", pause, "mousedown", "1", "sleep", pause, "mousemove"});
  add(xy(from + Point(12, 12)));
  add({"sleep", pause, "mousemove"});
  add(xy(Point((from.x + to.x) / 2, (from.y + to.y) / 2)));
  add({"sleep", pause, "mousemove"});
  add(xy(to - Point(2, 0)));
  add({"sleep", pause, "mousemove"});
  add(xy(to));
  add({"sleep", pause, "mouseup", "1", "sleep", pause});
  return a;
}

} // namespace quibo
