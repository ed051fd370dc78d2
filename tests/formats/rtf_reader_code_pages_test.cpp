// RTF as real writers make it: East Asian and Mac code pages, fonts that pick their own
// code page, line ends as paragraph marks, and the Korean font table that once crashed
// the reader.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/formats/rtf_reader_test_util.h"

namespace quibo {
namespace {

using rtftest::Shape;

struct Case {
  const char* rtf;
  const char* text; // paragraphs separated by "|"
};

void ExpectText(const Case* cases, size_t n) {
  for (size_t i = 0; i < n; i++)
    EXPECT_EQ(Shape(ParseRTF(cases[i].rtf)), cases[i].text) << cases[i].rtf;
}

std::string Load(const std::string& name) {
  std::ifstream in(std::string(QUIBO_TEST_DATA) + "/rtf/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RtfReaderCodePages, KoreanCodePageReads) {
  // Both once ended the process inside the converter while the code page was set up.
  const Case cases[] = {
      {"{\\rtf1\\ansi\\ansicpg949 hi\\par}", "hi"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset129 X;}}\\f0 hi\\par}", "hi"},
  };
  ExpectText(cases, std::size(cases));
}

TEST(RtfReaderCodePages, DoubleByteText) {
  const Case cases[] = {
      // Shift-JIS, GBK, UHC and Big5 by the font's charset.
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 M;}}\\f0 \\'82\\'b1\\'82\\'ea}", "これ"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 S;}}\\f0 \\'d6\\'d0\\'ce\\'c4}", "中文"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset129 B;}}\\f0 \\'c7\\'d1\\'b1\\'b9\\'be\\'ee}", "한국어"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 P;}}\\f0 \\'a4\\'a4\\'b0\\'ea}", "中國"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset130 J;}}\\f0 \\'88\\'61}", "가"},
      // By the document's code page; a trail byte as a literal character or escaped.
      {"{\\rtf1\\ansi\\ansicpg932 \\'83X\\'95\\\\}", "ス表"},
      {"{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0}", "中"},
      {"{\\rtf1\\ansi\\ansicpg949 \\'b0\\'a1}", "가"},
      {"{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4}", "中"},
      // Half-width katakana stand alone in Shift-JIS.
      {"{\\rtf1\\ansi\\ansicpg932 \\'b1x}", "ｱx"},
      // A lead byte cut by "}", by a control word, at the end, or before a blank.
      {"{\\rtf1\\ansi\\ansicpg932 {a\\'82}b}",
       "a\xEF\xBF\xBD"
       "b"},
      {"{\\rtf1\\ansi\\ansicpg932 a\\'82\\b b}",
       "a\xEF\xBF\xBD"
       "b"},
      {"{\\rtf1\\ansi\\ansicpg932 a\\'82", "a\xEF\xBF\xBD"},
      {"{\\rtf1\\ansi\\ansicpg932 \\'82 x}", "\xEF\xBF\xBD x"},
      // "\uc2" skips a two-byte fallback whole, the default "\uc1" one byte of it.
      {"{\\rtf1\\ansi\\ansicpg932\\uc2\\u12371\\'82\\'b1x}", "こx"},
      {"{\\rtf1\\ansi\\ansicpg932\\uc2\\u12371\\'82\\'b1\\u12428\\'82\\'ea}", "これ"},
  };
  ExpectText(cases, std::size(cases));
}

TEST(RtfReaderCodePages, WhichCodePageApplies) {
  const Case cases[] = {
      // The font chosen last gives the code page: "\dbch\f2" after the Western font.
      {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1 Arial;}{\\f2\\fcharset128 MS Mincho;}}"
       "\\f0 caf\\'e9 {\\loch\\af1\\hich\\af1\\dbch\\f2 \\'93\\'fa} \\'e9}",
       "café 日 é"},
      // "\ansicpg" with any code page the platform knows.
      {"{\\rtf1\\ansi\\ansicpg874 \\'a1}", "ก"},
      {"{\\rtf1\\ansi\\ansicpg1258 \\'c3}", "Ă"},
      {"{\\rtf1\\ansi\\ansicpg10000 \\'8e}", "é"},
      {"{\\rtf1\\ansi\\ansicpg65001 \\'e4\\'b8\\'ad}", "中"},
      // Mac Roman and Mac Japanese, by "\mac" and by charset.
      {"{\\rtf1\\mac \\'8e\\'a9}", "é©"},
      {"{\\rtf1\\mac\\ansicpg10001 \\'93\\'fa\\'fd}", "日©"},
      {"{\\rtf1\\ansicpg1251\\mac \\'e0}", "а"}, // the number outranks "\mac"
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset77 Helvetica;}}\\f0 \\'8e}", "é"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset78 Osaka;}}\\f0 \\'82\\'a0\\'80}", "あ\\"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset222 Tahoma;}}\\f0 \\'a1}", "ก"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset163 Tahoma;}}\\f0 \\'c3}", "Ă"},
      // A font's own "\cpg" outranks its charset; 65001 makes its bytes UTF-8.
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg65001 F;}}\\f0 \\'e4\\'b8\\'ad\\'e5\\'9c\\'8b}", "中國"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\cpg932\\fcharset0 F;}}\\f0 \\'82\\'b1}", "こ"},
      // UTF-8 sequences cut short or over-long give U+FFFD.
      {"{\\rtf1\\ansi\\ansicpg65001 \\'e4\\'b8x\\'c0\\'80}", "\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD"},
      // Windows code pages read as they always did.
      {"{\\rtf1\\ansi\\ansicpg1250 \\'8a\\'e8}", "Šč"},
  };
  ExpectText(cases, std::size(cases));
}

TEST(RtfReaderCodePages, LineEndsAndBlanksAtTheStart) {
  const Case cases[] = {
      {"{\\rtf1 A\\\nB\\\nC}", "A|B|C"}, {"{\\rtf1 A\\\rB\\\r\nC}", "A|B|C"},
      {"{\\rtf1 A\\\n\\\nB}", "A||B"},   {"{ \\rtf1 Hello}", "Hello"},
      {"{\n    \\rtf1 Hello}", "Hello"}, {"{\t\r\n\\rtf1 Hello}", "Hello"},
      {"{ x\\rtf1 Hello}", ""},
  };
  ExpectText(cases, std::size(cases));
}

TEST(RtfReaderCodePages, WordAndTextEditDocuments) {
  EXPECT_EQ(Shape(ParseRTF(Load("word-east-asian.rtf"))),
            "Café in English.|日本語の文章|中文|한국어 and 中國|日本 € end.");
  EXPECT_EQ(Shape(ParseRTF(Load("textedit.rtf"))), "First line|Second line café||これ の|Last line");
}

} // namespace
} // namespace quibo
