#include "platform/metafile/helper_jail.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <initializer_list>

namespace quibo {

namespace {

bool SetLimit(int resource, rlim_t soft, rlim_t hard) {
  rlimit l{soft, hard};
  return setrlimit(resource, &l) == 0;
}

bool SetLimits() {
  // CPU: SIGXCPU at the soft limit, killed at the hard one.
  return SetLimit(RLIMIT_CPU, kHelperCpuSeconds, kHelperCpuSeconds + 1) &&
         SetLimit(RLIMIT_AS, kHelperMemoryBytes, kHelperMemoryBytes) && SetLimit(RLIMIT_FSIZE, 0, 0) &&
         SetLimit(RLIMIT_CORE, 0, 0) && SetLimit(RLIMIT_NOFILE, kHelperOpenFiles, kHelperOpenFiles);
}

// The folders the converters read: libwmf's font map and fonts, fontconfig's setup, and
// glibc's code-page tables for the text of EMF pictures.
constexpr const char* kReadableFolders[] = {"/usr/share/fonts",
                                            "/usr/share/libwmf",
                                            "/etc/fonts",
                                            "/usr/lib/x86_64-linux-gnu/gconv",
                                            "/usr/lib/aarch64-linux-gnu/gconv",
                                            "/usr/lib/gconv"};

// Landlock: files only read beneath kReadableFolders, no TCP at all, and (where the
// kernel scopes them) no signals or abstract sockets outside the helper. The ABI in
// force, 0 where the kernel has none.
int EnterLandlock() {
  long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi <= 0)
    return 0;
  // The kernel's ruleset record as its later versions have it (the system's headers may
  // know only the first); a kernel reads as much of it as the size passed says.
  struct {
    std::uint64_t handled_access_fs, handled_access_net, scoped;
  } attr{};
  constexpr std::uint64_t kRefer = 1 << 13, kTruncate = 1 << 14, kIoctlDev = 1 << 15;
  constexpr std::uint64_t kBindTcp = 1 << 0, kConnectTcp = 1 << 1;
  constexpr std::uint64_t kScopeAbstractSocket = 1 << 0, kScopeSignal = 1 << 1;
  attr.handled_access_fs =
      LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE |
      LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
      LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
      LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
      LANDLOCK_ACCESS_FS_MAKE_SYM;
  std::size_t attr_size = sizeof(std::uint64_t);
  if (abi >= 2)
    attr.handled_access_fs |= kRefer;
  if (abi >= 3)
    attr.handled_access_fs |= kTruncate;
  if (abi >= 5)
    attr.handled_access_fs |= kIoctlDev;
  if (abi >= 4) {
    attr.handled_access_net = kBindTcp | kConnectTcp;
    attr_size = 2 * sizeof(std::uint64_t);
  }
  if (abi >= 6) {
    attr.scoped = kScopeAbstractSocket | kScopeSignal;
    attr_size = sizeof attr;
  }
  int ruleset = int(syscall(SYS_landlock_create_ruleset, &attr, attr_size, 0));
  if (ruleset < 0)
    return 0;
  for (const char* folder : kReadableFolders) {
    int fd = open(folder, O_PATH | O_CLOEXEC);
    if (fd < 0)
      continue;
    landlock_path_beneath_attr rule{};
    rule.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
    rule.parent_fd = fd;
    syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    close(fd);
  }
  bool in_force = syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
  close(ruleset);
  return in_force ? int(abi) : 0;
}

// The system calls a conversion makes; any other ends the helper (SIGSYS). Without
// Landlock no file may be opened at all.
bool EnterSeccomp(bool may_open_files) {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
  if (!filter)
    return false;
  bool ok = true;
  for (int call :
       {SCMP_SYS(read),       SCMP_SYS(write),         SCMP_SYS(writev),       SCMP_SYS(close),
        SCMP_SYS(fstat),      SCMP_SYS(newfstatat),    SCMP_SYS(statx),        SCMP_SYS(lseek),
        SCMP_SYS(mmap),       SCMP_SYS(munmap),        SCMP_SYS(mremap),       SCMP_SYS(brk),
        SCMP_SYS(mprotect),   SCMP_SYS(madvise),       SCMP_SYS(futex),        SCMP_SYS(exit),
        SCMP_SYS(exit_group), SCMP_SYS(rt_sigreturn),  SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask),
        SCMP_SYS(getrandom),  SCMP_SYS(clock_gettime), SCMP_SYS(gettimeofday), SCMP_SYS(getpid),
        SCMP_SYS(gettid),     SCMP_SYS(getdents64),    SCMP_SYS(fcntl),        SCMP_SYS(pread64),
        SCMP_SYS(readlink),   SCMP_SYS(sysinfo)})
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
  // A terminal check on the output (stdio asks) is answered "not a terminal".
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOTTY), SCMP_SYS(ioctl), 0) == 0;
  // Files are opened for reading only, and only where Landlock says which: an opening to
  // write (any of these flags) or, without Landlock, any opening is refused.
  const unsigned writing[] = {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND};
  for (int call : {SCMP_SYS(open), SCMP_SYS(openat)}) {
    const unsigned flags_arg = call == SCMP_SYS(open) ? 1 : 2;
    if (!may_open_files) {
      ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), call, 0) == 0;
      continue;
    }
    unsigned all = 0;
    for (unsigned flag : writing) {
      all |= flag;
      ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), call, 1,
                                  scmp_arg_cmp{flags_arg, SCMP_CMP_MASKED_EQ, flag, flag}) == 0;
    }
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 1,
                                scmp_arg_cmp{flags_arg, SCMP_CMP_MASKED_EQ, all, 0}) == 0;
  }
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(access), 0) == 0;
  ok = ok && seccomp_load(filter) == 0;
  seccomp_release(filter);
  return ok;
}

} // namespace

HelperJail EnterHelperJail() {
  HelperJail jail;
  jail.limits = SetLimits();
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
    return jail;
  jail.landlock = EnterLandlock();
  jail.seccomp = EnterSeccomp(jail.landlock > 0);
  return jail;
}

} // namespace quibo
