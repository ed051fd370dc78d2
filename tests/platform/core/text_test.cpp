#include "platform/core/text.h"

#include <clocale>

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(Utf8, DecodesWellFormedAndReplacesEachInvalidByte) {
  struct Case {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"abc", U"abc"},
      {"\xC3\xA9", U"\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\x80", U"\uFFFD"},                               // stray continuation byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
      {"\xE2\x82", U"\uFFFD\uFFFD"},                     // truncated at the end
      {"a\xE2"
       "b",
       U"a\uFFFDb"},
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
  for (char32_t c = 1; c < 0x30000; c += 7)
    if (c < 0xD800 || c > 0xDFFF)
      all += c;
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

// The program's locale is set by GTK from the environment, often to "C": the case
// helpers must map beyond ASCII whatever it is, and must not change it.
TEST(Text, CaseHelpersNeitherDependOnNorChangeTheProcessLocale) {
  String before = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C");
  struct Case {
    char32_t lower, upper;
  } cases[] = {
      {U'\u00e9', U'\u00c9'},
      {U'\u03b1', U'\u0391'},
      {U'\u0436', U'\u0416'},
      {U'a', U'A'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUpper(c.lower), c.upper) << unsigned(c.lower);
    EXPECT_EQ(ToLower(c.upper), c.lower) << unsigned(c.upper);
    EXPECT_TRUE(IsLetter(c.lower)) << unsigned(c.lower);
  }
  EXPECT_FALSE(IsLetter(U'\u20ac'));
  EXPECT_EQ(String(std::setlocale(LC_CTYPE, nullptr)), "C");
  std::setlocale(LC_ALL, before.c_str());
}

TEST(Text, CompareNoCaseFoldsToUpperCase) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"heading", "HEADING", 0},
      {"abc", "abd", -1},
      {"b", "A", 1},
      {"ab", "abc", -1},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", 0},
      {"z", "\xC3\xA9", -1},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    int r = CompareNoCase(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
  }
}

TEST(Utf8, EveryLengthAtItsBoundaries) {
  struct Case {
    char32_t c;
    const char* utf8;
  } cases[] = {
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(c.c), c.utf8);
    EXPECT_EQ(FromUtf8(c.utf8), std::u32string(1, c.c));
  }
  // Overlong forms of '/' and of U+07FF, and a 4-byte sequence cut after each byte.
  EXPECT_EQ(FromUtf8("\xE0\x80\xAF"), U"\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(FromUtf8("\xF0\x8F\xBF\xBF"), U"\uFFFD\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(FromUtf8("\xF0\x9F\x98"), U"\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(FromUtf8("\xF0\x9F"), U"\uFFFD\uFFFD");
  EXPECT_EQ(FromUtf8("\xF8\x88\x80\x80\x80"), U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
  // A lone low surrogate between letters, encoded and as a code point.
  EXPECT_EQ(FromUtf8("a\xED\xB0\x80z"), U"a\uFFFD\uFFFD\uFFFDz");
  EXPECT_EQ(ToUtf8(std::u32string{U'a', char32_t(0xDC00), U'z'}), "a\xEF\xBF\xBDz");
}

} // namespace
} // namespace quibo
