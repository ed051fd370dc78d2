#include "formats/rtf_reader_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quibo {
namespace {

// Renders the token stream of an input as one line: text runs as their characters (code
// points above 0x7E as <hex>), keywords as \word or \wordN (a star for "\*"), groups as
// { and }, separated by "|". With max_run, runs end after that many characters, and a
// run that goes on in the next token shows as one.
std::string Tokens(std::string_view input, int codepage = 1252, size_t max_run = 0) {
  RtfTokenizer t(input);
  RtfTextState state;
  state.codepage = RtfCodePage::Get(codepage);
  t.SetTextState(&state);
  if (max_run)
    t.SetMaxRun(max_run);
  std::string out;
  for (int guard = 0; guard < 10000; guard++) {
    RtfToken k = t.Read();
    if (k == TOKEN_END)
      break;
    const bool goes_on = k == TOKEN_TEXT && t.ContinuesRun();
    // The character that completes one begun before the limit may pass it.
    if (k == TOKEN_TEXT && max_run && t.Text().size() > max_run + 1)
      return "a run of " + std::to_string(t.Text().size()) + " characters";
    if (!out.empty() && !goes_on)
      out += "|";
    switch (k) {
      case TOKEN_OPEN: out += "{"; break;
      case TOKEN_CLOSE: out += "}"; break;
      case TOKEN_KEYWORD:
        out += t.Starred() ? "*\\" : "\\";
        out += t.Word();
        if (t.HasParam())
          out += std::to_string(t.Param());
        break;
      default:
        for (char32_t c : t.Text()) {
          if (c >= 0x20 && c < 0x7F)
            out += (char)c;
          else {
            char b[16];
            snprintf(b, sizeof b, "<%X>", (unsigned)c);
            out += b;
          }
        }
    }
  }
  return out;
}

struct Case {
  const char* input;
  const char* tokens;
  int codepage = 1252;
};

const Case kStreams[] = {
    {"{\\rtf1 Hello}", "{|\\rtf1|Hello|}"},
    {"a\nb\r\nc", "abc"},
    {"\\b bold\\b0 plain", "\\b|bold|\\b0|plain"},
    {"\\li-360x", "\\li-360|x"},
    {"\\li-x", "\\li|-x"},
    {"\\fs24  two spaces", "\\fs24| two spaces"},
    {"\\{\\}\\\\", "{}\\"},
    {"\\~", "<A0>"},
    {"a\\-b\\_c\\:d\\|e", "a|\\-|b|\\_|c|\\:|d|\\||e"},
    {"\\(", "("},
    {"\\*x", "*x"},
    {"{\\*\\unknown text}", "{|*\\unknown|text|}"},
    {"\\'e9", "<E9>"},
    {"\\'8a\\'9a", "<160><161>"},
    {"\\'9a", "<459>", 1251},
    {"\\'e9", "<E9>", 1250},
    {"\\'e8", "<10D>", 1250},
    {"\\'zq", "zq"},
    {"\\'e", ""},               // a single digit gives 0x0E, a control: dropped
    {"\\'01\\'0d\\'09", "<9>"}, // controls dropped, the tab kept
    {"\\'81", "<FFFD>"},        // undefined in windows-1252
    {"\\u8364?", "<20AC>"},
    {"\\uc0\\u8364?", "<20AC>?"},
    {"\\uc2\\u8364??x", "<20AC>x"},
    {"\\u-4064?", "<F020>"},
    {"\\u-10179?\\u-8704?", "<1F600>"},
    {"\\u-10179?", "<FFFD>"},  // lone high surrogate at the end of the run
    {"\\u-8704?", "<FFFD>"},   // lone low surrogate
    {"\\u1234\r\n?", "<4D2>"}, // line breaks are no fallback characters
    {"\\u1234\\'80x", "<4D2>x"},
    {"\\u1?x", "x"},
    {"\\u13?x", "x"},
    {"\\u-4603?x", "x"}, // U+EE05 stands for a packed control byte
    {"\\u70000?x", "<FFFD>x"},
    {"\\u-70000?x", "<FFFD>x"},
    {"\\u x", "x"}, // no number: nothing added, nothing skipped
    {"\\u0?x", "x"},
    {"a\tb", "a<9>b"},
    {"a\\", "a"},
    {"a\\par b", "a|\\par|b"},
    {"\\par\\pard", "\\par|\\pard"},
    {"\\li99999999999 x", "\\li2147483647|x"},
    {"\\li-99999999999 x", "\\li-2147483647|x"},
    {"\\'82\\'a0", "<3042>", 932},
    {"\\'82\\par", "<FFFD>|\\par", 932},
    {"{\\b x}}", "{|\\b|x|}|}"},
    {"x\\'82\\'a0y\\'82", "x<3042>y<FFFD>", 932},
    {"x\x82\xa0y\x82", "x<3042>y<FFFD>", 932},
    {"x\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xe2\x82", "x<E9><20AC><1F600><FFFD>", 65001},
    {"\xe2\xc3\xa9z", "<FFFD><E9>z", 65001}, // a sequence cut short by the next one
    {"ab\\u-10179?\\u-8704?cd\\u-10179?ef", "ab<1F600>cd<FFFD>ef"},
    {"ab\\u8364?cd\\uc2\\u8212??ef", "ab<20AC>cd<2014>ef"},
};

TEST(RtfTokenizer, TokenStreams) {
  for (const Case& c : kStreams)
    EXPECT_EQ(Tokens(c.input, c.codepage), c.tokens) << c.input;
}

// A run ends for its length only where the next token goes on with it as the one run
// would have: never inside an escape, a character of several bytes, a surrogate pair or
// the fallback of a Unicode escape.
TEST(RtfTokenizer, RunsEndedForTheirLengthGoOnInTheNextToken) {
  for (const Case& c : kStreams)
    for (size_t max_run : {1, 2, 3})
      EXPECT_EQ(Tokens(c.input, c.codepage, max_run), c.tokens) << c.input << " in runs of " << max_run;
  // A long run of text comes in pieces of the longest run a token holds.
  const std::string text(3 * RtfTokenizer::kMaxRunChars + 5, 'a');
  RtfTokenizer t(text);
  size_t read = 0;
  int pieces = 0;
  while (t.Read() == TOKEN_TEXT) {
    EXPECT_LE(t.Text().size(), RtfTokenizer::kMaxRunChars);
    EXPECT_EQ(t.ContinuesRun(), pieces > 0);
    read += t.Text().size();
    pieces++;
  }
  EXPECT_EQ(read, text.size());
  EXPECT_EQ(pieces, 4);
  // Picture data taken between two pieces parts them.
  RtfTokenizer picture("abc12\xe9z");
  picture.SetMaxRun(3);
  ASSERT_EQ(picture.Read(), TOKEN_TEXT);
  std::string data;
  int pending = -1;
  picture.ReadHexData(data, pending);
  EXPECT_EQ(data, "\x12");
  ASSERT_EQ(picture.Read(), TOKEN_TEXT);
  EXPECT_FALSE(picture.ContinuesRun());
}

TEST(RtfTokenizer, KeywordIdsAndParameters) {
  RtfTokenizer t("\\pard\\unknownword7\\*\\fldinst ");
  EXPECT_EQ(t.Read(), TOKEN_KEYWORD);
  EXPECT_EQ(t.Keyword(), RTF_KW_pard);
  EXPECT_FALSE(t.HasParam());
  EXPECT_EQ(t.Read(), TOKEN_KEYWORD);
  EXPECT_EQ(t.Keyword(), RTF_KW_NONE);
  EXPECT_EQ(t.Word(), "unknownword");
  EXPECT_EQ(t.Param(), 7);
  EXPECT_EQ(t.Read(), TOKEN_KEYWORD);
  EXPECT_EQ(t.Keyword(), RTF_KW_fldinst);
  EXPECT_TRUE(t.Starred());
  EXPECT_EQ(t.Read(), TOKEN_END);
  EXPECT_EQ(t.Read(), TOKEN_END);
}

TEST(RtfTokenizer, BinaryDataIsTakenRaw) {
  std::string input = std::string("{\\bin5 ") + std::string("{}\\\0x", 5) + "after}";
  RtfTokenizer t(input);
  EXPECT_EQ(t.Read(), TOKEN_OPEN);
  EXPECT_EQ(t.Read(), TOKEN_KEYWORD);
  EXPECT_EQ(t.Keyword(), RTF_KW_bin);
  EXPECT_EQ(t.Binary(), std::string_view("{}\\\0x", 5));
  EXPECT_EQ(t.Read(), TOKEN_TEXT);
  EXPECT_EQ(t.Text(), U"after");
  EXPECT_EQ(t.Read(), TOKEN_CLOSE);
  EXPECT_EQ(t.Read(), TOKEN_END);
}

TEST(RtfTokenizer, HostileNumbersAndTruncation) {
  // A "\bin" that claims more than the input holds takes what is there.
  RtfTokenizer t("\\bin2000000000 abc");
  EXPECT_EQ(t.Read(), TOKEN_KEYWORD);
  EXPECT_EQ(t.Binary(), "abc");
  EXPECT_EQ(t.Read(), TOKEN_END);
  // A huge "\uc" only skips up to the next token.
  EXPECT_EQ(Tokens("\\uc2000000000\\u65?abc\\par x"), "A|\\par|x");
  EXPECT_EQ(Tokens("\\uc-5\\u65?"), "A?");
  // Every prefix of an input tokenizes to an end.
  std::string input = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\'e9\\u8364?\\bin3 xyz\\*\\x{\\b y}}";
  for (size_t n = 0; n <= input.size(); n++) {
    RtfTokenizer p(std::string_view(input.data(), n));
    int count = 0;
    while (p.Read() != TOKEN_END)
      ASSERT_LT(++count, 1000);
  }
}

TEST(RtfTokenizer, NulBytesAreNoText) {
  std::string input("a\0b", 3);
  EXPECT_EQ(Tokens(input), "ab");
}

TEST(RtfCodePage, CharsetsAndUndefinedBytes) {
  EXPECT_EQ(RtfCodePageOfCharset(0, 1250), 1252);
  EXPECT_EQ(RtfCodePageOfCharset(1, 1251), 1251);
  EXPECT_EQ(RtfCodePageOfCharset(186, 1252), 1257);
  EXPECT_EQ(RtfCodePageOfCharset(178, 1252), 1256);
  EXPECT_EQ(RtfCodePageOfCharset(163, 1252), 1258);
  EXPECT_EQ(RtfCodePageOfCharset(238, 1252), 1250);
  EXPECT_EQ(RtfCodePageOfCharset(3, 1252), 0);
  const RtfCodePage* baltic = RtfCodePage::Get(1257);
  ASSERT_TRUE(baltic);
  EXPECT_EQ(baltic->Byte(0xE0), U'\u0105');
  const RtfCodePage* cyr = RtfCodePage::Get(1251);
  ASSERT_TRUE(cyr);
  EXPECT_EQ(cyr->Byte(0x98), 0xFFFDu);
  EXPECT_EQ(cyr->Byte(0xE0), U'\u0430');
  const RtfCodePage* mac = RtfCodePage::Get(10000);
  ASSERT_TRUE(mac);
  EXPECT_EQ(mac->Byte(0x8E), U'\u00E9');
  const RtfCodePage* viet = RtfCodePage::Get(1258);
  ASSERT_TRUE(viet);
  EXPECT_EQ(viet->Byte('a'), U'a');
  EXPECT_EQ(viet->Byte(0xC3), U'\u0102');
  EXPECT_EQ(RtfCodePage::Get(4711), nullptr);
}

} // namespace
} // namespace quibo
