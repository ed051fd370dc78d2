#include "platform/core/process.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <tuple>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quibo {

namespace {

std::atomic<ProcessRunner*> current_runner{nullptr};

void CloseFd(int& fd) {
  if (fd >= 0)
    close(fd);
  fd = -1;
}

struct Pipe {
  int fd[2] = {-1, -1};
  bool Open() { return pipe2(fd, O_CLOEXEC) == 0; }
  ~Pipe() {
    CloseFd(fd[0]);
    CloseFd(fd[1]);
  }
};

// Writes to a pipe whose reader may be gone must not kill us with SIGPIPE: block it in
// this thread while we write, and take away a SIGPIPE raised meanwhile.
class SigPipeBlock {
 public:
  SigPipeBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigPipeBlock() {
    timespec zero{0, 0};
    while (sigtimedwait(&pipe_, nullptr, &zero) > 0) {}
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  sigset_t pipe_;
  sigset_t old_;
};

void Keep(String& to, const char* buf, ssize_t n, int64 max) {
  int64 room = max - static_cast<int64>(to.size());
  if (room > 0)
    to.append(buf, static_cast<size_t>(std::min<int64>(room, n)));
}

} // namespace

ProcessResult RunProcess(const Vector<String>& argv, const ProcessOptions& options) {
  ProcessRunner* runner = current_runner.load();
  if (runner)
    return runner->Run(argv, options);
  SystemProcessRunner system;
  return system.Run(argv, options);
}

void SetProcessRunner(ProcessRunner* runner) { current_runner.store(runner); }

ProcessResult SystemProcessRunner::Run(const Vector<String>& argv, const ProcessOptions& options) {
  ProcessResult result;
  if (argv.empty() || argv[0].empty())
    return result;
  Pipe in, out, err;
  if (!in.Open() || !out.Open() || (!options.merge_errors && !err.Open()))
    return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, options.merge_errors ? out.fd[1] : err.fd[1], 2);
  if (!options.working_folder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.working_folder.c_str());
  // The child gets default signal handling and an empty mask, whatever ours are.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  Vector<char*> args;
  for (const String& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0)
    return result;
  result.started = true;

  CloseFd(in.fd[0]);
  CloseFd(out.fd[1]);
  CloseFd(err.fd[1]);
  if (options.input.empty())
    CloseFd(in.fd[1]);
  else
    fcntl(in.fd[1], F_SETFL, O_NONBLOCK);

  SigPipeBlock no_sigpipe;
  size_t written = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeout_ms);
  char buf[65536];
  while (out.fd[0] >= 0 || err.fd[0] >= 0) {
    pollfd fds[3];
    int n = 0;
    int at_out = -1, at_err = -1, at_in = -1;
    if (out.fd[0] >= 0) {
      at_out = n;
      fds[n++] = {out.fd[0], POLLIN, 0};
    }
    if (err.fd[0] >= 0) {
      at_err = n;
      fds[n++] = {err.fd[0], POLLIN, 0};
    }
    if (in.fd[1] >= 0) {
      at_in = n;
      fds[n++] = {in.fd[1], POLLOUT, 0};
    }
    int wait_ms = -1;
    if (options.timeout_ms > 0) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        kill(pid, SIGKILL);
        result.timed_out = true;
        break;
      }
      wait_ms = static_cast<int>(std::min<long long>(left.count(), 1000));
    }
    int ready = poll(fds, static_cast<nfds_t>(n), wait_ms);
    if (ready < 0 && errno != EINTR)
      break;
    if (ready <= 0)
      continue;
    if (at_in >= 0 && fds[at_in].revents) {
      ssize_t w = write(in.fd[1], options.input.data() + written, options.input.size() - written);
      if (w > 0)
        written += static_cast<size_t>(w);
      if ((w < 0 && errno != EAGAIN && errno != EINTR) || written == options.input.size())
        CloseFd(in.fd[1]);
    }
    for (auto [at, fd, to] :
         {std::tuple{at_out, &out.fd[0], &result.output}, std::tuple{at_err, &err.fd[0], &result.errors}}) {
      if (at < 0 || !fds[at].revents)
        continue;
      ssize_t r = read(*fd, buf, sizeof buf);
      if (r > 0)
        Keep(*to, buf, r, options.max_output);
      else if (r == 0 || (errno != EINTR && errno != EAGAIN))
        CloseFd(*fd);
    }
  }
  CloseFd(in.fd[1]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (WIFEXITED(status))
    result.exit_code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.exit_code = 128 + WTERMSIG(status);
  return result;
}

ProcessResult RecordingProcessRunner::Run(const Vector<String>& argv, const ProcessOptions& options) {
  calls.push_back({argv, options});
  if (answer)
    return answer(argv, options);
  ProcessResult r;
  r.started = true;
  r.exit_code = 0;
  return r;
}

} // namespace quibo
