// Runs xdotool (pointer and keys through the X server's test extension) while the GUI keeps
// processing events, for end-to-end tests of gestures under Xvfb.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/geometry.h"
#include "platform/gui/ctrl.h"
#include "platform/gui/gui_start.h"

#include <gtk/gtk.h>

#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <functional>
#include <memory>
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
  bool ok = ProcessEventsUntil([&] { return painted; });
  g_signal_handler_disconnect(clock, id);
  SettleEvents();
  return ok;
}

// The argument vector of an xdotool run; the strings live in `args`.
inline std::vector<char*> XdotoolArgv(std::vector<String>& args) {
  args.insert(args.begin(), "xdotool");
  std::vector<char*> argv;
  for (String& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// Starts xdotool with the arguments (an argument vector, no shell) and processes events
// until it ends, then settles: its closing synced its input with the server, so every
// event it made has been handled on return. False when it could not run or did not end
// within the time.
inline bool RunXdotool(std::vector<String> args, int max_ms = 60000) {
  std::vector<char*> argv = XdotoolArgv(args);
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

// Runs xdotool to its end while this program handles no event, as a busy program would:
// all that the script did waits in the queue, the pointer already where the script left it.
inline bool RunXdotoolUnserved(std::vector<String> args) {
  std::vector<char*> argv = XdotoolArgv(args);
  int status = -1;
  return g_spawn_sync(nullptr, argv.data(), nullptr,
                      GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr, nullptr,
                      nullptr, nullptr, &status, nullptr) &&
         WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One step of a gesture: an xdotool script (none: the step only waits), then what the
// program must have seen of it before the next step starts.
struct XdotoolStep {
  std::vector<String> args;
  std::function<bool()> seen;
};

// Runs the steps one after the other from the main loop, so that they go on inside a modal
// loop a step starts (a drag, a tracked rectangle, a menu). A step starts once the events of
// the one before, and those the program's answers to them cause, have come back from the
// server (round trips) and have been handled (the driver runs below every other source),
// and its `seen` holds. False when a step failed or
// the whole did not end within max_ms; then the button is released and Escape pressed, so
// that no modal loop is left waiting for them.
inline bool RunXdotoolSteps(std::vector<XdotoolStep> steps, int max_ms = 60000) {
  struct Driver : std::enable_shared_from_this<Driver> {
    std::vector<XdotoolStep> steps;
    size_t next = 0;
    GPid child = 0;
    int status = 0;
    int round_trips = 0; // made since the step ended; -1 once quiet
    gint64 deadline = 0;
    bool ended = false, ok = false;

    // The sources hold the driver: the child's watch may outlive the run.
    static void Release(gpointer d) { delete static_cast<std::shared_ptr<Driver>*>(d); }

    void End(bool success) {
      ended = true;
      ok = success;
      if (child)
        kill(child, SIGKILL);
      if (!success) {
        RunXdotoolUnserved({"mouseup", "1"});
        RunXdotoolUnserved({"key", "Escape"});
      }
    }
    // False once the driver is done.
    bool Tick() {
      if (g_get_monotonic_time() > deadline) {
        ADD_FAILURE() << "xdotool step " << next << " of " << steps.size() << " was not seen in time";
        End(false);
        return false;
      }
      if (child)
        return true;
      if (next > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        ADD_FAILURE() << "xdotool step " << next << " failed";
        End(false);
        return false;
      }
      if (round_trips >= 0) {
        // What the program sends itself through the server in answer (a drop target asking
        // the source for its data) comes back in the next round: rounds until one brings
        // nothing.
        gdk_display_sync(gdk_display_get_default());
        round_trips = gdk_events_pending() && round_trips < 50 ? round_trips + 1 : -1;
        return true;
      }
      if (next > 0 && steps[next - 1].seen && !steps[next - 1].seen())
        return true;
      if (next == steps.size()) {
        End(true);
        return false;
      }
      if (steps[next].args.empty()) { // only a wait for its `seen`
        ++next;
        status = 0;
        return true;
      }
      std::vector<char*> argv = XdotoolArgv(steps[next].args);
      if (!g_spawn_async(nullptr, argv.data(), nullptr,
                         GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr,
                         &child, nullptr)) {
        ADD_FAILURE() << "xdotool did not start";
        End(false);
        return false;
      }
      ++next;
      round_trips = 0;
      g_child_watch_add_full(
          G_PRIORITY_DEFAULT, child,
          [](GPid pid, gint st, gpointer data) {
            Driver& d = **static_cast<std::shared_ptr<Driver>*>(data);
            if (d.child == pid) {
              d.status = st;
              d.child = 0;
            }
            g_spawn_close_pid(pid);
          },
          new std::shared_ptr<Driver>(shared_from_this()), Release);
      return true;
    }
  };
  auto driver = std::make_shared<Driver>();
  driver->steps = std::move(steps);
  driver->deadline = g_get_monotonic_time() + gint64(max_ms) * 1000;
  g_timeout_add_full(
      G_PRIORITY_LOW, 5,
      [](gpointer d) { return gboolean((*static_cast<std::shared_ptr<Driver>*>(d))->Tick()); },
      new std::shared_ptr<Driver>(driver), Driver::Release);
  ProcessEventsUntil([&] { return driver->ended; }, max_ms + 5000);
  SettleEvents();
  return driver->ended && driver->ok;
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
