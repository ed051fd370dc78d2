// Other programs run by the X tests (xclip, xdotool) while this process keeps serving its
// X events, so that a child waiting for our clipboard or our window gets its answer.
// Argument vectors only, never a shell; children are ended by their own process ids.
#pragma once

#include "platform/core/text.h"

#include <vector>

namespace quibo::test {

// True when the program is on PATH.
bool HaveProgram(const char* name);
// Runs argv and answers its standard output, handling this process's events meanwhile;
// a child still running after max_ms is ended.
String RunServing(std::vector<String> argv, int max_ms = 60000);

// A program started without waiting (its output dropped), ended by its process id when
// this goes.
class Child {
 public:
  explicit Child(std::vector<String> argv);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

 private:
  int pid_ = 0;
};

// xclip holding the bytes of a file on a selection ("clipboard", "primary") under a target
// until it is ended; waits until the selection names the target.
class XclipOwner {
 public:
  XclipOwner(const char* selection, const char* target, const String& path);
  // The selection named the target in time.
  bool IsReady() const { return ready_; }

 private:
  Child child_;
  bool ready_ = false;
};

} // namespace quibo::test
