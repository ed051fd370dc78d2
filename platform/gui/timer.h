// Timers of the GUI thread, keyed by an owner and an id: setting a timer again with the
// same key replaces the pending one, so several zero-delay requests within one event give
// one call after the event. The timers run on an injectable clock, so that tests advance
// time by hand instead of waiting.
#pragma once

#include "platform/core/text.h"

#include <functional>

namespace quibo {

// Milliseconds of a monotonic clock. Tests install their own.
class GuiClock {
 public:
  virtual ~GuiClock() = default;
  virtual int64 Msecs() = 0;
};

// The clock in use (the monotonic system clock unless a test installed another).
GuiClock& GetGuiClock();
// Installs a clock; nullptr restores the system clock. The caller keeps ownership.
void SetGuiClock(GuiClock* clock);

// A clock that moves only when told to; for tests.
class ManualClock : public GuiClock {
 public:
  int64 Msecs() override { return now_; }
  void Advance(int64 ms) { now_ += ms; }

 private:
  int64 now_ = 1000000;
};

// A timer key: the owner's address and an id of the owner's choosing.
struct TimerKey {
  const void* owner = nullptr;
  int id = 0;
  friend bool operator==(const TimerKey&, const TimerKey&) = default;
};

// Calls `fn` once after `delay_ms` (0: after the current event). Replaces a pending timer
// with the same key.
void SetTimeCallback(int delay_ms, std::function<void()> fn, TimerKey key);
// Removes the pending timer with this key, if any.
void KillTimeCallback(TimerKey key);
// Removes every pending timer of an owner (controls do this when destroyed).
void KillTimeCallbacks(const void* owner);
bool ExistsTimeCallback(TimerKey key);

// Runs the timers that are due on the current clock, in order of due time (ties in order
// of setting). Timers set while running wait for the next call. Returns how many ran.
int RunDueTimers();
// Milliseconds until the next timer is due (0 when one is due, -1 when none is pending).
int64 NextTimerDelay();

} // namespace quibo
