#include "platform/gui/child_run.h"

#include <glib.h>

#include <algorithm>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quibo {

namespace {

// How often the loop looks at the Cancel flag.
constexpr int kCancelPollMs = 50;
// A group asked to end gets this long before it is killed.
constexpr int kTermGraceMs = 500;

struct RunState {
  GPid pid = 0;
  bool ended = false;
  int status = 0;
  String error_output;
  bool error_watched = true;
};

void OwnProcessGroup(gpointer) { setpgid(0, 0); }

void ChildEnded(GPid, gint status, gpointer data) {
  auto* s = static_cast<RunState*>(data);
  s->ended = true;
  s->status = status;
}

// Appends what can be read now; false at the end of the pipe or when nothing is there.
bool ReadErrorOutput(GIOChannel* channel, RunState* s) {
  char buffer[4096];
  gsize got = 0;
  GIOStatus st = g_io_channel_read_chars(channel, buffer, sizeof buffer, &got, nullptr);
  std::size_t room =
      kMaxChildErrorOutput - std::min<std::size_t>(s->error_output.size(), kMaxChildErrorOutput);
  s->error_output.append(buffer, std::min<std::size_t>(got, room));
  return st == G_IO_STATUS_NORMAL && got > 0;
}

gboolean ErrorReady(GIOChannel* channel, GIOCondition, gpointer data) {
  auto* s = static_cast<RunState*>(data);
  s->error_watched = ReadErrorOutput(channel, s);
  return s->error_watched;
}

bool GroupAlive(GPid pgid) { return kill(-pgid, 0) == 0; }

// Ends what is left of the group: a polite signal first, then a kill.
void EndGroup(GPid pgid) {
  if (!GroupAlive(pgid))
    return;
  kill(-pgid, SIGTERM);
  gint64 until = g_get_monotonic_time() + gint64(kTermGraceMs) * 1000;
  while (GroupAlive(pgid) && g_get_monotonic_time() < until)
    g_usleep(10 * 1000);
  if (GroupAlive(pgid))
    kill(-pgid, SIGKILL);
}

} // namespace

ChildRunResult RunChildInLoop(const std::vector<String>& argv, int timeout_ms,
                              const std::function<bool()>& cancel) {
  ChildRunResult r;
  std::vector<char*> args;
  for (const String& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  RunState state;
  int err_fd = -1;
  auto flags = GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL);
  if (argv.empty() || !g_spawn_async_with_pipes(nullptr, args.data(), nullptr, flags, OwnProcessGroup,
                                                nullptr, &state.pid, nullptr, nullptr, &err_fd, nullptr))
    return r;
  r.started = true;
  // The group is set in the child too, so no signal below can miss it.
  setpgid(state.pid, state.pid);
  GIOChannel* channel = g_io_channel_unix_new(err_fd);
  g_io_channel_set_encoding(channel, nullptr, nullptr);
  g_io_channel_set_close_on_unref(channel, TRUE);
  guint error_watch =
      g_io_add_watch(channel, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), ErrorReady, &state);
  guint child_watch = g_child_watch_add(state.pid, ChildEnded, &state);
  // Wakes the loop now and then, so a deadline or a Cancel is seen without other events.
  guint tick = g_timeout_add(
      kCancelPollMs, [](gpointer) { return gboolean(G_SOURCE_CONTINUE); }, nullptr);
  gint64 deadline = g_get_monotonic_time() + gint64(timeout_ms) * 1000;
  while (!state.ended) {
    if (g_get_monotonic_time() >= deadline) {
      r.timed_out = true;
      break;
    }
    if (cancel && cancel()) {
      r.cancelled = true;
      break;
    }
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(tick);
  // The end of the child ends the wait, not the end of its pipe: a helper it left behind
  // may hold the pipe open, so the group goes now.
  EndGroup(state.pid);
  if (state.ended) {
    if (WIFEXITED(state.status))
      r.exit_code = WEXITSTATUS(state.status);
  } else {
    g_source_remove(child_watch);
    waitpid(state.pid, nullptr, 0);
  }
  if (state.error_watched)
    g_source_remove(error_watch);
  // What is still in the pipe, without waiting for writers outside the group.
  g_io_channel_set_flags(channel, G_IO_FLAG_NONBLOCK, nullptr);
  while (ReadErrorOutput(channel, &state) && state.error_output.size() < kMaxChildErrorOutput) {}
  g_io_channel_unref(channel);
  g_spawn_close_pid(state.pid);
  r.error_output = state.error_output;
  return r;
}

} // namespace quibo
