// Document work of the main window made slow: the work it runs beside the GUI thread is
// held until its progress window shows.
#pragma once

#include "app/document_commands.h"
#include "platform/gui/timer.h"
#include "tests/platform/gui/shown_window.h"

#include <glib.h>

#include <atomic>
#include <functional>

namespace quibo::test {

// Runs `command` with the document work it does beside the window held until the
// progress window titled `progress` shows, `during` running on each of the window's timer
// ticks meanwhile; true when the progress showed and is gone afterwards.
inline bool ShowsProgressWhileSlow(const std::function<void()>& command, const String& progress,
                                   const std::function<void()>& during = nullptr) {
  std::atomic<bool> release{false};
  document_work_hook = [&release] {
    while (!release)
      g_usleep(1000);
  };
  bool shown = false;
  // The work is let go without its window after a minute, so that a test fails rather
  // than hangs.
  const gint64 give_up = g_get_monotonic_time() + 60 * G_USEC_PER_SEC;
  const TimerKey key{&shown, 1};
  std::function<void()> tick = [&] {
    if (during)
      during();
    shown = ShownWindow(progress) != nullptr;
    if (shown || g_get_monotonic_time() > give_up)
      release = true;
    else
      SetTimeCallback(5, tick, key);
  };
  SetTimeCallback(5, tick, key);
  command();
  document_work_hook = nullptr;
  KillTimeCallback(key);
  return shown && !ShownWindow(progress);
}

} // namespace quibo::test
