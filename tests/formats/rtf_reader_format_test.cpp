#include <gtest/gtest.h>

#include <functional>

#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_writer.h"
#include "tests/formats/rtf_reader_test_util.h"

namespace quibo {
namespace {

using rtftest::Body;
using rtftest::First;
using rtftest::Paras;
using rtftest::ParaText;

RichPara::CharFormat CharOf(const std::string& body) {
  RichPara p = First(Body(body + " x"));
  return p.part.GetCount() ? p.part.Top().format : RichPara::CharFormat();
}

TEST(RtfReaderFormat, FontHeights) {
  struct {
    const char* rtf;
    int height;
  } cases[] = {
      {"\\fs24", 100}, {"\\fs20", 84}, {"\\fs192", 800},    {"\\fs300", 1250},    {"\\fs0", 100},
      {"\\fs-4", 100}, {"\\fs", 100},  {"\\fs20\\fs0", 84}, {"\\fs99999", 13650}, {"\\b\\fs40\\plain", 100},
  };
  for (auto c : cases)
    EXPECT_EQ(CharOf(c.rtf).GetHeight(), c.height) << c.rtf;
}

TEST(RtfReaderFormat, CharacterFlags) {
  struct {
    const char* rtf;
    bool bold, italic, underline, strike, caps;
    int script;
  } cases[] = {
      {"\\b", true, false, false, false, false, 0},
      {"\\b\\b0", false, false, false, false, false, 0},
      {"\\i\\ul", false, true, true, false, false, 0},
      {"\\uldb", false, false, true, false, false, 0},
      {"\\ulwave\\ulnone", false, false, false, false, false, 0},
      {"\\ul0", false, false, false, false, false, 0},
      {"\\strike\\scaps", false, false, false, true, true, 0},
      {"\\strikedl\\caps0", false, false, false, true, false, 0},
      {"\\super", false, false, false, false, false, 1},
      {"\\up6", false, false, false, false, false, 1},
      {"\\up0", false, false, false, false, false, 1},
      {"\\dn4", false, false, false, false, false, 2},
      {"\\sub\\nosupersub", false, false, false, false, false, 0},
      {"\\b\\i\\ul\\strike\\caps\\super\\plain", false, false, false, false, false, 0},
  };
  for (auto c : cases) {
    RichPara::CharFormat f = CharOf(c.rtf);
    EXPECT_EQ(f.IsBold(), c.bold) << c.rtf;
    EXPECT_EQ(f.IsItalic(), c.italic) << c.rtf;
    EXPECT_EQ(f.IsUnderline(), c.underline) << c.rtf;
    EXPECT_EQ(f.IsStrikeout(), c.strike) << c.rtf;
    EXPECT_EQ(f.capitals, c.caps) << c.rtf;
    EXPECT_EQ(f.script, c.script) << c.rtf;
  }
}

TEST(RtfReaderFormat, Colours) {
  const std::string table = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
  EXPECT_EQ(CharOf(table + "\\cf1").ink, Color(255, 0, 0));
  EXPECT_EQ(CharOf(table + "\\cf1\\cf0").ink, Black());
  EXPECT_EQ(CharOf(table + "\\cf1\\cf7").ink, Color(255, 0, 0));
  EXPECT_EQ(CharOf(table + "\\cf-1").ink, Black());
  EXPECT_EQ(CharOf(table + "\\cb2").paper, Color(0, 0, 255));
  EXPECT_TRUE(IsNull(CharOf(table + "\\cb2\\cb0").paper));
  EXPECT_EQ(CharOf(table + "\\highlight1").paper, Color(255, 0, 0));
  EXPECT_EQ(CharOf(table + "\\chcbpat2").paper, Color(0, 0, 255));
  // A highlight shows over the character shading, whichever comes first; without it the
  // shading shows again, and "\\plain" clears both.
  EXPECT_EQ(CharOf(table + "\\highlight1\\chcbpat2").paper, Color(255, 0, 0));
  EXPECT_EQ(CharOf(table + "\\chcbpat2\\highlight1").paper, Color(255, 0, 0));
  EXPECT_EQ(CharOf(table + "\\highlight1\\chcbpat2\\highlight0").paper, Color(0, 0, 255));
  EXPECT_TRUE(IsNull(CharOf(table + "\\highlight1\\chcbpat2\\plain").paper));
  EXPECT_TRUE(IsNull(CharOf(table + "\\highlight1\\plain\\chcbpat0").paper));
}

// "\\deftab" spaces the default tab stops of every paragraph; the writer gives it back, so
// that a save keeps where a TAB lands.
TEST(RtfReaderFormat, DefaultTabStops) {
  struct {
    const char* body;
    int tabsize; // of each paragraph
  } cases[] = {
      {"a\\par\\pard b\\par", 296},
      {"\\deftab1134 a\\par\\pard b\\par{\\pard c\\par}", 473},
      {"\\deftab720 a\\par\\pard\\plain b\\par", 300},
      {"\\deftab0 a\\par", 296},
      {"\\deftab-720 a\\par", 296},
      {"\\deftab99999999 a\\par", 60000},
      // The paragraph the model puts before a table, and an empty cell's, take them too.
      {"\\deftab1134\\trowd\\cellx2000\\cellx4000\\clmgf\\cellx6000\\clmrg\\cellx8000"
       "\\pard\\intbl a\\cell\\cell b\\cell\\cell\\row",
       473},
  };
  for (auto c : cases) {
    RichText doc = Body(c.body);
    std::function<void(const RichTxt&)> check = [&](const RichTxt& txt) {
      for (int i = 0; i < txt.GetPartCount(); i++)
        if (txt.IsTable(i)) {
          const RichTable& t = txt.GetPartTable(i);
          for (int r = 0; r < t.GetRows(); r++)
            for (int k = 0; k < t.GetColumns(); k++)
              if (t.IsStartingCell(r, k))
                check(t.GetCell(r, k).text);
        } else
          EXPECT_EQ(txt.GetPara(i, doc.GetStyles()).format.tabsize, c.tabsize) << c.body;
    };
    check(doc);
    EXPECT_EQ(RichTextToQtf(ParseRTF(EncodeRTF(doc))), RichTextToQtf(doc)) << "saved: " << c.body;
    EXPECT_EQ(RichTextToQtf(ParseQTF(RichTextToQtf(doc))), RichTextToQtf(doc)) << "as QTF: " << c.body;
  }
}

TEST(RtfReaderFormat, ParagraphKeywords) {
  RichPara::Format f = First(Body("\\qc\\sb120\\sa240\\keep\\keepn\\pagebb x")).format;
  EXPECT_EQ(f.align, RICH_ALIGN_CENTER);
  EXPECT_EQ(f.before, 50);
  EXPECT_EQ(f.after, 100);
  EXPECT_TRUE(f.keep);
  EXPECT_TRUE(f.keepnext);
  EXPECT_TRUE(f.newpage);
  EXPECT_EQ(First(Body("\\qr x")).format.align, RICH_ALIGN_RIGHT);
  EXPECT_EQ(First(Body("\\qj x")).format.align, RICH_ALIGN_JUSTIFY);
  EXPECT_EQ(First(Body("\\qj\\ql x")).format.align, RICH_ALIGN_LEFT);
  EXPECT_EQ(First(Body("\\qc\\pard x")).format.align, RICH_ALIGN_LEFT);
  EXPECT_FALSE(First(Body("\\pagebb0 x")).format.newpage);
  // Line spacing in multiples of a line, as Word and LibreOffice write it.
  struct {
    const char* body;
    int spacing;
  } lines[] = {{"\\sl480\\slmult1 x", LSP20},  {"\\sl360\\slmult1 x", LSP15},
               {"\\sl276\\slmult1 x", LSP115}, {"\\sl259\\slmult1 x", LSP10},
               {"\\sl480\\slmult0 x", LSP10},  {"\\sl480\\slmult1\\pard x", LSP10}};
  for (auto l : lines)
    EXPECT_EQ(First(Body(l.body)).format.linespacing, l.spacing) << l.body;
  // Widow and orphan control on: lone lines are not allowed.
  EXPECT_FALSE(First(Body("\\widctlpar x")).format.orphan);
  EXPECT_TRUE(First(Body("\\nowidctlpar x")).format.orphan);
  // The format in force when the paragraph ends counts.
  std::vector<RichPara> p = Paras(Body("\\qc a\\par\\pard b\\qr\\par"));
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].format.align, RICH_ALIGN_CENTER);
  EXPECT_EQ(p[1].format.align, RICH_ALIGN_RIGHT);
}

TEST(RtfReaderFormat, Indents) {
  struct {
    const char* rtf;
    int lm, indent, rm;
  } cases[] = {
      {"\\li720\\fi-360", 300, -150, 0}, // a hanging first line
      {"\\li708\\fi-708", 295, -295, 0},
      {"\\li360\\fi-720", 150, -150, 0}, // not left of the text area
      {"\\fi-720", 0, 0, 0},
      {"\\li720\\fi360\\ri1440", 300, 150, 600},
      {"{\\pn\\pnlvlblt}\\li720\\fi-360", 150, 150, 0},
      {"{\\*\\pn\\pnlvlblt}\\li1080\\fi-360", 300, 150, 0},
      {"\\li-720\\fi-100\\ri-5", 0, 0, 0},
      {"\\li200000", 60000, 0, 0},
      // Word's second form of each indent follows the first; the last one holds.
      {"\\li720\\ri15346071728\\rin0\\lin360", 150, 0, 0},
      {"\\lin1440\\rin720", 600, 0, 300},
  };
  for (auto c : cases) {
    RichPara::Format f = First(Body(std::string(c.rtf) + " x")).format;
    EXPECT_EQ(f.lm, c.lm) << c.rtf;
    EXPECT_EQ(f.indent, c.indent) << c.rtf;
    EXPECT_EQ(f.rm, c.rm) << c.rtf;
  }
}

TEST(RtfReaderFormat, TabStops) {
  std::vector<RichPara::Tab> tabs =
      First(Body("\\tqr\\tx4320\\tx7200\\tldot\\tx1440\\tqc\\tlhyph\\tb2880 x")).format.tabs;
  ASSERT_EQ(tabs.size(), 4u);
  EXPECT_EQ(tabs[0].pos, 600);
  EXPECT_EQ(tabs[0].fillchar, 1);
  EXPECT_EQ(tabs[0].align, RICH_ALIGN_LEFT);
  EXPECT_EQ(tabs[1].pos, 1200);
  EXPECT_EQ(tabs[1].align, RICH_ALIGN_CENTER);
  EXPECT_EQ(tabs[1].fillchar, 2);
  EXPECT_EQ(tabs[2].pos, 1800);
  EXPECT_EQ(tabs[2].align, RICH_ALIGN_RIGHT);
  EXPECT_EQ(tabs[2].fillchar, 0);
  EXPECT_EQ(tabs[3].pos, 3000);
  EXPECT_EQ(tabs[3].align, RICH_ALIGN_LEFT);
  EXPECT_EQ(First(Body("\\tlul\\tqdec\\tx100\\pard x")).format.tabs.size(), 0u);
  EXPECT_EQ(First(Body("\\tlul\\tx-100 x")).format.tabs[0].fillchar, 3);
  EXPECT_EQ(First(Body("\\tlul\\tx-100 x")).format.tabs[0].pos, 0);
  std::string many;
  for (int i = 0; i < 1000; i++)
    many += "\\tx" + std::to_string(i);
  EXPECT_LE(First(Body(many + " x")).format.tabs.size(), 256u);
}

TEST(RtfReaderFormat, Bullets) {
  // A bullet level gives the round bullet; the list text is not kept.
  RichPara p =
      First(Body("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\li720\\fi-360 Item"));
  EXPECT_EQ(p.format.bullet, 1);
  EXPECT_EQ(ParaText(p), "Item");
  // A numbered level is the paragraph's numbering: its style and the texts around the
  // number; the list text, which shows the number, is not kept.
  p = First(Body("{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\li720\\fi-360 Item"));
  EXPECT_EQ(p.format.bullet, 0);
  EXPECT_EQ(p.format.GetNumberLevel(), 1);
  EXPECT_EQ(p.format.level_style[0], NUMBER_1);
  EXPECT_EQ(p.format.after_number, ".");
  EXPECT_EQ(p.format.lm, 150);
  EXPECT_EQ(p.format.indent, 150);
  EXPECT_EQ(ParaText(p), "Item");
  // A level without a number style keeps its list text as a text bullet.
  p = First(Body("{\\pntext (a)}{\\*\\pn\\pnlvlbody}Item"));
  EXPECT_EQ(ParaText(p), "(a)\tItem");
  // A "pn" without list text is a bullet.
  EXPECT_EQ(First(Body("{\\pn\\pnlvlbody}x")).format.bullet, 1);
  // The bullet lasts until "\pard".
  std::vector<RichPara> ps = Paras(Body("{\\pn\\pnlvlblt}a\\par b\\par\\pard c"));
  ASSERT_EQ(ps.size(), 3u);
  EXPECT_EQ(ps[1].format.bullet, 1);
  EXPECT_EQ(ps[2].format.bullet, 0);
  // A list text without "\pn" adds nothing.
  EXPECT_EQ(ParaText(First(Body("{\\pntext 1.\\tab}x"))), "x");
}

// Lists of the list table, as LibreOffice and Word write them: the list text before each
// paragraph is its text bullet, in the hanging indent.
TEST(RtfReaderFormat, ListText) {
  struct Case {
    const char* body;
    const char* text;
    int bullet, lm, indent;
  } cases[] = {
      {"\\pard\\plain{\\listtext\\pard\\plain  1.\\tab}\\ilvl0\\ls2 \\li720\\fi-360 One", "1.\tOne",
       BULLET_TEXT, 150, 150},
      {"\\pard\\fi-360\\li1440\\ls1\\ilvl1{\\listtext\\pard\\plain \\f2 o\\tab}{Two}", "o\tTwo", BULLET_TEXT,
       450, 150},
      // The empty number of a heading in an outline without numbers.
      {"\\pard\\s1\\b{\\listtext\\pard\\plain \\tab}\\ls1 \\li0\\fi0 Heading", "Heading", BULLET_NONE, 0, 0},
      // A "\\pn" level says what the paragraph is.
      {"{\\listtext 1.\\tab}{\\*\\pn\\pnlvlblt}\\li720\\fi-360 x", "x", BULLET_ROUND, 150, 150},
  };
  for (const Case& c : cases) {
    RichPara p = First(Body(c.body));
    EXPECT_EQ(ParaText(p), c.text) << c.body;
    EXPECT_EQ(p.format.bullet, c.bullet) << c.body;
    EXPECT_EQ(p.format.lm, c.lm) << c.body;
    EXPECT_EQ(p.format.indent, c.indent) << c.body;
  }
  // The list text belongs to its paragraph alone.
  std::vector<RichPara> ps = Paras(Body("{\\listtext 1.\\tab}\\li720\\fi-360 a\\par b"));
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[1].format.bullet, BULLET_NONE);
  EXPECT_EQ(ParaText(ps[1]), "b");
}

// Paragraph borders become the rule the model draws above a paragraph: the top border its
// own, a bottom border the next paragraph's in the same text, or its own when the paragraph
// is an empty line. Paragraphs boxed alike show no line between them; side borders and the
// widths of cell and character borders reach no rule.
TEST(RtfReaderFormat, ParagraphBordersBecomeRules) {
  struct {
    const char* rtf;
    const char* rules; // per paragraph of the body: width/style, "-" for none
  } cases[] = {
      {"\\pard\\brdrt\\brdrs\\brdrw30 A\\par\\pard B\\par", "13/0 -"},
      {"\\pard\\brdrt\\brdrs\\brdrw30 A\\par B\\par", "13/0 13/0"},
      {"\\pard\\brdrt\\brdrdot\\brdrw15 A\\par", "6/1"},
      {"\\pard\\brdrt\\brdrdash A\\par", "1/2"},
      // Without a line style a border draws nothing, whatever its width (as Google Docs
      // names every side of every paragraph); the style may follow the width.
      {"\\pard\\brdrt\\brdrl\\brdrb\\brdrr\\brdrbtw\\brdrbar A\\par\\pard B\\par", "- -"},
      {"\\pard\\brdrt\\brdrw30 A\\par", "-"},
      {"\\pard\\brdrt\\brdrw30\\brdrs A\\par", "13/0"},
      {"\\pard\\brdrb\\brdrthtnsg\\brdrw30 A\\par\\pard B\\par", "- 13/0"},
      {"\\pard\\brdrt\\brdrdashdotstr A\\par", "1/2"},
      {"\\pard\\brdrt\\brdrs\\brdrnone\\brdrw30 A\\par", "-"},
      {"\\pard\\brdrt\\brdrs\\brdrw30\\brdrnone A\\par", "-"},
      {"\\pard\\brdrl\\brdrs\\brdrw30\\box\\brdrw30 A\\par", "-"},
      {"\\pard\\brdrt\\brdrs\\brdrw30\\brdrl\\brdrs\\brdrw90 A\\par", "13/0"},
      {"\\pard\\brdrt\\brdrs\\brdrw30 A \\chbrdr\\brdrs\\brdrw90 B\\par", "13/0"},
      {"\\pard\\brdrb\\brdrs\\brdrw30 A\\par\\pard B\\par", "- 13/0"},
      {"\\pard\\brdrb\\brdrdb\\brdrw30\\par\\pard B\\par", "13/0 -"},
      {"\\pard\\brdrt\\brdrs\\brdrw30\\brdrb\\brdrs\\brdrw30 A\\par B\\par C\\par\\pard D\\par",
       "13/0 - - 13/0"},
      {"\\pard\\brdrb\\brdrs\\brdrw30 A\\par\\pard\\brdrt\\brdrs\\brdrw60 B\\par", "- 25/0"},
      {"\\pard\\brdrb\\brdrs\\brdrw30 A\\par{\\footer\\pard F\\par}\\pard B\\par", "- 13/0"},
      {"\\trowd\\cellx2000\\pard\\intbl\\brdrb\\brdrs\\brdrw30 A\\cell\\row\\pard B\\par", "- -"},
      {"\\pard\\brdrt\\brdrs\\brdrw15\\trowd\\clbrdrb\\brdrw90\\cellx2000\\intbl A\\cell\\row\\pard B\\par",
       "6/0 -"},
      // Border words end with their group: a width after it sets no border.
      {"{\\pard\\brdrb}\\brdrw60 Text\\par\\pard Next\\par", "- -"},
      {"\\pard{\\brdrt}\\brdrw60 Text\\par", "-"},
  };
  auto describe = [](const RichPara& p) {
    return p.format.ruler ? std::to_string(p.format.ruler) + "/" + std::to_string(p.format.rulerstyle) : "-";
  };
  for (auto c : cases) {
    RichText doc = Body(c.rtf);
    std::string rules;
    // The body's paragraphs with text or a rule, a table's first cell in its place.
    std::function<void(const RichTxt&)> add = [&](const RichTxt& txt) {
      for (int i = 0; i < txt.GetPartCount(); i++) {
        if (txt.IsTable(i)) {
          add(txt.GetPartTable(i).GetCell(0, 0).text);
          continue;
        }
        RichPara p = txt.GetPara(i, doc.GetStyles());
        if (p.part.GetCount() || p.format.ruler)
          rules += (rules.empty() ? "" : " ") + describe(p);
      }
    };
    add(doc);
    EXPECT_EQ(rules, c.rules) << c.rtf;
  }
  RichPara red =
      First(Body("{\\colortbl;\\red200\\green0\\blue0;}\\pard\\brdrt\\brdrs\\brdrw30\\brdrcf1 A\\par"));
  EXPECT_EQ(red.format.rulerink, Color(200, 0, 0));
}

} // namespace
} // namespace quibo
