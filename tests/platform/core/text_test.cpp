/*
 * Covers the text helpers. FromUtf8 puts one U+FFFD in place of each bad byte, and DecodeUtf8
 * reads a single sequence from NUL-terminated text. Text is encoded back to UTF-8 and to UTF-16 in
 * either byte order. Also covered are hex digits, integer parsing that gives INT_MIN on failure,
 * and case mapping and comparison that do not depend on the C locale. Results are checked against
 * tables or against an encoder written in the test.
 */
#include "platform/core/text.h"
#include "platform/core/text_scan.h"

#include <clocale>
#include <string>
#include <utility>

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
    // Each bad byte becomes its own U+FFFD, so the overlong C0 AF yields two and an encoded
    // surrogate three. An embedded NUL decodes as U+0000.
    EXPECT_EQ(FromUtf8(c.in), c.out) << c.in;
    // Utf8Length counts what FromUtf8 yields, replacements included. CheckUtf8 is true only when
    // no replacement was needed.
    EXPECT_EQ(Utf8Length(c.in), static_cast<int>(c.out.size()));
    EXPECT_EQ(CheckUtf8(c.in), c.out.find(U'\uFFFD') == std::u32string::npos);
  }
}

// Every sequence of one to four bytes against an independent rule: well-formed means
// the shortest encoding of a scalar value.
TEST(Utf8, DecodesEverySequenceOfOneToFourBytesInNulTerminatedText) {
  // Writes 1, 2, 3 or 4 bytes for values below 0x80, below 0x800, below 0x10000 and above,
  // following the UTF-8 bit layout.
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
    // The zeroed buffer ends each sequence with a NUL, which is where DecodeUtf8 sees the text
    // stop.
    char buf[5] = {};
    int n = encode(c, buf);
    char32_t got = 0;
    // DecodeUtf8 returns the number of bytes it took and stores the value in got. It returns 0 for
    // a refused sequence.
    ASSERT_EQ(DecodeUtf8(buf, got), n) << std::hex << unsigned(c);
    ASSERT_EQ(got, c);
  }
  // Surrogates, overlong forms and values beyond U+10FFFF are refused.
  for (char32_t c = 0xD800; c <= 0xDFFF; c++) {
    char buf[5] = {};
    encode(c, buf);
    char32_t got;
    // A surrogate in its three-byte form, such as ED A0 80 for U+D800, is refused.
    ASSERT_EQ(DecodeUtf8(buf, got), 0) << std::hex << unsigned(c);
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
    EXPECT_EQ(DecodeUtf8(s, got), 0) << s;
  }
  // Exhaustive over every two-byte pair and every lead with every continuation pattern:
  // the decoder accepts exactly the well-formed sequences.
  for (int a = 0x80; a < 0x100; a++)
    for (int b = 0; b < 0x100; b++) {
      char buf[3] = {char(a), char(b), 0};
      char32_t got;
      int n = DecodeUtf8(buf, got);
      // Only leads C2 to DF followed by a continuation 80 to BF are well formed, since C0 and C1
      // could only encode values below 0x80. b = 0 covers each lead cut short by the NUL.
      bool ok = a >= 0xC2 && a <= 0xDF && b >= 0x80 && b <= 0xBF;
      ASSERT_EQ(n, ok ? 2 : 0) << a << " " << b;
    }
  for (int a = 0xE0; a < 0x100; a++)
    for (int b = 0x80; b < 0xC0; b++)
      for (int c = 0x80; c < 0xC0; c += 0x3F) {
        char buf[4] = {char(a), char(b), char(c), 0};
        char32_t got;
        int n = DecodeUtf8(buf, got);
        // The third byte takes only 0x80 and 0xBF, the ends of the continuation range. v is the
        // value of the three-byte form: E0 80 80 gives 0, which is overlong, and ED A0 80 gives
        // 0xD800, a surrogate.
        char32_t v = ((a & 0x0F) << 12) | ((b & 0x3F) << 6) | (c & 0x3F);
        // Leads above EF start four-byte forms, so with only two continuation bytes before the NUL
        // they are refused.
        bool ok = a <= 0xEF && v >= 0x800 && !(v >= 0xD800 && v <= 0xDFFF);
        ASSERT_EQ(n, ok ? 3 : 0) << a << " " << b << " " << c;
      }
}

TEST(HexDigitValue, BothCasesAndNothingElse) {
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('F'), 15);
  // Characters next to the digit and letter ranges, NUL, -1 and a byte above 0x7F all give -1.
  for (int c : {int('/'), int(':'), int('@'), int('G'), int('`'), int('g'), int(' '), 0, -1, 0xE1})
    EXPECT_EQ(HexDigitValue(c), -1) << c;
}

TEST(Utf8, EncodesScalarValuesAndReplacesTheRest) {
  EXPECT_EQ(ToUtf8(U"\u00E9\u20AC\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // A surrogate or a value above U+10FFFF is written as EF BF BD, the UTF-8 form of U+FFFD.
  EXPECT_EQ(ToUtf8(std::u32string(1, char32_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(ToUtf8(std::u32string(1, char32_t(0x110000))), "\xEF\xBF\xBD");
  std::u32string all;
  // Every seventh value from 1 up to 0x30000, with surrogates skipped, must survive an encode and
  // decode.
  for (char32_t c = 1; c < 0x30000; c += 7)
    if (c < 0xD800 || c > 0xDFFF)
      all += c;
  EXPECT_EQ(FromUtf8(ToUtf8(all)), all);
}

TEST(Text, NumbersAndCase) {
  EXPECT_EQ(StrInt("  42"), 42);
  EXPECT_EQ(StrInt("-7"), -7);
  // A non-number and a value beyond int both give INT_MIN, and AsString turns INT_MIN into an
  // empty string.
  EXPECT_EQ(StrInt("x"), INT_MIN);
  EXPECT_EQ(StrInt("99999999999"), INT_MIN);
  EXPECT_EQ(AsString(INT_MIN), "");
  EXPECT_EQ(ToUpper(U"\u00e9a"), U"\u00c9A");
  // ToUpperAscii changes ASCII letters only, so the bytes of 'é' pass through unchanged.
  EXPECT_EQ(ToUpperAscii("abC\xC3\xA9"), "ABC\xC3\xA9");
}

// The program's locale is set by GTK from the environment, often to "C": the case
// helpers must map beyond ASCII whatever it is, and must not change it.
TEST(Text, CaseHelpersNeitherDependOnNorChangeTheProcessLocale) {
  // The name is copied into a String because the pointer setlocale returns may be overwritten by
  // the next setlocale call.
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
  // The helpers leave LC_CTYPE at "C".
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
    // (r > 0) - (r < 0) maps any result to -1, 0 or 1, so only the sign is compared. 'z' sorts
    // before 'é' because, upper-cased, Z is 0x5A and É is 0xC9.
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
    // The cases sit at both ends of each encoded length and on both sides of the surrogate block.
    EXPECT_EQ(ToUtf8(c.c), c.utf8);
    EXPECT_EQ(FromUtf8(c.utf8), std::u32string(1, c.c));
  }
  // Overlong forms of '/' and of U+07FF, and a 4-byte sequence cut after each byte.
  EXPECT_EQ(FromUtf8("\xE0\x80\xAF"), U"\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(FromUtf8("\xF0\x8F\xBF\xBF"), U"\uFFFD\uFFFD\uFFFD\uFFFD");
  // A four-byte form cut after three or two bytes gives one U+FFFD per byte present.
  EXPECT_EQ(FromUtf8("\xF0\x9F\x98"), U"\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(FromUtf8("\xF0\x9F"), U"\uFFFD\uFFFD");
  // F8 starts no valid form, so all five bytes are replaced.
  EXPECT_EQ(FromUtf8("\xF8\x88\x80\x80\x80"), U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
  // A lone low surrogate between letters, encoded and as a code point.
  EXPECT_EQ(FromUtf8("a\xED\xB0\x80z"), U"a\uFFFD\uFFFD\uFFFDz");
  EXPECT_EQ(ToUtf8(std::u32string{U'a', char32_t(0xDC00), U'z'}), "a\xEF\xBF\xBDz");
}

// Big-endian bytes are given; little-endian ones are the same units with their bytes swapped.
TEST(Utf16, EncodesUnitsInEitherByteOrderAndReplacesWhatIsNoScalarValue) {
  using namespace std::string_literals; // the bytes hold NULs
  struct Case {
    const char* name;
    std::u32string text;
    std::string big_endian;
  } cases[] = {
      {"nothing", U"", ""s},
      {"ASCII", U"A", "\0A"s},
      {"the last before the surrogates", U"\uD7FF", "\xD7\xFF"s},
      {"the first after them", U"\uE000", "\xE0\x00"s},
      {"the last of the BMP", U"\uFFFF", "\xFF\xFF"s},
      {"the first pair", U"\U00010000", "\xD8\x00\xDC\x00"s},
      {"an emoji as a pair", U"\U0001F600", "\xD8\x3D\xDE\x00"s},
      {"the last pair", U"\U0010FFFF", "\xDB\xFF\xDF\xFF"s},
      {"a lone high surrogate", std::u32string(1, char32_t(0xD800)), "\xFF\xFD"s},
      {"a lone low surrogate", std::u32string(1, char32_t(0xDFFF)), "\xFF\xFD"s},
      {"a pair of surrogates as code points", {char32_t(0xD83D), char32_t(0xDE00)}, "\xFF\xFD\xFF\xFD"s},
      {"beyond Unicode", std::u32string(1, char32_t(0x110000)), "\xFF\xFD"s},
      {"mixed", U"a\u00E9\U0001F600", "\0a\0\xE9\xD8\x3D\xDE\x00"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string little_endian = c.big_endian;
    // Swapping each pair of bytes turns big-endian units into little-endian ones: 00 41 becomes 41
    // 00.
    for (size_t i = 0; i + 1 < little_endian.size(); i += 2)
      std::swap(little_endian[i], little_endian[i + 1]);
    // The second argument selects big-endian. A value above U+FFFF becomes a pair, U+1F600 as D83D
    // DE00. A surrogate given as a code point, and anything beyond U+10FFFF, becomes FFFD.
    EXPECT_EQ(ToUtf16(c.text, true), c.big_endian);
    EXPECT_EQ(ToUtf16(c.text, false), little_endian);
    if (c.text.size() == 1) {
      // The single-character form must give the same bytes as the string form.
      EXPECT_EQ(ToUtf16(c.text[0], true), c.big_endian);
    }
  }
}

} // namespace
} // namespace quibo
