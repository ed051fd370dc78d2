// Paragraph geometry (caret, point to position, vertical moves, marked values) and the
// zoom of formats and paragraphs, with the test face (height 100: ascent 80, descent
// 20, advances 50).
#include <gtest/gtest.h>

#include "platform/draw/font.h"
#include "richtext/layout/line_layout.h"
#include "richtext/layout/page.h"
#include "richtext/layout/para_geometry.h"
#include "richtext/layout/para_paint.h"
#include "tests/richtext/layout/para_windows.h"
#include "tests/richtext/layout/recording_draw.h"

#include <map>
#include <string>

namespace quibo {
namespace {

class ParaGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestFontMetrics(true);
    rc.page = Rect(0, 0, 400, 100000);
  }
  void TearDown() override { UseTestFontMetrics(false); }

  static RichPara Para(const char32_t* text, RichPara::Format f = RichPara::Format()) {
    RichPara p;
    p.format = f;
    p.AppendText(WString(text), RichPara::CharFormat());
    return p;
  }

  RichLayoutContext rc;
};

TEST_F(ParaGeometryTest, CaretInsideAndAtTheEnd) {
  // Width 400: "aaa bbb " / "cc" (break space at 7).
  RichPara p = Para(U"aaa bbb cc");
  struct Case {
    int pos;
    int left, right, top, line;
  } cases[] = {
      {0, 0, 50, 0, 0},     {4, 200, 250, 0, 0},    {7, 350, 400, 0, 0}, {8, 0, 50, 100, 1},
      {9, 50, 100, 100, 1}, {10, 100, 400, 100, 1}, // the end: after the content, to the page's right edge
  };
  for (const Case& c : cases) {
    RichCaret cr = p.GetCaret(c.pos, rc);
    EXPECT_EQ(cr.left, c.left) << c.pos;
    EXPECT_EQ(cr.right, c.right) << c.pos;
    EXPECT_EQ(cr.top, c.top) << c.pos;
    EXPECT_EQ(cr.bottom, c.top + 100) << c.pos;
    EXPECT_EQ(cr.line, c.line) << c.pos;
    EXPECT_EQ(cr.lineascent, 80);
    EXPECT_EQ(cr.caretascent, 80);
    EXPECT_EQ(cr.caretdescent, 20);
    EXPECT_EQ(cr.page, 0);
  }
}

TEST_F(ParaGeometryTest, CaretAfterSuperscriptAndObject) {
  RichPara p;
  p.AppendText(WString(U"a"), RichPara::CharFormat());
  RichPara::CharFormat big;
  big.Height(200); // ascent 160, descent 40
  p.AppendText(WString(U"B"), big);
  RichObject o("nosuchkind", Value(String("x")), Size(10, 10));
  o.SetSize(100, 300);
  o.SetYDelta(30);
  p.AppendObject(o, RichPara::CharFormat());
  p.AppendText(WString(U"c"), RichPara::CharFormat());
  // After the big letter: its ascent; its descent limited by the line's descent.
  RichCaret c2 = p.GetCaret(2, rc);
  EXPECT_EQ(c2.caretascent, 160);
  EXPECT_EQ(c2.caretdescent, 40);
  EXPECT_EQ(c2.objectcy, 300); // at the object: its height
  EXPECT_EQ(c2.objectyd, 30);
  RichCaret c3 = p.GetCaret(3, rc);
  EXPECT_EQ(c3.caretascent, 270); // after the object: its ascent (height - offset)
  EXPECT_EQ(c3.caretdescent, 30);
  EXPECT_EQ(c3.objectyd, 0);
  EXPECT_EQ(c3.lineascent, 270);
}

TEST_F(ParaGeometryTest, CaretAtAFieldThatShowsNothing) {
  // The position of a field with no display characters at the end of a line has no
  // character: the caret stands at the line's end.
  RichPara p = Para(U"ab");
  p.part.Add().field = "EMPTY";
  RichCaret c = p.GetCaret(2, rc);
  EXPECT_EQ(c.left, 100);
  EXPECT_EQ(c.right, 100);
  EXPECT_EQ(c.objectcy, 0);
  // A paragraph of that field alone, and a negative position.
  RichPara q;
  q.part.Add().field = "EMPTY";
  RichCaret c0 = q.GetCaret(0, rc);
  EXPECT_EQ(c0.left, 0);
  EXPECT_EQ(c0.right, 0);
  RichCaret cn = Para(U"").GetCaret(-5, rc);
  EXPECT_EQ(cn.left, 0);
}

TEST_F(ParaGeometryTest, PointToPosition) {
  RichPara p = Para(U"aaa bbb cc");
  struct Case {
    int x;
    PagePos py;
    int pos;
  } cases[] = {
      {10, PagePos(0, 10), 0},    {60, PagePos(0, 10), 1},
      {390, PagePos(0, 50), 7},   // right of line 0: before its break space
      {399, PagePos(0, 150), 10}, // right of the last line: the paragraph length
      {60, PagePos(0, 5000), 9},  // below the last line: into the last line
      {60, PagePos(1, 0), 9},     // a later page
      {-100, PagePos(0, 150), 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(p.GetPos(c.x, c.py, rc), c.pos) << c.x << "," << c.py.y;
  EXPECT_EQ(Para(U"").GetPos(300, PagePos(0, 0), rc), 0);
}

TEST_F(ParaGeometryTest, HangingFirstLineCaretAndPoint) {
  // lm 100, first line from 0: "aaa bbb " / "cc" at 100.
  RichPara::Format f;
  f.lm = 100;
  f.indent = -100;
  RichPara p = Para(U"aaa bbb cc", f);
  struct Case {
    int pos, left, line;
  } carets[] = {{0, 0, 0}, {4, 200, 0}, {8, 100, 1}, {9, 150, 1}};
  for (const Case& c : carets) {
    RichCaret cr = p.GetCaret(c.pos, rc);
    EXPECT_EQ(cr.left, c.left) << c.pos;
    EXPECT_EQ(cr.line, c.line) << c.pos;
  }
  struct Point {
    int x, y, pos;
  } points[] = {{10, 10, 0}, {210, 10, 4}, {10, 150, 8}, {160, 150, 9}};
  for (const Point& c : points)
    EXPECT_EQ(p.GetPos(c.x, PagePos(0, c.y), rc), c.pos) << c.x << "," << c.y;
}

TEST_F(ParaGeometryTest, VerticalMoves) {
  RichPara p = Para(U"aaa bbb cc dd"); // lines "aaa bbb ", "cc dd"
  Rect page(0, 0, 400, 1000);
  EXPECT_EQ(p.GetVertMove(1, 60, page, 1), 9);   // down into line 1
  EXPECT_EQ(p.GetVertMove(9, 60, page, -1), 1);  // and back up
  EXPECT_EQ(p.GetVertMove(9, 60, page, 1), -1);  // down from the last line
  EXPECT_EQ(p.GetVertMove(1, 60, page, -1), -1); // up from the first line
  EXPECT_EQ(p.GetVertMove(-1, 60, page, 1), 1);  // entering from above
  EXPECT_EQ(p.GetVertMove(-1, 60, page, -1), 9); // entering from below
  EXPECT_EQ(p.GetVertMove(2, 10, page, 0), 0);
}

// A paragraph long enough to keep only its lines: carets, points and vertical moves at
// its start, middle and end are those of its whole layout.
TEST_F(ParaGeometryTest, ALongParagraphAnswersAsItsWholeLayout) {
  RichPara p;
  p.format.align = 4;
  p.format.tabs.push_back(RichPara::Tab());
  p.format.tabs.back().pos = 150;
  p.format.tabs.back().align = 2;
  RichObject object;
  object.SetData(Value(String("payload")));
  object.SetSize(120, 200);
  for (int i = 0; i < 1200; i++) {
    p.AppendText(WString(U"aa bbb\tc dd "), RichPara::CharFormat());
    RichPara::Part& field = p.part.Add();
    field.field = "TEST";
    field.fieldpart.Add().text = U"12";
    p.AppendObject(object, RichPara::CharFormat());
  }
  RichPara::LineLayout whole;
  whole.window_chars = 0;
  whole.Build(p, rc.page.Width());
  whole.Justify(p.format);
  ASSERT_GT(whole.clen, RichPara::LineLayout().window_chars);
  const int len = p.GetLength();
  for (int pos : {0, 1, 7, len / 2, len / 2 + 5, len - 3, len - 1}) {
    int i = 0;
    while (pos >= whole.lines[i].pos + whole.lines[i].plen)
      i++;
    const RichPara::Line& l = whole.lines[i];
    int x = l.xpos;
    for (int k = l.start; k < l.start + l.len && whole.Pos(k) < pos; k++)
      x += whole.Advance(k);
    const RichCaret c = p.GetCaret(pos, rc);
    EXPECT_EQ(c.line, i) << pos;
    EXPECT_EQ(c.left, x) << pos;
    EXPECT_EQ(p.GetPos(c.left + 1, PagePos(c.page, c.top + 1), rc), pos) << pos;
    const int down = p.GetVertMove(pos, c.left + 1, rc.page, 1);
    if (i + 1 < whole.GetLineCount()) {
      EXPECT_EQ(down, GetPosInLine(p, whole, i + 1, rc.page.left, c.left + 1)) << pos;
    }
  }
}

// Pages drawn apart.
class PageRecorder : public PageDraw {
 public:
  Draw& Page(int page) override { return pages[page]; }
  std::map<int, test::RecordingDraw> pages;
};

void ExpectSameDrawing(PageRecorder& a, PageRecorder& b, const std::string& what) {
  ASSERT_EQ(a.pages.size(), b.pages.size()) << what;
  for (auto& [page, w] : a.pages) {
    const std::vector<test::DrawnOp>& x = w.ops;
    const std::vector<test::DrawnOp>& y = b.pages[page].ops;
    ASSERT_EQ(x.size(), y.size()) << what << " page " << page;
    for (std::size_t k = 0; k < x.size(); k++)
      EXPECT_TRUE(x[k].kind == y[k].kind && x[k].r == y[k].r && x[k].text == y[k].text &&
                  x[k].color == y[k].color)
          << what << " page " << page << " op " << k;
  }
}

// A paragraph of many pages kept as lines only (read a window at a time) is placed from
// marks every few lines instead of a walk from its first line: carets, points and painted
// bands (a selection among them) anywhere in it answer as a walk through its whole layout
// does, from a context anywhere on a page, with a header and a footer that shorten the
// pages after the first, with and without lone lines, and on an endless page.
TEST_F(ParaGeometryTest, PlacedLinesOfALongParagraphAnswerAsAWalkThroughThem) {
  RichPara p;
  RichPara::CharFormat tall;
  tall.Height(140);
  for (int i = 0; i < 500; i++)
    p.AppendText(WString(i % 7 == 3 ? U"xx yyyy " : U"aa bbb c dd "),
                 i % 7 == 3 ? tall : RichPara::CharFormat());
  const int len = p.GetLength();
  RichPara::LineLayout whole;
  whole.window_chars = 0;
  whole.Build(p, 400);
  const test::WindowsOf windows(p);
  RichPara::LineLayout made;
  made.window_chars = 64;
  made.BuildWindows(windows, p.format, len, 400);
  ASSERT_EQ(made.GetLineCount(), whole.GetLineCount());
  ASSERT_GT(whole.GetLineCount(), 4 * RichPara::LineLayout::Placement::kStep);
  struct Case {
    int bottom;
    PagePos start;
    int header_footer_cy;
    bool orphan;
  } cases[] = {
      {1000, PagePos(0, 0), 0, false},        {1000, PagePos(3, 870), 0, false},
      {1000, PagePos(3, 870), 0, true},       {1000, PagePos(0, 500), 150, false},
      {268435455, PagePos(0, 200), 0, false}, // endless
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.start.page) + ":" + std::to_string(c.start.y) + " header " +
                             std::to_string(c.header_footer_cy) + (c.orphan ? " orphan" : "");
    rc.page = Rect(0, 0, 400, c.bottom);
    rc.py = c.start;
    rc.header_cy = rc.footer_cy = c.header_footer_cy;
    p.format.orphan = c.orphan;
    const LaidOutPara a{p.format, len, whole, p}, b{p.format, len, made, windows};
    for (int pos = 0; pos <= len; pos += pos + 41 > len && pos < len ? len - pos : 41) {
      const RichCaret x = GetCaretIn(a, pos, rc), y = GetCaretIn(b, pos, rc);
      EXPECT_EQ(x.GetRect(), y.GetRect()) << what << " pos " << pos;
      EXPECT_EQ(x.page, y.page) << what << " pos " << pos;
      EXPECT_EQ(x.line, y.line) << what << " pos " << pos;
    }
    const RichCaret end = GetCaretIn(a, len, rc);
    for (int page = c.start.page; page <= end.page + 1; page += 1 + (end.page - c.start.page) / 20)
      for (int y : {-5, 0, 333, 999, 1200})
        EXPECT_EQ(GetPosIn(a, 123, PagePos(page, y), rc), GetPosIn(b, 123, PagePos(page, y), rc))
            << what << " point " << page << ":" << y;
    const int mid = (c.start.page + end.page) / 2;
    struct Band {
      PagePos top, bottom;
      int sell, selh;
    } bands[] = {
        {c.start, PagePos(end.page, 1000), 0, 0},
        {PagePos(mid, 500), PagePos(mid + 1, 200), 0, 0},
        {PagePos(mid, 500), PagePos(mid + 1, 200), len / 3, len / 3 + 900}, // a selection above, running in
        {PagePos(mid, 500), PagePos(mid, 900), len / 2 - 10, len - 5},
        {PagePos(end.page, 0), PagePos(end.page + 1, 0), 0, 0},
    };
    for (const Band& band : bands) {
      PaintInfo pi;
      pi.top = band.top;
      pi.bottom = band.bottom;
      pi.sell = band.sell;
      pi.selh = band.selh;
      PageRecorder pa, pb;
      RichLayoutContext ra = rc, rb = rc;
      PaintLaidOut(a, pa, ra, pi, RichPara::Number(), BitSet(), true);
      PaintLaidOut(b, pb, rb, pi, RichPara::Number(), BitSet(), true);
      EXPECT_EQ(ra.py, rb.py) << what;
      ExpectSameDrawing(pa, pb,
                        what + " band " + std::to_string(band.top.page) + ":" + std::to_string(band.top.y));
    }
  }
}

TEST_F(ParaGeometryTest, LinesMoveToTheNextPageAsPaintingMovesThem) {
  rc.page = Rect(0, 0, 400, 1000);
  struct Case {
    int y;
    bool orphan;
    PagePos first, last; // tops of the caret's lines for positions 0 and 8
  } cases[] = {
      {700, false, PagePos(0, 700), PagePos(0, 800)},
      {850, false, PagePos(1, 0), PagePos(1, 100)}, // no lone first line
      {850, true, PagePos(0, 850), PagePos(1, 0)},
      {950, true, PagePos(1, 0), PagePos(1, 100)}, // does not fit at all
  };
  RichPara::Format f;
  for (const Case& c : cases) {
    f.orphan = c.orphan;
    RichPara p = Para(U"aaa bbb cc", f);
    rc.py = PagePos(0, c.y);
    RichCaret a = p.GetCaret(0, rc);
    RichCaret b = p.GetCaret(8, rc);
    EXPECT_EQ(PagePos(a.page, a.top), c.first) << c.y << c.orphan;
    EXPECT_EQ(PagePos(b.page, b.top), c.last) << c.y << c.orphan;
  }
  // A line taller than the page never moves.
  rc.page = Rect(0, 0, 400, 50);
  rc.py = PagePos(0, 20);
  RichCaret t = Para(U"ab").GetCaret(0, rc);
  EXPECT_EQ(PagePos(t.page, t.top), PagePos(0, 20));
}

TEST_F(ParaGeometryTest, LabelsAndIndexEntries) {
  RichPara p;
  p.format.label = "target";
  p.format.before = 30;
  RichPara::CharFormat plain, entry;
  entry.indexentry = U"Apples";
  p.AppendText(WString(U"aaaaaaaa aaaaaaa aa"), plain);
  p.AppendText(WString(U"bbbbbb bb"), entry); // starts on the third line, wraps on
  p.AppendText(WString(U"c"), plain);
  std::vector<RichValuePos> labels, entries;
  p.GatherLabels(labels, rc, 1000);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].pos, 1000);
  EXPECT_EQ(labels[0].data, U"target");
  EXPECT_EQ(labels[0].py, PagePos(0, 30));
  p.GatherIndexEntries(entries, rc, 1000);
  ASSERT_EQ(entries.size(), 1u); // one record for the run, across the line end
  EXPECT_EQ(entries[0].pos, 1000 + 19);
  EXPECT_EQ(entries[0].data, U"Apples");
  EXPECT_EQ(entries[0].py, PagePos(0, 30 + 200));
}

TEST(ParaZoomTest, FormatLengthsScaleAndKeepTheirMeaning) {
  RichPara::Format f;
  f.Height(100);
  f.lm = 3;
  f.indent = 3;
  f.before = 7;
  f.ruler = 1;
  f.rm = 11;
  f.after = 13;
  f.tabsize = 296;
  RichPara::Tab t1, t2;
  t1.pos = 1000;
  t2.pos = RichPara::Tab::RIGHTPOS | 600;
  f.tabs = {t1, t2};
  f.ApplyZoom(Zoom(1, 2));
  EXPECT_EQ(f.GetHeight(), 50);
  EXPECT_EQ(f.lm, 1);
  EXPECT_EQ(f.indent, 2); // lm + indent = 6 scaled as a whole to 3
  // A first line hanging to the text area's edge stays there: not left of it.
  RichPara::Format h;
  h.lm = 5;
  h.indent = -5;
  h.ApplyZoom(Zoom(1, 2));
  EXPECT_EQ(h.lm + h.indent, 0);
  EXPECT_EQ(f.before, 3);
  EXPECT_EQ(f.ruler, 1); // never disappears
  EXPECT_EQ(f.rm, 5);
  EXPECT_EQ(f.after, 6);
  EXPECT_EQ(f.tabsize, 148);
  EXPECT_EQ(f.tabs[0].pos, 500);
  EXPECT_EQ(f.tabs[1].pos, RichPara::Tab::RIGHTPOS | 300); // still right-measured
  RichPara::Format g;
  g.Height(2);
  g.ApplyZoom(Zoom(96, 600));
  EXPECT_EQ(g.GetHeight(), 0); // rounded to nearest: (2 * 96 + 300) / 600
  g.Height(100);
  g.ApplyZoom(Zoom(96, 600));
  EXPECT_EQ(g.GetHeight(), 16);
}

TEST(ParaZoomTest, ParagraphScalesTextObjectsAndFields) {
  RichPara p;
  RichPara::CharFormat cf;
  cf.Height(100);
  p.AppendText(WString(U"ab"), cf);
  RichObject o("nosuchkind", Value(String("x")), Size(10, 10));
  o.SetSize(600, 300);
  o.SetYDelta(60);
  p.AppendObject(o, cf);
  RichPara::Part& fp = p.part.Add();
  fp.field = "VALUE";
  fp.format = cf;
  fp.fieldpart.Add().text = U"7";
  fp.fieldpart[0].format = cf;
  p.cacheid = 99;
  p.ApplyZoom(Zoom(1, 2));
  EXPECT_EQ(p.part[0].format.GetHeight(), 50);
  EXPECT_EQ(p.part[1].object.GetSize(), Size(300, 150));
  EXPECT_EQ(p.part[1].object.GetYDelta(), 30); // the offset scales with the object
  EXPECT_EQ(p.part[2].format.GetHeight(), 50);
  EXPECT_EQ(p.part[2].fieldpart[0].format.GetHeight(), 50);
  EXPECT_EQ(p.cacheid, 0);
}

} // namespace
} // namespace quibo
