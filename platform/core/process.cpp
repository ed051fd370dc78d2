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
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quibo {

namespace {

std::atomic<ProcessRunner*> current_runner{nullptr};

// How often a program that may be cancelled, or that runs beside the GUI, is looked at.
constexpr int kStepMs = 50;
// A group asked to end gets this long before it is killed.
constexpr int kTermGraceMs = 500;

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

bool GroupAlive(pid_t pgid) { return kill(-pgid, 0) == 0; }

// Ends what is left of a process group: a polite signal first, then a kill. The leader is
// our child and, until it is reaped, a member of the group even once it has ended; so it
// is reaped (its status into status) as soon as it ends, and the group is gone without the
// whole grace.
void EndGroup(pid_t pgid, bool& leader_reaped, int& status) {
  auto alive = [&] {
    if (!leader_reaped && waitpid(pgid, &status, WNOHANG) == pgid)
      leader_reaped = true;
    return GroupAlive(pgid);
  };
  if (!alive())
    return;
  kill(-pgid, SIGTERM);
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTermGraceMs);
  while (alive() && std::chrono::steady_clock::now() < until)
    usleep(10 * 1000);
  if (alive())
    kill(-pgid, SIGKILL);
}

// What is in the pipe now, without waiting for writers that outlive the program.
void Drain(int fd, String& to, int64 max) {
  if (fd < 0)
    return;
  fcntl(fd, F_SETFL, O_NONBLOCK);
  char buf[65536];
  ssize_t n;
  while (static_cast<int64>(to.size()) < max && (n = read(fd, buf, sizeof buf)) > 0)
    Keep(to, buf, n, max);
}

// Starts argv with the file actions (which it then frees), default signal handling and an
// empty mask whatever ours are, in a process group of its own when asked; -1 on failure.
pid_t Spawn(const Vector<String>& argv, posix_spawn_file_actions_t& actions, bool own_group) {
  Vector<char*> args;
  for (const String& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (own_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, 0);
  }
  posix_spawnattr_setflags(&attr, flags);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? pid : -1;
}

ProcessRunner& CurrentRunner() {
  static SystemProcessRunner system;
  ProcessRunner* runner = current_runner.load();
  return runner ? *runner : system;
}

} // namespace

ProcessResult RunProcess(const Vector<String>& argv, const ProcessOptions& options) {
  return CurrentRunner().Run(argv, options);
}

bool StartProcess(const Vector<String>& argv) { return CurrentRunner().Start(argv); }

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
  pid_t pid = Spawn(argv, actions, options.own_group);
  if (pid < 0)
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
  const bool stepped = options.own_group || options.cancel || options.wait;
  bool ended = false;
  int status = 0;
  char buf[65536];
  for (;;) {
    if (options.own_group) {
      // The end of the program ends the wait, not the end of its output: a helper it left
      // behind may hold the pipes open.
      pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid || (done < 0 && errno == ECHILD)) {
        ended = true;
        break;
      }
    } else if (out.fd[0] < 0 && err.fd[0] < 0) {
      break;
    }
    int wait_ms = stepped ? kStepMs : -1;
    if (options.timeout_ms > 0) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        result.timed_out = true;
        break;
      }
      wait_ms = static_cast<int>(std::min<long long>(left.count(), stepped ? kStepMs : 1000));
    }
    if (options.cancel && options.cancel()) {
      result.cancelled = true;
      break;
    }
    if (options.wait) {
      options.wait(wait_ms);
      wait_ms = 0;
    }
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
  if (options.own_group) {
    EndGroup(pid, ended, status);
    Drain(out.fd[0], result.output, options.max_output);
    Drain(err.fd[0], result.errors, options.max_output);
  } else if (result.timed_out || result.cancelled) {
    kill(pid, SIGKILL);
  }
  if (!ended)
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.exit_code = 128 + WTERMSIG(status);
    result.signaled = true;
  }
  return result;
}

bool SystemProcessRunner::Start(const Vector<String>& argv) {
  if (argv.empty() || argv[0].empty())
    return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = Spawn(argv, actions, false);
  if (pid < 0)
    return false;
  // Nobody waits for it: a thread of its own takes its exit status, so it leaves no zombie.
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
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

bool RecordingProcessRunner::Start(const Vector<String>& argv) {
  started.push_back(argv);
  return true;
}

} // namespace quibo
