#include "platform/gui/timer.h"

#include "platform/gui/caret.h"

#include <glib.h>

#include <algorithm>
#include <vector>

namespace quibo {

namespace {

class SystemClock : public GuiClock {
 public:
  int64 Msecs() override { return g_get_monotonic_time() / 1000; }
};

SystemClock system_clock;
GuiClock* clock_in_use = &system_clock;

struct Timer {
  TimerKey key;
  int64 due = 0;
  int64 serial = 0;
  std::function<void()> fn;
};

std::vector<Timer> timers;
int64 timer_serial = 0;
guint glib_source = 0;

void Reschedule();

gboolean OnGlibTimer(gpointer) {
  glib_source = 0;
  RunDueTimers();
  Reschedule();
  return G_SOURCE_REMOVE;
}

// One GLib source wakes the main loop for the earliest timer. With a manual clock it
// still fires (after the computed real delay), which is harmless: only due timers run.
void Reschedule() {
  if (glib_source) {
    g_source_remove(glib_source);
    glib_source = 0;
  }
  int64 delay = NextTimerDelay();
  if (delay < 0)
    return;
  glib_source =
      delay == 0 ? g_idle_add(OnGlibTimer, nullptr)
                 : g_timeout_add(static_cast<guint>(std::min<int64>(delay, 1 << 30)), OnGlibTimer, nullptr);
}

} // namespace

GuiClock& GetGuiClock() { return *clock_in_use; }

void SetGuiClock(GuiClock* clock) {
  clock_in_use = clock ? clock : &system_clock;
  Reschedule();
}

void SetTimeCallback(int delay_ms, std::function<void()> fn, TimerKey key) {
  std::erase_if(timers, [&](const Timer& t) { return t.key == key; });
  timers.push_back({key, clock_in_use->Msecs() + std::max(delay_ms, 0), ++timer_serial, std::move(fn)});
  Reschedule();
}

void KillTimeCallback(TimerKey key) {
  std::erase_if(timers, [&](const Timer& t) { return t.key == key; });
  Reschedule();
}

void KillTimeCallbacks(const void* owner) {
  std::erase_if(timers, [&](const Timer& t) { return t.key.owner == owner; });
  Reschedule();
}

bool ExistsTimeCallback(TimerKey key) {
  return std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return t.key == key; });
}

int RunDueTimers() {
  int64 now = clock_in_use->Msecs();
  int64 last_serial = timer_serial; // timers set while running wait for the next round
  int ran = 0;
  for (;;) {
    auto best = timers.end();
    for (auto it = timers.begin(); it != timers.end(); ++it)
      if (it->due <= now && it->serial <= last_serial &&
          (best == timers.end() || it->due < best->due ||
           (it->due == best->due && it->serial < best->serial)))
        best = it;
    if (best == timers.end())
      break;
    std::function<void()> fn = std::move(best->fn);
    timers.erase(best); // before the call: the callback may set the same key again
    ++ran;
    if (fn)
      fn();
  }
  if (ran)
    SyncCaret(); // a timer may have moved the caret
  Reschedule();
  return ran;
}

int64 NextTimerDelay() {
  if (timers.empty())
    return -1;
  int64 due = timers.front().due;
  for (const Timer& t : timers)
    due = std::min(due, t.due);
  return std::max<int64>(0, due - clock_in_use->Msecs());
}

} // namespace quibo
