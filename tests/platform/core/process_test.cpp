/*
 * Runs real programs through RunProcess, StartProcess and the runner hook. RunProcess takes an
 * argument vector and ProcessOptions, which cover input, an output cap, a timeout, cancel and wait
 * callbacks, a working folder, an own process group and merged error output. It returns a
 * ProcessResult with started, exit and signal status, timeout and cancel flags and the captured
 * text. SetProcessRunner sends both calls to a RecordingProcessRunner until it is reset with
 * nullptr.
 */
#include "platform/core/process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace quibo {
namespace {

TEST(Process, RunsWithAnArgumentVectorNeverAShell) {
  // Shell syntax in an argument stays text.
  ProcessResult r = RunProcess({"echo", "a b", "$HOME", "; rm -rf /", "`x`"});
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 0);
  // echo joins its arguments with single spaces, so each argument arrives as given, with no
  // expansion, substitution or command separation.
  EXPECT_EQ(r.output, "a b $HOME ; rm -rf / `x`\n");
  EXPECT_TRUE(r.Succeeded());
}

TEST(Process, ExitStatusSignalsErrorsAndMissingPrograms) {
  // Standard output and standard error are collected into output and errors separately.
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
  // A program killed by signal 9 reports 128 + 9 = 137 as exit_code.
  EXPECT_EQ(r.exit_code, 128 + 9);

  r = RunProcess({"/no/such/program-quibo"});
  // A missing program and an empty argument vector give started false.
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(RunProcess({}).started);
}

TEST(Process, FeedsInputCapsOutputAndStopsAtTheTimeout) {
  ProcessOptions o;
  o.input = String(300000, 'x') + "\n";
  ProcessResult r = RunProcess({"wc", "-c"}, o);
  // 300000 'x' plus the newline is 300001 bytes, the count wc reports.
  EXPECT_EQ(r.output, "300001\n");

  // A program that stops reading early must not kill us with SIGPIPE.
  r = RunProcess({"head", "-c", "1"}, o);
  EXPECT_EQ(r.output, "x");

  ProcessOptions capped;
  capped.max_output = 10;
  r = RunProcess({"sh", "-c", "yes | head -c 100000"}, capped);
  // max_output 10 keeps the first ten bytes, five "y\n" pairs, and the shell still ends with 0.
  EXPECT_EQ(r.output, "y\ny\ny\ny\ny\n");
  EXPECT_EQ(r.exit_code, 0);

  ProcessOptions timed;
  timed.timeout_ms = 200;
  r = RunProcess({"sleep", "30"}, timed);
  EXPECT_TRUE(r.timed_out);
  EXPECT_FALSE(r.Succeeded());

  ProcessOptions here;
  here.working_folder = "/";
  // working_folder sets the program's current directory, so pwd prints "/".
  EXPECT_EQ(RunProcess({"pwd"}, here).output, "/\n");
}

TEST(Process, OwnExitCodeIsTheProgramsOnlyWhenItEndedByItself) {
  // printf repeats its format for each argument, so every argument is printed exactly as given and
  // followed by '|'.
  ProcessResult r = RunProcess({"printf", "%s|", "a b", "$(echo no)", "'q\"", "-x"});
  // OwnExitCode gives the status only when the program exited by itself. It is -1 when the program
  // never started, was ended by a signal or was stopped at the time limit.
  EXPECT_EQ(r.OwnExitCode(), 0);
  EXPECT_EQ(r.output, "a b|$(echo no)|'q\"|-x|");
  EXPECT_EQ(RunProcess({"false"}).OwnExitCode(), 1);
  EXPECT_EQ(RunProcess({"no-such-program-quibo"}).OwnExitCode(), -1);
  EXPECT_EQ(RunProcess({}).OwnExitCode(), -1);
  r = RunProcess({"sh", "-c", "kill -9 $$"});
  EXPECT_TRUE(r.signaled);
  EXPECT_EQ(r.OwnExitCode(), -1);
  ProcessOptions timed;
  timed.timeout_ms = 200;
  EXPECT_EQ(RunProcess({"sleep", "30"}, timed).OwnExitCode(), -1); // killed at the limit
}

TEST(Process, CancelStopsTheProgram) {
  ProcessOptions o;
  o.timeout_ms = 60000; // a guard: the test fails as timed out rather than hang
  int asked = 0;
  // cancel is polled while the program runs and answers true on its third call. asked staying at 3
  // shows that it is not polled after that.
  o.cancel = [&asked] { return ++asked == 3; };
  ProcessResult r = RunProcess({"sleep", "30"}, o);
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_EQ(r.OwnExitCode(), -1);
}

// The program's own group: the wait ends with the program although a helper it left keeps
// the pipes open, and the helper is ended with it.
TEST(Process, AProgramsOwnGroupEndsWithIt) {
  ProcessOptions o;
  o.own_group = true;
  o.timeout_ms = 60000;
  // The shell prints the background sleep's pid on output, then "done" on errors, and exits at
  // once.
  ProcessResult r = RunProcess({"sh", "-c", "sleep 300 & echo $!; echo done >&2"}, o);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.OwnExitCode(), 0);
  EXPECT_EQ(r.errors, "done\n");
  ASSERT_FALSE(r.output.empty());
  // Gone, or a zombie waiting for whoever adopted it.
  std::ifstream stat("/proc/" + r.output.substr(0, r.output.size() - 1) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The state letter follows the ") " that closes the command name, found with rfind in case the
  // name holds a ')'. An empty line means the stat file could not be read.
  std::size_t paren = line.rfind(')');
  EXPECT_TRUE(line.empty() || line.substr(paren + 2, 1) == "Z") << line;

  // Stopped at the time limit, with what it started.
  o.timeout_ms = 300;
  r = RunProcess({"sh", "-c", "sleep 300 & echo $!; sleep 300"}, o);
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.OwnExitCode(), -1);
}

TEST(Process, TheWaitStepsRunWhileTheProgramRuns) {
  ProcessOptions o;
  int steps = 0;
  // wait is called with a positive limit in milliseconds each time it is reached while the program
  // runs. It sleeps 5 ms, so a 0.2 s program gives several calls.
  o.wait = [&steps](int max_ms) {
    EXPECT_GT(max_ms, 0);
    ++steps;
    usleep(5000);
  };
  ProcessResult r = RunProcess({"sh", "-c", "sleep 0.2; echo out; echo err >&2"}, o);
  EXPECT_GT(steps, 1);
  EXPECT_EQ(r.output, "out\n");
  EXPECT_EQ(r.errors, "err\n");
  EXPECT_TRUE(r.Succeeded());
}

TEST(Process, StartedProgramsAreNotWaitedFor) {
  // StartProcess only reports whether the program was launched.
  EXPECT_TRUE(StartProcess({"sleep", "0.1"}));
  EXPECT_FALSE(StartProcess({"/no/such/program-quibo"}));
  EXPECT_FALSE(StartProcess({}));
}

TEST(Process, TheRecordingRunnerKeepsArgumentVectors) {
  RecordingProcessRunner rec;
  // answer receives each RunProcess argument vector and options, and its result becomes
  // RunProcess's result. Here it reports exit 0 only for lpstat.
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
  EXPECT_TRUE(StartProcess({"xdg-open", "https://example.org/?q=$(id)"}));
  SetProcessRunner(nullptr);
  // StartProcess calls are kept in started and RunProcess calls in calls, with their argument
  // vectors unchanged, spaces and shell syntax included.
  EXPECT_EQ(rec.started, (Vector<Vector<String>>{{"xdg-open", "https://example.org/?q=$(id)"}}));
  EXPECT_EQ(r.output, "printer p1 is idle.\n");
  ASSERT_EQ(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[1].argv, (Vector<String>{"lp", "-d", "p1", "file name.pdf"}));
  EXPECT_EQ(RunProcess({"true"}).exit_code, 0); // the real runner again
  // Once reset, programs run for real and rec records nothing more.
  EXPECT_EQ(rec.calls.size(), 2u);
}

} // namespace
} // namespace quibo
