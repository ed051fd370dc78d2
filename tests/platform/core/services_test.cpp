/*
 * Covers several core services. ParseIni and LoadIniFile read KEY=VALUE text. ZCompress and
 * ZDecompress round-trip data under a size limit. LRUCache makes objects through a Maker and
 * evicts by cost and count. t_ looks texts up by their English key in the current language. Format
 * applies printf-like conversions chosen by each argument's own type, with numbered arguments. The
 * translation tests set the process-wide current language and return it to English before they
 * end.
 */
#include "platform/core/compress.h"
#include "platform/core/printf_format.h"
#include "platform/core/ini.h"
#include "platform/core/language.h"
#include "platform/core/lru_cache.h"
#include "platform/core/translate.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(Ini, KeyValueLinesCommentsAndBlanks) {
  // Blanks and CR are trimmed from each line. Lines starting with "//" after trimming are skipped,
  // as are lines without '=' and lines with an empty key. A "//" inside a value stays, and the
  // last line needs no newline.
  auto m = ParseIni(
      "// This file is created automatically\r\n"
      "FILETOOLS=1\r\n"
      "  LASTDIR = /home/user/my docs  \r\n"
      "\r\n"
      "   // indented comment\n"
      "URL=http://example.org//x\n"
      "no equals sign\n"
      "=no key\n"
      "EMPTY=\n"
      "FILETOOLS=0\n"
      "LAST=x");
  // There are five keys: FILETOOLS, LASTDIR, URL, EMPTY and LAST. The repeated FILETOOLS keeps its
  // first position.
  EXPECT_EQ(m.GetCount(), 5);
  EXPECT_EQ(m.Get("FILETOOLS", ""), "0"); // the later line wins
  EXPECT_EQ(m.GetKey(0), "FILETOOLS");
  EXPECT_EQ(m.Get("LASTDIR", ""), "/home/user/my docs");
  EXPECT_EQ(m.Get("URL", ""), "http://example.org//x");
  EXPECT_EQ(m.Get("EMPTY", "?"), "");
  EXPECT_EQ(m.Get("LAST", ""), "x");
  // A missing file gives an empty map, not a failure.
  EXPECT_EQ(LoadIniFile("/no/such/file.ini").GetCount(), 0);
}

TEST(Compress, RoundTripsInEveryFormat) {
  String data;
  // i * 7 % 251 repeats with a period of 251 and gives byte values 0 to 250.
  for (int i = 0; i < 20000; i++)
    data += static_cast<char>(i * 7 % 251);
  for (ZFormat f : {ZFormat::ZLIB, ZFormat::GZIP, ZFormat::RAW}) {
    String z = ZCompress(data, f);
    // The second argument is the largest result size that is accepted.
    EXPECT_EQ(ZDecompress(z, data.size(), f), data);
    // RAW carries no header, so only ZLIB and GZIP are also decoded with the format left out.
    if (f != ZFormat::RAW) {
      EXPECT_EQ(ZDecompress(z, data.size()), data); // told by the header
    }
  }
  EXPECT_EQ(ZDecompress(ZCompress(""), 0), "");
  // Bytes after the end of the compressed data are ignored, and a limit above the real size is
  // accepted.
  EXPECT_EQ(ZDecompress(ZCompress("abc") + "trailing", 10), "abc");
}

TEST(Compress, DamagedCutOrOversizedInputGivesNothing) {
  String big(1 << 20, 'a'); // a megabyte that compresses to about a kilobyte
  String z = ZCompress(big);
  // A limit one byte below the real size gives no value rather than a truncated result.
  EXPECT_FALSE(ZDecompress(z, big.size() - 1).has_value());
  EXPECT_TRUE(ZDecompress(z, big.size()).has_value());
  for (size_t cut : {size_t(0), size_t(1), size_t(2), z.size() / 2, z.size() - 1})
    EXPECT_FALSE(ZDecompress(z.substr(0, cut), big.size()).has_value()) << cut;
  String bad = z;
  bad[bad.size() - 2] ^= 0x55; // the checksum
  EXPECT_FALSE(ZDecompress(bad, big.size()).has_value());
  EXPECT_FALSE(ZDecompress("not compressed at all", 1000).has_value());
}

// Key gives the cache key. Make fills the object and returns its cost, here its length in
// characters. made counts the calls to Make.
struct SquareMaker : LRUCache<String, int>::Maker {
  int n;
  int* made;
  SquareMaker(int n, int* made) : n(n), made(made) {}
  int Key() const override { return n; }
  int Make(String& object) const override {
    ++*made;
    object = std::to_string(n * n);
    return static_cast<int>(object.size());
  }
};

TEST(LRUCache, MakesOnceAndDropsTheLeastRecentlyUsed) {
  LRUCache<String, int> cache;
  int made = 0;
  // Get runs Make only when the key is absent, so the second Get finds 12 and made stays at 1.
  EXPECT_EQ(cache.Get(SquareMaker(12, &made)), "144");
  EXPECT_EQ(cache.Get(SquareMaker(12, &made)), "144");
  EXPECT_EQ(made, 1);
  cache.Get(SquareMaker(3, &made));   // cost 1
  cache.Get(SquareMaker(100, &made)); // cost 5
  cache.Get(SquareMaker(12, &made));  // 12 used again: 3 is now the oldest
  // The costs are the lengths of "144", "9" and "10000".
  EXPECT_EQ(cache.GetCost(), 3 + 1 + 5);
  // Shrinking to a cost of 8 drops the least recently used entry, 3, which leaves 3 + 5 = 8.
  cache.Shrink(8);
  EXPECT_EQ(cache.Find(3), nullptr);
  EXPECT_NE(cache.Find(12), nullptr);
  // With -1 for cost and a count of 1, only 12, the most recently used entry, remains.
  cache.Shrink(-1, 1);
  EXPECT_EQ(cache.GetCount(), 1);
  EXPECT_NE(cache.Find(12), nullptr);
  // Remove drops each entry whose key and object match the predicate and returns how many it
  // dropped.
  EXPECT_EQ(cache.Remove([](int key, const String&) { return key == 12; }), 1);
  EXPECT_EQ(cache.GetCost(), 0);
  cache.Get(SquareMaker(12, &made));
  // Makes so far are 12, 3, 100, and 12 again after its removal: four in all.
  EXPECT_EQ(made, 4);
}

TEST(Translate, LooksUpByEnglishKeyInTheCurrentLanguage) {
  const int cs = LNG_('C', 'S', 'C', 'Z');
  AddTranslations(cs, {{"Save", "Ulo\xC5\xBEit"}, {"Open", "Otev\xC5\x99\xC3\xADt"}});
  AddTranslation(cs, "Save", "ignored: the first registration wins");
  // Before SetCurrentLanguage, the key itself comes back.
  EXPECT_STREQ(t_("Save"), "Save");
  SetCurrentLanguage(cs);
  EXPECT_STREQ(t_("Save"), "Ulo\xC5\xBEit");
  EXPECT_STREQ(t_("Untranslated"), "Untranslated");
  // FormatText::Translated has the format text looked up in the current language when Format runs.
  EXPECT_EQ(Format(FormatText::Translated("Open")), "Otev\xC5\x99\xC3\xADt");
  SetCurrentLanguage(LNG_ENGLISH);
  EXPECT_STREQ(t_("Open"), "Open");
}

TEST(Translate, AKeysContextIsNotShown) {
  const int de = LNG_('D', 'E', 'D', 'E');
  // The part before '\a' is the key's context. It is part of the lookup key but is never shown.
  AddTranslation(de, "Dlg_rm\aRight margin", "Rechter Rand");
  for (int language : {LNG_ENGLISH, de, LNG_('F', 'I', 'F', 'I')}) {
    SetCurrentLanguage(language);
    // A leading '\v' is dropped from the shown text as well.
    EXPECT_STREQ(t_("\vBullet"), "Bullet");
    // Without a translation for this exact key, the text after '\a' is shown in every language.
    // The German entry under Dlg_rm does not match Other_id.
    EXPECT_STREQ(t_("Other_id\aRight margin"), "Right margin");
  }
  SetCurrentLanguage(de);
  EXPECT_STREQ(t_("Dlg_rm\aRight margin"), "Rechter Rand");
  SetCurrentLanguage(LNG_ENGLISH);
  EXPECT_STREQ(t_("Dlg_rm\aRight margin"), "Right margin");
  EXPECT_STREQ(t_("Plain"), "Plain");
}

TEST(Format, ConversionsByTheArgumentsOwnType) {
  // A number under %s and a String under %d print as themselves, and %u of -1 gives the 64-bit
  // unsigned value. INT_MIN prints as nothing. Width and precision count characters, not UTF-8
  // bytes, so 'é' under %-4s gets three spaces. A missing argument prints nothing and extra ones
  // are ignored. An unknown conversion is kept as written, and a huge width gives a 4096-byte
  // result.
  struct Case {
    String got;
    const char* want;
  } cases[] = {
      {Format("Invalid header row count %d, cell at rw %d, co %d has vspan = %d.", 2, 1, 3, 4),
       "Invalid header row count 2, cell at rw 1, co 3 has vspan = 4."},
      {Format("%5d|%-5d|%05d|%+d", 42, 42, 42, 42), "   42|42   |00042|+42"},
      {Format("%x %X %o %u", 255, 255u, 8, -1), "ff FF 10 18446744073709551615"},
      {Format("%d", int64(1) << 40), "1099511627776"},
      {Format("%d", ~qword(0)), "18446744073709551615"},
      {Format("%.2f %e %g", 3.14159, 1500.0, 0.5), "3.14 1.500000e+03 0.5"},
      {Format("%s and %s", String("one"), "two"), "one and two"},
      {Format("%s", WString(U"\u00e9")), "\xC3\xA9"},
      {Format("%-4s|%4s|", "\xC3\xA9", "ab"), "\xC3\xA9   |  ab|"},
      {Format("%.2s", "\xC3\xA9\xC3\xA9\xC3\xA9"), "\xC3\xA9\xC3\xA9"},
      {Format("%c%c", 'A', char32_t(0x20AC)), "A\xE2\x82\xAC"},
      {Format("%d", String("text")), "text"},
      {Format("%s", 12), "12"},
      {Format("[%d]", INT_MIN), "[]"},
      {Format("%s", Value(7)), "7"},
      {Format("100%% %d"), "100% "},
      {Format("%d %d", 1), "1 "},
      {Format("%d", 1, 2, 3), "1"},
      {Format("%q %", 1), "%q %"},
      {Format("%99999999d", 1).size() == 4096 ? String("capped") : String("not capped"), "capped"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.got, c.want);
}

// A message is one translatable text with its arguments: a translation may need them in
// another order, which numbered conversions give.
TEST(Format, NumberedArgumentsTakeTheirPlaceWhereverTheTextPutsThem) {
  // Numbered conversions may repeat or reorder arguments, while unnumbered ones still count from
  // the first argument, so "%1$s %s %s" gives "a a b". A number beyond the arguments prints
  // nothing, %0$ is kept as written, and two-digit numbers work.
  struct Case {
    String got;
    const char* want;
  } cases[] = {
      {Format("%2$s, %1$s", "one", "two"), "two, one"},
      {Format("%1$s and %1$s", "again"), "again and again"},
      {Format("[%2$-4d|%1$05d]", 7, 42), "[42  |00007]"},
      {Format("%1$s %s %s", "a", "b"), "a a b"},
      {Format("%3$s.", "a"), "."},
      {Format("%0$s", 1), "%0$s"},
      {Format("%10$s", 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"), "ten"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.got, c.want);
  const int de = LNG_('D', 'E', 'D', 'E');
  AddTranslation(de, "Cannot open %1$s: %2$s",
                 "%2$s: %1$s kann nicht ge\xC3\xB6"
                 "ffnet werden");
  SetCurrentLanguage(de);
  // The German text uses the arguments in the other order, and the same call fills both texts by
  // number.
  EXPECT_EQ(Format(FormatText::Translated("Cannot open %1$s: %2$s"), "a.rtf", "Permission denied"),
            "Permission denied: a.rtf kann nicht ge\xC3\xB6"
            "ffnet werden");
  SetCurrentLanguage(LNG_ENGLISH);
  EXPECT_EQ(Format(FormatText::Translated("Cannot open %1$s: %2$s"), "a.rtf", "Permission denied"),
            "Cannot open a.rtf: Permission denied");
}

} // namespace
} // namespace quibo
