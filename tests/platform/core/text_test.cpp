#include "platform/core/text.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(Utf8, DecodesWellFormedAndReplacesEachInvalidByte) {
  struct Case { std::string in; std::u32string out; } cases[] = {
    {"abc", U"abc"},
    {"\xC3\xA9", U"\u00E9"},
    {"\xE2\x82\xAC", U"\u20AC"},
    {"\xF0\x9F\x98\x80", U"\U0001F600"},
    {"\x80", U"\uFFFD"},                       // stray continuation byte
    {"\xC0\xAF", U"\uFFFD\uFFFD"},             // overlong
    {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},   // encoded surrogate
    {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
    {"\xE2\x82", U"\uFFFD\uFFFD"},             // truncated at the end
    {"a\xE2" "b", U"a\uFFFDb"},
    {std::string("x\0y", 3), std::u32string(U"x\0y", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromUtf8(c.in), c.out) << c.in;
    EXPECT_EQ(Utf8Length(c.in), static_cast<int>(c.out.size()));
    EXPECT_EQ(CheckUtf8(c.in), c.out.find(U'\uFFFD') == std::u32string::npos);
  }
}

TEST(Utf8, EncodesScalarValuesAndReplacesTheRest) {
  EXPECT_EQ(ToUtf8(U"\u00E9\u20AC\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(ToUtf8(std::u32string(1, char32_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(ToUtf8(std::u32string(1, char32_t(0x110000))), "\xEF\xBF\xBD");
  std::u32string all;
  for (char32_t c = 1; c < 0x30000; c += 7) if (c < 0xD800 || c > 0xDFFF) all += c;
  EXPECT_EQ(FromUtf8(ToUtf8(all)), all);
}

TEST(Text, NumbersAndCase) {
  EXPECT_EQ(StrInt("  42"), 42);
  EXPECT_EQ(StrInt("-7"), -7);
  EXPECT_EQ(StrInt("x"), INT_MIN);
  EXPECT_EQ(StrInt("99999999999"), INT_MIN);
  EXPECT_EQ(AsString(INT_MIN), "");
  EXPECT_EQ(ToUpper(U"\u00e9a"), U"\u00c9A");
  EXPECT_EQ(ToUpperAscii("abC\xC3\xA9"), "ABC\xC3\xA9");
}

} // namespace
} // namespace quibo
