// Small RTF fragments that other producers write and the reader once read wrong: each read
// as its producer meant it, and read back the same after our writer wrote it.
#include "formats/plain_text.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "platform/draw/font.h"
#include "tests/formats/rtf_reader_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace quibo {
namespace {

using rtftest::Shape;

// The document's paragraphs as their text, "|" between them.
std::string Read(const std::string& rtf) { return Shape(ParseRTF(rtf)); }

// The same after a write and a read.
std::string ReadWrittenRead(const std::string& rtf) { return Shape(ParseRTF(EncodeRTF(ParseRTF(rtf)))); }

const char kListTable[] =
    "{\\*\\listtable{\\list\\listtemplateid1"
    "{\\listlevel\\levelnfc23{\\leveltext\\'01\\'96;}{\\levelnumbers;}\\fi-360\\li720}"
    "{\\listlevel\\levelnfc23{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li1440}"
    "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}";

TEST(RtfReaderSlips, TextReadAsItsProducerMeantIt) {
  struct Case {
    const char* what;
    std::string rtf;
    const char* text;
  } cases[] = {
      {"the Unicode form of \\upr", "{\\rtf1 a{\\upr{b ANSI}{\\*\\ud{b \\u1078?}}}c\\par}", "ab \u0436c"},
      {"\\upr without a Unicode form", "{\\rtf1 a{\\upr{ANSI}}c\\par}", "aANSIc"},
      // Word in a Japanese locale puts destinations in the pair's parts; each part still
      // ends at its own brace, and the text after the pair stays where it stands.
      {"\\upr of destinations",
       "{\\rtf1\\ansi{\\upr{\\*\\fchars !}{\\*\\ud{\\*\\fchars !}}}{First paragraph.}{\\par}"
       "{Second paragraph.}{\\par}{\\b Third paragraph.}\\par}",
       "First paragraph.|Second paragraph.|Third paragraph."},
      {"\\upr in a Word header",
       "{\\rtf1\\ansi{\\upr{\\fonttbl{\\f0 MS Mincho;}}{\\*\\ud{\\fonttbl{\\f0 \\u-3? Mincho;}}}}"
       "{\\upr{\\*\\fchars !),.}{\\*\\ud{\\*\\fchars !),.}}}{\\upr{\\*\\lchars ([}{\\*\\ud{\\*\\lchars ([}}}"
       "\\pard One\\par{\\trowd\\cellx2000\\pard\\intbl Cell\\cell\\row}\\pard Two\\par}",
       "One|[Cell]|Two"},
      {"a producer's name without its \\*", "{\\rtf1{*\\generator Aspose.Words for .NET 13.9.0.0;}Text\\par}",
       "*Text"},
      {"a text box of a drawing object",
       "{\\rtf1 Before{\\*\\do\\dobxcolumn\\dptxbx{\\dptxbxtext\\pard Boxed\\par Two\\par}\\dpx0}After\\par}",
       "Before|Boxed|Two|After"},
      {"a damaged fallback byte after \\u", "{\\rtf1 \\u345\\'3?x\\par}", "\u0159x"},
      {"a whole fallback byte after \\u", "{\\rtf1 \\u345\\'3fx\\par}", "\u0159x"},
      {"a symbol font's bytes",
       "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\f1 \\'b7 a}\\tab b\\par}",
       "\uF0B7 \uF061\tb"},
      {"a \\pntxtb bullet beside a list of the list table",
       std::string("{\\rtf1") + kListTable +
           "\\pard\\ls1\\fi-360\\li720{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}Item\\par}",
       "\u2013\tItem"},
      {"a bullet level whose text refers to a level's number",
       std::string("{\\rtf1") + kListTable + "\\pard\\ls1\\ilvl1\\fi-360\\li1440 Sub\\par}", "\u2022\tSub"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.rtf), c.text) << c.what;
    EXPECT_EQ(ReadWrittenRead(c.rtf), c.text) << c.what;
  }
}

// A symbol font keeps its face, and our writer marks the face as one ("\fcharset2"), so
// other readers show its glyphs; text of other characters in it reads back unchanged.
TEST(RtfReaderSlips, SymbolFacesAreWrittenAsSymbolFonts) {
  RichText doc = ParseRTF("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\f1 \\'b7}\\par}");
  RichPara p = rtftest::First(doc);
  ASSERT_EQ(p.part.GetCount(), 1);
  EXPECT_EQ(Font::GetFaceName(p.part[0].format.GetFace()), "Symbol");
  // The text export shows the glyph's character, as other programs show the byte.
  EXPECT_EQ(DocumentPlainText(doc), U"\u2022");
  String rtf = EncodeRTF(doc);
  EXPECT_NE(rtf.find("\\fcharset2 Symbol;"), String::npos) << rtf;
  EXPECT_EQ(rtf.find("\\fcharset0 Symbol;"), String::npos) << rtf;
  // Plain letters and a middle dot typed in the face stay what they are.
  p.part[0].text = U"a\u00B7\uF0B7";
  doc.SetPara(0, p, doc.GetStyles());
  EXPECT_EQ(Shape(ParseRTF(EncodeRTF(doc))), "a\u00B7\uF0B7");
}

// Paper sizes say what the page is: a landscape flag beside portrait sizes does not turn it.
TEST(RtfReaderSlips, TheLandscapeFlagKeepsTheSizesGiven) {
  struct Case {
    const char* rtf;
    bool landscape;
  } cases[] = {
      {"{\\rtf1\\paperw11906\\paperh16838\\landscape x\\par}", false},
      {"{\\rtf1\\paperw16838\\paperh11906\\landscape x\\par}", true},
      {"{\\rtf1\\paperw16838\\paperh11906 x\\par}", true},
  };
  for (const Case& c : cases) {
    RichText doc = ParseRTF(c.rtf);
    ASSERT_TRUE(doc.page_setup.IsOwn()) << c.rtf;
    EXPECT_EQ(doc.page_setup.IsLandscape(), c.landscape) << c.rtf;
    EXPECT_EQ(ParseRTF(EncodeRTF(doc)).page_setup.IsLandscape(), c.landscape) << c.rtf;
  }
}

} // namespace
} // namespace quibo
