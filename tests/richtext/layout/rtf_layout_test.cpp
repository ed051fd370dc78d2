// RTF fragments read, laid out and measured against what the file says: blank
// paragraphs as tall as their marks, table rows as tall as their text and padding,
// hairline borders that show on screen, a bullet's text clear of the bullet, the space
// between paragraphs under HTML and contextual spacing, a right tab stop at the margin,
// the lines that "\line" parts, a list text's label, and the line pitch of a Type 1
// face. Each holds for the file read, written as RTF and read back, and carried through
// QTF. Unless a test says otherwise the test face makes every line as high as its font
// and every character half as wide.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "platform/draw/font.h"
#include "platform/draw/image.h"
#include "richtext/layout/line_layout.h"
#include "richtext/layout/paint_info.h"
#include "richtext/layout/print.h"
#include "richtext/layout/table_layout.h"
#include "richtext/model/page_setup.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/layout/page_images.h"

namespace quibo {
namespace {

constexpr int kWidth = 3600; // text width of a page without page words

// Calls check with the document read from rtf, written as RTF and read back, and
// carried through QTF.
void ThreeWays(const std::string& rtf, const std::function<void(const RichText&)>& check) {
  RichText read = ParseRTF(rtf);
  {
    SCOPED_TRACE("read");
    check(read);
  }
  String written = EncodeRTF(read);
  {
    SCOPED_TRACE("written and read back: " + written);
    check(ParseRTF(written));
  }
  String qtf = RichTextToQtf(read);
  {
    SCOPED_TRACE("through QTF: " + qtf);
    check(ParseQTF(qtf));
  }
}

RichPara::LineLayout Lines(const RichTxt& txt, int i, const RichStyles& styles, int width = kWidth) {
  return txt.GetPara(i, styles).BreakLines(width);
}

// The part of the document's first table; -1 when it has none.
int FirstTable(const RichText& doc) {
  for (int i = 0; i < doc.GetPartCount(); i++)
    if (doc.IsTable(i))
      return i;
  return -1;
}

// The first row of the document's first table, laid out from the top of a page.
RichTable::PaintRow FirstRow(const RichText& doc) {
  const int i = FirstTable(doc);
  if (i < 0)
    return RichTable::PaintRow();
  RichLayoutContext rc = doc.Context(Rect(0, 0, kWidth, 100000), PagePos(0, 0));
  for (int k = 0; k < i; k++) {
    RichLayoutContext b;
    doc.Advance(k, rc, b);
  }
  RichTable& t = const_cast<RichText&>(doc).GetPartTable(i);
  const RichTable::Layout& lay = RealizeTable(t, rc);
  return lay.row.empty() ? RichTable::PaintRow() : lay.row[0];
}

int RowHeight(const RichText& doc) {
  const RichTable::PaintRow row = FirstRow(doc);
  return row.end.y - row.start.y;
}

class RtfLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { UseTestFontMetrics(true); }
  void TearDown() override { UseTestFontMetrics(false); }
};

// An empty paragraph is as tall as the character format in force at its "\par" or
// "\cell": 4 points (\fs8) is 34 dots, 20 points 167, the default 12 points 100.
TEST_F(RtfLayoutTest, BlankParagraphsAreAsTallAsTheirMarks) {
  struct Case {
    const char* body;
    int para;
    int height;
  } const cases[] = {
      {"\\fs8 \\par x\\par", 0, 34},
      {"{\\fs8 \\par}x\\par", 0, 34},
      {"x\\par \\fs40\\par y\\par", 1, 167},
      {"\\fs8 x\\par\\par y\\par", 1, 34},
      {"\\par y\\par", 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ThreeWays(std::string("{\\rtf1 ") + c.body + "}", [&](const RichText& doc) {
      ASSERT_GT(doc.GetPartCount(), c.para);
      EXPECT_EQ(Lines(doc, c.para, doc.GetStyles()).GetHeight(), c.height);
    });
  }
}

// A cell that ends with an empty paragraph (as other programs end every cell) adds its
// mark's height, not a 12-point line.
TEST_F(RtfLayoutTest, ACellsBlankLastParagraphTakesItsMarksHeight) {
  ThreeWays("{\\rtf1 \\trowd\\cellx2000\\pard\\intbl\\fs8 a\\par\\cell\\row\\pard x\\par}",
            [](const RichText& doc) { EXPECT_EQ(RowHeight(doc), 34 + 34); });
}

// A row is as tall as its text and the padding the file gives above and below (Word's
// gap is the space beside the text only), or as the height the file gives it.
TEST_F(RtfLayoutTest, TableRowsAreAsTallAsTheirTextAndPadding) {
  struct Case {
    const char* row;
    int height;
  } const cases[] = {
      {"\\trowd\\trgaph108\\cellx2000", 84},
      {"\\trowd\\trgaph108\\trleft-108\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3\\cellx2000", 84},
      {"\\trowd\\trpaddt60\\trpaddft3\\trpaddb120\\trpaddfb3\\cellx2000", 84 + 25 + 50},
      {"\\trowd\\trgaph108\\clpadfl3\\clpadl60\\clpadfb3\\clpadb60\\cellx2000", 84 + 25 + 25},
      // The row's height holds its padding and borders; an exact one is kept as the least.
      {"\\trowd\\trrh600\\cellx2000", 250},
      {"\\trowd\\trrh-600\\trpaddt60\\trpaddft3\\clbrdrb\\brdrs\\brdrw30\\cellx2000", 250},
      {"\\trowd\\trrh60\\cellx2000", 84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ThreeWays(std::string("{\\rtf1 ") + c.row + "\\pard\\intbl\\fs20 a\\cell\\row\\pard x\\par}",
              [&](const RichText& doc) { EXPECT_EQ(RowHeight(doc), c.height); });
  }
}

// Under "\htmautsp" (as LibreOffice writes a document that came from HTML) the space
// between two paragraphs is the larger of the first's after and the second's before, in
// the body and in a cell; a page break before keeps the whole before at the page's top.
// Without it the two add up. 240 twips are 100 dots, a line of the test face 100.
TEST_F(RtfLayoutTest, HtmlSpacingTakesTheLargerOfAfterAndBefore) {
  struct Case {
    const char* head;
    const char* second;
    int page, top;
  } const cases[] = {
      {"\\htmautsp", "\\sb480", 0, 100 + 200},
      {"\\htmautsp", "\\sb120", 0, 100 + 100},
      {"", "\\sb480", 0, 100 + 100 + 200},
      {"\\htmautsp", "\\sb480\\pagebb", 1, 200},
  };
  const Rect page(0, 0, kWidth, 1000);
  for (const Case& c : cases) {
    const std::string para = std::string("\\pard\\sa240 a\\par\\pard") + c.second + " b\\par";
    SCOPED_TRACE(para);
    ThreeWays(std::string("{\\rtf1") + c.head + " " + para + "}", [&](const RichText& doc) {
      const RichCaret b = doc.GetCaret(2, page);
      EXPECT_EQ(b.page, c.page);
      EXPECT_EQ(b.top, c.top);
    });
  }
  const std::string cell =
      "\\trowd\\cellx2000\\pard\\intbl\\sa240 a\\par\\pard\\intbl\\sb480 b\\cell\\row\\pard x\\par";
  ThreeWays("{\\rtf1\\htmautsp " + cell + "}",
            [](const RichText& doc) { EXPECT_EQ(RowHeight(doc), 100 + 100 + 100 + 100); });
}

// "\contextualspace" (Word's list paragraphs) drops a paragraph's space beside one of
// the same style: its after before such a paragraph, its before after one. 240 twips are
// 100 dots, a line of the test face 100.
TEST_F(RtfLayoutTest, ContextualSpacingDropsTheSpaceBesideTheSameStyle) {
  struct Case {
    const char* first;
    const char* second;
    int top;
  } const cases[] = {
      {"\\s1\\contextualspace", "\\s1\\contextualspace", 100},
      {"\\s1\\contextualspace", "\\s2\\contextualspace", 100 + 100 + 100},
      {"\\s1", "\\s1\\contextualspace", 100 + 100},
      {"\\s1\\contextualspace", "\\s1", 100 + 100},
  };
  for (const Case& c : cases) {
    const std::string rtf =
        std::string("{\\rtf1\\pard") + c.first + "\\sa240 a\\par\\pard" + c.second + "\\sb240 b\\par}";
    SCOPED_TRACE(rtf);
    ThreeWays(rtf,
              [&](const RichText& doc) { EXPECT_EQ(doc.GetCaret(2, Rect(0, 0, kWidth, 10000)).top, c.top); });
  }
}

// A right tab stop at the text's right edge (as LibreOffice's headers and footers and
// leader lines put it) keeps its text on the line, though the paper, the margins and the
// stop each round to dots on their own.
TEST_F(RtfLayoutTest, ARightTabStopAtTheMarginKeepsItsTextOnTheLine) {
  const char* cases[] = {
      "\\paperw11906\\margl1134\\margr1134 \\pard\\tqr\\tx9638",
      "\\paperw11906\\margl1134\\margr1134 \\pard\\ri567\\tqr\\tldot\\tx9071",
      "\\pard\\tqr\\tx8640",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    ThreeWays(std::string("{\\rtf1") + c + " Total\\tab 12.00\\par}", [](const RichText& doc) {
      EXPECT_EQ(Lines(doc, 0, doc.GetStyles(), doc.page_setup.TextSize().cx).lines.size(), 1u);
    });
  }
}

// The paragraphs that "\line" parts (the model has no line break inside a paragraph)
// are laid out as the lines of one: no space between them, and the later ones at the
// indent of a paragraph's later lines, without a number.
TEST_F(RtfLayoutTest, ALineBreakContinuesItsParagraphWithoutSpaceIndentOrNumber) {
  const std::string list =
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext "
      "\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}";
  const std::string cases[] = {
      "\\pard\\li720\\fi360\\sb240\\sa240 a\\line b\\par",
      list + "\\pard\\ls1\\li720\\fi-360\\sb240\\sa240 a\\line b\\par",
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    ThreeWays("{\\rtf1" + c + "}", [](const RichText& doc) {
      ASSERT_EQ(doc.GetPartCount(), 2);
      const RichCaret b = doc.GetCaret(2, Rect(0, 0, kWidth, 10000));
      EXPECT_EQ(b.top, 100 + 100);
      EXPECT_EQ(b.left, 300);
      const RichPara::Format f = doc.GetPara(1, doc.GetStyles()).format;
      EXPECT_FALSE(f.IsNumbered());
      EXPECT_EQ(f.bullet, BULLET_NONE);
    });
  }
}

// The label of a "\listtext" that "\plain" leaves in the defaults (as LibreOffice writes
// it) takes the paragraph mark's format where the list text sets none, so an 8-point
// item is an 8-point line, as other programs draw it; what the list text sets stays.
TEST_F(RtfLayoutTest, AListTextLabelTakesTheMarksFormatItDoesNotSet) {
  const std::string list =
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext "
      "\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}";
  struct Case {
    const char* label;
    bool bold;
  } const cases[] = {
      {"{\\listtext\\pard\\plain 1.\\tab}", false},
      {"{\\listtext\\pard\\plain\\b 1.\\tab}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ThreeWays("{\\rtf1" + list + "\\pard\\plain\\fs16" + c.label + "\\ls1\\li720\\fi-360 a\\par}",
              [&](const RichText& doc) {
                EXPECT_EQ(Lines(doc, 0, doc.GetStyles()).GetHeight(), 67);
                const RichPara para = doc.GetPara(0, doc.GetStyles());
                ASSERT_GT(para.part.GetCount(), 0);
                EXPECT_EQ(para.part[0].format.GetHeight(), 67);
                EXPECT_EQ(para.part[0].format.IsBold(), c.bold);
              });
  }
}

// A bullet or number that does not fit before the text's indent pushes the text to the
// next tab stop after it; one that fits leaves the text at its indent.
TEST_F(RtfLayoutTest, TextStandsClearOfItsBulletOrNumber) {
  const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}";
  struct Case {
    const char* name;
    const char* para;
    int label; // where the bullet or number stands
    int text;  // where the text starts
  } const cases[] = {
      // The bullet is 40 dots wide; the stop at 720 twips is 300 dots.
      {"bullet, no hanging indent", "\\pard\\tx720{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}item one\\par", 0,
       300},
      {"bullet, hanging indent", "\\pard\\fi-360\\li720{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}item one\\par",
       150, 300},
      // "1." is 100 dots wide.
      {"number, no hanging indent", "\\pard\\tx720{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}item one\\par", 0,
       300},
      {"number, an indent too small",
       "\\pard\\fi-120\\li120\\tx720{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}item\\par", 0, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreeWays(head + c.para + "}", [&](const RichText& doc) {
      RichPara para = doc.GetPara(0, doc.GetStyles());
      ASSERT_TRUE(para.format.bullet != BULLET_NONE || para.format.IsNumbered());
      EXPECT_EQ(para.format.lm, c.label);
      RichPara::LineLayout lines = para.BreakLines(kWidth);
      ASSERT_FALSE(lines.lines.empty());
      EXPECT_EQ(lines.lines[0].xpos, c.text);
    });
  }
}

// "\brdrhair" is a border of a dot, with or without a width; at a tenth of the size
// (60 dpi) it still shows a pixel wide on screen.
TEST_F(RtfLayoutTest, HairlineBordersShowOnScreen) {
  struct Case {
    const char* words;
    int width;
  } const cases[] = {
      {"\\brdrhair", 1},
      {"\\brdrhair\\brdrw1", 1},
      {"\\brdrs\\brdrw30", 13},
      {"\\brdrhair\\brdrnone", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    std::string rtf =
        std::string("{\\rtf1 \\trowd\\clbrdrt") + c.words + "\\cellx2400\\pard\\intbl a\\cell\\row}";
    ThreeWays(rtf, [&](const RichText& doc) {
      ASSERT_GE(FirstTable(doc), 0);
      EXPECT_EQ(doc.GetPartTable(FirstTable(doc)).GetCell(0, 0).format.border.top, c.width);
    });
  }
  RichText doc = ParseRTF("{\\rtf1 \\trowd\\clbrdrt\\brdrhair\\cellx2400\\pard\\intbl a\\cell\\row}");
  test::PageImages pages(Size(400, 200));
  PaintInfo pi;
  pi.zoom = Zoom(1, 10);
  doc.Paint(pages, Rect(0, 0, kWidth, 2000), pi);
  Image img = pages.Get(0);
  const int top = FirstRow(doc).start.y / 10;
  EXPECT_LT(img.GetPixel(50, top).g, 64);
  EXPECT_GT(img.GetPixel(50, top - 1).g, 192);
  // A paragraph's top border too.
  RichText para = ParseRTF("{\\rtf1 \\pard\\brdrt\\brdrhair a\\par}");
  EXPECT_EQ(para.GetPara(0, para.GetStyles()).format.ruler, 1);
}

// The document of 100 blank 4-point paragraphs and a line of text fills one page, in
// the fonts the tests have (Times New Roman is drawn as Liberation Serif).
TEST(RtfLayout, HundredBlankFourPointLinesFillOnePage) {
  std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\paperw11906\\paperh16838\\f0\\fs8 ";
  for (int i = 0; i < 100; i++)
    rtf += "\\par ";
  rtf += "End\\par}";
  RichText doc = ParseRTF(rtf);
  EXPECT_EQ(LastPage(doc, Rect(DocumentTextSize(doc))), 0);
}

// A line in a face is as tall as the face declares: Liberation Sans 1.15 em (its hhea
// ascent, descent and gap), a Type 1 face 1.2 em (as its OpenType build declares, not
// its bounding box's 1.36 em). A table row of 10-point text is as tall as its line.
TEST(RtfLayout, LinesAreAsTallAsTheirFacesDeclare) {
  const char* type1 = "/usr/share/fonts/X11/Type1/NimbusSansNarrow-Regular.pfb";
  ASSERT_EQ(access(type1, R_OK), 0) << type1 << " is missing: scripts/install-deps installs it";
  ASSERT_TRUE(FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(type1)));
  struct Case {
    const char* face;
    double em; // line height per em
  } const cases[] = {{"Liberation Sans", 2355.0 / 2048}, {"Nimbus Sans Narrow", 1.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    std::string head = std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 ") + c.face + ";}}\\f0";
    RichText doc = ParseRTF(head + "\\fs24 a\\par}");
    EXPECT_NEAR(Lines(doc, 0, doc.GetStyles()).GetHeight(), 100 * c.em, 1.0);
    RichText table = ParseRTF(head + "\\trowd\\trgaph108\\cellx2000\\pard\\intbl\\fs20 a\\cell\\row}");
    EXPECT_NEAR(RowHeight(table), 84 * c.em, 1.0);
  }
  FcConfigAppFontClear(nullptr);
}

} // namespace
} // namespace quibo
