// What an RTF document keeps besides its body text: page headers and footers with their
// page fields, links, face names (installed or not), Word's theme fonts with East Asian
// text, languages, one picture per shape, and merged table cells with their borders.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "formats/rtf_writer.h"
#include "platform/core/language.h"
#include "platform/draw/font.h"
#include "tests/formats/rtf_picture_fixtures.h"
#include "tests/formats/rtf_reader_test_util.h"

namespace quibo {
namespace {

using rtftest::Body;
using rtftest::First;
using rtftest::Paras;
using rtftest::ParaText;
using rtftest::Shape;

// The shape of a document's page header or footer; "-" when it has none.
std::string HeaderShape(const std::unique_ptr<RichText>& text) { return text ? Shape(*text) : "-"; }

std::string PageFields(const String& qtf) {
  std::string out;
  for (const char* f : {"PAGENUMBER", "PAGECOUNT"})
    if (qtf.find(f) != String::npos)
      out += out.empty() ? f : std::string(" ") + f;
  return out;
}

TEST(RtfReaderDocument, HeadersAndFooters) {
  const std::string page = "{\\field{\\*\\fldinst { PAGE  \\\\* MERGEFORMAT }}{\\fldrslt 1}}";
  const std::string pages = "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 9}}";
  struct {
    std::string body;
    std::string shape, header, footer, fields;
  } cases[] = {
      {"{\\header Page " + page + " of " + pages + "\\par}{\\footer Foot\\par}Body\\par", "Body",
       "Page \x7f of \x7f", "Foot", "PAGENUMBER PAGECOUNT"},
      // The page number as a character of its own; in the body it shows nothing.
      {"{\\footer\\pard\\qc Page \\chpgn\\par}Body \\chpgn", "Body ", "-", "Page \x7f", "PAGENUMBER"},
      // The every-page variants win over the left-page ones; first-page ones are skipped.
      {"{\\headerl Left\\par}{\\headerr Right\\par}{\\headerf First\\par}{\\footerf F\\par}Body", "Body",
       "Right", "-", ""},
      {"{\\headerf First\\par}{\\headerl Left\\par}Body", "Body", "Left", "-", ""},
      // A header that is all empty is one empty paragraph, even an empty group; a page field
      // in the body is its text.
      {"{\\header \\pard\\par}Body " + page, "Body 1", "", "-", ""},
      {"{\\footer }Body", "Body", "-", "", ""},
      // A header without its last paragraph mark; a table in a footer.
      {"{\\header Top}Body", "Body", "Top", "-", ""},
      {"{\\footer\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row}Body", "Body", "-", "|[a b]|", ""},
      // A footnote keeps its text at its mark (as LibreOffice and Word write them); comments
      // are no body text.
      {"a{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} Note\\par}b", "a1 [Note]b", "-", "-", ""},
      {"a{\\super \\chftn{\\*\\footnote \\chftn\\pard\\fs20{\\tab One\\par Two}}} b{\\cs15\\super\\chftn}"
       "{\\footnote \\pard\\plain {\\cs15\\super\\chftn } Three.}",
       "a1 [One Two] b2 [Three.]", "-", "-", ""},
      {"a{\\*\\atnid JD}\\chatn{\\*\\annotation{\\*\\atnref 0}\\pard Comment\\par}b", "ab", "-", "-", ""},
  };
  for (const auto& c : cases) {
    RichText doc = Body(c.body);
    EXPECT_EQ(Shape(doc), c.shape) << c.body;
    EXPECT_EQ(HeaderShape(doc.header), c.header) << c.body;
    EXPECT_EQ(HeaderShape(doc.footer), c.footer) << c.body;
    EXPECT_EQ(PageFields(doc.header_qtf + doc.footer_qtf), c.fields) << c.body;
  }
}

TEST(RtfReaderDocument, AHeadersLastParagraphWithoutItsMarkKeepsItsFormat) {
  RichText doc = Body("{\\footer\\pard\\qr Page \\chpgn}{\\header\\pard\\qc\\fs48 }Body");
  ASSERT_TRUE(doc.footer && doc.header);
  EXPECT_EQ(First(*doc.footer).format.align, RICH_ALIGN_RIGHT);
  EXPECT_EQ(First(*doc.header).format.align, RICH_ALIGN_CENTER);
  EXPECT_EQ(First(*doc.header).format.GetCharFormat().GetHeight(),
            First(Body("\\fs48 x")).part[0].format.GetHeight());
}

TEST(RtfReaderDocument, PageFieldsTakeTheFormatOfTheNumberShown) {
  // Sizes in half-points: of the field, and of the text after it.
  struct {
    const char* field;
    int size;
  } cases[] = {
      {"{\\field{\\*\\fldinst PAGE}{\\fldrslt \\fs20 1}}", 20},
      {"{\\field{\\*\\fldinst {\\fs36 PAGE }}{\\fldrslt {\\fs20\\lang1024 1}}}", 20},
      {"{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt {\\fs20 1}{\\fs28 0}}}", 20}, // the first text's
      // Nothing shown, or no result: the format where the field stands.
      {"{\\field{\\*\\fldinst {\\fs36 PAGE}}{\\fldrslt \\fs20 }}", 24},
      {"{\\field{\\*\\fldinst PAGE}}", 24},
  };
  auto height = [](int half_points) {
    return First(Body("\\fs" + std::to_string(half_points) + " x")).part[0].format.GetHeight();
  };
  for (const auto& c : cases) {
    RichText doc = Body(std::string("{\\header\\fs24 ") + c.field + " after\\par}Body");
    ASSERT_TRUE(doc.header) << c.field;
    const RichPara p = First(*doc.header);
    EXPECT_EQ(ParaText(p), "\x7f after") << c.field;
    ASSERT_EQ(p.part.GetCount(), 2) << c.field;
    EXPECT_EQ(p.part[0].field, "VALUE") << c.field;
    EXPECT_EQ(p.part[0].format.GetHeight(), height(c.size)) << c.field;
    EXPECT_EQ(p.part[1].format.GetHeight(), height(24)) << c.field;
  }
}

TEST(RtfReaderDocument, SectionHeaders) {
  // A later section's own header starts with its first paragraph; the same header again
  // changes nothing.
  RichText doc = Body(
      "{\\header One\\par}First\\par\\sect{\\header One\\par}Second\\par\\sect{\\headerr Two\\par}{\\footer "
      "F\\par}Third\\par");
  EXPECT_EQ(Shape(doc), "First|Second|Third");
  EXPECT_EQ(HeaderShape(doc.header), "One");
  std::vector<RichPara> p = Paras(doc);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_FALSE(p[1].format.newhdrftr);
  EXPECT_TRUE(p[2].format.newhdrftr);
  EXPECT_EQ(Shape(ParseQTF(p[2].format.header_qtf)), "Two");
  EXPECT_EQ(Shape(ParseQTF(p[2].format.footer_qtf)), "F");
}

TEST(RtfReaderDocument, Links) {
  struct {
    const char* body;
    const char* link;
  } cases[] = {
      {"{\\field{\\*\\fldinst HYPERLINK \"https://example.org/a\"}{\\fldrslt {\\ul\\cf2 text}}}",
       "https://example.org/a"},
      {"{\\field{\\*\\fldinst {HYPERLINK \\\\l \"_Toc1\"}}{\\fldrslt text}}", "#_Toc1"},
      {"{\\field{\\*\\fldinst HYPERLINK \"https://example.org/\" \\\\l \"part\" \\\\o \"tip\"}{\\fldrslt "
       "text}}",
       "https://example.org/#part"},
      // Formatting reset inside the result keeps the link.
      {"{\\field{\\*\\fldinst HYPERLINK \"x.html\"}{\\fldrslt \\plain text}}", "x.html"},
  };
  for (const auto& c : cases) {
    RichPara p = First(Body(std::string("a ") + c.body + " b"));
    EXPECT_EQ(ParaText(p), "a text b") << c.body;
    ASSERT_EQ(p.part.GetCount(), 3) << c.body;
    EXPECT_EQ(p.part[0].format.link, "") << c.body;
    EXPECT_EQ(p.part[1].format.link, c.link) << c.body;
    EXPECT_EQ(p.part[2].format.link, "") << c.body;
  }
}

TEST(RtfReaderDocument, Bookmarks) {
  // A bookmark labels the paragraph it starts in, the first one where there are several.
  RichText doc = Body("a\\par b{\\*\\bkmkstart _Toc1}c{\\*\\bkmkend _Toc1}{\\*\\bkmkstart two}\\par d\\par");
  std::vector<RichPara> p = Paras(doc);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].format.label, "");
  EXPECT_EQ(p[1].format.label, "_Toc1");
  EXPECT_EQ(p[2].format.label, "");
  EXPECT_EQ(Shape(doc), "a|bc|d");
}

TEST(RtfReaderDocument, FaceNames) {
  // A face that is not installed keeps its name whatever its family word says; the face
  // list offered to the user does not grow.
  int installed = Font::GetFaceCount();
  RichPara p =
      First(ParseRTF("{\\rtf1\\deff0{\\fonttbl{\\f0\\froman NoSuchFontAnywhere;}{\\f1\\fswiss STDFONT;}"
                     "{\\f2\\fmodern;}}a{\\f1 b}{\\f2 c}}"));
  ASSERT_EQ(p.part.GetCount(), 3);
  int face = p.part[0].format.GetFace();
  EXPECT_EQ(Font::GetFaceName(face), "NoSuchFontAnywhere");
  EXPECT_GE(face, installed);
  EXPECT_EQ(Font::FindFaceNameIndex("nosuchfontanywhere"), face);
  EXPECT_EQ(p.part[1].format.GetFace(), Font::STDFONT);
  EXPECT_EQ(p.part[2].format.GetFace(), Font::MONOSPACE); // no name: the family
  EXPECT_EQ(Font::GetFaceCount(), installed);
  // It draws with what fontconfig matches for the name (tests/fonts.conf gives Times New
  // Roman the metric alias the system has).
  RichPara t = First(ParseRTF("{\\rtf1{\\fonttbl{\\f0\\fswiss Times New Roman;}}\\f0 a}"));
  int times = t.part[0].format.GetFace();
  EXPECT_EQ(Font::GetFaceName(times), "Times New Roman");
  int serif = Font::FindFaceNameIndex("Liberation Serif");
  ASSERT_GE(serif, 0);
  EXPECT_EQ(Font(times, 100).GetTextWidth(U"Hello, world"), Font(serif, 100).GetTextWidth(U"Hello, world"));
  EXPECT_NE(Font(times, 100).GetTextWidth(U"Hello, world"),
            Font(Font::FindFaceNameIndex("Liberation Sans"), 100).GetTextWidth(U"Hello, world"));
}

TEST(RtfReaderDocument, MissingFacesDrawInTheFamilyOfTheFontTable) {
  RichPara p = First(ParseRTF(
      "{\\rtf1{\\fonttbl{\\f0\\froman Quibo Reader Roman CYR;}{\\f1\\fmodern Quibo Reader Typewriter;}"
      "{\\f2\\fswiss Quibo Reader Swiss;}}\\f0 a\\f1 b\\f2 c}"));
  ASSERT_EQ(p.part.GetCount(), 3);
  const Font drawn_as[] = {Serif(100), Monospace(100), SansSerif(100)};
  const char* names[] = {"Quibo Reader Roman CYR", "Quibo Reader Typewriter", "Quibo Reader Swiss"};
  for (int i = 0; i < 3; i++) {
    int face = p.part[i].format.GetFace();
    EXPECT_EQ(Font::GetFaceName(face), names[i]);
    EXPECT_EQ(Font(face, 100).GetTextWidth(U"Hello, world"), drawn_as[i].GetTextWidth(U"Hello, world")) << i;
  }
  EXPECT_NE(Serif(100).GetTextWidth(U"Hello, world"), Monospace(100).GetTextWidth(U"Hello, world"));
}

// The font table written back gives each missing face its family, so the face draws alike
// when the file is opened again by another process (which knows the face by name only).
TEST(RtfReaderDocument, MissingFacesKeepTheirFamilyWhenWritten) {
  String rtf = EncodeRTF(ParseRTF(
      "{\\rtf1{\\fonttbl{\\f0\\froman Quibo Kept Roman;}{\\f1\\fmodern Quibo Kept Typewriter;}"
      "{\\f2\\fswiss Quibo Kept Swiss;}{\\f3\\fscript Quibo Kept Script;}{\\f4\\fdecor Quibo Kept Decor;}"
      "{\\f5\\fnil Quibo Kept Nil;}}\\f0 a\\f1 b\\f2 c\\f3 d\\f4 e\\f5 f}"));
  // The entry of a face: from its brace to its name.
  auto entry = [&](const char* name) {
    size_t end = rtf.find(String(" ") + name + ";");
    size_t start = end == String::npos ? String::npos : rtf.rfind('{', end);
    return start == String::npos ? String() : rtf.substr(start, end - start);
  };
  const struct {
    const char* name;
    const char* family;
  } faces[] = {{"Quibo Kept Roman", "\\froman"}, {"Quibo Kept Typewriter", "\\fmodern"},
               {"Quibo Kept Swiss", "\\fswiss"}, {"Quibo Kept Script", "\\fscript"},
               {"Quibo Kept Decor", "\\fdecor"}, {"Quibo Kept Nil", nullptr}};
  for (const auto& f : faces) {
    String e = entry(f.name);
    ASSERT_FALSE(e.empty()) << f.name << "\n" << rtf;
    for (const char* word : {"\\froman", "\\fmodern", "\\fswiss", "\\fscript", "\\fdecor"})
      EXPECT_EQ(e.find(word) != String::npos, f.family && String(f.family) == word) << e;
  }
}

TEST(RtfReaderDocument, ThemeFonts) {
  RichText doc = ParseRTF(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
      "{\\fdbminor\\f31505\\fbidi \\froman\\fcharset128\\fprq1 MS Mincho;}"
      "{\\fhiminor\\f31506\\fbidi \\fswiss\\fcharset0\\fprq2 Calibri;}}"
      "\\loch\\af31506\\hich\\af31506\\dbch\\f31505 \\'82\\'b1\\'82\\'ea\\loch\\f31506  abc\\par}");
  RichPara p = First(doc);
  EXPECT_EQ(ParaText(p), "\xE3\x81\x93\xE3\x82\x8C abc"); // これ abc
  ASSERT_EQ(p.part.GetCount(), 2);
  EXPECT_EQ(Font::GetFaceName(p.part[0].format.GetFace()), "MS Mincho");
  EXPECT_EQ(Font::GetFaceName(p.part[1].format.GetFace()), "Calibri");
  // Font numbers beyond RTF's range define nothing.
  RichPara q = First(ParseRTF("{\\rtf1{\\fonttbl{\\f0 Times;}{\\f32768 Big;}{\\f-1 Minus;}}\\f32768 a}"));
  EXPECT_EQ(Font::GetFaceName(q.part[0].format.GetFace()), "Times");
}

TEST(RtfReaderDocument, Languages) {
  struct {
    const char* body;
    const char* language; // of each part, " " between
  } cases[] = {
      {"\\lang1031 a", "DE-DE"},
      {"\\lang1024 a", ""},
      {"\\lang9999 a", ""},
      {"{\\lang1036 a}b", "FR-FR "},
      {"\\lang1033\\langfe1041\\langnp1033 a \\u12371?", "EN-US JA-JP"},
      {"\\lang1024\\langnp2057 a", "EN-GB"},
      {"\\lang1031 a\\plain b", "DE-DE "},
  };
  for (const auto& c : cases) {
    RichPara p = First(Body(c.body));
    std::string got;
    for (int i = 0; i < p.part.GetCount(); i++)
      got += (i ? " " : "") + LanguageCodeToText(p.part[i].format.language);
    EXPECT_EQ(got, c.language) << c.body;
  }
}

TEST(RtfReaderDocument, MergedCellBorders) {
  auto borders = [](const char* width) {
    std::string s;
    for (const char* side : {"l", "t", "r", "b"})
      s += std::string("\\clbrdr") + side + "\\brdrs\\brdrw" + width;
    return s;
  };
  // Hairlines thinner than a dot still draw; merged cells keep the table's inner lines.
  std::string hair = borders("1");
  RichText doc = Body("\\trowd" + hair + "\\clmgf\\cellx1000" + hair + "\\clmrg\\cellx2000" + hair +
                      "\\clvmgf\\cellx3000\\intbl a\\cell\\cell b\\cell\\row"
                      "\\trowd" +
                      hair + "\\cellx1000" + hair + "\\cellx2000" + hair +
                      "\\clvmrg\\cellx3000\\intbl c\\cell d\\cell\\cell\\row");
  EXPECT_EQ(Shape(doc), "|[a:h1 ~ b:v1 / c d ~]|");
  const RichTable& t = doc.GetPartTable(1);
  EXPECT_EQ(t.format.frame, 1);
  EXPECT_EQ(t.format.grid, 1);
  // The merged cell's bottom border is that of its last row.
  RichText tall = Body(
      "\\trowd\\clvmgf\\clbrdrb\\brdrnone\\cellx1000\\intbl a\\cell\\row"
      "\\trowd\\clvmrg\\clbrdrb\\brdrs\\brdrw30\\cellx1000\\intbl \\cell\\row");
  EXPECT_EQ(tall.GetPartTable(1).GetCell(0, 0).format.border.bottom, 13);
}

std::string LoadFixture(const std::string& name) {
  std::ifstream in(std::string(QUIBO_TEST_DATA) + "/rtf/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RtfReaderDocument, WordFixture) {
  // Theme fonts, right-page header and footer with page fields, a link and a picture in
  // both its forms, as Word writes them.
  RichText doc = ParseRTF(LoadFixture("word-header-link.rtf"));
  EXPECT_EQ(Shape(doc), "\xE3\x81\x93\xE3\x82\x8C\xE3\x81\xAF Word|See the site.|\x7f");
  EXPECT_EQ(HeaderShape(doc.header), "Report");
  EXPECT_EQ(HeaderShape(doc.footer), "Page \x7f of \x7f");
  EXPECT_EQ(PageFields(doc.footer_qtf), "PAGENUMBER PAGECOUNT");
  std::vector<RichPara> p = Paras(doc);
  EXPECT_EQ(Font::GetFaceName(p[0].part[0].format.GetFace()), "MS Mincho");
  EXPECT_EQ(LanguageCodeToText(p[0].part[0].format.language), "JA-JP");
  EXPECT_EQ(p[1].part[1].format.link, "https://example.org/");
  EXPECT_EQ(ParaText(p[1]), "See the site.");
  EXPECT_TRUE(p[2].part[0].IsObject());
}

} // namespace
} // namespace quibo
