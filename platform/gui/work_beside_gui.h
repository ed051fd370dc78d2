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

// How long work runs before its progress window shows.
inline constexpr int kProgressDelayMs = 500;

// Handles events until `done` answers true; the program's windows repaint meanwhile but
// take no input. Once `delay_ms` have passed a modal progress window with `text` shows
// until then, its bar moving to and fro. False when the user cancelled it first.
bool WaitWithProgress(const std::function<bool()>& done, const String& text, int delay_ms = kProgressDelayMs);

// Runs `work` on a worker thread while the GUI thread waits with WaitWithProgress, and
// answers its result; nothing when the user cancelled (the worker then ends on its own
// and its result is dropped). `work` must own what it reads and touch nothing that the
// GUI thread uses meanwhile.
template <class T>
std::optional<T> RunBesideGui(std::function<T()> work, const String& text, int delay_ms = kProgressDelayMs) {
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
  if (!WaitWithProgress([&state] { return state->done.load(); }, text, delay_ms))
    return std::nullopt;
  return std::move(state->result);
}

} // namespace quibo
