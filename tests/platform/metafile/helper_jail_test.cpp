// The metafile helper's jail, each of its walls tried from a child that entered it, and
// hostile pictures given to the helper itself, each ended by the limit it hits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/file.h"
#include "platform/core/file_save.h"
#include "platform/core/process.h"
#include "platform/draw/metafile_svg.h"
#include "platform/metafile/helper_jail.h"
#include "tests/platform/draw/metafile_fixtures.h"

namespace quibo {
namespace {

// What ended a child: its exit code, or 128 + the signal.
int RunJailed(const std::function<int()>& attempt) {
  pid_t pid = fork();
  if (pid == 0) {
    HelperJail jail = EnterHelperJail();
    _exit(jail.Whole() ? attempt() : 99);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {}
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

constexpr int kRefused = 0, kDone = 1;

TEST(HelperJail, EachWallHoldsAgainstAJailedChild) {
  const String out = String(QUIBO_TEST_OUT) + "/helper-jail";
  RealizeDirectory(out);
  const String planted = out + "/inherited";
  int inherited = open(planted.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  ASSERT_GE(inherited, 0);
  struct Case {
    const char* name;
    std::function<int()> attempt;
    std::vector<int> ends; // acceptable ends
  } cases[] = {
      {"a gigabyte of memory",
       [] {
         void* p = std::malloc(std::size_t(1) << 30);
         return p ? kDone : kRefused;
       },
       {kRefused}},
      {"a file written past its limit (a descriptor it was given)",
       [inherited] { return write(inherited, "x", 1) == 1 ? kDone : kRefused; },
       {kRefused, 128 + SIGXFSZ}},
      {"a file made",
       [out] {
         int fd = open((out + "/made").c_str(), O_CREAT | O_WRONLY, 0600);
         return fd >= 0 ? kDone : kRefused;
       },
       {kRefused}},
      {"a file of the user read",
       [planted] { return open(planted.c_str(), O_RDONLY) >= 0 ? kDone : kRefused; },
       {kRefused}},
      {"a network socket",
       [] { return socket(AF_INET, SOCK_STREAM, 0) >= 0 ? kDone : kRefused; },
       {128 + SIGSYS}},
      {"a program run",
       [] {
         char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
         execv("/bin/true", argv);
         return kRefused;
       },
       {128 + SIGSYS}},
      {"a process started", [] { return fork() >= 0 ? kDone : kRefused; }, {128 + SIGSYS}},
      {"the CPU held",
       [] {
         for (volatile unsigned long i = 0;; i++) {}
         return kDone;
       },
       {128 + SIGXCPU, 128 + SIGKILL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int end = RunJailed(c.attempt);
    EXPECT_NE(end, 99) << "the jail could not be entered";
    EXPECT_TRUE(std::find(c.ends.begin(), c.ends.end(), end) != c.ends.end()) << "ended with " << end;
  }
  close(inherited);
  EXPECT_FALSE(FileExists(out + "/made"));
}

// The helper as the editor runs it, on pictures that would hold it for minutes: each is
// ended by its CPU limit and gives no SVG. (The memory limit is tried by the jailed child
// above: the record walk refuses the bitmaps that would take gigabytes.)
ProcessResult RunHelper(const std::string& bytes) {
  ProcessOptions options;
  options.input = bytes;
  options.own_group = true;
  options.timeout_ms = 60000; // the limits end it long before
  return RunProcess({GetMetafileHelperPath()}, options);
}

TEST(MetafileHelper, HostilePicturesAreEndedByTheirLimit) {
  test::WmfRecords savedc;
  for (int i = 0; i < 200000; i++)
    savedc.Add(0x001E, {}); // SAVEDC
  test::EmfRecords lineto;
  for (int i = 0; i < 1000000; i++)
    lineto.Add(54, {std::uint32_t(i % 200), std::uint32_t((i * 7) % 100)});
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> ends;
  } cases[] = {
      {"200,000 SAVEDC records: the CPU limit", savedc.File(false, 0), {128 + SIGXCPU, 128 + SIGKILL}},
      {"a million LINETO records: the CPU limit", lineto.File(0), {128 + SIGXCPU, 128 + SIGKILL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessResult r = RunHelper(c.bytes);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.timed_out);
    EXPECT_TRUE(std::find(c.ends.begin(), c.ends.end(), r.exit_code) != c.ends.end())
        << "ended with " << r.exit_code;
    EXPECT_TRUE(r.output.empty() || !r.Succeeded());
  }
  // A picture the walk passes is drawn by the same helper.
  ProcessResult red = RunHelper(test::RedWmf(true));
  EXPECT_TRUE(red.Succeeded());
  EXPECT_NE(red.output.find("<svg"), String::npos);
}

// A helper that never answers is stopped after a few seconds, and its picture counts as
// one that cannot be shown; the answer is kept, so it is not tried again at every paint.
TEST(MetafileHelper, AHelperThatHangsIsStoppedAndItsAnswerKept) {
  const String out = String(QUIBO_TEST_OUT) + "/helper-jail";
  RealizeDirectory(out);
  const String hang = out + "/hanging-helper";
  ASSERT_TRUE(SaveFile(hang, "#!/bin/sh\nexec sleep 600\n"));
  chmod(hang.c_str(), 0700);
  SetMetafileHelperPath(hang);
  ClearMetafileSvgCache();
  std::string wmf = test::RedWmf(true);
  EXPECT_EQ(GetMetafileSvg(wmf).state, MetafileSvg::kFailed);
  SetMetafileHelperPath(hang + "-gone"); // not run again: the answer is kept
  EXPECT_EQ(GetMetafileSvg(wmf).state, MetafileSvg::kFailed);
  SetMetafileHelperPath("");
  ClearMetafileSvgCache();
  EXPECT_EQ(GetMetafileSvg(wmf).state, MetafileSvg::kReady);
}

} // namespace
} // namespace quibo
