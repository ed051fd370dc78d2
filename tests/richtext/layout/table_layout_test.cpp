// Table layout: the cached layout, repeated header rows, kept rows and tables, cell
// heights and vertical alignment, and the single-cell change tracking. The test face
// makes every line 100 dots high and every character 50 dots wide; pages are 1000 dots
// (ten lines) high.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/qtf_parser.h"
#include "formats/rtf_reader.h"
#include "platform/draw/font.h"
#include "richtext/layout/page.h"
#include "richtext/layout/table_layout.h"
#include "richtext/model/richpos.h"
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
  const int table = 2; // "a" and its separator
  struct Case {
    const char* what;
    std::vector<int> inserts; // table positions typed at, in order
    const char* text;
    int answer;
    int row; // the rows repainted when the answer is 0
  } cases[] = {
      {"nothing", {}, "", -1, 0},
      {"one body cell", {4}, "q", 0, 2},
      {"the same cell twice", {4, 5}, "q", 0, 2},
      {"a header cell (the table lies on one page: not repeated)", {0}, "q", 0, 0},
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

// A document of `before` one-line paragraphs, then a one-column table of rows (the
// first `header` of them header rows, showing "h"), then a paragraph.
RichText HeaderDoc(int before, int rows, int header, int lines = 1) {
  std::string q;
  for (int i = 0; i < before; i++)
    q += "a&";
  q += "{{1 ";
  for (int r = 0; r < rows; r++) {
    if (r)
      q += ":: ";
    for (int l = 0; l < lines; l++)
      q += std::string(l ? "&" : "") + (r < header ? "h" : "r");
  }
  q += "}}&z";
  RichText doc = ParseQTF(q);
  RichTable& t = doc.GetPartTable(before);
  t.format.header = header;
  t.InvalidateLayout();
  return doc;
}

TEST_F(TableTest, HeaderRowsRepeatBelowTheFollowingPagesTop) {
  RichText doc = HeaderDoc(1, 30, 1);
  Walk(doc);
  const RichTable& t = doc.GetPartTable(1);
  const RichTable::Layout& lay = t.layout;
  ASSERT_TRUE(lay.hasheader);
  ASSERT_EQ(lay.header_row.size(), 1u);
  EXPECT_EQ(lay.header_row[0].start.page, 0);
  EXPECT_EQ(lay.next_page.top, lay.header_row[0].end.y + t.format.grid);
  EXPECT_EQ(lay.header_page.bottom, lay.header_row[0].end.y);
  ASSERT_GE(lay.end.page, 3);
  for (int r = 1; r < 30; r++)
    if (lay.row[r].start.page > 0 && lay.row[r].first) {
      EXPECT_EQ(lay.row[r].start.y, lay.next_page.top) << "row " << r;
    }
}

TEST_F(TableTest, TableStartsOnTheNextPageWhenItsStartOrFirstBodyRowDoesNotFit) {
  struct Case {
    const char* what;
    int before;  // paragraphs above the table
    int spacing; // the table's spacing before
    int header;
    int startpage; // page of the first row
  } cases[] = {
      {"fits", 5, 0, 0, 0},
      {"spacing before below the page", 9, 95, 0, 1},
      {"spacing before that fits", 5, 95, 0, 0},
      {"header with its first body row", 5, 0, 1, 0},
      {"first body row apart from the header", 8, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RichText doc = HeaderDoc(c.before, 4, c.header);
    RichTable& t = doc.GetPartTable(c.before);
    t.format.before = c.spacing;
    t.InvalidateLayout();
    Walk(doc);
    EXPECT_EQ(t.layout.row[0].start.page, c.startpage);
    if (c.header) {
      EXPECT_EQ(t.layout.row[1].start.page, c.startpage);
    }
  }
}

TEST_F(TableTest, HeaderRowsTallerThanAPageAreNotRepeated) {
  RichText doc = HeaderDoc(1, 6, 1, 12);
  Walk(doc);
  const RichTable::Layout& lay = doc.GetPartTable(1).layout;
  EXPECT_FALSE(lay.hasheader);
  EXPECT_TRUE(lay.header_row.empty());
}

TEST_F(TableTest, KeptTablesMoveWholeUnlessTheyCannotFitAnyPage) {
  struct Case {
    const char* what;
    int before, rows;
    bool keep;
    int firstpage, lastpage; // pages of the first row's start and the last row's end
  } cases[] = {
      {"not kept, runs over", 5, 4, false, 0, 1},
      {"kept, moves whole", 5, 4, true, 1, 1},
      {"kept, taller than a page: moves and runs over", 5, 12, true, 1, 2},
      {"kept at the page top, taller than a page: stays", 0, 12, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RichText doc = HeaderDoc(c.before, c.rows, 0);
    const int part = doc.IsTable(0) ? 0 : c.before;
    ASSERT_TRUE(doc.IsTable(part));
    RichTable& t = doc.GetPartTable(part);
    t.format.keep = c.keep;
    t.InvalidateLayout();
    Walk(doc);
    EXPECT_EQ(t.layout.row.front().start.page, c.firstpage);
    EXPECT_EQ(t.layout.row.back().end.page, c.lastpage);
  }
}

TEST_F(TableTest, KeptRowsMoveWholeOtherRowsSplit) {
  // Paragraphs down to y 600, then a row of two cells of 2 and 5 lines: the first lines
  // fit, the 5-line cell does not.
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    RichText doc = ParseQTF("a&a&a&a&a&a&{{1:1 x&x:: y&y&y&y&y}}&z");
    RichTable& t = doc.GetPartTable(6);
    t.cell[0][0].format.keep = keep;
    t.InvalidateLayout();
    Walk(doc);
    EXPECT_EQ(t.layout.row[0].start.page, keep ? 1 : 0);
    EXPECT_EQ(t.layout.row[0].end.page, 1);
  }
}

TEST_F(TableTest, ARowWhoseMinimalHeightMeetsThePageEndMovesWhole) {
  // One paragraph, then two one-line rows of the same minimal height: the second row
  // starts where the first ends and its first line fits there, its minimal height may not.
  struct Case {
    const char* what;
    int minheight;
    int page;   // of the second row
    int height; // of the second row
  } cases[] = {
      {"fits the rest of the page: stays", 300, 0, 15 + 300 + 15},
      {"meets the page's end: moves and keeps its height", 500, 1, 15 + 500 + 15},
      {"taller than a page: stays, its minimal height ignored", 1200, 0, 15 + 100 + 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RichText doc = ParseQTF("a&{{1 x:: y}}&z");
    RichTable& t = doc.GetPartTable(1);
    for (int r = 0; r < 2; r++)
      t.cell[r][0].format.minheight = c.minheight;
    t.InvalidateLayout();
    Walk(doc);
    const RichTable::PaintRow& row = t.layout.row[1];
    EXPECT_EQ(row.start.page, c.page);
    EXPECT_EQ(row.end.page, c.page);
    EXPECT_EQ(row.end.y - row.start.y, c.height);
    EXPECT_EQ(row.first, c.page > 0);
  }
}

TEST_F(TableTest, SpannedRowsMoveOnlyWithTheirFirstRow) {
  // Rows of 1 line; the left cell spans all three rows. Started low enough that the
  // second and third rows would not fit alone, the rows below the first stay with it.
  RichText doc = ParseQTF("a&a&a&a&a&a&{{1:1|2 s:: x:: :: y:: :: w}}&z");
  RichTable& t = doc.GetPartTable(6);
  ASSERT_EQ(t.GetRows(), 3);
  ASSERT_EQ(t.GetCell(0, 0).vspan, 2);
  Walk(doc);
  const RichTable::Layout& lay = t.layout;
  EXPECT_EQ(lay.row[0].start.page, 0);
  EXPECT_FALSE(lay.row[1].first);
  EXPECT_FALSE(lay.row[2].first);
  // The spanning cell ends where the last of its rows does.
  EXPECT_EQ(CellSpanEnd(t, lay.row, 0, 0), lay.row[2].end);
}

TEST_F(TableTest, CellHeights) {
  RichLayoutContext rc;
  rc.page = Rect(0, 0, 500, 1000);
  rc.py = PagePos(0, 100);
  struct Case {
    const char* what;
    Rect margin;
    int minheight;
    int starty;
    PagePos end;
  } cases[] = {
      {"one line", Rect(25, 15, 25, 15), 0, 100, PagePos(0, 100 + 15 + 100 + 15)},
      {"minimal height", Rect(25, 15, 25, 15), 300, 100, PagePos(0, 100 + 15 + 300 + 15)},
      {"minimal height past the page is ignored", Rect(25, 15, 25, 15), 900, 100, PagePos(0, 230)},
      {"no room for text", Rect(300, 15, 300, 15), 0, 100, PagePos(0, 100 + 30 + 80)},
      {"no room for text at the page bottom", Rect(300, 15, 300, 15), 0, 950, PagePos(1, 80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RichCell cell;
    cell.text = ParseQTF("x");
    cell.format.margin = c.margin;
    cell.format.minheight = c.minheight;
    RichLayoutContext cc = rc;
    cc.py.y = c.starty;
    EXPECT_EQ(CellHeight(cell, cc), c.end);
  }
}

TEST_F(TableTest, VerticalAlignmentInATallRow) {
  // The left cell makes the row 5 lines tall; the right cell holds one line.
  struct Case {
    int align;
    int lines;  // of the left cell
    int offset; // of the right cell's text below its top margin
  } cases[] = {
      {1, 5, 0},
      {2, 5, 400},
      {3, 5, 200},
      {2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    std::string left = "x";
    for (int i = 1; i < c.lines; i++)
      left += "&x";
    RichText doc = ParseQTF("a&{{1:1 " + left + ":: y}}&z");
    RichTable& t = doc.GetPartTable(1);
    t.cell[0][1].format.align = c.align;
    t.InvalidateLayout();
    const RichLayoutContext rc = At(doc, 1);
    const int y = TableCaret(t, c.lines * 2, rc).top;
    EXPECT_EQ(y, t.layout.row[0].start.y + 15 + c.offset);
  }
}

TEST_F(TableTest, BottomAlignedCellRunningOverAPageStartsAtTheTop) {
  RichText doc = ParseQTF("a&a&a&a&a&a&{{1:1 x&x&x&x&x&x&x:: y}}&z");
  RichTable& t = doc.GetPartTable(6);
  t.cell[0][1].format.align = 2;
  t.InvalidateLayout();
  const RichLayoutContext rc = At(doc, 6);
  ASSERT_NE(t.layout.row[0].start.page, t.layout.row[0].end.page);
  const RichCaret c = TableCaret(t, 14, rc);
  EXPECT_EQ(c.page, t.layout.row[0].start.page);
  EXPECT_EQ(c.top, t.layout.row[0].start.y + 15);
}

TEST_F(TableTest, NaturalWidth) {
  RichStyles styles;
  struct Case {
    std::vector<int> widths;
    int expected;
  } cases[] = {
      // "xx" is 100 wide plus 50 of margins and 4 of grid: 154 per column; then the
      // frame (10) on both sides and a dot per column for rounding.
      {{1, 1}, 2 * 154 + 2 + 20},
      {{1, 3}, 4 * 154 + 2 + 20}, // the narrow column needs 154 of 1/4 of the table
      {{0, 0}, 2 * 154 + 2 + 20}, // no weights: equal columns
      {{0, 1}, 154 + 2 + 20},     // a column of weight 0 asks for nothing
  };
  for (const Case& c : cases) {
    RichText doc = ParseQTF("{{1:1 xx:: xx}}");
    RichTable& t = doc.GetPartTable(doc.IsTable(0) ? 0 : 1);
    t.format.column = c.widths;
    EXPECT_EQ(TableWidth(t, doc.GetStyles()), c.expected);
  }
  RichText doc = ParseQTF("{{1:1 xx:: xx}}");
  RichTable& t = doc.GetPartTable(doc.IsTable(0) ? 0 : 1);
  t.format.column = {1, 2000000000};
  t.cell[0][0].format.margin.left = 1000000000;
  EXPECT_EQ(TableWidth(t, doc.GetStyles()), INT_MAX); // clamped, no overflow
}

TEST_F(TableTest, VerticalMovesFromCellToCell) {
  // Three columns, three rows; "a" covers column 0 of rows 0 and 1:
  //   a b c       positions: a 0, b 2, c 4,
  //   . e f                  e 6, f 8,
  //   g h i                  g 10, h 12, i 14
  RichText doc = ParseQTF("z&{{1:1:1|1 a:: b:: c:: :: e:: f:: g:: h:: i}}&z");
  RichTable& t = doc.GetPartTable(1);
  ASSERT_EQ(t.GetCell(0, 0).vspan, 1);
  const RichLayoutContext rc = At(doc, 1);
  const int col0 = 20, col1 = 345, col2 = 680; // left of each column's first character
  struct Case {
    const char* what;
    int pos, gx, dir, expected;
  } cases[] = {
      {"down a column", 2, col1, 1, 6},
      {"down again", 6, col1, 1, 12},
      {"up a column", 12, col1, -1, 6},
      {"up into a covered slot reads the spanning cell", 10, col0, -1, 0},
      {"down out of a span continues below it", 0, col0, 1, 10},
      {"entering from above", -1, col2, 1, 4},
      {"entering from below into a covered column", -1, col0, -1, 10},
      {"down from the last row leaves the table", 14, col2, 1, -1},
      {"up from the first row leaves the table", 4, col2, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TableVertMove(t, c.pos, c.gx, rc, c.dir), c.expected);
  }
}

TEST_F(TableTest, PositionsUnderPoints) {
  RichText doc = ParseQTF("z&{{1:1 ab:: cd:: ef:: gh}}&z");
  RichTable& t = doc.GetPartTable(1);
  const RichLayoutContext rc = At(doc, 1);
  const RichTable::Layout& lay = t.layout;
  const int y0 = lay.row[0].start.y + 50, y1 = lay.row[1].start.y + 50;
  const int x0 = lay.row[0].cell[0].textleft + 25, x1 = lay.row[0].cell[1].textleft + 25;
  struct Case {
    int x;
    PagePos y;
    int expected;
  } cases[] = {
      {x0, PagePos(0, y0), 0},       {x0 + 60, PagePos(0, y0), 1},
      {x1, PagePos(0, y0), 3},       {x0, PagePos(0, y1), 6},
      {x1 + 60, PagePos(0, y1), 10}, {x1, PagePos(5, 0), 11}, // below the table: its last position
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(TablePos(t, c.x, c.y, rc), c.expected);
  }
  // The caret of each of those positions comes back to it.
  for (int pos : {0, 1, 3, 6, 10}) {
    const RichCaret caret = TableCaret(t, pos, rc);
    EXPECT_EQ(TablePos(t, caret.left, PagePos(caret.page, caret.top + 10), rc), pos);
  }
  EXPECT_EQ(TableCaret(t, 99, rc).GetRect(), Rect(0, 0, 0, 0));
}

TEST_F(TableTest, BordersUnderPointsWithSpannedCells) {
  // Row 0: "s" over columns 0 and 1, then "c"; row 1: three cells.
  RichText doc = ParseQTF("z&{{1:1:1-1 s:: :: c:: d:: e:: f}}&z");
  RichTable& t = doc.GetPartTable(1);
  ASSERT_EQ(t.GetCell(0, 0).hspan, 1);
  const RichLayoutContext rc = At(doc, 1);
  const RichTable::Layout& lay = t.layout;
  const PagePos y0(0, lay.row[0].start.y + 20), y1(0, lay.row[1].start.y + 20);
  const int inner = lay.row[1].cell[0].right; // the border the span covers in row 0
  const int outer = lay.row[0].cell[0].right; // the spanned cell's right border
  struct Case {
    const char* what;
    int x;
    PagePos y;
    int column; // Null: no border
    int delta;
  } cases[] = {
      {"left frame edge", lay.first_page.left - 2, y0, RichHotPos::kLeftEdge, -2},
      {"right frame edge", lay.first_page.right, y1, RichHotPos::kRightEdge, 0},
      {"a spanned cell's border names its last column", outer + 3, y0, 1, 3},
      {"inside the spanned cell there is no border", inner, y0, (int)Null, 0},
      {"the same x in the row below is a border", inner - 1, y1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RichHotPos hp = TableGetHotPos(t, c.x, c.y, 5, rc);
    EXPECT_EQ(hp.column, c.column);
    if (!IsNull(c.column)) {
      EXPECT_EQ(hp.delta, c.delta);
    }
  }
}

TEST_F(TableTest, VerticalMovesKeepThePaintedLayout) {
  RichText doc = ParseQTF("z&z&{{1:1 a:: b:: c:: d}}&z");
  RichTable& t = doc.GetPartTable(2);
  Walk(doc);
  const PagePos py = t.layout.py;
  // Asked with the context of the text's start, as the text walk asks every part.
  const RichLayoutContext start = doc.Context(page, PagePos(0, 0));
  EXPECT_EQ(TableVertMove(t, 0, 20, start, 1), 4);
  EXPECT_EQ(t.layout.py, py);
}

TEST_F(TableTest, ATableLaidOutAtItsNaturalWidthDoesNotWrap) {
  for (const char* qtf : {"{{1:1 xxxx:: xx:: x:: xxxxxxx}}", "{{1:3:2 xxxxx:: x:: xxx:: xx:: xxxxxxx:: x}}",
                          "{{7:1 x:: xxxxxxxxx}}"}) {
    SCOPED_TRACE(qtf);
    RichText doc = ParseQTF(qtf);
    const int part = doc.IsTable(0) ? 0 : 1;
    RichTable& t = doc.GetPartTable(part);
    const int width = TableWidth(t, doc.GetStyles());
    RichLayoutContext rc = doc.Context(Rect(0, 0, width, 1000), PagePos(0, 0));
    for (int i = 0; i < part; i++) {
      RichLayoutContext b;
      doc.Advance(i, rc, b);
    }
    const RichTable::Layout& lay = RealizeTable(t, rc);
    for (int r = 0; r < t.GetRows(); r++) {
      PagePos end = lay.row[r].start;
      end.y += 15 + 100 + 15; // one line and the margins
      EXPECT_EQ(lay.row[r].end, end) << "row " << r << " wraps at width " << width;
    }
  }
}

TEST_F(TableTest, RtfRowsStandWhereTheirAlignmentPutsThem) {
  // A text 1000 dots wide (2400 twips) and a table of two 100-dot columns without lines.
  const struct {
    const char* align;
    int left;
  } cases[] = {{"", 0}, {"\\trql", 0}, {"\\trqc", 400}, {"\\trqr", 800}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    RichText doc = ParseRTF(std::string("{\\rtf1\\paperw2400\\margl0\\margr0\\trowd") + c.align +
                            "\\cellx240\\cellx480\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par}");
    ASSERT_TRUE(doc.IsTable(1));
    const RichTable::Layout& lay = RealizeTable(doc.GetPartTable(1), At(doc, 1));
    ASSERT_EQ(lay.row.size(), 1u);
    EXPECT_EQ(lay.row[0].cell[0].left, c.left);
    EXPECT_EQ(lay.row[0].cell[1].left, c.left + 100);
    EXPECT_EQ(lay.row[0].cell[1].right, c.left + 200);
  }
}

// An edit in a row lays out that row again and moves the rows below by its change of
// height: the rows, the table's end, a caret in the last row and the text below stand
// where a fresh layout of the same document puts them. On a page the table crosses
// (rows below move across the page break) and on the endless page; typing that keeps
// the height, an Enter that adds a line, removing a line; in a plain table, under a
// repeated header row and in a table with a cell spanning rows.
TEST_F(TableTest, AnEditInARowMovesOnlyTheRowsBelow) {
  const Rect endless(0, 0, 1000, INT_MAX);
  struct Edit {
    const char* name;
    int row;           // the cell (row, 0) edited, at its start
    const char* typed; // inserted there; null: its first line and break removed
  } edits[] = {{"a letter", 20, "x"},
               {"an Enter", 20, "x&y"},
               {"a line removed", 20, nullptr},
               {"an Enter at the top", 1, "x&y"},
               {"an Enter in the last row", 39, "x&y"}};
  for (const Rect& pg : {page, endless})
    for (const char* kind : {"plain", "header", "span"})
      for (const Edit& e : edits) {
        SCOPED_TRACE(std::string(kind) + ", " + e.name + (pg == endless ? ", endless" : ""));
        // 40 rows of one or two lines, two columns: taller than a page.
        std::string q = "a&{{1:1 ";
        for (int r = 0; r < 40; r++) {
          q += r ? ":: " : "";
          q += r % 3 == 0 ? "r&r" : "r";
          q += std::string("::") + (std::string(kind) == "span" && r == 30 ? "|1 s" : " c");
        }
        RichText doc = ParseQTF(q + "}}&z");
        doc.GetPartTable(1).format.header = std::string(kind) == "header" ? 1 : 0;
        doc.GetPartTable(1).InvalidateLayout();
        const auto walk = [&](const RichText& d) {
          RichLayoutContext rc = d.Context(pg, PagePos(0, 0)), b;
          for (int k = 0; k < d.GetPartCount(); k++)
            d.Advance(k, rc, b);
          return rc.py;
        };
        walk(doc);
        const int at = doc.GetCellPos(1, e.row, 0).pos;
        if (e.typed)
          doc.Insert(at, ParseQTF(e.typed));
        else
          doc.Remove(at, 2);
        const PagePos end = walk(doc);
        RichText fresh(doc);
        EXPECT_EQ(end, walk(fresh));
        const RichTable::Layout &a = doc.GetPartTable(1).layout, &b = fresh.GetPartTable(1).layout;
        ASSERT_EQ(a.row.size(), b.row.size());
        EXPECT_EQ(a.end, b.end);
        for (std::size_t r = 0; r < a.row.size(); r++) {
          EXPECT_EQ(a.row[r].above, b.row[r].above) << "row " << r;
          EXPECT_EQ(a.row[r].start, b.row[r].start) << "row " << r;
          EXPECT_EQ(a.row[r].end, b.row[r].end) << "row " << r;
          EXPECT_EQ(a.row[r].first, b.row[r].first) << "row " << r;
          EXPECT_EQ(a.row[r].least, b.row[r].least) << "row " << r;
          EXPECT_EQ(a.row[r].spans_below, b.row[r].spans_below) << "row " << r;
          for (std::size_t c = 0; c < a.row[r].cell.size(); c++) {
            EXPECT_EQ(a.row[r].cell[c].valid, b.row[r].cell[c].valid) << "row " << r << " cell " << c;
            EXPECT_EQ(a.row[r].cell[c].bottom, b.row[r].cell[c].bottom) << "row " << r << " cell " << c;
          }
        }
        const int last = doc.GetCellPos(1, 39, 1).pos;
        const RichCaret x = doc.GetCaret(last, pg), y = fresh.GetCaret(last, pg);
        EXPECT_EQ(x.page, y.page);
        EXPECT_EQ(x.top, y.top);
        EXPECT_EQ(x.left, y.left);
        EXPECT_EQ(doc.GetCaret(doc.GetLength(), pg).top, fresh.GetCaret(fresh.GetLength(), pg).top);
      }
}

// A letter that keeps the row's height lays out that row alone: the rows below keep
// what they held (a mark left in the last row stays).
TEST_F(TableTest, ALetterThatKeepsTheHeightLeavesTheRowsBelow) {
  RichText doc = ParseQTF("a&" + Rows(40) + "&z");
  Walk(doc);
  doc.GetPartTable(1).layout.row[39].cell[0].textleft = -777;
  doc.Insert(doc.GetCellPos(1, 20, 0).pos, ParseQTF("x"));
  Walk(doc);
  EXPECT_EQ(doc.GetPartTable(1).layout.row[39].cell[0].textleft, -777);
}

} // namespace
} // namespace quibo
