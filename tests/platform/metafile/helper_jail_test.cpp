// The metafile helper's jail, each of its walls tried by a program that entered it, and
// hostile pictures given to the helper itself, each ended by the limit it hits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "platform/core/file.h"
#include "platform/core/file_save.h"
#include "platform/core/process.h"
#include "platform/draw/metafile_svg.h"
#include "tests/platform/draw/metafile_fixtures.h"

namespace quibo {
namespace {

// What ended the jail's probe that tried `attempt` (its exit code, or 128 + the signal).
// The probe is a program of the helper's kind rather than a fork of this test, which may
// be built with the sanitizers: their run-time cannot live inside the jail.
int RunJailed(const char* attempt, const String& arg = String()) {
  pid_t pid = fork();
  if (pid == 0) {
    const char* argv[] = {QUIBO_JAIL_PROBE, attempt, arg.c_str(), nullptr};
    execv(QUIBO_JAIL_PROBE, const_cast<char**>(argv));
    _exit(97);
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
  // Left open across the probe's start, as a descriptor it was given.
  int inherited = open(planted.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  ASSERT_GE(inherited, 0);
  struct Case {
    const char* name;
    const char* attempt;
    String arg;
    std::vector<int> ends; // acceptable ends
  } cases[] = {
      {"a gigabyte of memory", "memory", "", {kRefused}},
      {"a file written past its limit (a descriptor it was given)",
       "write-fd",
       std::to_string(inherited),
       {kRefused, 128 + SIGXFSZ}},
      {"a file made", "make-file", out + "/made", {kRefused}},
      {"a file of the user read", "read-file", planted, {kRefused}},
      {"a network socket", "socket", "", {128 + SIGSYS}},
      {"a program run", "exec", "", {128 + SIGSYS}},
      {"a process started", "fork", "", {128 + SIGSYS}},
      {"the CPU held", "cpu", "", {128 + SIGXCPU, 128 + SIGKILL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int end = RunJailed(c.attempt, c.arg);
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
