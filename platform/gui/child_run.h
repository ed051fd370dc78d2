// Running a long outside program (a document converter) while the event loop goes on: the
// child is watched from the loop, so windows repaint and a Cancel button works while it
// runs. The child gets a process group of its own; when it ends, is cancelled or passes
// its time limit, whatever is left of that group is ended too, so a helper it started
// cannot keep running (or keep a pipe open) after it. Always an argument vector, never a
// shell.
#pragma once

#include "platform/core/text.h"

#include <functional>
#include <vector>

namespace quibo {

struct ChildRunResult {
  bool started = false;   // false: the program was not found or could not start
  bool timed_out = false; // stopped at the time limit
  bool cancelled = false; // stopped because `cancel` said so
  int exit_code = -1;     // the program's own, -1 when it did not end by itself
  String error_output;    // standard error, at most kMaxChildErrorOutput bytes (the first ones)
};

inline constexpr int kMaxChildErrorOutput = 64 * 1024;

// Runs argv[0] (searched on PATH) and returns when it ended or was stopped. `cancel` is
// asked while it runs (every few milliseconds); true stops it. The event loop runs meanwhile.
ChildRunResult RunChildInLoop(const std::vector<String>& argv, int timeout_ms,
                              const std::function<bool()>& cancel = nullptr);

} // namespace quibo
