// RTF as real writers make it: East Asian and Mac code pages, fonts that pick their own
// code page, and the Korean font table that once crashed the reader.
#include <gtest/gtest.h>

#include "tests/formats/rtf_reader_test_util.h"

namespace quibo {
namespace {

using rtftest::Shape;

struct Case {
  const char* rtf;
  const char* text;
};

TEST(RtfReaderCodePages, KoreanCodePageReads) {
  // Both once ended the process inside the converter while the code page was set up.
  const Case cases[] = {
      {"{\\rtf1\\ansi\\ansicpg949 hi\\par}", "hi"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset129 X;}}\\f0 hi\\par}", "hi"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Shape(ParseRTF(c.rtf)), c.text) << c.rtf;
}

} // namespace
} // namespace quibo
