/*
 * Checks conversion between text and each registered charset, one byte or pair at a time and whole
 * strings, both ways and from several threads at once, and how language codes pack their letters
 * and charset and map to and from Windows locale numbers. The expected values are fixed literals,
 * so each direction is checked against them on its own, not only against the other direction.
 */
#include "platform/core/charset.h"

#include "platform/core/language.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace quibo {
namespace {

TEST(Charset, RoundTripsThroughCodePages) {
  // The byte strings are split where a hex escape is followed by a hex digit such as '5' or 'a',
  // because an escape would otherwise take that digit into its own value.
  struct Case {
    int charset;
    std::u32string text;
    String bytes;
  } cases[] = {
      {CHARSET_WIN1250, U"P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148",
       "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2"},
      {CHARSET_WIN1252, U"caf\u00e9 \u20ac5 \u201cq\u201d",
       "caf\xE9 \x80"
       "5 \x93q\x94"},
      {CHARSET_WIN1251, U"\u041f\u0440\u0438\u0432\u0435\u0442", "\xCF\xF0\xE8\xE2\xE5\xF2"},
      {CHARSET_CP932, U"\u65e5\u672c\u8a9e\uff71a",
       "\x93\xFA\x96\x7B\x8C\xEA\xB1"
       "a"},
      {CHARSET_ISO8859_2, U"\u0141\u00f3d\u017a",
       "\xA3\xF3"
       "d\xBC"},
      {CHARSET_UTF8, U"\u00e9\U0001F600", "\xC3\xA9\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WStringToCharset(c.text, c.charset), c.bytes) << CharsetName(c.charset);
    EXPECT_EQ(CharsetToWString(c.bytes, c.charset), c.text) << CharsetName(c.charset);
    // The UTF-8 functions must agree with the wide ones: the same bytes give the UTF-8 form of the
    // same text, and back.
    EXPECT_EQ(CharsetToUtf8(c.bytes, c.charset), ToUtf8(c.text));
    EXPECT_EQ(Utf8ToCharset(ToUtf8(c.text), c.charset), c.bytes);
  }
}

TEST(Charset, KeepsTheLastLetterOfCombiningCodePages) {
  // windows-1258 converters hold a letter back until they see what follows it.
  EXPECT_EQ(CharsetToWString("Vi\xEAt", CHARSET_WIN1258), U"Vi\u00EAt");
  // A single byte converted with no look-ahead still gives the letter, and ASCII passes through
  // unchanged.
  EXPECT_EQ(CharToUnicode(0xEA, CHARSET_WIN1258), U'\u00EA');
  EXPECT_EQ(CharToUnicode('a', CHARSET_WIN1258), U'a');
}

TEST(Charset, UndefinedBytesAndMissingCharacters) {
  // 0x81 is undefined in windows-1250; a lone lead byte in CP932 is cut short.
  EXPECT_EQ(CharsetToWString("a\x81"
                             "b",
                             CHARSET_WIN1250),
            U"a\uFFFDb");
  // A lead byte at the end of the input has no trail, so it becomes one replacement character.
  EXPECT_EQ(CharsetToWString("a\x93", CHARSET_CP932), U"a\uFFFD");
  // A lead byte followed by a space gives one replacement, and the space is kept as its own
  // character.
  EXPECT_EQ(CharsetToWString("\x93\x20x", CHARSET_CP932), U"\uFFFD x");
  // Lead bytes alone are no characters, and an undefined pair loses no byte after it
  // (iconv's CP949 takes the pair 0xA2 0xE8 before it reports it undefined).
  EXPECT_EQ(CharToUnicode(0x81, CHARSET_CP949), kReplacementChar);
  EXPECT_EQ(CharToUnicode(0x82, CHARSET_CP932), kReplacementChar);
  EXPECT_TRUE(IsLeadByte(0x82, CHARSET_CP932));
  EXPECT_FALSE(IsLeadByte(0xA1, CHARSET_CP932)); // a half-width katakana
  EXPECT_EQ(CharPairToUnicode(0x82, 0xA0, CHARSET_CP932), U'\u3042');
  EXPECT_EQ(CharsetToWString("\xA2\xE8x", CHARSET_CP949), U"\uFFFD\uFFFDx");
  // A lone lead byte after valid input still gives one replacement at the end, and the valid pair
  // before it is decoded.
  EXPECT_EQ(CharsetToWString("\xB0\xA1x\xA2", CHARSET_CP949), U"\uAC00x\uFFFD");
  // Johab, and Mac Japanese with the bytes Mac adds to Shift_JIS.
  EXPECT_EQ(CharsetFromCodePage(1361), CHARSET_JOHAB);
  EXPECT_EQ(CharsetFromCodePage(10001), CHARSET_MAC_JAPANESE);
  EXPECT_EQ(CharsetToWString("\x88\x61", CHARSET_JOHAB), U"\uAC00");
  EXPECT_EQ(CharsetToWString("\x93\xFA\xFD\x80\\", CHARSET_MAC_JAPANESE), U"\u65E5\u00A9\\\\");
  EXPECT_EQ(WStringToCharset(U"\u65E5\u00A9\u2122", CHARSET_MAC_JAPANESE), "\x93\xFA\xFD\xFE");
  // Every pair of a byte from 0x80 up with any second byte must decode to exactly one character (a
  // valid pair) or two (the bytes taken apart). Zero would mean a byte was swallowed, and three
  // would mean one was added.
  for (int cs : {CHARSET_CP932, CHARSET_CP936, CHARSET_CP949, CHARSET_CP950})
    for (int lead = 0x80; lead < 0x100; lead++)
      for (int trail = 0; trail < 0x100; trail++) {
        const char pair[2] = {char(lead), char(trail)};
        size_t n = CharsetToWString(std::string_view(pair, 2), cs).size();
        ASSERT_TRUE(n == 1 || n == 2) << CharsetName(cs) << " " << lead << " " << trail;
      }
  // With no replacement byte given, a character the code page lacks comes out as 0x1F.
  EXPECT_EQ(WStringToCharset(U"a\u4e00b", CHARSET_WIN1250),
            "a\x1F"
            "b");
  // A character beyond the 16-bit range becomes one '?', not one for each half.
  EXPECT_EQ(WStringToCharset(U"a\U0001F600b", CHARSET_CP932, '?'), "a?b");
  // A lone surrogate is not a character, so it is replaced even in a single-byte charset.
  EXPECT_EQ(WStringToCharset(std::u32string(1, char32_t(0xD800)), CHARSET_WIN1252, '?'), "?");
}

TEST(Charset, SingleBytesAndIdentifiers) {
  EXPECT_EQ(CharToUnicode('A', CHARSET_WIN1251), U'A');
  EXPECT_EQ(CharToUnicode(0xC0, CHARSET_WIN1251), U'\u0410');
  EXPECT_EQ(CharToUnicode(0x80, CHARSET_WIN1252), U'\u20AC');
  // windows-1252's bytes without a character are the C1 controls of their value, both ways.
  for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(CharToUnicode(b, CHARSET_WIN1252), char32_t(b)) << b;
    EXPECT_EQ(UnicodeToChar(char32_t(b), CHARSET_WIN1252), b) << b;
  }
  EXPECT_EQ(CharsetToWString("a\x81\x9D", CHARSET_WIN1252), U"a\u0081\u009D");
  // A byte from 0xC0 up starts a longer UTF-8 sequence, so on its own it is no character.
  EXPECT_EQ(CharToUnicode(0xE9, CHARSET_UTF8), kReplacementChar);
  EXPECT_EQ(UnicodeToChar(U'\u20AC', CHARSET_WIN1252), 0x80);
  // A character the charset cannot hold gives -1, not a replacement byte.
  EXPECT_EQ(UnicodeToChar(U'\u4e00', CHARSET_WIN1252), -1);
  EXPECT_EQ(CharsetFromCodePage(1250), CHARSET_WIN1250);
  EXPECT_EQ(CharsetFromCodePage(1258), 23);
  EXPECT_EQ(CharsetFromCodePage(932), CHARSET_CP932);
  EXPECT_EQ(CharsetFromCodePage(65001), CHARSET_UTF8);
  EXPECT_EQ(CharsetFromCodePage(12345), 0);
  EXPECT_EQ(CodePageFromCharset(CHARSET_CP950), 950);
  EXPECT_EQ(CharsetByName("Windows-1250"), CHARSET_WIN1250);
  EXPECT_EQ(CharsetByName("utf-8"), CHARSET_UTF8);
  EXPECT_EQ(CharsetByName("no such"), -1);
  // Each charset number from 1 below CHARSET_COUNT must have a name that CharsetByName maps back
  // to the same number.
  for (int cs = 1; cs < CHARSET_COUNT; cs++) {
    EXPECT_EQ(CharsetByName(CharsetName(cs)), cs);
    // Every registered charset converts: iconv knows it.
    EXPECT_EQ(CharsetToWString("Az", cs), U"Az") << CharsetName(cs);
  }
  EXPECT_TRUE(IsDoubleByteCharset(CHARSET_CP936));
  EXPECT_FALSE(IsDoubleByteCharset(CHARSET_WIN874));
  EXPECT_EQ(ResolveCharset(CHARSET_DEFAULT), CHARSET_UTF8);
  // A number that names no charset resolves to UTF-8, the same as the default.
  EXPECT_EQ(ResolveCharset(200), CHARSET_UTF8);
}

TEST(Charset, ConvertsFromManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  // The vector holds int, not bool, because std::vector<bool> packs its elements into shared
  // words, and threads writing their own elements would then race.
  std::vector<int> ok(8, 0);
  for (int t = 0; t < 8; t++)
    threads.emplace_back([t, &ok] {
      // Odd threads use a double-byte charset and even ones a single-byte one, so both kinds of
      // converter are used at the same moment.
      int cs = t % 2 ? CHARSET_CP949 : CHARSET_WIN1253;
      std::u32string text = t % 2 ? U"\ud55c\uad6d\uc5b4" : U"\u0391\u03b8\u03ae\u03bd\u03b1";
      bool good = true;
      for (int i = 0; i < 300; i++)
        good = good && CharsetToWString(WStringToCharset(text, cs), cs) == text;
      ok[t] = good;
    });
  for (auto& th : threads)
    th.join();
  for (int v : ok)
    EXPECT_TRUE(v);
}

TEST(Language, PacksFiveBitsALetterAndReadsItsText) {
  // Each letter is stored as its place in the alphabet, from A = 1 up, in five bits, the first
  // letter highest: E=5, N=14, U=21, S=19 give 5·32768 + 14·1024 + 21·32 + 19 = 178867.
  EXPECT_EQ(LanguageCodeFromText("EN-US"), 178867);
  EXPECT_EQ(LNG_ENGLISH, 178867);
  EXPECT_EQ(LanguageCodeToText(178867), "EN-US");
  struct Case {
    const char* text;
    int code;
    const char* back;
  } cases[] = {
      {"cs-cz", LNG_('C', 'S', 'C', 'Z'), "CS-CZ"},
      {"de_DE", LNG_('D', 'E', 'D', 'E'), "DE-DE"},
      {"CS-CZ windows-1250", SetLNGCharset(LNG_('C', 'S', 'C', 'Z'), CHARSET_WIN1250), "CS-CZ windows-1250"},
      {"", 0, ""},
      {"EN", 0, ""},
      {"EN-U1", 0, ""},
      {"ENXUS", 0, ""},
      {"EN-USA", 0, ""},
      {"EN-US nonsense", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageCodeFromText(c.text), c.code) << c.text;
    EXPECT_EQ(LanguageCodeToText(c.code), c.back) << c.text;
  }
  EXPECT_EQ(GetLNGCharset(SetLNGCharset(LNG_ENGLISH, CHARSET_WIN1252)), CHARSET_WIN1252);
  EXPECT_EQ(LanguageCodeToText(31), ""); // letters outside A..Z
}

TEST(Language, WindowsLocaleNumbers) {
  struct Case {
    const char* code;
    int lcid;
    const char* back; // what the number reads as
  } cases[] = {
      {"EN-US", 1033, "EN-US"}, {"DE-DE", 1031, "DE-DE"}, {"CS-CZ", 1029, "CS-CZ"},
      {"JA-JP", 1041, "JA-JP"}, {"PT-BR", 1046, "PT-BR"}, {"XX-YY", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageToLcid(LanguageCodeFromText(c.code)), c.lcid) << c.code;
    EXPECT_EQ(LanguageCodeToText(LanguageFromLcid(c.lcid)), c.back) << c.code;
  }
  // The charset bits do not change the locale number.
  EXPECT_EQ(LanguageToLcid(SetLNGCharset(LNG_ENGLISH, CHARSET_WIN1252)), 1033);
  // Another country of a known language reads as the language's main country; the
  // neutral number as no language.
  EXPECT_EQ(LanguageCodeToText(LanguageFromLcid(0x3407)), "DE-DE");
  EXPECT_EQ(LanguageFromLcid(1024), 0);
}

} // namespace
} // namespace quibo
