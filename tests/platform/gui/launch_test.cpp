/*
 * Checks that LaunchWebBrowser starts "xdg-open" with the URL as its single argument only for
 * http, https (in any case), ftp and mailto links that have something after the scheme. Every
 * other input starts nothing and returns false: file URLs, plain paths, script URLs, text with a
 * newline, a leading dash and the empty string.
 */
#include "platform/gui/launch.h"

#include "platform/core/process.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(Launch, OnlyWebAndMailLinksOpenAsOneArgument) {
  RecordingProcessRunner rec;
  SetProcessRunner(&rec);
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
    rec.started.clear();
    EXPECT_EQ(LaunchWebBrowser(c.url), c.ok) << c.url;
    if (c.ok)
      EXPECT_EQ(rec.started, (std::vector<std::vector<String>>{{"xdg-open", c.url}}));
    else
      EXPECT_TRUE(rec.started.empty()) << c.url;
  }
  // Nothing reaches the runner's calls list. The runner is set back to null so later tests do not
  // record into this local object.
  EXPECT_TRUE(rec.calls.empty());
  SetProcessRunner(nullptr);
}

} // namespace
} // namespace quibo
