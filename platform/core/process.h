// Running an external program: always with an argument vector, never through a shell,
// so no text of the user can become a command. The program is found along $PATH when
// its name holds no '/'. Every program the system runs goes through here: the print
// commands, the desktop's launcher and the document converter.
//
// A program may run while the GUI goes on: ProcessOptions::wait is then the event loop
// (platform/gui's WaitForEvents), so windows repaint and a Cancel button works meanwhile.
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
  int timeout_ms = 0;          // 0: wait as long as it runs; else stop it after this
  int64 max_output = 64 << 20; // bytes kept of each output (the first ones); the rest is dropped
  // The program gets a process group of its own. The wait ends when the program ends (not
  // when its output does), and then, or when it is stopped, whatever is left of the group
  // is ended too: a helper it started cannot keep running, or keep a pipe open, after it.
  bool own_group = false;
  // Asked while the program runs (every few milliseconds); true stops it.
  std::function<bool()> cancel;
  // Called instead of sleeping while the program runs, to wait at most the given
  // milliseconds (the GUI handles its events there).
  std::function<void(int max_ms)> wait;
};

struct ProcessResult {
  bool started = false;   // false when the program could not be run at all
  int exit_code = -1;     // its exit status; 128 + the signal number when a signal ended it
  bool signaled = false;  // a signal ended it
  bool timed_out = false; // stopped after ProcessOptions::timeout_ms
  bool cancelled = false; // stopped because ProcessOptions::cancel said so
  String output;          // what it wrote to standard output
  String errors;          // what it wrote to standard error (unless merged)

  bool Succeeded() const { return started && !timed_out && !cancelled && exit_code == 0; }
  // The exit code the program gave when it ended by itself; -1 when it did not start, was
  // stopped or was ended by a signal.
  int OwnExitCode() const { return started && !timed_out && !cancelled && !signaled ? exit_code : -1; }
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  virtual ProcessResult Run(const Vector<String>& argv, const ProcessOptions& options) = 0;
  virtual bool Start(const Vector<String>& argv) = 0;
};

// Runs argv[0] with the arguments argv[1...] and waits for it to end.
ProcessResult RunProcess(const Vector<String>& argv, const ProcessOptions& options = {});
// Starts argv[0] without waiting for it (its output is dropped); false when it could not
// start.
bool StartProcess(const Vector<String>& argv);

// The runner RunProcess and StartProcess use; nullptr restores the real one. The caller
// keeps the runner alive while it is set.
void SetProcessRunner(ProcessRunner* runner);

// The runner that really starts programs.
class SystemProcessRunner : public ProcessRunner {
 public:
  ProcessResult Run(const Vector<String>& argv, const ProcessOptions& options) override;
  bool Start(const Vector<String>& argv) override;
};

// A test seam: records each call and answers with `answer` (by default a started program
// that exits with 0 and writes nothing); programs started without waiting go to `started`.
class RecordingProcessRunner : public ProcessRunner {
 public:
  struct Call {
    Vector<String> argv;
    ProcessOptions options;
  };
  Vector<Call> calls;
  Vector<Vector<String>> started;
  std::function<ProcessResult(const Vector<String>& argv, const ProcessOptions& options)> answer;

  ProcessResult Run(const Vector<String>& argv, const ProcessOptions& options) override;
  bool Start(const Vector<String>& argv) override;
};

} // namespace quibo
