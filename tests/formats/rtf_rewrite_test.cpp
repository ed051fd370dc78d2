/*
 * Checks two text rewrites of RTF source that act on control words only: page breaks removed, and
 * raw tab characters turned into "\tab " words. It also checks that the decoding options apply
 * these rewrites to RTF input and leave plain text untouched. Each case rewrites a string in place
 * and compares it with the expected text.
 */
#include "formats/rtf_rewrite.h"

#include "formats/document_io.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

// "\page" and "\pagebb" go, together with their number and one following space; an escaped
// backslash, "\pagestyle" and a lone trailing backslash stay as written.
TEST(RtfRewrite, PageBreaksAreRemovedAsRtfControlWordsOnly) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a\\page b", "ab"},
      {"a\\pagebb b", "ab"},
      {"\\page Next", "Next"},
      {"\\page12 x", "x"},
      {"\\\\page kept", "\\\\page kept"},
      {"\\pagestyle{empty}", "\\pagestyle{empty}"},
      {"\\pard\\page\\par", "\\pard\\par"},
      {"end\\", "end\\"},
  };
  for (const Case& c : cases) {
    String rtf = c.in;
    RemoveRtfPageBreaks(rtf);
    EXPECT_EQ(rtf, c.out) << c.in;
  }
}

// Each raw tab gains a trailing space so following letters are not read into the word; existing
// "\tab", "\tabx" and an escaped "\\tab" stay.
TEST(RtfRewrite, RawTabsBecomeTabWords) {
  const struct {
    const char* rtf;
    const char* want;
  } cases[] = {
      {"a\tb\\tab c", "a\\tab b\\tab c"},
      {"\t\t", "\\tab \\tab "},
      {"\\tabx \\\\tab y\t", "\\tabx \\\\tab y\\tab "},
      {"", ""},
      {"no tabs at all", "no tabs at all"},
      {"\tfirst, middle\tand last\t", "\\tab first, middle\\tab and last\\tab "},
  };
  for (const auto& c : cases) {
    String rtf = c.rtf;
    NormalizeRtfTabs(rtf);
    EXPECT_EQ(rtf, c.want) << c.rtf;
  }
}

TEST(RtfRewrite, DecodeOptionsRewriteRtfOnly) {
  auto plain = [](const char* bytes, DocumentKind kind, DecodeOptions options) {
    return ToUtf8(DecodeDocument(bytes, kind, options).doc.GetPlainText());
  };
  DecodeOptions none, both;
  both.remove_rtf_page_breaks = true;
  both.rtf_tabs_as_words = true;
  const char* rtf = "{\\rtf1 one\\page two\ta\\tab b}";
  EXPECT_EQ(plain(rtf, DocumentKind::kRtf, both), "onetwo\ta\tb");
  // Without the options the page break splits the text into two parts, and both tabs still read as
  // tabs.
  RichText kept = DecodeDocument(rtf, DocumentKind::kRtf, none).doc;
  EXPECT_EQ(kept.GetPartCount(), 2);
  EXPECT_EQ(ToUtf8(kept.GetPlainText()), "one\ntwo\ta\tb");
  // Plain text ignores the options, keeping "\page" and the tab as typed.
  EXPECT_EQ(plain("x\\page\ty", DocumentKind::kPlainText, both), "x\\page\ty");
}

} // namespace
} // namespace quibo
