// Running external programs (the print commands, the desktop's launcher) with an argument
// vector, never through a shell. Tests install a runner that records the vectors.
//
// This is the GUI's seam, which can also start a program without waiting for it; programs
// that wait for a converter use platform/core's RunProcess, whose seam is separate. The
// names differ so that both can be linked into one program.
#pragma once

#include "platform/core/text.h"

#include <functional>
#include <vector>

namespace quibo {

struct ProgramResult {
  int exit_code = -1; // -1: could not start, or ended by a signal or the time limit
  String output;      // standard output
};

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // Runs argv[0] (searched on PATH) and waits for it, at most `timeout_ms`.
  virtual ProgramResult Run(const std::vector<String>& argv, int timeout_ms = 60000) = 0;
  // Starts argv[0] without waiting; false when it could not start.
  virtual bool Start(const std::vector<String>& argv) = 0;
};

// The runner in use (the real one unless a test installed another).
ProgramRunner& GetProgramRunner();
// nullptr restores the real runner; the caller keeps ownership.
void SetProgramRunner(ProgramRunner* runner);

// The real runner: GLib's spawning with an argument vector; standard output is kept up to
// 16 MB, standard error is dropped, the child is killed at the time limit.
class SystemProgramRunner : public ProgramRunner {
 public:
  ProgramResult Run(const std::vector<String>& argv, int timeout_ms = 60000) override;
  bool Start(const std::vector<String>& argv) override;
};

// A runner for tests: records every vector and answers from `answer` (or exit code 0 with
// no output).
class RecordingProgramRunner : public ProgramRunner {
 public:
  std::vector<std::vector<String>> calls;
  std::function<ProgramResult(const std::vector<String>& argv)> answer;
  ProgramResult Run(const std::vector<String>& argv, int timeout_ms = 60000) override;
  bool Start(const std::vector<String>& argv) override;
};

} // namespace quibo
