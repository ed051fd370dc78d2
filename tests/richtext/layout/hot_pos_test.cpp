// The table border under a point, through the text walk and the document: table
// numbers in document order (a table before the tables nested in it), frame edges,
// and nothing away from the tables. The test face makes every line 100 dots high and
// every character 50 dots wide; pages are 1000 x 1000 dots.
#include <gtest/gtest.h>

#include <cstdlib>

#include "formats/qtf_parser.h"
#include "richtext/layout/hot_pos.h"
#include "richtext/layout/page.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/layout/test_face.h"

namespace quibo {
namespace {

class HotPosTest : public test::TestFaceTest {
 protected:
  // "a", table 1 (2 x 3, a table nested in its last cell: table 2), "b", table 3
  // (2 x 2), "c".
  static RichText Document() {
    RichText doc = ParseQTF("a&{{1:1 k:: l:: m:: n:: o:: p}}&b&{{1:1 q:: r:: s:: t}}&c");
    RichTable& outer = doc.GetPartTable(1);
    RichText inner = ParseQTF("{{1:1:1 x:: y:: z}}");
    RichTxt cell;
    cell.SetPara(0, RichPara(), doc.GetStyles());
    cell.SetPartTable(1, inner.GetPartTable(0));
    cell.Normalize();
    outer.SetCellText(2, 1, std::move(cell));
    outer.Normalize();
    doc.ResetCaches();
    return doc;
  }

  // A point on the first line of row r of layout rows.
  static PagePos InRow(const RichTable& t, int r) {
    const PagePos s = t.layout.row[r].start;
    return PagePos(s.page, s.y + 10);
  }
};

TEST_F(HotPosTest, AwayFromEveryTableThereIsNone) {
  RichText doc = Document();
  doc.GetHeight(page);
  const RichTable& t1 = doc.GetPartTable(1);
  const int border = t1.layout.row[0].cell[0].right;
  struct Case {
    const char* name;
    int x;
    PagePos y;
  } cases[] = {
      {"over the first paragraph, in line with a column border", border, PagePos(0, 50)},
      {"inside a cell, away from its borders", border / 2, InRow(t1, 0)},
      {"below the document", border, PagePos(9, 0)},
  };
  for (const Case& c : cases) {
    const RichHotPos hp = doc.GetHotPos(c.x, c.y, 5, page);
    EXPECT_TRUE(hp.IsNullInstance()) << c.name;
    EXPECT_EQ(hp.table, 0) << c.name;
  }
  RichText empty;
  EXPECT_EQ(empty.GetHotPos(0, PagePos(0, 0), 5, page).table, 0);
}

TEST_F(HotPosTest, BordersAndFrameEdgesOfATopLevelTable) {
  RichText doc = Document();
  doc.GetHeight(page);
  const RichTable& t1 = doc.GetPartTable(1);
  const RichTable& t3 = doc.GetPartTable(3);
  const Rect f1 = t1.layout.first_page, f3 = t3.layout.first_page;
  const int b1 = t1.layout.row[0].cell[0].right, b3 = t3.layout.row[1].cell[0].right;
  struct Case {
    const char* name;
    int x;
    PagePos y;
    int table, column, delta, left, cx;
  } cases[] = {
      {"left frame edge", f1.left + 3, InRow(t1, 0), 1, RichHotPos::kLeftEdge, 3, 0, 0},
      {"right frame edge", f1.right - 2, InRow(t1, 1), 1, RichHotPos::kRightEdge, -2, 0, 0},
      {"column border", b1 - 4, InRow(t1, 1), 1, 0, -4, f1.left, f1.Width()},
      // The third table counts the first and the one nested in it.
      {"column border of a later table", b3 + 1, InRow(t3, 1), 3, 0, 1, f3.left, f3.Width()},
  };
  for (const Case& c : cases) {
    const RichHotPos hp = doc.GetHotPos(c.x, c.y, 5, page);
    EXPECT_EQ(hp.table, c.table) << c.name;
    EXPECT_EQ(hp.column, c.column) << c.name;
    EXPECT_EQ(hp.delta, c.delta) << c.name;
    EXPECT_EQ(hp.left, c.left) << c.name;
    EXPECT_EQ(hp.cx, c.cx) << c.name;
    EXPECT_EQ(hp.textleft, page.left) << c.name;
    EXPECT_EQ(hp.textcx, page.Width()) << c.name;
  }
}

TEST_F(HotPosTest, ANestedTableAnswersItsOwnBordersWhereItIsPainted) {
  RichText doc = Document();
  doc.GetHeight(page);
  const RichTable& outer = doc.GetPartTable(1);
  const RichTable& inner = outer.GetCell(2, 1).text.GetPartTable(1);
  ASSERT_EQ(inner.GetColumns(), 3);
  const RichTable::PaintRow& row = inner.layout.row[0];
  const PagePos y(row.start.page, row.start.y + 10);
  const RichHotPos hp = doc.GetHotPos(row.cell[1].right, y, 5, page);
  EXPECT_EQ(hp.table, 2);
  EXPECT_EQ(hp.column, 1);
  EXPECT_EQ(hp.delta, 0);
  // The text column of the nested table lies inside the outer cell and holds the table.
  const RichTable::PaintCell& oc = outer.layout.row[2].cell[1];
  EXPECT_GE(hp.textleft, oc.left);
  EXPECT_LE(hp.textleft + hp.textcx, oc.right);
  EXPECT_LE(hp.textleft, inner.layout.first_page.left);
  EXPECT_GE(hp.textleft + hp.textcx, inner.layout.first_page.right);
  // The frame edge of the outer cell's neighbour stays the outer table's.
  const RichHotPos outer_border = doc.GetHotPos(outer.layout.row[2].cell[0].right, y, 5, page);
  EXPECT_EQ(outer_border.table, 1);
  EXPECT_EQ(outer_border.column, 0);
}

// Wherever a border is answered, the table it names has that border there: a column's
// right edge, or its frame edge, within the tolerance of the point.
TEST_F(HotPosTest, EveryAnswerNamesABorderOfTheTableItNumbers) {
  RichText doc = Document();
  const PagePos end = doc.GetHeight(page);
  int found = 0;
  for (int pg = 0; pg <= end.page; pg++)
    for (int y = 0; y < 1000; y += 23)
      for (int x = -10; x < 1010; x += 3) {
        const RichHotPos hp = doc.GetHotPos(x, PagePos(pg, y), 5, page);
        if (hp.IsNullInstance()) {
          EXPECT_EQ(hp.table, 0);
          continue;
        }
        found++;
        ASSERT_GE(hp.table, 1);
        ASSERT_LE(hp.table, doc.GetTableCount());
        EXPECT_LE(std::abs(hp.delta), 5);
        const RichTable& t = doc.GetTable(hp.table);
        const int border = x - hp.delta;
        bool there = false;
        if (hp.column == RichHotPos::kLeftEdge)
          there = border == t.layout.first_page.left;
        else if (hp.column == RichHotPos::kRightEdge)
          there = border == t.layout.first_page.right;
        else
          for (const RichTable::PaintRow& row : t.layout.row)
            for (int c = 0; c < (int)row.cell.size(); c++)
              there |= row.cell[c].valid && row.cell[c].right == border &&
                       c + t.GetCell(&row - t.layout.row.data(), c).hspan == hp.column;
        EXPECT_TRUE(there) << "table " << hp.table << " column " << hp.column << " at " << pg << ":" << y
                           << " x " << x;
        if (!there)
          return;
      }
  EXPECT_GT(found, 50);
}

} // namespace
} // namespace quibo
