#include "formats/rtf_reader.h"

#include <gtest/gtest.h>

#include "formats/rtf_reader_state.h"
#include "platform/draw/font.h"
#include "tests/formats/rtf_reader_test_util.h"

namespace quibo {
namespace {

using rtftest::Body;
using rtftest::First;
using rtftest::Paras;
using rtftest::ParaText;
using rtftest::Shape;

struct ShapeCase {
  const char* rtf;
  const char* shape;
};

TEST(RtfReader, DocumentsAndParagraphs) {
  const ShapeCase cases[] = {
      {"{\\rtf1 Hello}", "Hello"},
      {"{\\rtf1 a\\par b}", "a|b"},
      {"{\\rtf1 \\par}", ""},
      {"{\\rtf1 a\\par}", "a"},
      {"{\\rtf1 a\\par\\par}", "a|"},
      {"{\\rtf1 a\\par\\par b}", "a||b"},
      {"{\\rtf1 }", ""}, // never a document without a paragraph
      // Whatever the version number says, the body is read.
      {"{\\rtf0 Hello}", "Hello"},
      {"{\\rtf2 Hello}", "Hello"},
      {"{\\rtf-1 a\\par b}", "a|b"},
      {"Hello", ""},
      {"", ""},
      {"{\\rtf Hello}", "Hello"},
      {"\xEF\xBB\xBF{\\rtf1 Hello}", "Hello"},
      {" \r\n\t{\\rtf1 Hello}", "Hello"},
      {"x{\\rtf1 Hello}", ""},
      {"{\\rtf1 a\nb}", "ab"},
      {"{\\rtf1 a\\\nb}", "a|b"},   // a backslash before a line end is "\\par"
      {"{\\rtf1 a}\\par b", "a|b"}, // tokens after the document's group still count
      {"{\\rtf1 \\{\\}\\~x}", "{}\xC2\xA0x"},
      {"{\\rtf1 a\\-b\\:c\\|d}", "abcd"},
      {"{\\rtf1 a\\_b}",
       "a\xE2\x80\x91"
       "b"},
      {"{\\rtf1 \\(}", "("},
      {"{\\rtf1 {\\*\\unknown text}x}", "x"},
      {"{\\rtf1 {\\unknown text}}", "text"},
      {"{\\rtf1 {\\header Page}x}", "x"}, // the page header is no body text
      {"{\\rtf1 Dear Sir,\\line Thank you}", "Dear Sir,|Thank you"},
      {"{\\rtf1 a\\sect b}", "a|b"}, // a section ends its last paragraph
      {"{\\rtf1 a\\par\\sect b}", "a|b"},
      {"{\\rtf1 a\\tab b\tc}", "a\tb\tc"},
      {"{\\rtf1 \\endash\\emdash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\enspace\\emspace}",
       "\xE2\x80\x93\xE2\x80\x94\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D  "},
      {"{\\rtf1 {\\stylesheet{\\s1 Heading;}}{\\info{\\title T}}x}", "x"},
      {"{\\rtf1 vis{\\v hidden}ible}", "visible"},
      {"{\\rtf1 a\\v b\\v0 c\\v d\\plain e}", "ace"},
      {"{\\rtf1 \\u8364?}", "\xE2\x82\xAC"},
      {"{\\rtf1 \\'01a\\'0db\\u1?c\\u13?d}", "abcd"},
      {"{\\rtf1 a\\bin3 {}\\b}", "ab"},
  };
  for (const ShapeCase& c : cases)
    EXPECT_EQ(Shape(ParseRTF(c.rtf)), c.shape) << c.rtf;
}

TEST(RtfReader, CodePages) {
  const ShapeCase cases[] = {
      {"{\\rtf1\\ansi\\ansicpg1252 \\'e9}", "\xC3\xA9"},
      {"{\\rtf1 \\'e9}", "\xC3\xA9"},
      {"{\\rtf1\\ansi caf\\'e8}", "caf\xC3\xA8"}, // "\ansi" is windows-1252
      {"{\\rtf1 \\'8a}", "\xC5\xA0"},
      {"{\\rtf1\\ansi\\ansicpg1250 \\'8a\\'e8}", "\xC5\xA0\xC4\x8D"},
      {"{\\rtf1\\ansi\\ansicpg1251 \\'9a\\'e0}", "\xD1\x99\xD0\xB0"},
      {"{\\rtf1\\ansi\\ansicpg1258 \\'c3}", "\xC4\x82"},
      {"{\\rtf1\\mac \\'8e}", "\xC3\xA9"},
      {"{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}", "\xE3\x81\x82"},
      {"{\\rtf1\\ansi\\ansicpg4711 \\'e9}", "\xC3\xA9"}, // unknown code page: unchanged
      // A Baltic font in a windows-1252 document.
      {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset186 Arial Baltic;}}\\f1 \\'e0}",
       "\xC4\x85"},
      // The braceless table of one font applies its charset; "\pard" keeps the charset.
      {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\\pard\\f0 caf\\'e8}",
       "caf\xC3\xA8"},
      {"{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1\\fcharset0 Arial;}}"
       "\\f1\\'e0\\pard\\'e0\\plain\\'e0}",
       "\xC3\xA0\xC3\xA0\xD0\xB0"},
      {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Times;}}\\deff0\\f0 \\'e8}", "\xC4\x8D"},
  };
  for (const ShapeCase& c : cases)
    EXPECT_EQ(Shape(ParseRTF(c.rtf)), c.shape) << c.rtf;
}

TEST(RtfReader, FontTable) {
  // Faces come from the font names, installed or not.
  RichText doc = ParseRTF(
      "{\\rtf1\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 NoSuchFontAnywhere;}"
      "{\\f1\\fswiss Arial;}{\\f2\\fmodern NoSuchMono;}{\\f3 STDFONT;}"
      "{\\f4\\fnil DejaVu Sans;}}"
      "a{\\f1 b}{\\f2 c}{\\f3 d}{\\f4 e}{\\f9 f}}");
  RichPara p = First(doc);
  ASSERT_EQ(p.part.GetCount(), 6);
  EXPECT_EQ(Font::GetFaceName(p.part[0].format.GetFace()), "NoSuchFontAnywhere"); // the default font
  EXPECT_EQ(Font::GetFaceName(p.part[1].format.GetFace()), "Arial");
  EXPECT_EQ(Font::GetFaceName(p.part[2].format.GetFace()), "NoSuchMono");
  EXPECT_EQ(p.part[3].format.GetFace(), 0);
  int dejavu = Font::FindFaceNameIndex("DejaVu Sans");
  EXPECT_EQ(p.part[4].format.GetFace(), dejavu >= 0 ? dejavu : 2);
  EXPECT_EQ(p.part[5].format.GetFace(), p.part[0].format.GetFace()); // \f9 is no font: unchanged
}

TEST(RtfReader, ColorTable) {
  auto ink = [](const char* table, int n) {
    std::string rtf = std::string("{\\rtf1{\\colortbl") + table + "}\\cf" + std::to_string(n) + " x}";
    return First(ParseRTF(rtf)).part[0].format.ink;
  };
  EXPECT_EQ(ink(";\\red255\\green0\\blue0;", 1), Color(255, 0, 0));
  EXPECT_EQ(ink(";\\red255\\green0\\blue0;", 0), Black());
  // Components do not carry over into the next entry.
  EXPECT_EQ(ink(";\\red255\\green0\\blue0;\\blue255;", 2), Color(0, 0, 255));
  // One colour per ";": two in one token, none for a token without.
  EXPECT_EQ(ink(";;\\red0\\green128\\blue0;", 2), Color(0, 128, 0));
  EXPECT_EQ(ink(";\\blue0  \\red9;", 1), Color(9, 0, 0));
  EXPECT_EQ(ink(";\\red1;", 7), Black());
}

TEST(RtfReader, GroupsRestoreState) {
  RichPara p = First(Body("\\b bold\\b0  plain {\\b bold} plain"));
  ASSERT_EQ(p.part.GetCount(), 4);
  EXPECT_TRUE(p.part[0].format.IsBold());
  EXPECT_FALSE(p.part[1].format.IsBold());
  EXPECT_TRUE(p.part[2].format.IsBold());
  EXPECT_EQ(ParaText(p), "bold plain bold plain");
}

TEST(RtfReader, StarMarksOnlyTheNextKeyword) {
  // After a starred keyword that is read, the next unknown one does not skip the rest.
  EXPECT_EQ(Shape(Body("{\\*\\nesttableprops\\unknownword a}b")), "ab");
  EXPECT_EQ(Shape(Body("{\\*\\shppict x}y")), "xy");
}

TEST(RtfReader, PageBreakGoesToTheNextParagraph) {
  RichText doc = Body("a\\page b\\par c");
  std::vector<RichPara> p = Paras(doc);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_FALSE(p[0].format.newpage);
  EXPECT_TRUE(p[1].format.newpage);
  EXPECT_FALSE(p[2].format.newpage);
  EXPECT_EQ(Shape(doc), "a|b|c");
  // A section break starts a page unless it says it continues (as Word writes them).
  struct {
    const char* body;
    bool newpage;
  } sections[] = {{"a\\sect\\sectd b\\par c", true},
                  {"a\\sect\\sectd\\sbkpage b\\par c", true},
                  {"a\\sect\\sectd\\sbknone b\\par c", false},
                  {"a\\sect\\sectd\\sbkcol b\\par c", false},
                  {"\\sectd\\sbkpage a\\par b\\par c", false}};
  for (auto s : sections) {
    p = Paras(Body(s.body));
    ASSERT_EQ(p.size(), 3u) << s.body;
    EXPECT_FALSE(p[0].format.newpage) << s.body;
    EXPECT_EQ(p[1].format.newpage, s.newpage) << s.body;
    EXPECT_FALSE(p[2].format.newpage) << s.body;
  }
}

TEST(RtfReader, HostileInput) {
  // Deep groups end gracefully.
  std::string deep = "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "}";
  EXPECT_EQ(Shape(ParseRTF(deep)), "x");
  std::string open = "{\\rtf1 " + std::string(100000, '{') + "\\b x";
  EXPECT_EQ(Shape(ParseRTF(open)), "x");
  std::string fields = "{\\rtf1 ";
  for (int i = 0; i < 100000; i++)
    fields += "{\\field{\\fldrslt ";
  fields += "x";
  EXPECT_NO_FATAL_FAILURE(ParseRTF(fields));
  std::string lists = "{\\rtf1 ";
  for (int i = 0; i < 100000; i++)
    lists += "{\\pntext{\\*\\shpinst{\\*\\shppict ";
  EXPECT_EQ(Shape(ParseRTF(lists + "x")), ""); // list texts and shapes hold no body text
  // Unicode pairs and drawing objects inside each other.
  for (const char* nest : {"{\\upr{", "{\\*\\do{\\dptxbxtext "}) {
    std::string nested = "{\\rtf1 ";
    for (int i = 0; i < 100000; i++)
      nested += nest;
    EXPECT_NO_FATAL_FAILURE(ParseRTF(nested + "x")) << nest;
  }
  EXPECT_EQ(Shape(Body("\\bin2000000000 abc")), "");
  EXPECT_EQ(Shape(Body("a\\u-1?b")),
            "a\xEF\xBF\xBF"
            "b");
  EXPECT_EQ(Shape(Body("\\uc2000000000\\u65 xyz\\par b")), "A|b");
  EXPECT_EQ(Shape(Body("\\li2147483647\\fi-2147483647\\ri99999999999 x")), "x");
  RichPara p = First(Body("\\li2147483647\\fi-2147483647\\ri99999999999 x"));
  EXPECT_EQ(p.format.lm, 60000);
  EXPECT_EQ(p.format.indent, -60000); // hangs as far as the text area's edge, no further
  EXPECT_EQ(p.format.rm, 60000);
  EXPECT_EQ(First(Body("\\li\\fi x")).format.lm, 0);
  // Every prefix of a document reads.
  std::string doc =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "\\pard\\b\\cf1 A\\'e9\\u8364?\\par"
      "\\trowd\\clbrdrt\\brdrs\\brdrw15\\cellx2880\\cellx5760\\pard\\intbl x\\cell y\\cell\\row"
      "{\\field{\\*\\fldinst SYMBOL 183 \\\\f Symbol}{\\fldrslt z}}"
      "{\\pict\\pngblip\\picwgoal100 89504e47}}";
  for (size_t n = 0; n <= doc.size(); n++)
    ParseRTF(std::string_view(doc.data(), n));
}

TEST(RtfReader, Units) {
  struct {
    int twips, dots;
  } cases[] = {
      {0, 0},
      {12, 5},
      {1440, 600},
      {720, 300},
      {-1, 0},
      {-12, -5},
      {-13, -5},
      {2147483647, 894784853},
      {RtfTokenizer::kNoParam, 0},
  };
  for (auto c : cases)
    EXPECT_EQ(RtfReader::TwipsToDots(c.twips), c.dots) << c.twips;
  EXPECT_EQ(RtfReader::TwipsToDotsClamped(-720), 0);
  EXPECT_EQ(RtfReader::TwipsToDotsClamped(999999), 60000);
  EXPECT_EQ(RtfReader::HalfPointsToDots(24), 100);
  EXPECT_EQ(RtfReader::HalfPointsToDots(20), 84);
  EXPECT_EQ(RtfReader::HalfPointsToDots(192), 800);
  EXPECT_EQ(RtfReader::HalfPointsToDots(100000), 13650);
}

} // namespace
} // namespace quibo
