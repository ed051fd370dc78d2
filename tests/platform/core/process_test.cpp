#include "platform/core/process.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(Process, RunsWithAnArgumentVectorNeverAShell) {
  // Shell syntax in an argument stays text.
  ProcessResult r = RunProcess({"echo", "a b", "$HOME", "; rm -rf /", "`x`"});
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.output, "a b $HOME ; rm -rf / `x`\n");
  EXPECT_TRUE(r.Succeeded());
}

TEST(Process, ExitStatusSignalsErrorsAndMissingPrograms) {
  ProcessResult r = RunProcess({"sh", "-c", "echo out; echo err >&2; exit 3"});
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.output, "out\n");
  EXPECT_EQ(r.errors, "err\n");
  EXPECT_FALSE(r.Succeeded());

  ProcessOptions merged;
  merged.merge_errors = true;
  r = RunProcess({"sh", "-c", "echo out; echo err >&2"}, merged);
  EXPECT_EQ(r.output, "out\nerr\n");

  r = RunProcess({"sh", "-c", "kill -9 $$"});
  EXPECT_EQ(r.exit_code, 128 + 9);

  r = RunProcess({"/no/such/program-quibo"});
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(RunProcess({}).started);
}

TEST(Process, FeedsInputCapsOutputAndStopsAtTheTimeout) {
  ProcessOptions o;
  o.input = String(300000, 'x') + "\n";
  ProcessResult r = RunProcess({"wc", "-c"}, o);
  EXPECT_EQ(r.output, "300001\n");

  // A program that stops reading early must not kill us with SIGPIPE.
  r = RunProcess({"head", "-c", "1"}, o);
  EXPECT_EQ(r.output, "x");

  ProcessOptions capped;
  capped.max_output = 10;
  r = RunProcess({"sh", "-c", "yes | head -c 100000"}, capped);
  EXPECT_EQ(r.output, "y\ny\ny\ny\ny\n");
  EXPECT_EQ(r.exit_code, 0);

  ProcessOptions timed;
  timed.timeout_ms = 200;
  r = RunProcess({"sleep", "30"}, timed);
  EXPECT_TRUE(r.timed_out);
  EXPECT_FALSE(r.Succeeded());

  ProcessOptions here;
  here.working_folder = "/";
  EXPECT_EQ(RunProcess({"pwd"}, here).output, "/\n");
}

TEST(Process, TheRecordingRunnerKeepsArgumentVectors) {
  RecordingProcessRunner rec;
  rec.answer = [](const Vector<String>& argv, const ProcessOptions&) {
    ProcessResult r;
    r.started = true;
    r.exit_code = argv[0] == "lpstat" ? 0 : 1;
    r.output = "printer p1 is idle.\n";
    return r;
  };
  SetProcessRunner(&rec);
  ProcessResult r = RunProcess({"lpstat", "-p"});
  RunProcess({"lp", "-d", "p1", "file name.pdf"});
  SetProcessRunner(nullptr);
  EXPECT_EQ(r.output, "printer p1 is idle.\n");
  ASSERT_EQ(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[1].argv, (Vector<String>{"lp", "-d", "p1", "file name.pdf"}));
  EXPECT_EQ(RunProcess({"true"}).exit_code, 0); // the real runner again
  EXPECT_EQ(rec.calls.size(), 2u);
}

} // namespace
} // namespace quibo
