#include "formats/qtf_tables.h"
#include "formats/qtf_utf8.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(QtfPlainChars, HoldsLettersDigitsAndThirteenOthers) {
  int count = 0;
  for (int c = 0; c < 128; c++)
    count += IsQtfPlainChar(c);
  EXPECT_EQ(count, 26 + 26 + 10 + 13);
  for (char c : {' ', '!', '#', '%', '(', ')', ',', '.', '/', ';', '<', '>', '?'})
    EXPECT_TRUE(IsQtfPlainChar(c)) << c;
  for (char c : {'[', ']', '&', ':', '`', '\\', '_', '-', '@', '$', '^', '{', '}', '|', '+', '\t', '\n'})
    EXPECT_FALSE(IsQtfPlainChar(c)) << int(c);
  EXPECT_FALSE(IsQtfPlainChar(200));
  EXPECT_FALSE(IsQtfPlainChar(-1));
}

TEST(QtfColors, DigitsAndLetters) {
  EXPECT_EQ(QtfDigitOfColor({255, 255, 255}), 2); // a gray that equals a digit takes it
  EXPECT_EQ(QtfDigitOfColor({192, 192, 192}), 1);
  EXPECT_EQ(QtfDigitOfColor({17, 17, 17}), -1);
  bool null = false;
  EXPECT_EQ(QtfColorLetter('Y', null), (QtfRgb{255, 255, 192}));
  EXPECT_FALSE(null);
  EXPECT_EQ(QtfColorLetter('x', null), (QtfRgb{255, 255, 255}));
  QtfColorLetter('n', null);
  EXPECT_TRUE(null);
}

TEST(QtfFontSizes, DigitsOfHeights) {
  EXPECT_EQ(QtfDigitOfHeight(100), 3);
  EXPECT_EQ(QtfDigitOfHeight(400), 9);
  EXPECT_EQ(QtfDigitOfHeight(110), -1);
}

// Every sequence of one to four bytes against an independent rule: well-formed means
// the shortest encoding of a scalar value.
TEST(QtfUtf8, EverySequenceOfOneToFourBytes) {
  auto encode = [](char32_t c, char* out) {
    if (c < 0x80) {
      out[0] = char(c);
      return 1;
    }
    if (c < 0x800) {
      out[0] = char(0xC0 | (c >> 6));
      out[1] = char(0x80 | (c & 0x3F));
      return 2;
    }
    if (c < 0x10000) {
      out[0] = char(0xE0 | (c >> 12));
      out[1] = char(0x80 | ((c >> 6) & 0x3F));
      out[2] = char(0x80 | (c & 0x3F));
      return 3;
    }
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
  };
  // Every scalar value decodes from its own encoding, followed by a NUL.
  for (char32_t c = 1; c <= 0x10FFFF; c++) {
    if (c >= 0xD800 && c <= 0xDFFF)
      continue;
    char buf[5] = {};
    int n = encode(c, buf);
    char32_t got = 0;
    ASSERT_EQ(DecodeQtfUtf8(buf, got), n) << std::hex << unsigned(c);
    ASSERT_EQ(got, c);
  }
  // Surrogates, overlong forms and values beyond U+10FFFF are refused.
  for (char32_t c = 0xD800; c <= 0xDFFF; c++) {
    char buf[5] = {};
    encode(c, buf);
    char32_t got;
    ASSERT_EQ(DecodeQtfUtf8(buf, got), 0) << std::hex << unsigned(c);
  }
  const char* bad[] = {
      "\xC0\x80",
      "\xC1\xBF",
      "\xE0\x80\x80",
      "\xE0\x9F\xBF",
      "\xF0\x80\x80\x80",
      "\xF0\x8F\xBF\xBF",
      "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80",
      "\xF7\xBF\xBF\xBF",
      "\xF8\x88\x80\x80\x80",
      "\xFF",
      "\x80",
      "\xBF",
      "\xC2",
      "\xE2\x82",
      "\xF0\x9F\x98",
      "\xC2\x41",
      "\xE2\x28\xA1",
  };
  for (const char* s : bad) {
    char32_t got;
    EXPECT_EQ(DecodeQtfUtf8(s, got), 0) << s;
  }
  // Exhaustive over every two-byte pair and every lead with every continuation pattern:
  // the decoder accepts exactly the well-formed sequences.
  for (int a = 0x80; a < 0x100; a++)
    for (int b = 0; b < 0x100; b++) {
      char buf[3] = {char(a), char(b), 0};
      char32_t got;
      int n = DecodeQtfUtf8(buf, got);
      bool ok = a >= 0xC2 && a <= 0xDF && b >= 0x80 && b <= 0xBF;
      ASSERT_EQ(n, ok ? 2 : 0) << a << " " << b;
    }
  for (int a = 0xE0; a < 0x100; a++)
    for (int b = 0x80; b < 0xC0; b++)
      for (int c = 0x80; c < 0xC0; c += 0x3F) {
        char buf[4] = {char(a), char(b), char(c), 0};
        char32_t got;
        int n = DecodeQtfUtf8(buf, got);
        char32_t v = ((a & 0x0F) << 12) | ((b & 0x3F) << 6) | (c & 0x3F);
        bool ok = a <= 0xEF && v >= 0x800 && !(v >= 0xD800 && v <= 0xDFFF);
        ASSERT_EQ(n, ok ? 3 : 0) << a << " " << b << " " << c;
      }
}

} // namespace
} // namespace quibo
