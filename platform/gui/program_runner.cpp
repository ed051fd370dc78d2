/*
 * Runs external programs through a replaceable global ProgramRunner. The system runner spawns with
 * GLib from an argument vector. Run reads standard output until end of file or the deadline, kills
 * the child at the deadline, reaps it and reports the exit code; Start does not wait. The
 * recording runner keeps each vector for tests.
 */
#include "platform/gui/program_runner.h"

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quibo {

namespace {

SystemProgramRunner system_runner;
ProgramRunner* runner_in_use = &system_runner;
constexpr size_t kMaxOutput = 16 << 20;

// The pointers point into the caller's strings, so the vector is valid only while argv lives; GLib
// needs the trailing null.
std::vector<char*> MakeArgv(const std::vector<String>& argv) {
  std::vector<char*> v;
  for (const String& a : argv)
    v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

} // namespace

ProgramRunner& GetProgramRunner() { return *runner_in_use; }
void SetProgramRunner(ProgramRunner* runner) { runner_in_use = runner ? runner : &system_runner; }

ProgramResult SystemProgramRunner::Run(const std::vector<String>& argv, int timeout_ms) {
  ProgramResult r;
  if (argv.empty() || argv[0].empty())
    return r;
  std::vector<char*> v = MakeArgv(argv);
  GPid pid = 0;
  gint out_fd = -1;
  GError* error = nullptr;
  // GLib does not reap this child, so that waitpid below can read its status.
  if (!g_spawn_async_with_pipes(
          nullptr, v.data(), nullptr,
          GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
          nullptr, &pid, nullptr, &out_fd, nullptr, &error)) {
    g_clear_error(&error);
    return r;
  }
  // A timeout of 60000 ms puts the deadline 60,000,000 microseconds ahead.
  gint64 end = g_get_monotonic_time() + gint64(timeout_ms) * 1000;
  GPollFD pfd{out_fd, G_IO_IN | G_IO_HUP | G_IO_ERR, 0};
  bool timed_out = false;
  for (;;) {
    gint64 left = (end - g_get_monotonic_time()) / 1000;
    if (left <= 0) {
      timed_out = true;
      break;
    }
    pfd.revents = 0;
    // Polls in slices of at most a second; a slice that ends without data loops back to recheck
    // the deadline.
    if (g_poll(&pfd, 1, static_cast<gint>(std::min<gint64>(left, 1000))) <= 0)
      continue;
    char buf[65536];
    ssize_t n = read(out_fd, buf, sizeof buf);
    if (n <= 0)
      break;
    // Past the cap the data is still read and dropped, so the child does not block on a full pipe.
    if (r.output.size() < kMaxOutput)
      r.output.append(buf, std::min(static_cast<size_t>(n), kMaxOutput - r.output.size()));
  }
  close(out_fd);
  if (timed_out)
    kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  g_spawn_close_pid(pid);
  r.exit_code = !timed_out && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool SystemProgramRunner::Start(const std::vector<String>& argv) {
  if (argv.empty() || argv[0].empty())
    return false;
  std::vector<char*> v = MakeArgv(argv);
  GError* error = nullptr;
  bool ok = g_spawn_async(
      nullptr, v.data(), nullptr,
      GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
      nullptr, nullptr, &error);
  g_clear_error(&error);
  return ok;
}

ProgramResult RecordingProgramRunner::Run(const std::vector<String>& argv, int) {
  calls.push_back(argv);
  if (answer)
    return answer(argv);
  ProgramResult r;
  r.exit_code = 0;
  return r;
}

bool RecordingProgramRunner::Start(const std::vector<String>& argv) {
  calls.push_back(argv);
  return true;
}

} // namespace quibo
