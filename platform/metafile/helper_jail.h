// The jail the metafile helper enters before it reads a byte of its input: limits on CPU
// time, memory, file size and open files (setrlimit); no new privileges; where the kernel
// has Landlock, no file but the fonts and code-page tables opened for reading, no TCP,
// no signal or abstract socket beyond itself; and a seccomp filter that allows only the
// system calls a conversion makes (reading, writing its pipes, memory, the clock and
// opening files for reading), ending the helper at any other.
#pragma once

namespace quibo {

// The helper's limits: a conversion that takes more is ended by the kernel.
constexpr int kHelperCpuSeconds = 4;
constexpr long long kHelperMemoryBytes = 256LL << 20;
constexpr int kHelperOpenFiles = 32;

struct HelperJail {
  bool limits = false;  // the setrlimit limits hold
  int landlock = 0;     // the Landlock ABI that restricts files and the network (0: none)
  bool seccomp = false; // the system call filter is in force
  bool Whole() const { return limits && seccomp; }
};

// Enters the jail; what could not be set is left out (Landlock on an older kernel). The
// caller goes on only where Whole() holds.
HelperJail EnterHelperJail();

} // namespace quibo
