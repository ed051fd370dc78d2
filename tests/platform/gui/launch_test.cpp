#include "platform/gui/launch.h"

#include "platform/gui/program_runner.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(Launch, OnlyWebAndMailLinksOpenAsOneArgument) {
  RecordingProgramRunner rec;
  SetProgramRunner(&rec);
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"http://example.com/a?b=c&d=$(rm -rf ~)", true},
      {"HTTPS://example.com", true},
      {"ftp://host/file", true},
      {"mailto:someone@example.com", true},
      {"file:///etc/passwd", false},
      {"/usr/share/applications/x.desktop", false},
      {"javascript:alert(1)", false},
      {"http:", false},
      {"http://", false},
      {"http://a\nb", false},
      {"#label", false},
      {"", false},
      {"-http://x", false},
  };
  for (const Case& c : cases) {
    rec.calls.clear();
    EXPECT_EQ(LaunchWebBrowser(c.url), c.ok) << c.url;
    if (c.ok)
      EXPECT_EQ(rec.calls, (std::vector<std::vector<String>>{{"xdg-open", c.url}}));
    else
      EXPECT_TRUE(rec.calls.empty()) << c.url;
  }
  SetProgramRunner(nullptr);
}

TEST(ProgramRunner, RunsWithAnArgumentVectorNeverAShell) {
  SystemProgramRunner runner;
  ProgramResult r = runner.Run({"printf", "%s|", "a b", "$(echo no)", "'q\"", "-x"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.output, "a b|$(echo no)|'q\"|-x|");
  EXPECT_EQ(runner.Run({"false"}).exit_code, 1);
  EXPECT_EQ(runner.Run({"no-such-program-quibo"}).exit_code, -1);
  EXPECT_EQ(runner.Run({}).exit_code, -1);
  ProgramResult slow = runner.Run({"sleep", "30"}, 200);
  EXPECT_EQ(slow.exit_code, -1); // killed at the limit
}

} // namespace
} // namespace quibo
