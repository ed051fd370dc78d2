// Table layout: the cached layout, repeated header rows, kept rows and tables, cell
// heights and vertical alignment, and the single-cell change tracking. The test face
// makes every line 100 dots high and every character 50 dots wide; pages are 1000 dots
// (ten lines) high.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/qtf_parser.h"
#include "platform/draw/font.h"
#include "richtext/layout/page.h"
#include "richtext/layout/table_layout.h"
#include "richtext/model/richtext.h"

namespace quibo {
namespace {

class TableTest : public ::testing::Test {
protected:
  void SetUp() override { UseTestFontMetrics(true); }
  void TearDown() override { UseTestFontMetrics(false); }
  const Rect page = Rect(0, 0, 1000, 1000);

  // The context at which part i begins, walking the document from its start.
  RichLayoutContext At(const RichText& doc, int i) const {
    RichLayoutContext rc = doc.Context(page, PagePos(0, 0));
    for (int k = 0; k < i; k++) {
      RichLayoutContext b;
      doc.Advance(k, rc, b);
    }
    RichLayoutContext b = rc;
    if (i < doc.GetPartCount())
      doc.Advance(i, rc, b);
    return b;
  }
  // Lays the whole document out (as a paint would).
  void Walk(const RichText& doc) const { At(doc, doc.GetPartCount()); }
};

// A one-column table of the given rows, each row `lines` one-line paragraphs, QTF.
std::string Rows(int rows, int lines = 1) {
  std::string s = "{{1 ";
  for (int r = 0; r < rows; r++) {
    if (r)
      s += ":: ";
    for (int l = 0; l < lines; l++)
      s += l ? "&r" : "r";
  }
  return s + "}}";
}

TEST_F(TableTest, LayoutIsCachedPerStartAndPageRectangles) {
  for (int header : {0, 1}) {
    SCOPED_TRACE(header);
    RichText doc = ParseQTF("a&" + Rows(30));
    RichTable& t = doc.GetPartTable(1);
    t.format.header = header;
    t.InvalidateLayout();
    const RichLayoutContext rc = At(doc, 1);
    ASSERT_GT(t.layout.end.page, 0);
    // A mark that only a fresh layout would overwrite.
    t.layout.row[3].start.y = -777;
    RealizeTable(t, rc);
    EXPECT_EQ(t.layout.row[3].start.y, -777) << "an unchanged walk lays the table out again";
    RichLayoutContext moved = rc;
    moved.py.y += 1;
    RealizeTable(t, moved);
    EXPECT_NE(t.layout.row[3].start.y, -777);
    t.layout.row[3].start.y = -777;
    RichLayoutContext narrower = rc;
    narrower.page.right -= 10;
    RealizeTable(t, narrower);
    EXPECT_NE(t.layout.row[3].start.y, -777);
  }
}

TEST_F(TableTest, InvalidAfterEdits) {
  // Three body rows under one header row; positions: header cell "h" at 0, then "x",
  // "y", "z" at 2, 4, 6 within the table.
  const std::string qtf = "a&{{1 h:: x:: y:: z}}&b";
  auto Setup = [&](RichText& doc) {
    doc.GetPartTable(1).format.header = 1;
    doc.GetPartTable(1).InvalidateLayout();
    Walk(doc);
    doc.ResetUpdateTracking();
  };
  const int table = 2;  // "a" and its separator
  struct Case {
    const char* what;
    std::vector<int> inserts;  // table positions typed at, in order
    const char* text;
    int answer;
    int row;  // the rows repainted when the answer is 0
  } cases[] = {
      {"nothing", {}, "", -1, 0},
      {"one body cell", {4}, "q", 0, 2},
      {"the same cell twice", {4, 5}, "q", 0, 2},
      {"a header cell", {0}, "q", 1, 0},
      {"two cells", {2, 5}, "q", 1, 0},
      {"a cell that grows", {4}, "q&q", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RichText doc = ParseQTF(qtf);
    Setup(doc);
    for (int pos : c.inserts)
      doc.Insert(table + pos, ParseQTF(c.text));
    RichTable& t = doc.GetPartTable(1);
    PagePos top(-5, -5), bottom(-5, -5);
    const int answer = TableGetInvalid(t, top, bottom, At(doc, 1));
    EXPECT_EQ(answer, c.answer);
    if (answer == 0) {
      EXPECT_EQ(top, t.layout.row[c.row].start);
      EXPECT_EQ(bottom, t.layout.row[c.row].end);
    }
  }
}

TEST_F(TableTest, InvalidAfterAddingARowOrMovingTheTable) {
  RichText doc = ParseQTF("a&{{1 x:: y}}&b");
  Walk(doc);
  doc.ResetUpdateTracking();
  RichTable bigger = ParseQTF("{{1 x:: y:: z}}").GetPartTable(0);
  doc.ReplaceTable(1, bigger);
  PagePos top, bottom;
  EXPECT_EQ(TableGetInvalid(doc.GetPartTable(1), top, bottom, At(doc, 1)), 1);

  // An edit in a cell, but the table now starts elsewhere.
  RichText moved = ParseQTF("a&{{1 x:: y}}&b");
  Walk(moved);
  moved.ResetUpdateTracking();
  moved.Insert(2, ParseQTF("q"));
  RichLayoutContext rc = At(moved, 1);
  rc.py.y += 100;
  EXPECT_EQ(TableGetInvalid(moved.GetPartTable(1), top, bottom, rc), 1);
}

} // namespace
} // namespace quibo
