// Running external programs (the print commands, the desktop's launcher) with an argument
// vector, never through a shell. Tests install a runner that records the vectors.
#pragma once

#include "platform/core/text.h"

#include <functional>
#include <vector>

namespace quibo {

struct ProcessResult {
  int exit_code = -1; // -1: could not start, or ended by a signal or the time limit
  String output;      // standard output
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Runs argv[0] (searched on PATH) and waits for it, at most `timeout_ms`.
  virtual ProcessResult Run(const std::vector<String>& argv, int timeout_ms = 60000) = 0;
  // Starts argv[0] without waiting; false when it could not start.
  virtual bool Start(const std::vector<String>& argv) = 0;
};

// The runner in use (the real one unless a test installed another).
ProcessRunner& GetProcessRunner();
// nullptr restores the real runner; the caller keeps ownership.
void SetProcessRunner(ProcessRunner* runner);

// The real runner: GLib's spawning with an argument vector; standard output is kept up to
// 16 MB, standard error is dropped, the child is killed at the time limit.
class SystemProcessRunner : public ProcessRunner {
 public:
  ProcessResult Run(const std::vector<String>& argv, int timeout_ms = 60000) override;
  bool Start(const std::vector<String>& argv) override;
};

// A runner for tests: records every vector and answers from `answer` (or exit code 0 with
// no output).
class RecordingProcessRunner : public ProcessRunner {
 public:
  std::vector<std::vector<String>> calls;
  std::function<ProcessResult(const std::vector<String>& argv)> answer;
  ProcessResult Run(const std::vector<String>& argv, int timeout_ms = 60000) override;
  bool Start(const std::vector<String>& argv) override;
};

} // namespace quibo
