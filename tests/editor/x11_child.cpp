/*
 * Starts helper programs for the X tests from argument vectors and ends them by process id.
 * RunServing gathers a child's output through a pipe while ProcessEventsUntil keeps this process
 * handling its events. Child runs a program with its output discarded. XclipOwner pairs a Child
 * running xclip with repeated RunServing queries of the selection's targets.
 */
#include "tests/editor/x11_child.h"

#include "platform/gui/gui_start.h"

#include <glib.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quibo::test {

bool HaveProgram(const char* name) {
  gchar* path = g_find_program_in_path(name);
  g_free(path);
  // Only whether the pointer was null is used after freeing; it is never read.
  return path != nullptr;
}

String RunServing(std::vector<String> args, int max_ms) {
  std::vector<char*> argv;
  for (String& a : args)
    argv.push_back(a.data());
  // The vector must end in a null pointer, and its pointers point into args.
  argv.push_back(nullptr);
  GPid pid = 0;
  int out = -1;
  // Not reaping the child keeps its status for the waitpid below.
  if (!g_spawn_async_with_pipes(nullptr, argv.data(), nullptr,
                                GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                                nullptr, &pid, nullptr, &out, nullptr, nullptr))
    return String();
  String result;
  bool ended = false;
  ProcessEventsUntil(
      [&] {
        char buf[4096];
        fd_set set;
        FD_ZERO(&set);
        FD_SET(out, &set);
        timeval tv{0, 0};
        // A zero timeout makes select only poll, so each call returns at once; end of file or a
        // read error ends the child.
        while (!ended && select(out + 1, &set, nullptr, nullptr, &tv) > 0) {
          ssize_t n = read(out, buf, sizeof buf);
          if (n <= 0)
            ended = true;
          else
            result.append(buf, std::size_t(n));
        }
        return ended;
      },
      max_ms);
  close(out);
  // Only a child whose output never ended is terminated; either way it is reaped.
  if (!ended)
    kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  g_spawn_close_pid(pid);
  return result;
}

Child::Child(std::vector<String> args) {
  std::vector<char*> argv;
  for (String& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  GPid pid = 0;
  if (g_spawn_async(nullptr, argv.data(), nullptr,
                    GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                                G_SPAWN_STDERR_TO_DEV_NULL),
                    nullptr, nullptr, &pid, nullptr))
    pid_ = pid;
}

Child::~Child() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    g_spawn_close_pid(pid_);
  }
}

XclipOwner::XclipOwner(const char* selection, const char* target, const String& path)
    : child_({"xclip", "-quiet", "-selection", selection, "-t", target, "-i", path}) {
  // Each TARGETS query is a served child, so the check repeats until the target appears.
  ready_ = ProcessEventsUntil([&] {
    String targets = RunServing({"xclip", "-selection", selection, "-t", "TARGETS", "-o"});
    return targets.find(target) != String::npos;
  });
}

} // namespace quibo::test
