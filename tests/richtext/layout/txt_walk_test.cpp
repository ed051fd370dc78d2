// The text walk's queries over parts: vertical moves into tables use the table's
// cached layout, and natural widths stay finite with tabs measured from the right. The
// test face makes every line 100 dots high and every character 50 dots wide; pages are
// 1000 x 1000 dots.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "formats/qtf_parser.h"
#include "richtext/layout/hot_pos.h"
#include "richtext/layout/page.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/layout/test_face.h"
#include "richtext/model/plain_text_build.h"

namespace quibo {
namespace {

class TxtWalkTest : public test::TestFaceTest {};

TEST_F(TxtWalkTest, VerticalMovesIntoATableKeepItsLayout) {
  // Twelve one-line paragraphs put the table on the second page.
  std::string qtf;
  for (int i = 0; i < 12; i++)
    qtf += "a&";
  RichText doc = ParseQTF(qtf + "{{1:1 x:: y:: z:: w}}&b");
  ASSERT_TRUE(doc.IsTable(12));
  doc.GetHeight(page);
  RichTable& t = doc.GetPartTable(12);
  ASSERT_EQ(t.layout.row.size(), 2u);
  ASSERT_EQ(t.layout.row[0].start.page, 1);
  // A mark that only a fresh layout would overwrite.
  t.layout.row[0].above.y = -777;
  const int last_a = 2 * 11, x = 2 * 12, after = x + t.GetLength() + 1;
  struct Case {
    const char* name;
    int pos, gx, dir, expect;
  } cases[] = {
      {"down from the paragraph above enters the first row", last_a, 0, 1, x},
      {"up from the paragraph below enters the last row", after, 0, -1, x + 4},
      {"down out of the last row leaves the table", x + 4, 0, 1, after},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doc.GetVertMove(c.pos, c.gx, page, c.dir), c.expect) << c.name;
    EXPECT_EQ(t.layout.row[0].above.y, -777) << c.name << ": the table was laid out again";
  }
}

// What the walk leaves behind part by part: where each part begins, and the context
// after the last.
std::vector<PagePos> Walk(const RichText& doc, const Rect& page, RichLayoutContext& rc) {
  std::vector<PagePos> begins;
  rc = doc.Context(page, PagePos(0, 0));
  for (int i = 0; i < doc.GetPartCount(); i++) {
    RichLayoutContext b;
    doc.Advance(i, rc, b);
    begins.push_back(b.py);
  }
  return begins;
}

TEST_F(TxtWalkTest, KeepWithNextDoesNotPullATableAlong) {
  // The heading's line fits at the page bottom; the table's first row does not.
  RichText doc = ParseQTF("aaaa&aaaa&aaaa&aaaa&aaaa&aaaa&aaaa&aaaa&heading&{{1 x&x}}&b");
  RichPara h = doc.GetPara(8, doc.GetStyles());
  h.format.keepnext = true;
  doc.SetPara(8, h, doc.GetStyles());
  RichLayoutContext rc;
  const std::vector<PagePos> b = Walk(doc, page, rc);
  EXPECT_EQ(b[8], PagePos(0, 800));
  EXPECT_EQ(doc.GetPartTable(9).layout.row[0].start.page, 1);
}

// Three one-line paragraphs, the i-th switching to the header "HDR".
RichText HeaderSwitchAt(int i) {
  RichText doc = ParseQTF("a&b&c");
  RichPara p = doc.GetPara(i, doc.GetStyles());
  p.format.newhdrftr = true;
  p.format.header_qtf = "HDR";
  doc.SetPara(i, p, doc.GetStyles());
  return doc;
}

TEST_F(TxtWalkTest, EndlessPagesDoNotSwitchTheHeader) {
  RichText doc = HeaderSwitchAt(1);
  RichLayoutContext rc;
  Walk(doc, page, rc);
  EXPECT_NE(rc.header, nullptr); // on paged layout the switch takes place
  const std::vector<PagePos> b = Walk(doc, Rect(0, 0, 1000, 30000), rc);
  EXPECT_EQ(rc.header, nullptr);
  EXPECT_EQ(b[2], PagePos(0, 200));
}

// The endless page takes the header of a part at its very top, as it takes the document's
// own: the text starts below it, and the header is painted.
TEST_F(TxtWalkTest, APartAtTheTopGivesTheEndlessPageItsHeader) {
  RichText doc = HeaderSwitchAt(0);
  RichLayoutContext rc;
  const std::vector<PagePos> b = Walk(doc, Rect(0, 0, 1000, 30000), rc);
  EXPECT_NE(rc.header, nullptr);
  EXPECT_EQ(b[0], PagePos(0, 100)); // below the header's one line
  EXPECT_EQ(b[1], PagePos(0, 200));
  EXPECT_EQ(doc.GetCaret(0, Rect(0, 0, 1000, 30000)).top, 100);
}

// Page rectangles from a damaged setting or a window squeezed to nothing: every query
// answers, and each part moves on by at most a page or two.
TEST_F(TxtWalkTest, DegeneratePageRectanglesAnswer) {
  const Rect rects[] = {Rect(0, 0, 0, 0), Rect(0, 0, -100, -100), Rect(100, 100, 50, 50),
                        Rect(0, 0, INT_MAX, INT_MAX), Rect(0, 0, 1, 1)};
  for (const Rect& r : rects) {
    RichText doc = ParseQTF("aaaa bbbb&{{1:1 x:: y:: z:: w}}&cccc");
    const PagePos end = doc.GetHeight(r);
    EXPECT_LE(end.page, 20) << r.right << "x" << r.bottom;
    EXPECT_GE(doc.GetCaret(3, r).page, 0);
    EXPECT_GE(doc.GetPos(0, end, r), 0);
    EXPECT_GE(doc.GetHotPos(0, PagePos(0, 0), 5, r).table, 0);
    doc.ResetUpdateTracking();
    doc.Insert(2, RichTextFromPlainText(U"x"));
    PagePos top, bottom;
    EXPECT_TRUE(doc.GetInvalidRange(top, bottom, r, 0, 0, 0, 0));
    EXPECT_LE(top, bottom);
  }
}

TEST_F(TxtWalkTest, NaturalWidthOfAParagraphWithATabMeasuredFromTheRight) {
  RichPara p;
  RichPara::Tab tab;
  tab.pos = RichPara::Tab::RIGHTPOS | 100;
  p.format.tabs.push_back(tab);
  p.AppendText(WString(U"ab\tcd"), RichPara::CharFormat());
  RichText doc;
  doc.SetPara(0, p, doc.GetStyles());
  doc.SetPara(1, RichTextFromPlainText(U"wider than the first").GetPara(0, doc.GetStyles()), doc.GetStyles());
  // The tab reaches out to near the end of an unbounded line: the width is clamped,
  // never wrapped around into a negative or small number.
  const int w = doc.GetWidth();
  EXPECT_GT(w, 20 * 50);
  EXPECT_LE(w, INT_MAX);
}

} // namespace
} // namespace quibo
