// Line breaking, tabs, indents, alignment, spacing, justification and the line cache,
// measured with the test face: at height h, ascent 4h/5, descent h/5, every advance h/2.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/draw/font.h"
#include "richtext/layout/line_cache.h"
#include "richtext/layout/line_layout.h"
#include "tests/richtext/layout/para_windows.h"

namespace quibo {
namespace {

class LineLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { UseTestFontMetrics(true); }
  void TearDown() override { UseTestFontMetrics(false); }

  // A paragraph of one text run at height 100: 50 dots per character.
  static RichPara Para(const char32_t* text, RichPara::Format f = RichPara::Format()) {
    RichPara p;
    p.format = f;
    p.AppendText(WString(text), RichPara::CharFormat());
    return p;
  }
  static RichPara::Tab Tab(int pos, int align, int fill = 0) {
    RichPara::Tab t;
    t.pos = pos;
    t.align = (std::uint8_t)align;
    t.fillchar = (std::uint8_t)fill;
    return t;
  }
  // x (absolute, from the box's left edge) at which display character i starts.
  static int XOf(const RichPara::LineLayout& pl, int line, int i) {
    const RichPara::Line& l = pl.lines[line];
    int x = l.xpos;
    for (int k = l.start; k < i; k++)
      x += pl.advance[k];
    return x;
  }
};

TEST_F(LineLayoutTest, EmptyParagraphHasOneLineOfTheBaseFontAtSingleSpacing) {
  struct Case {
    int align, linespacing, indent;
    int xpos;
  } cases[] = {
      {1, 0, 0, 100},        {1, -2, 0, 100}, // line spacing does not apply
      {1, 0, 40, 140},                        // first indent of a plain paragraph
      {3, -1, 0, 100 + 400},                  // centred in avail = 800
      {2, 0, 0, 100 + 800},
  };
  for (const Case& c : cases) {
    RichPara p;
    p.format.lm = 100;
    p.format.rm = 100;
    p.format.align = c.align;
    p.format.linespacing = c.linespacing;
    p.format.indent = c.indent;
    RichPara::LineLayout pl = p.BreakLines(1000);
    ASSERT_EQ(pl.GetLineCount(), 1);
    const RichPara::Line& l = pl.lines[0];
    EXPECT_EQ(l.ascent, 80);
    EXPECT_EQ(l.descent, 20);
    EXPECT_EQ(l.external, 0);
    EXPECT_EQ(l.start, 0);
    EXPECT_EQ(l.len, 0);
    EXPECT_EQ(l.pos, 0);
    EXPECT_EQ(l.plen, 0);
    EXPECT_EQ(l.width, 0);
    EXPECT_EQ(l.xpos, c.xpos) << c.align << " " << c.indent;
  }
}

TEST_F(LineLayoutTest, BreaksAtSpacesAndInsideLongWords) {
  struct Case {
    const char32_t* text;
    int width;
    std::vector<std::pair<int, int>> lines; // (len, width) per line
  } cases[] = {
      {U"aaa bbb ccc", 400, {{8, 350}, {3, 150}}},
      {U"aaaaaaaaaa", 200, {{4, 200}, {4, 200}, {2, 100}}},
      {U"abc", 20, {{1, 50}, {1, 50}, {1, 50}}}, // the first character is always placed
      {U"ab  cd", 200, {{4, 150}, {2, 100}}},    // both spaces stay; the break one excluded
      {U"a b", 2147483647, {{3, 150}}},
  };
  for (const Case& c : cases) {
    RichPara::LineLayout pl = Para(c.text).BreakLines(c.width);
    ASSERT_EQ(pl.GetLineCount(), (int)c.lines.size()) << (const char*)ToUtf8(c.text).c_str();
    int pos = 0;
    for (size_t i = 0; i < c.lines.size(); i++) {
      EXPECT_EQ(pl.lines[i].len, c.lines[i].first);
      EXPECT_EQ(pl.lines[i].width, c.lines[i].second);
      EXPECT_EQ(pl.lines[i].pos, pos);
      EXPECT_EQ(pl.lines[i].plen, c.lines[i].first);
      pos += c.lines[i].first;
    }
  }
}

TEST_F(LineLayoutTest, LineSpacingScalesAscentAndDescentOnly) {
  struct Case {
    int linespacing, ascent, descent;
  } cases[] = {{0, 80, 20}, {-1, 120, 30}, {-2, 160, 40}, {-3, 92, 23}, {7, 80, 20}};
  for (const Case& c : cases) {
    RichPara::Format f;
    f.linespacing = c.linespacing;
    RichPara::LineLayout pl = Para(U"ab", f).BreakLines(1000);
    EXPECT_EQ(pl.lines[0].ascent, c.ascent) << c.linespacing;
    EXPECT_EQ(pl.lines[0].descent, c.descent) << c.linespacing;
  }
}

TEST_F(LineLayoutTest, TabAtTheRightEdge) {
  // A right tab whose target is exactly at avail stays on the line; a left or centre tab
  // with the same target moves to the next line.
  struct Case {
    int align;
    int lines;
  } cases[] = {{2, 1}, {1, 3}, {3, 3}};
  for (const Case& c : cases) {
    RichPara::Format f;
    f.tabs.push_back(Tab(1000, c.align));
    RichPara::LineLayout pl = Para(U"a\tb", f).BreakLines(1000);
    ASSERT_EQ(pl.GetLineCount(), c.lines) << c.align;
    if (c.align == 2) {
      EXPECT_EQ(pl.advance[1], 900); // right-aligned: b ends at the stop
      EXPECT_EQ(XOf(pl, 0, 2) + pl.advance[2], 1000);
      EXPECT_TRUE(pl.lines[0].withtabs);
    } else {
      EXPECT_EQ(pl.lines[0].len, 1);
      EXPECT_EQ(pl.lines[1].start, 1); // the tab starts the next line
      EXPECT_EQ(pl.lines[1].len, 1);
    }
  }
}

TEST_F(LineLayoutTest, RightMeasuredStopResolvesTheSameMidLineAndAtALineStart) {
  // Bit 27: the distance back from the right end of the line's text area,
  // width - rm - 100 = 700, wherever the tab stands.
  RichPara::Format f;
  f.lm = 100;
  f.rm = 200;
  f.tabs.push_back(Tab(RichPara::Tab::RIGHTPOS | 100, 1));
  {
    RichPara::LineLayout pl = Para(U"a\tb", f).BreakLines(1000);
    ASSERT_EQ(pl.GetLineCount(), 1);
    EXPECT_EQ(XOf(pl, 0, 2), 700);
  }
  {
    RichPara::LineLayout pl = Para(U"\tb", f).BreakLines(1000);
    ASSERT_EQ(pl.GetLineCount(), 1);
    EXPECT_EQ(XOf(pl, 0, 1), 700);
  }
  {
    // A tab that starts the second line (after a break inside the word).
    RichPara::LineLayout pl = Para(U"aaaaaaaaaaaaaa\tb", f).BreakLines(1000);
    ASSERT_EQ(pl.GetLineCount(), 2);
    EXPECT_EQ(pl.lines[1].start, 14);
    EXPECT_EQ(XOf(pl, 1, 15), 700);
  }
}

TEST_F(LineLayoutTest, TabStopsAlignAndFill) {
  struct Case {
    int align, fill;
    const char32_t* text;
    int advance; // of the tab
    int code;
  } cases[] = {
      {1, 0, U"a\tbb", 450, 9},          // left: b starts at 500
      {2, 1, U"a\tbb", 350, 10},         // right: bb ends at 500
      {3, 2, U"a\tbb", 400, 11},         // centre: bb centred on 500
      {2, 3, U"a\tbbbbbbbbbbbb", 0, 12}, // following text wider than the room: advance 0
      {1, 9, U"a\tb", 450, 9},           // an unknown fill kind draws no leader
  };
  for (const Case& c : cases) {
    RichPara::Format f;
    f.tabs.push_back(Tab(500, c.align, c.fill));
    RichPara::LineLayout pl = Para(c.text, f).BreakLines(2000);
    EXPECT_EQ(pl.advance[1], c.advance) << c.align << " " << c.fill;
    EXPECT_EQ(pl.text[1], c.code);
  }
}

TEST_F(LineLayoutTest, DefaultTabsAndNearestStop) {
  RichPara::Format f;
  f.tabsize = 300;
  f.tabs.push_back(Tab(800, 1));
  f.tabs.push_back(Tab(400, 1));
  RichPara::LineLayout pl = Para(U"a\tb\tc\td", f).BreakLines(5000);
  EXPECT_EQ(XOf(pl, 0, 2), 400); // the nearest stop, whatever the list order
  EXPECT_EQ(XOf(pl, 0, 4), 800);
  EXPECT_EQ(XOf(pl, 0, 6), 900); // past the stops: the next multiple of 300 after 850
  f.tabs.clear();
  f.tabsize = 0; // no stop and no tab size: the tab takes no room
  RichPara::LineLayout pl0 = Para(U"a\tb", f).BreakLines(5000);
  EXPECT_EQ(pl0.advance[1], 0);
}

TEST_F(LineLayoutTest, TextBulletTabStopsAtTheIndent) {
  RichPara::Format f;
  f.bullet = 5;
  f.indent = 300;
  f.lm = 100;
  RichPara::LineLayout pl = Para(U"1.\tItem", f).BreakLines(5000);
  EXPECT_EQ(pl.first_indent, 0);
  EXPECT_EQ(pl.next_indent, 300);
  EXPECT_EQ(XOf(pl, 0, 3), 400); // lm + indent
  // A nearer explicit stop wins.
  f.tabs.push_back(Tab(250, 1));
  RichPara::LineLayout pl2 = Para(U"1.\tItem", f).BreakLines(5000);
  EXPECT_EQ(XOf(pl2, 0, 3), 250);
}

// A plain paragraph's negative indent: the first line hangs left of lm (never left of
// the text area), later lines start at lm, and the first tab stops at lm unless an
// explicit stop comes first.
TEST_F(LineLayoutTest, HangingFirstLine) {
  struct Case {
    const char* what;
    int lm, indent, tabsize;
    std::vector<RichPara::Tab> stops;
    int first_x, tab_end; // the first line's x; where the text after "1.<tab>" starts
  } cases[] = {
      {"the margin is the stop", 300, -300, 296, {}, 0, 300},
      {"a default stop before lm is passed", 300, -300, 100, {}, 0, 300},
      {"a nearer explicit stop wins", 300, -300, 296, {Tab(200, RICH_ALIGN_LEFT)}, 0, 200},
      {"a stop beyond lm does not", 300, -300, 296, {Tab(500, RICH_ALIGN_LEFT)}, 0, 300},
      {"a stop at lm keeps its alignment", 300, -300, 296, {Tab(300, RICH_ALIGN_RIGHT)}, 0, 100},
      {"partly hanging", 300, -150, 296, {}, 150, 300},
      {"never left of the text area", 300, -500, 296, {}, 0, 300},
      {"a positive indent has no stop at lm", 300, 100, 296, {}, 400, 592},
  };
  for (const Case& c : cases) {
    RichPara::Format f;
    f.lm = c.lm;
    f.indent = c.indent;
    f.tabsize = c.tabsize;
    f.tabs = c.stops;
    RichPara::LineLayout pl = Para(U"1.\tItem", f).BreakLines(5000);
    ASSERT_EQ(pl.GetLineCount(), 1) << c.what;
    EXPECT_EQ(pl.lines[0].xpos, c.first_x) << c.what;
    EXPECT_EQ(XOf(pl, 0, 3), c.tab_end) << c.what;
  }
  // Width 600, lm 300: the first line has 600 dots, the later ones 300.
  RichPara::Format f;
  f.lm = 300;
  f.indent = -300;
  f.align = RICH_ALIGN_JUSTIFY;
  RichPara::LineLayout pl = Para(U"aaaa aaaa aaaa", f).BreakLines(600);
  ASSERT_EQ(pl.GetLineCount(), 2);
  EXPECT_EQ(pl.lines[0].len, 10);
  EXPECT_EQ(pl.lines[0].xpos, 0);
  EXPECT_EQ(pl.lines[0].width, 450);
  EXPECT_EQ(pl.lines[1].xpos, 300);
  pl.Justify(f);
  EXPECT_EQ(XOf(pl, 0, 9), 600); // justified to the right edge from the hanging start
}

TEST_F(LineLayoutTest, IndentsOfBulletsAndNumbering) {
  struct Case {
    int bullet;
    bool numbered;
    int first, next;
  } cases[] = {{0, false, 200, 0}, {1, false, 200, 200}, {0, true, 200, 200}, {5, false, 0, 200}};
  for (const Case& c : cases) {
    RichPara::Format f;
    f.indent = 200;
    f.bullet = c.bullet;
    if (c.numbered)
      f.level_style[0] = 1;
    RichPara::LineLayout pl = Para(U"aaaa aaaa", f).BreakLines(400);
    EXPECT_EQ(pl.first_indent, c.first);
    EXPECT_EQ(pl.next_indent, c.next);
    ASSERT_EQ(pl.GetLineCount(), 2);
    EXPECT_EQ(pl.lines[0].xpos, c.first);
    EXPECT_EQ(pl.lines[1].xpos, c.next);
  }
}

TEST_F(LineLayoutTest, CentredAndRightLinesWithTabsAreLaidOutLeft) {
  for (int align : {2, 3}) {
    RichPara::Format f;
    f.align = align;
    EXPECT_GT(Para(U"ab", f).BreakLines(1000).lines[0].xpos, 0);
    EXPECT_EQ(Para(U"a\tb", f).BreakLines(1000).lines[0].xpos, 0);
  }
}

TEST_F(LineLayoutTest, JustificationSpreadsTheExtraRoomOverInnerSpaces) {
  RichPara::Format f;
  f.align = 4;
  // Line 0 is "a b c d " (width 350 in avail 360): 10 dots over 3 inner spaces in 16.16
  // steps give +3 each (9 in total); the trailing break space is not widened.
  RichPara::LineLayout pl = Para(U"a b c d eeeee", f).BreakLines(360);
  ASSERT_EQ(pl.GetLineCount(), 2);
  pl.Justify(f);
  EXPECT_EQ(pl.advance[1], 53);
  EXPECT_EQ(pl.advance[3], 53);
  EXPECT_EQ(pl.advance[5], 53);
  EXPECT_EQ(pl.advance[7], 50);
  for (int i = 8; i < 13; i++)
    EXPECT_EQ(pl.advance[i], 50);    // the last line keeps natural spacing
  EXPECT_EQ(pl.lines[0].width, 350); // widths are not changed
  pl.Justify(f);                     // once per layout
  EXPECT_EQ(pl.advance[1], 53);
}

TEST_F(LineLayoutTest, JustificationLeavesTabLinesAndHugeExtrasSound) {
  RichPara::Format f;
  f.align = 4;
  RichPara::LineLayout pl = Para(U"a\tb c dddddddddd", f).BreakLines(500);
  ASSERT_GE(pl.GetLineCount(), 2);
  pl.Justify(f);
  EXPECT_EQ(pl.advance[3], 50); // the space in a line with a tab keeps its width
  // Line 0 "a b " before a word of 10000-dot letters: the one inner space takes an
  // extra 99850 dots, whose 16.16 step does not fit 32 bits.
  RichPara p;
  p.format = f;
  RichPara::CharFormat big;
  big.Height(20000);
  p.AppendText(WString(U"a b "), RichPara::CharFormat());
  p.AppendText(WString(U"WWWWWWWWWWW"), big);
  RichPara::LineLayout pw = p.BreakLines(100000);
  ASSERT_EQ(pw.GetLineCount(), 3);
  EXPECT_EQ(pw.lines[0].len, 4);
  EXPECT_EQ(pw.lines[0].width, 150);
  pw.Justify(f);
  EXPECT_EQ(pw.advance[1], 50 + 99850);
  EXPECT_EQ(XOf(pw, 0, 3), 100000);
}

TEST_F(LineLayoutTest, SmallCapitalsMeasureLowerCaseAsUpperCaseAtFourFifths) {
  RichPara p;
  RichPara::CharFormat cf;
  cf.capitals = true;
  p.AppendText(WString(U"aB"), cf);
  RichPara::LineLayout pl = p.BreakLines(1000);
  ASSERT_EQ(pl.clen, 2);
  EXPECT_EQ(pl.text[0], 'A');
  EXPECT_EQ(pl.advance[0], 40);
  EXPECT_EQ(pl.FormatAt(0)->GetHeight(), 80);
  EXPECT_EQ(pl.Height(0).ascent, 64);
  EXPECT_EQ(pl.text[1], 'B');
  EXPECT_EQ(pl.advance[1], 50);
  EXPECT_EQ(pl.FormatAt(1)->GetHeight(), 100);
  EXPECT_EQ(pl.formats.size(), 2u);
}

TEST_F(LineLayoutTest, ScriptsMeasureAdvancesAtThreeFifths) {
  RichPara p;
  RichPara::CharFormat cf;
  cf.script = 1;
  p.AppendText(WString(U"ab"), cf);
  RichPara::LineLayout pl = p.BreakLines(1000);
  EXPECT_EQ(pl.advance[0], 30);
  EXPECT_EQ(pl.Height(0).ascent, 80); // metrics of the full font
}

TEST_F(LineLayoutTest, FieldsAndObjects) {
  RichPara p;
  p.AppendText(WString(U"ab"), RichPara::CharFormat());
  RichPara::Part& fp = p.part.Add();
  fp.field = "TEST";
  fp.fieldpart.Add().text = U"123";
  RichObject o;
  o.SetData(Value(String("payload")));
  o.SetSize(300, 200);
  o.SetYDelta(40);
  p.AppendObject(o, RichPara::CharFormat());
  RichPara::LineLayout pl = p.BreakLines(5000);
  EXPECT_EQ(pl.len, 4);
  EXPECT_EQ(pl.clen, 6);
  EXPECT_EQ(CountDisplayChars(p.part), 6);
  for (int i = 2; i < 5; i++)
    EXPECT_EQ(pl.Pos(i), 2); // every display character of the field maps to it
  EXPECT_EQ(pl.Pos(5), 3);
  EXPECT_EQ(pl.text[5], 'x');
  EXPECT_EQ(pl.advance[5], 300);
  EXPECT_EQ(pl.Height(5).ascent, 160);
  EXPECT_EQ(pl.Height(5).descent, 40);
  EXPECT_EQ(pl.Height(5).ydelta, 40);
  ASSERT_NE(pl.Height(5).object, nullptr);
  EXPECT_EQ(pl.Height(5).object->GetSize(), Size(300, 200));
  EXPECT_EQ(pl.lines[0].ascent, 160);
  EXPECT_EQ(pl.lines[0].plen, 4);
}

TEST_F(LineLayoutTest, LengthWithoutDisplayCharactersGivesOneEmptyLine) {
  RichPara p;
  p.part.Add().field = "NOTHING"; // a field that shows nothing
  RichPara::LineLayout pl = p.BreakLines(1000);
  EXPECT_EQ(pl.len, 1);
  EXPECT_EQ(pl.clen, 0);
  ASSERT_EQ(pl.GetLineCount(), 1);
  EXPECT_EQ(pl.lines[0].ascent, 0);
  EXPECT_EQ(pl.lines[0].pos, 0);
  EXPECT_EQ(pl.lines[0].plen, 1);
}

TEST_F(LineLayoutTest, FontOfHeightZeroMeasuresZero) {
  RichPara p;
  RichPara::CharFormat cf;
  cf.Height(0);
  p.AppendText(WString(U"abc"), cf);
  RichPara::LineLayout pl = p.BreakLines(1000);
  EXPECT_EQ(pl.advance[0], 0);
  EXPECT_EQ(pl.lines[0].ascent, 0);
}

TEST_F(LineLayoutTest, CacheHitsByIdAndWidth) {
  LineLayoutCache::Clear();
  RichPara p = Para(U"a b c d eeeee", [] {
    RichPara::Format f;
    f.align = 4;
    return f;
  }());
  p.cacheid = 0x7777000001;
  {
    RichPara::LineLayout pl = p.BreakLines(360);
    EXPECT_FALSE(pl.justified);
    pl.Justify(p.format);
  }
  EXPECT_EQ(LineLayoutCache::GetCount(), 1);
  {
    RichPara::LineLayout pl = p.BreakLines(360);
    EXPECT_EQ(LineLayoutCache::GetCount(), 0); // taken out while held
    EXPECT_TRUE(pl.justified);                 // the justified state travels along
    EXPECT_FALSE(pl.incache);
    EXPECT_EQ(pl.advance[1], 53);
  }
  {
    RichPara::LineLayout pl = p.BreakLines(500); // another width: laid out anew
    EXPECT_FALSE(pl.justified);
    EXPECT_EQ(LineLayoutCache::GetCount(), 1);
  }
  EXPECT_EQ(LineLayoutCache::GetCount(), 2);
  p.cacheid = 0; // not cacheable
  { RichPara::LineLayout pl = p.BreakLines(360); }
  EXPECT_EQ(LineLayoutCache::GetCount(), 2);
}

TEST_F(LineLayoutTest, CacheKeepsAtMost65LayoutsAndAbout10000Characters) {
  LineLayoutCache::Clear();
  RichPara p = Para(U"ab");
  for (int i = 0; i < 100; i++) {
    p.cacheid = 0x7777100000 + i;
    RichPara::LineLayout pl = p.BreakLines(1000);
  }
  EXPECT_EQ(LineLayoutCache::GetCount(), 65);
  LineLayoutCache::Clear();
  WString big(3000, U'a');
  RichPara q;
  q.AppendText(big, RichPara::CharFormat());
  for (int i = 0; i < 6; i++) {
    q.cacheid = 0x7777200000 + i;
    RichPara::LineLayout pl = q.BreakLines(1000);
  }
  // The front entry is not counted; three older ones (9000) stay, a fourth would reach
  // 12000.
  EXPECT_EQ(LineLayoutCache::GetCount(), 4);
  LineLayoutCache::Clear();
}

// A long paragraph keeps only its lines and builds the characters of the lines in use
// again: they must be what the whole layout holds, in any order of asking, justified or
// not, with tabs of every kind, fields, objects, capitals and line ends.
TEST_F(LineLayoutTest, LinesBuiltAgainMatchTheWholeLayout) {
  RichObject object;
  object.SetData(Value(String("payload")));
  object.SetSize(300, 200);
  object.SetYDelta(40);
  auto mixed = [&](int align) {
    RichPara p;
    p.format.align = align;
    p.format.tabs.push_back(Tab(300, 1));
    p.format.tabs.push_back(Tab(600, 2, 1));
    p.format.tabs.push_back(Tab(900, 3, 2));
    RichPara::CharFormat caps, small;
    caps.capitals = true;
    small.script = 2;
    for (int i = 0; i < 3; i++) {
      p.AppendText(WString(U"one two\tthree four five\tsix seven\teight nine ten "), RichPara::CharFormat());
      p.AppendText(WString(U"Small capitals here "), caps);
      RichPara::Part& field = p.part.Add();
      field.field = "TEST";
      field.fieldpart.Add().text = U"12 345";
      p.AppendObject(object, RichPara::CharFormat());
      p.AppendText(WString(U" low words\nafter a line end and more words to wrap "), small);
    }
    return p;
  };
  RichPara plain = Para(
      U"a bb ccc dddd eeeee ffffff ggggggg a bb ccc dddd eeeee ffffff ggggggg "
      U"hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh i j k");
  plain.format.align = 4;
  const RichPara cases[] = {mixed(1), mixed(2), mixed(3), mixed(4), plain};
  for (const RichPara& p : cases) {
    RichPara::LineLayout whole, part;
    whole.window_chars = 0;
    whole.Build(p, 1000);
    whole.Justify(p.format);
    part.window_chars = 8;
    part.Build(p, 1000);
    ASSERT_TRUE(part.partial);
    ASSERT_EQ(part.GetLineCount(), whole.GetLineCount());
    const int n = whole.GetLineCount();
    ASSERT_GT(n, 6);
    part.Realize(p, n / 2); // realized before the justification, and after it
    part.Justify(p.format);
    std::vector<int> order;
    for (int i = n / 2; i < n; i++)
      order.push_back(i);
    for (int i = n - 1; i >= 0; i--)
      order.push_back(i);
    for (int i : order) {
      const RichPara::Line& a = whole.lines[i];
      const RichPara::Line& b = part.lines[i];
      ASSERT_EQ(std::tie(a.start, a.len, a.pos, a.plen, a.xpos, a.width, a.ascent, a.descent, a.withtabs),
                std::tie(b.start, b.len, b.pos, b.plen, b.xpos, b.width, b.ascent, b.descent, b.withtabs))
          << "line " << i;
      part.Realize(p, i);
      for (int k = a.start; k < std::min(a.start + a.len + 1, whole.clen); k++) {
        EXPECT_EQ(part.Pos(k), whole.Pos(k)) << "line " << i << " char " << k;
        if (k == a.start + a.len)
          break; // only the position where the line ends
        EXPECT_EQ(part.Text(k), whole.Text(k)) << "line " << i << " char " << k;
        EXPECT_EQ(part.Advance(k), whole.Advance(k)) << "line " << i << " char " << k;
        const RichPara::HeightInfo &ha = whole.Height(k), &hb = part.Height(k);
        EXPECT_EQ(std::tie(ha.ascent, ha.descent, ha.external, ha.ydelta),
                  std::tie(hb.ascent, hb.descent, hb.external, hb.ydelta));
        EXPECT_EQ(ha.object != nullptr, hb.object != nullptr);
        ASSERT_EQ(whole.FormatAt(k) != nullptr, part.FormatAt(k) != nullptr);
        if (whole.FormatAt(k)) {
          EXPECT_TRUE(*whole.FormatAt(k) == *part.FormatAt(k)) << "line " << i << " char " << k;
        }
      }
    }
  }
}

using test::WindowsOf;

// Lines and, for the lines asked, the characters built again of a layout made whole.
void ExpectLinesOf(const RichPara::LineLayout& whole, RichPara::LineLayout& made, LineSource src,
                   const std::vector<int>& realized, const std::string& what) {
  ASSERT_EQ(made.GetLineCount(), whole.GetLineCount()) << what;
  ASSERT_EQ(made.clen, whole.clen) << what;
  for (int i = 0; i < whole.GetLineCount(); i++) {
    const RichPara::Line& a = whole.lines[i];
    const RichPara::Line& b = made.lines[i];
    ASSERT_EQ(
        std::tie(a.start, a.len, a.pos, a.plen, a.xpos, a.width, a.ascent, a.descent, a.external, a.withtabs),
        std::tie(b.start, b.len, b.pos, b.plen, b.xpos, b.width, b.ascent, b.descent, b.external, b.withtabs))
        << what << " line " << i;
  }
  for (int i : realized) {
    made.Realize(src, i);
    const RichPara::Line& l = whole.lines[i];
    for (int k = l.start; k < std::min(l.start + l.len, whole.clen); k++) {
      ASSERT_EQ(made.Text(k), whole.Text(k)) << what << " line " << i << " char " << k;
      ASSERT_EQ(made.Advance(k), whole.Advance(k)) << what << " line " << i << " char " << k;
      EXPECT_EQ(made.Height(k).ascent, whole.Height(k).ascent) << what << " line " << i << " char " << k;
      EXPECT_EQ(made.Height(k).object != nullptr, whole.Height(k).object != nullptr) << what;
      ASSERT_EQ(made.FormatAt(k) != nullptr, whole.FormatAt(k) != nullptr) << what;
      if (whole.FormatAt(k)) {
        EXPECT_TRUE(*whole.FormatAt(k) == *made.FormatAt(k)) << what << " line " << i << " char " << k;
      }
    }
  }
}

// Text with tabs of every kind, capitals, a smaller script, raised objects and a taller
// face: chars characters of it, without fields.
RichPara MixedWithoutFields(std::mt19937& rng, int chars, RichPara::Format f) {
  static const char32_t* const kWords[] = {U"one ",      U"two\t",
                                           U"three ",    U"seven\teight ",
                                           U"wrapping ", U"averyveryveryverylongwordthatdoesnotfitonaline "};
  RichObject object;
  object.SetData(Value(String("payload")));
  object.SetSize(300, 200);
  object.SetYDelta(40);
  RichPara p;
  p.format = f;
  while (p.GetLength() < chars) {
    RichPara::CharFormat cf;
    switch (rng() % 6) {
      case 0: cf.capitals = true; break;
      case 1: cf.script = 2; break;
      case 2: cf.Height(160); break;
      default: break;
    }
    if (rng() % 15 == 0)
      p.AppendObject(object, cf);
    else
      p.AppendText(WString(kWords[rng() % std::size(kWords)]), cf);
  }
  return p;
}

// A layout read a window at a time is the whole layout: the lines and every line's
// characters, justified or not, with a bullet, a number or an indent, at several widths.
TEST_F(LineLayoutTest, LinesFromWindowsMatchTheWholeLayout) {
  std::mt19937 rng(3);
  for (int k = 0; k < 8; k++) {
    RichPara::Format f;
    f.align = k % 4 == 3 ? 4 : k % 3 + 1;
    f.tabs = {Tab(300, 1), Tab(600, 2, 1), Tab(900, 3, 2)};
    f.bullet = k == 1 ? 1 : 0;
    f.level_style[0] = k == 2 ? 1 : 0;
    f.indent = k == 4 ? 200 : k == 5 ? -150 : 0;
    f.lm = k == 5 ? 300 : 0;
    const RichPara p = MixedWithoutFields(rng, 1500, f);
    const int width = 700 + 150 * (k % 3);
    RichPara::LineLayout whole;
    whole.window_chars = 0;
    whole.Build(p, width);
    whole.Justify(f);
    const WindowsOf windows(p);
    RichPara::LineLayout made;
    made.window_chars = 64;
    made.BuildWindows(windows, f, p.GetLength(), width);
    ASSERT_TRUE(made.windowed);
    made.Justify(f);
    std::vector<int> lines;
    for (int i = whole.GetLineCount() - 1; i >= 0; i -= 3)
      lines.push_back(i);
    ExpectLinesOf(whole, made, windows, lines, "case " + std::to_string(k));
  }
}

// After each edit, laying out again near it gives what a layout made anew gives: keys,
// words and removals anywhere (the first line and the last among them), a range given
// other formats, and runs of edits before the next look.
TEST_F(LineLayoutTest, LinesBrokenAgainNearAnEditMatchALayoutMadeAnew) {
  for (unsigned seed = 1; seed <= 4; seed++) {
    std::mt19937 rng(seed);
    RichPara::Format f;
    f.align = seed == 2 ? 4 : 1;
    f.tabs = {Tab(300, 1), Tab(600, 2, 1), Tab(900, 3, 2)};
    f.bullet = seed == 3 ? 1 : 0;
    f.indent = seed == 4 ? -100 : 0;
    f.lm = seed == 4 ? 200 : 0;
    RichPara p = MixedWithoutFields(rng, 3000, f);
    const WindowsOf windows(p);
    RichPara::LineLayout made;
    made.window_chars = 64;
    made.BuildWindows(windows, f, p.GetLength(), 1000);
    made.Justify(f);
    for (int step = 0; step < 150; step++) {
      const std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      const int len = p.GetLength();
      const int pos = step % 11 == 0 ? 0 : step % 13 == 0 ? len : int(rng() % (len + 1));
      const int removed = rng() % 3 == 0 ? std::min(len - pos, int(rng() % 80)) : 0;
      RichPara with = MixedWithoutFields(rng, rng() % 4 == 0 ? 0 : int(rng() % 3) == 0 ? 60 : 1, f);
      if (step % 7 == 3) {
        // The same characters in another format.
        RichPara range = p;
        range.Trim(pos + removed);
        range.Mid(pos);
        with = range;
        for (RichPara::Part& x : with.part)
          x.format.Height(x.format.GetHeight() == 160 ? 100 : 160);
      }
      RichPara tail = p;
      p.Trim(pos);
      tail.Mid(pos + removed);
      for (const RichPara::Part& x : with.part)
        p.part.Add(x);
      for (const RichPara::Part& x : tail.part)
        p.part.Add(x);
      made.Rebreak(windows, f, pos, removed, with.GetLength());
      if (step % 3 == 1)
        continue; // the next edit before the next look
      RichPara::LineLayout anew;
      anew.window_chars = 0;
      anew.Build(p, 1000);
      anew.Justify(f);
      int at = 0;
      while (at + 1 < anew.GetLineCount() && anew.lines[at + 1].start <= pos)
        at++;
      ExpectLinesOf(anew, made, windows, {std::max(0, at - 1), at, anew.GetLineCount() - 1}, what);
      if (HasFailure())
        return;
    }
  }
}

TEST_F(LineLayoutTest, MoveLeavesTheSourceEmptyAndPointersValid) {
  RichPara p = Para(U"ab");
  RichPara::LineLayout a = p.BreakLines(1000);
  const RichPara::CharFormat* f = a.FormatAt(0);
  RichPara::LineLayout b(std::move(a));
  EXPECT_EQ(b.FormatAt(0), f);
  EXPECT_EQ(&b.formats.front(), f);
  EXPECT_TRUE(a.lines.empty());
  EXPECT_EQ(a.cacheid, 0);
}

} // namespace
} // namespace quibo
