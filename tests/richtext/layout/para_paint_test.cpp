// Paragraph painting: what reaches the drawing target, recorded, and one paragraph
// rendered into an image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/draw/font.h"
#include "platform/draw/image_draw.h"
#include "recording_draw.h"
#include "richtext/layout/line_layout.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/layout/para_paint.h"
#include "richtext/layout/rich_text_icons.h"
#include "test_png.h"

namespace quibo {
namespace {

using test::DrawnOp;
using test::RecordingDraw;

std::vector<Rect>& Selections() {
  static std::vector<Rect> s;
  return s;
}
void RecordSelection(Draw&, int x, int y, int cx, int cy) { Selections().push_back(RectC(x, y, cx, cy)); }

class ParaPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestFontMetrics(true);
    Selections().clear();
    pi.zoom = Zoom(1, 1);
  }
  void TearDown() override { UseTestFontMetrics(false); }

  static RichPara Para(const char32_t* text, RichPara::Format f = RichPara::Format(),
                       RichPara::CharFormat cf = RichPara::CharFormat()) {
    RichPara p;
    p.format = f;
    p.AppendText(WString(text), cf);
    return p;
  }
  static RichPara::Tab Tab(int pos, int align, int fill) {
    RichPara::Tab t;
    t.pos = pos;
    t.align = (std::uint8_t)align;
    t.fillchar = (std::uint8_t)fill;
    return t;
  }
  // Paints p at the top of an endless page 1000 dots wide, with the positions in
  // spellerror misspelt; returns the context after.
  RichLayoutContext Paint(const RichPara& p, Draw& w, int width = 1000, const BitSet& spellerror = BitSet()) {
    SimplePageDraw pw(w);
    RichLayoutContext rc;
    rc.page = Rect(0, 0, width, 100000);
    p.Paint(pw, rc, pi, RichPara::Number(), spellerror, true);
    return rc;
  }

  PaintInfo pi;
};

TEST_F(ParaPaintTest, LinkRunSendsOneEscapeBeforeAndAnEmptyOneAfter) {
  RichPara::CharFormat cf;
  cf.link = "https://example.org/";
  RecordingDraw w;
  Paint(Para(U"ab", RichPara::Format(), cf), w);
  std::vector<DrawnOp> esc = w.Of(DrawnOp::ESCAPE);
  ASSERT_EQ(esc.size(), 2u);
  EXPECT_EQ(esc[0].escape, "url:https://example.org/");
  EXPECT_EQ(esc[1].escape, "url:");
  std::vector<DrawnOp> text = w.Of(DrawnOp::TEXT);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].text, U"ab");
  EXPECT_TRUE(text[0].font.IsUnderline());
  EXPECT_EQ(text[0].color, pi.hyperlink);
  // The escapes bracket the text.
  auto at = [&](DrawnOp::Kind k) {
    return std::find_if(w.ops.begin(), w.ops.end(), [&](const DrawnOp& o) { return o.kind == k; }) -
           w.ops.begin();
  };
  EXPECT_LT(at(DrawnOp::ESCAPE), at(DrawnOp::TEXT));
}

TEST_F(ParaPaintTest, InkOverrideKeepsLinksInTheOverrideAndDropsPapers) {
  RichPara::CharFormat cf;
  cf.link = "x";
  cf.paper = Color(1, 2, 3);
  cf.ink = Color(4, 5, 6);
  pi.coloroverride = Color(200, 0, 200);
  RecordingDraw w;
  Paint(Para(U"ab", RichPara::Format(), cf), w);
  EXPECT_TRUE(w.RectsOf(Color(1, 2, 3)).empty());
  std::vector<DrawnOp> text = w.Of(DrawnOp::TEXT);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].color, Color(200, 0, 200));
  // Without the override, the paper is drawn behind the run over the line height.
  pi.coloroverride = Null;
  RecordingDraw w2;
  Paint(Para(U"ab", RichPara::Format(), cf), w2);
  std::vector<DrawnOp> paper = w2.RectsOf(Color(1, 2, 3));
  ASSERT_EQ(paper.size(), 1u);
  EXPECT_EQ(paper[0].r, Rect(0, 0, 100, 100));
}

// The leader glyphs c of the drawn text, one place (left edge) and colour each. Leaders
// come a batch per call, placed by their advances.
struct LeaderGlyph {
  int x;
  Color color;
};
std::vector<LeaderGlyph> LeaderGlyphs(const RecordingDraw& w, char32_t c, int* calls = nullptr) {
  std::vector<LeaderGlyph> out;
  if (calls)
    *calls = 0;
  for (const DrawnOp& op : w.Of(DrawnOp::TEXT)) {
    if (op.text.empty() || op.text.find_first_not_of(c) != std::u32string::npos)
      continue;
    if (calls)
      ++*calls;
    int x = op.r.left;
    for (std::size_t i = 0; i < op.text.size(); i++) {
      out.push_back(LeaderGlyph{x, op.color});
      x += op.dx.empty() ? 0 : op.dx[i];
    }
  }
  return out;
}

TEST_F(ParaPaintTest, LeadersOfDifferentLinesLineUp) {
  // Dot leaders from different start points: every dot sits on a multiple of the
  // dot's width (50 in the test face) and ends before the tab's end.
  RichPara::Format f;
  f.tabs.push_back(Tab(800, 1, 1));
  for (const char32_t* text : {U"a\tb", U"aaa\tb", U"aa\tb"}) {
    RecordingDraw w;
    Paint(Para(text, f), w);
    int calls = 0;
    std::vector<LeaderGlyph> dots = LeaderGlyphs(w, U'.', &calls);
    int tab = 50 * (int)std::u32string_view(text).find(U'\t');
    for (const LeaderGlyph& d : dots) {
      EXPECT_EQ(d.x % 50, 0);
      EXPECT_LE(d.x + 50, 800);
      EXPECT_GE(d.x, tab);
      EXPECT_EQ(d.color, Black()); // black through the ink rule
    }
    // Every place of the grid between the tab's start and end has its dot, in one call.
    EXPECT_EQ(int(dots.size()), (800 - (tab + 49) / 50 * 50) / 50) << (const char*)ToUtf8(text).c_str();
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(ParaPaintTest, LeadersFollowTheInkRule) {
  RichPara::Format f;
  f.tabs.push_back(Tab(800, 1, 2));
  pi.coloroverride = Color(0, 0, 255);
  RecordingDraw w;
  Paint(Para(U"a\tb", f), w);
  std::vector<LeaderGlyph> dashes = LeaderGlyphs(w, U'-');
  for (const LeaderGlyph& d : dashes)
    EXPECT_EQ(d.color, Color(0, 0, 255));
  EXPECT_GT(dashes.size(), 0u);
}

TEST_F(ParaPaintTest, LeaderOfZeroWidthDrawsNothing) {
  // At 1/1000 the drawing font is 1 unit high and its dot has no width: no leader, and
  // no endless loop.
  RichPara::Format f;
  f.tabs.push_back(Tab(800, 1, 1));
  pi.zoom = Zoom(1, 1000);
  RecordingDraw w;
  Paint(Para(U"a\tb", f), w);
  for (const DrawnOp& op : w.Of(DrawnOp::TEXT))
    EXPECT_NE(op.text, U".");
}

TEST_F(ParaPaintTest, HorzLineStyles) {
  struct Case {
    int cx, cy, style;
    std::vector<Rect> rects;
  } cases[] = {
      {10, 2, 0, {RectC(0, 0, 10, 2)}},
      {10, 2, 1, {RectC(0, 0, 2, 2), RectC(4, 0, 2, 2), RectC(8, 0, 2, 2)}},
      {11, 2, 2, {RectC(0, 0, 4, 2), RectC(8, 0, 3, 2)}}, // the last dash is cut
      {10, 0, 1, {}},                                     // thickness 0: nothing (no endless loop)
      {10, -3, 2, {}},
      {0, 2, 1, {}},
  };
  for (const Case& c : cases) {
    RecordingDraw w;
    DrawHorzLineStyled(w, 0, 0, c.cx, c.cy, Black(), c.style);
    std::vector<Rect> got;
    for (const DrawnOp& op : w.Of(DrawnOp::RECT))
      got.push_back(op.r);
    EXPECT_EQ(got, c.rects) << c.cx << " " << c.cy << " " << c.style;
  }
}

TEST_F(ParaPaintTest, ZoomWithDenominatorZeroMakesEverythingZero) {
  RichPara::Format f;
  f.ruler = 10;
  f.bullet = 3;
  RichPara::CharFormat cf;
  cf.paper = Color(1, 2, 3);
  pi.zoom = Zoom(1, 0);
  pi.highlightpara = 0;
  RecordingDraw w;
  Paint(Para(U"ab cd", f, cf), w);
  ASSERT_FALSE(w.ops.empty());
  for (const DrawnOp& op : w.ops) {
    if (op.kind == DrawnOp::ESCAPE)
      continue;
    EXPECT_EQ(op.r.left, 0);
    EXPECT_EQ(op.r.top <= 0, true);
    if (op.kind == DrawnOp::RECT && op.color != Black()) {
      EXPECT_TRUE(op.r.IsEmpty());
    }
    for (int d : op.dx)
      EXPECT_EQ(d, 0);
  }
}

TEST_F(ParaPaintTest, HighlightByPositionIncludesTheParagraphEnd) {
  pi.highlight = Color(9, 9, 9);
  struct Case {
    const char32_t* text;
    int pos;
    bool highlighted;
  } cases[] = {{U"", 0, true}, {U"ab", 2, true}, {U"ab", 0, true}, {U"ab", 3, false}, {U"ab", -1, false}};
  for (const Case& c : cases) {
    pi.highlightpara = c.pos;
    RecordingDraw w;
    Paint(Para(c.text), w);
    EXPECT_EQ(!w.RectsOf(Color(9, 9, 9)).empty(), c.highlighted) << c.pos;
  }
  // By label, through the predicate.
  pi.highlightpara = -1;
  pi.WhenHighlight = [](const String& label) { return label == "here"; };
  RichPara::Format f;
  f.label = "here";
  RecordingDraw w;
  Paint(Para(U"ab", f), w);
  EXPECT_FALSE(w.RectsOf(Color(9, 9, 9)).empty());
}

TEST_F(ParaPaintTest, SelectionFromAnEarlierParagraphCoversRulerSpacingAndAfter) {
  RichPara::Format f;
  f.ruler = 10;
  f.before = 40;
  f.after = 30;
  pi.sell = -3;
  pi.selh = 100;
  pi.DrawSelection = RecordSelection;
  RecordingDraw w;
  Paint(Para(U"ab", f), w);
  const std::vector<Rect>& s = Selections();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0], Rect(0, 0, 1000, 50));    // ruler and spacing before
  EXPECT_EQ(s[1], Rect(0, 50, 1000, 150));  // the line, to the page's right edge
  EXPECT_EQ(s[2], Rect(0, 150, 1000, 180)); // spacing after: the paragraph end is selected
}

TEST_F(ParaPaintTest, SelectionInsideALine) {
  pi.sell = 1;
  pi.selh = 3;
  pi.DrawSelection = RecordSelection;
  RecordingDraw w;
  Paint(Para(U"abcd"), w);
  ASSERT_EQ(Selections().size(), 1u);
  EXPECT_EQ(Selections()[0], Rect(50, 0, 150, 100));
  // Up to the paragraph end: to the line's end x, no spacing after.
  Selections().clear();
  pi.sell = 2;
  pi.selh = 4;
  RecordingDraw w2;
  Paint(Para(U"abcd"), w2);
  ASSERT_EQ(Selections().size(), 1u);
  EXPECT_EQ(Selections()[0], Rect(100, 0, 200, 100));
}

TEST_F(ParaPaintTest, FormattingMarksDisappearWhenTheLineIsSmallerThanTheMark) {
  pi.showcodes = Color(7, 7, 7);
  RichPara::Format f;
  f.tabs.push_back(Tab(500, 1, 0));
  for (int d : {1, 100}) {
    pi.zoom = Zoom(1, d);
    RecordingDraw w;
    Paint(Para(U"a b\tc", f), w);
    int marks = 0;
    for (const DrawnOp& op : w.Of(DrawnOp::IMAGE))
      marks += op.color == Color(7, 7, 7);
    EXPECT_EQ(marks, d == 1 ? 3 : 0) << d; // space, tab and paragraph end
  }
}

TEST_F(ParaPaintTest, BulletsAndNumbers) {
  struct Case {
    int bullet;
    DrawnOp::Kind kind;
    int count;
  } cases[] = {
      {1, DrawnOp::ELLIPSE, 1}, {2, DrawnOp::ELLIPSE, 2}, {3, DrawnOp::RECT, 1}, {4, DrawnOp::RECT, 2}};
  for (const Case& c : cases) {
    RichPara::Format f;
    f.bullet = c.bullet;
    f.indent = 150;
    f.lm = 100;
    RecordingDraw w;
    Paint(Para(U"ab", f), w);
    std::vector<DrawnOp> ops = w.Of(c.kind);
    ASSERT_EQ((int)ops.size(), c.count) << c.bullet;
    // b = 80, s = 40: box at lm, top ((80 - 40) * 4) / 5 = 32.
    EXPECT_EQ(ops[0].r, RectC(100, 32, 40, 40));
    EXPECT_EQ(ops[0].color, Black());
  }
  RichPara::Format f;
  f.level_style[0] = 1;
  f.after_number = ".";
  f.indent = 150;
  RichPara::Number n;
  n.Next(f);
  n.Next(f);
  RecordingDraw w;
  SimplePageDraw pw(w);
  RichLayoutContext rc;
  rc.page = Rect(0, 0, 1000, 10000);
  Para(U"ab", f).Paint(pw, rc, pi, n, BitSet(), true);
  std::vector<DrawnOp> text = w.Of(DrawnOp::TEXT);
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[1].text, U"2.");
  EXPECT_EQ(text[1].r.TopLeft(), Point(0, 0));
}

TEST_F(ParaPaintTest, SpellingMarksUnderMisspelledPositions) {
  pi.spellingchecker = [](const RichPara&, int, int) { return BitSet(); };
  BitSet errors;
  errors.Set(1);
  RecordingDraw w;
  Paint(Para(U"abc"), w, 1000, errors);
  std::vector<DrawnOp> red = w.RectsOf(Color(255, 0, 0));
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].r, RectC(50, 98, 50, 1));
  EXPECT_EQ(w.RectsOf(Color(128, 0, 0)).size(), 1u); // a second row on tall lines
}

// A word typed a letter at a time is misspelt until it is whole: its mark is one
// rectangle per row, however long the word, covering what the characters' own marks did.
TEST_F(ParaPaintTest, SpellingMarksRunUnderEachMisspeltWordAtOnce) {
  pi.spellingchecker = [](const RichPara&, int, int) { return BitSet(); };
  BitSet errors;
  for (int pos : {0, 1, 2, 3, 4, 5, 7, 8}) // "abcdef" and "gh" of "abcdef ghi"
    errors.Set(pos);
  for (int zoom : {1, 3}) {
    SCOPED_TRACE(zoom);
    pi.zoom = Zoom(1, zoom);
    RecordingDraw w;
    Paint(Para(U"abcdef ghi"), w, 1000, errors);
    std::vector<DrawnOp> red = w.RectsOf(Color(255, 0, 0));
    ASSERT_EQ(red.size(), 2u);
    // Characters are 50 dots wide here.
    const int bottom = pi.zoom * 100;
    EXPECT_EQ(red[0].r, Rect(0, bottom - 2, pi.zoom * 300, bottom - 1));
    EXPECT_EQ(red[1].r, Rect(pi.zoom * 350, bottom - 2, pi.zoom * 450, bottom - 1));
    EXPECT_EQ(w.RectsOf(Color(128, 0, 0)).size(), 2u); // the second row, as lines are tall
  }
}

TEST_F(ParaPaintTest, ObjectsArePaintedAtTheirZoomedSizeAndClipped) {
  RichPara p;
  RichObject o("nosuchkind", Value(String("data")), Size(2000, 1000));
  o.SetSize(2000, 1000);
  p.AppendText(WString(U"a"), RichPara::CharFormat());
  p.AppendObject(o, RichPara::CharFormat());
  pi.zoom = Zoom(1, 10);
  pi.shrink_oversized_objects = true;
  RecordingDraw w;
  Paint(p, w, 1000); // the page ends at 100 units; the object wraps to line 2
  std::vector<DrawnOp> clips = w.Of(DrawnOp::CLIP);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].r, Rect(0, 10, 100, 110)); // narrowed to the page
  // The placeholder box is drawn at the full zoomed size inside the clip.
  bool full = false;
  for (const DrawnOp& op : w.Of(DrawnOp::RECT))
    full |= op.r.Width() == 200 && op.r.Height() == 100;
  EXPECT_TRUE(full);
}

TEST_F(ParaPaintTest, PageBreaksKeepLonelyLinesTogether) {
  // Two lines of 100 near the bottom of a page 1000 high: with the orphan flag off the
  // first line moves to the next page; with it on it stays.
  for (bool orphan : {false, true}) {
    RichPara::Format f;
    f.orphan = orphan;
    RichPara p = Para(U"aaaa bbbb", f);
    RecordingDraw w;
    SimplePageDraw pw(w);
    RichLayoutContext rc;
    rc.page = Rect(0, 0, 250, 1000);
    rc.py = PagePos(0, 850);
    p.Paint(pw, rc, pi, RichPara::Number(), BitSet(), true);
    EXPECT_EQ(rc.py, orphan ? PagePos(1, 100) : PagePos(1, 200)) << orphan;
  }
}

TEST_F(ParaPaintTest, RendersAParagraphWithRunsTabsBulletAndObject) {
  UseTestFontMetrics(false);
  RichPara p;
  p.format.bullet = 1;
  p.format.indent = 150;
  p.format.lm = 50;
  p.format.tabs.push_back(Tab(1800, 2, 1));
  p.format.tabs.push_back(Tab(1900, 1, 0));
  RichPara::CharFormat plain;
  plain.Height(100);
  RichPara::CharFormat bold = plain;
  bold.Bold();
  bold.ink = Color(0, 0, 160);
  RichPara::CharFormat paper = plain;
  paper.paper = Color(255, 240, 160);
  paper.Italic();
  p.AppendText(WString(U"Plain "), plain);
  p.AppendText(WString(U"bold "), bold);
  p.AppendText(WString(U"on paper"), paper);
  p.AppendText(WString(U"\t42\t"), plain);
  RichObject o("nosuchkind", Value(String("x")), Size(300, 150));
  o.SetSize(300, 150);
  p.AppendObject(o, plain);
  p.AppendText(WString(U" end of the paragraph that wraps onto a second line"), plain);
  Zoom z(96, 600);
  ImageDraw w(Size(480, 60));
  w.DrawRect(0, 0, 480, 60, White());
  pi.zoom = z;
  Paint(p, w, 3000);
  Image img = w.GetImage();
  // Probes: the bullet's disc, ink in the text, the paper behind "on paper".
  auto dark = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) {
        RGBA c = img[y][x];
        if (c.r + c.g + c.b < 300)
          return true;
      }
    return false;
  };
  bool ok = dark(8, 5, 16, 14)        // bullet at lm 50 dots = 8 px
            && dark(40, 2, 100, 16)   // "Plain bold"
            && dark(180, 18, 260, 26) // the dot leader
            && !dark(420, 40, 480, 60);
  int paperpx = 0;
  for (const RGBA& c : img)
    paperpx += c.r == 255 && c.g == 240 && c.b == 160;
  EXPECT_TRUE(ok);
  EXPECT_GT(paperpx, 100);
  if (HasFailure() || getenv("QUIBO_SAVE_PNG"))
    std::printf("image: %s\n", test::SavePng("para_paint_rich.png", img).c_str());
}

// A list label in a symbol font that is not installed (Word writes its bullet as U+F0B7
// in Symbol) shows the bullet, not the missing-glyph box.
TEST_F(ParaPaintTest, SymbolFontBulletInAListLabelDrawsTheBullet) {
  UseTestFontMetrics(false);
  pi.zoom = Zoom(96, 600);
  auto render = [&](char32_t label) {
    RichPara p;
    p.format.bullet = BULLET_TEXT;
    p.format.indent = 150;
    RichPara::CharFormat symbol;
    symbol.Face(Font::FindOrAddFaceName("Symbol")).Height(100);
    RichPara::CharFormat plain;
    plain.Height(100);
    p.AppendText(WString(1, label) + U"\t", symbol);
    p.AppendText(WString(U"item"), plain);
    ImageDraw w(Size(200, 40));
    w.DrawRect(0, 0, 200, 40, White());
    Paint(p, w, 1200);
    return w.GetImage();
  };
  Image bullet = render(0x2022);
  EXPECT_TRUE(render(0xF0B7) == bullet);
  EXPECT_FALSE(render(0xF0B6) == bullet); // a private-use code of no known mark: the box
}

} // namespace
} // namespace quibo
