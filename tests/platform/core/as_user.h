// Running a piece of a test with another user's rights: root's file operations pass every
// permission check, so as root the piece runs in a forked child that became that user.
#pragma once

#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quibo::test {

constexpr uid_t kNobody = 65534;

// Runs fn as uid with the group gid and the further groups, in a child process, and returns
// its result (0..255; -1 when the child did not end by itself). Only root can.
inline int AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<int()>& fn) {
  pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(groups.size(), groups.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
      _exit(255);
    _exit(fn());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs fn with an ordinary user's rights: as "nobody" when this is root, else right here.
inline int AsOrdinaryUser(const std::function<int()>& fn) {
  return geteuid() != 0 ? fn() : AsUser(kNobody, kNobody, {}, fn);
}

} // namespace quibo::test
