// Work that runs beside the GUI thread: the GUI thread keeps handling events meanwhile (the
// windows repaint, timers run), and work that lasts longer than a moment shows a progress
// window, so that a long step never leaves the program looking stuck.
#pragma once

#include "platform/core/text.h"
#include "platform/gui/gui_start.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace quibo {

class Progress;

// How long work runs before its progress window shows.
inline constexpr int kProgressDelayMs = 500;

// The progress of a wait. While it lives the program's windows repaint but take no input:
// what the work brings would replace what was typed meanwhile (a modal window opened later
// takes input). Once `delay_ms` have passed, Tick shows a modal progress window with
// `text`, its bar moving to and fro; it closes with this.
class WaitProgress {
 public:
  explicit WaitProgress(const String& text, int delay_ms = kProgressDelayMs);
  ~WaitProgress();
  WaitProgress(const WaitProgress&) = delete;
  WaitProgress& operator=(const WaitProgress&) = delete;

  // Shows the window once it is due and moves its bar; true once the user cancelled it.
  // Call it often (every few milliseconds) while the wait goes on.
  bool Tick();

 private:
  String text_;
  long long start_us_;
  long long delay_us_;
  long long last_pulse_us_ = 0;
  std::unique_ptr<Progress> window_;
};

// Handles events until `done` answers true, with `progress` ticking. False when the user
// cancelled: without `on_cancel` at once; with it, `on_cancel` runs once and the wait
// goes on until `done`.
bool WaitWithProgress(const std::function<bool()>& done, WaitProgress& progress,
                      const std::function<void()>& on_cancel = nullptr);
bool WaitWithProgress(const std::function<bool()>& done, const String& text, int delay_ms = kProgressDelayMs);

// Runs `work` on a worker thread while the GUI thread waits with WaitWithProgress, and
// answers its result; nothing when the user cancelled (the worker then ends on its own
// and its result is dropped). `work` must own what it reads and touch nothing that the
// GUI thread uses meanwhile.
template <class T>
std::optional<T> RunBesideGui(std::function<T()> work, WaitProgress& progress) {
  struct State {
    std::atomic<bool> done{false};
    std::optional<T> result;
  };
  auto state = std::make_shared<State>();
  std::thread([state, work = std::move(work)] {
    state->result.emplace(work());
    state->done = true;
    WakeEventLoop();
  }).detach();
  if (!WaitWithProgress([&state] { return state->done.load(); }, progress))
    return std::nullopt;
  return std::move(state->result);
}

template <class T>
std::optional<T> RunBesideGui(std::function<T()> work, const String& text, int delay_ms = kProgressDelayMs) {
  WaitProgress progress(text, delay_ms);
  return RunBesideGui<T>(std::move(work), progress);
}

// Like RunBesideGui, but the work always runs to its end and its result is answered, so
// nothing goes on behind the caller's back (a file being written): the progress window's
// Cancel only raises the flag `work` is given, which it reads where it may stop safely.
template <class T>
T RunBesideGuiToEnd(std::function<T(const std::atomic<bool>& canceled)> work, const String& text,
                    int delay_ms = kProgressDelayMs) {
  std::atomic<bool> done{false}, canceled{false};
  std::optional<T> result;
  std::thread worker([&] {
    result.emplace(work(canceled));
    done = true;
    WakeEventLoop();
  });
  WaitProgress progress(text, delay_ms);
  WaitWithProgress([&done] { return done.load(); }, progress, [&canceled] { canceled = true; });
  worker.join();
  return std::move(*result);
}

} // namespace quibo
