// Running an external program: always with an argument vector, never through a shell,
// so no text of the user can become a command. The program is found along $PATH when
// its name holds no '/'.
//
// Tests replace the runner (SetProcessRunner) with a RecordingProcessRunner, which keeps
// the argument vectors it is given and answers with scripted results.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/text.h"

#include <functional>

namespace quibo {

struct ProcessOptions {
  String input;                // written to the program's standard input
  bool merge_errors = false;   // standard error into output (else into errors)
  String working_folder;       // empty: the current folder
  int timeout_ms = 0;          // 0: wait as long as it runs; else kill it after this
  int64 max_output = 64 << 20; // bytes kept of each output; the rest is read and dropped
};

struct ProcessResult {
  bool started = false;   // false when the program could not be run at all
  int exit_code = -1;     // its exit status; 128 + the signal number when a signal ended it
  bool timed_out = false; // killed after ProcessOptions::timeout_ms
  String output;          // what it wrote to standard output
  String errors;          // what it wrote to standard error (unless merged)

  bool Succeeded() const { return started && !timed_out && exit_code == 0; }
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  virtual ProcessResult Run(const Vector<String>& argv, const ProcessOptions& options) = 0;
};

// Runs argv[0] with the arguments argv[1...] and waits for it to end.
ProcessResult RunProcess(const Vector<String>& argv, const ProcessOptions& options = {});

// The runner RunProcess uses; nullptr restores the real one. The caller keeps the runner
// alive while it is set.
void SetProcessRunner(ProcessRunner* runner);

// The runner that really starts programs.
class SystemProcessRunner : public ProcessRunner {
 public:
  ProcessResult Run(const Vector<String>& argv, const ProcessOptions& options) override;
};

// A test seam: records each call and answers with `answer` (by default a started program
// that exits with 0 and writes nothing).
class RecordingProcessRunner : public ProcessRunner {
 public:
  struct Call {
    Vector<String> argv;
    ProcessOptions options;
  };
  Vector<Call> calls;
  std::function<ProcessResult(const Vector<String>& argv, const ProcessOptions& options)> answer;

  ProcessResult Run(const Vector<String>& argv, const ProcessOptions& options) override;
};

} // namespace quibo
