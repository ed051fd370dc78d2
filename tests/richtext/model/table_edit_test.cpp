/*
 * Tests RichTable's editing operations: inserting and removing rows and columns, splitting a cell,
 * reading and setting a cell format over a rectangle, pasting cells, and copying a rectangle into
 * a new table. Tables are built and compared as one-line grids through GridTable and Grid, so each
 * case states the span shape before and after the edit. A refused operation must return false and
 * leave the grid as it was. Column widths are checked as parts of 10000, and header rows are
 * checked separately.
 */
#include "platform/core/null.h"
#include "richtext/model/richtext.h"
#include "tests/table_grid.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

using test::Grid;
using test::GridTable;

// An empty style set, passed wherever an operation builds new paragraphs; every text in these
// tests is unstyled.
const RichStyles kNoStyles;

struct GridCase {
  const char* before;
  int at;
  const char* after; // nullptr: refused, the table stays as it was
};

// Builds a fresh table for each case, so a change made by one case cannot leak into the next.
void ExpectGridCases(const GridCase* cases, size_t count, bool (*op)(RichTable&, int)) {
  for (size_t i = 0; i < count; i++) {
    const GridCase& c = cases[i];
    RichTable t = GridTable(c.before);
    const bool done = op(t, c.at);
    EXPECT_EQ(done, c.after != nullptr) << c.before << " at " << c.at;
    // A refused case is compared with a table rebuilt from the same line, not with the line
    // itself, because Grid prints the normalized form, which may be written differently.
    EXPECT_EQ(Grid(t), c.after ? c.after : Grid(GridTable(c.before))) << c.before << " at " << c.at;
  }
}

TEST(TableRowsTest, InsertRow) {
  const GridCase cases[] = {
      // Inside a span the spanning cell grows; above it, it keeps its span.
      {"A:v2 b / ~ c / ~ d", 1, "A:v3 b / ~ _ / ~ c / ~ d"},
      {"A:v2 b / ~ c / ~ d", 2, "A:v3 b / ~ c / ~ _ / ~ d"},
      {"A:v2 b / ~ c / ~ d", 0, "_ _ / A:v2 b / ~ c / ~ d"},
      // Appending copies the last row's horizontal spans.
      {"a b / C:h1 ~", 2, "a b / C:h1 ~ / _:h1 ~"},
      {"a b / C:h1 ~", 1, "a b / _:h1 ~ / C:h1 ~"},
      {"a", -1, nullptr},
      {"a", 2, nullptr},
  };
  // Positions run from 0 to the row count. On the two-row "a b / C:h1 ~", row 2 appends; on the
  // one-row "a", -1 and 2 are both refused.
  ExpectGridCases(cases, std::size(cases), [](RichTable& t, int row) { return t.InsertRow(row, kNoStyles); });
}

TEST(TableRowsTest, RemoveRow) {
  const GridCase cases[] = {
      // The cell starting in the row goes with its text; what it covered stands alone.
      {"A:v1 b / ~ c", 0, "_ c"},
      {"A:v1 b / ~ c", 1, "A b"},
      {"A:v2 b / ~ c / ~ d", 1, "A:v1 b / ~ d"},
      {"a b / c d / e f", 2, "a b / c d"},
      {"a", 1, nullptr},
      {"a", -1, nullptr},
  };
  ExpectGridCases(cases, std::size(cases), [](RichTable& t, int row) { return t.RemoveRow(row); });

  // The only row: no rows are left, and one column of the full width.
  RichTable t = GridTable("a b c");
  // Normalize gives a table without rows a single column of the full width, so three widths
  // collapse into {10000}.
  EXPECT_TRUE(t.RemoveRow(0));
  EXPECT_EQ(t.GetRows(), 0);
  EXPECT_EQ(t.format.column, Vector<int>({10000}));
}

TEST(TableRowsTest, NewRowsTakeTheFormatsOfTheirSourceRow) {
  RichTable t = GridTable("a b / c d");
  t.cell[1][0].format.color = Color(255, 0, 0);
  RichPara centred = test::MakePara(U"d");
  centred.format.align = RICH_ALIGN_CENTER;
  t.cell[1][1].text.SetPara(0, centred, kNoStyles);
  // Row 2 is appended after the last row and copies it: the cell colour and the centred paragraph
  // carry over, but the text is empty.
  ASSERT_TRUE(t.InsertRow(2, kNoStyles));
  EXPECT_EQ(t.cell[2][0].format.color, Color(255, 0, 0));
  EXPECT_EQ(t.cell[2][1].text.GetFirstFormat(kNoStyles).align, RICH_ALIGN_CENTER);
  EXPECT_EQ(t.cell[2][1].text.GetLength(), 0);
  // Inserting before a row copies that row.
  ASSERT_TRUE(t.InsertRow(1, kNoStyles));
  EXPECT_EQ(t.cell[1][0].format.color, Color(255, 0, 0));
  EXPECT_EQ(Grid(t), "a b / _ _ / c d / _ _");
}

TEST(TableRowsTest, HeaderRowsFollowInsertAndRemove) {
  struct Case {
    bool insert;
    int row;
    int header;
  };
  // With one header row in three rows: inserting at 0 grows the header to 2; inserting at 1 (its
  // end) or at 3 leaves it at 1; removing row 0 leaves 0 header rows; removing row 1 leaves it at
  // 1.
  const Case cases[] = {{true, 0, 2}, {true, 1, 1}, {true, 3, 1}, {false, 0, 0}, {false, 1, 1}};
  for (const Case& c : cases) {
    RichTable t = GridTable("a b / c d / e f");
    RichTable::Format f = t.format;
    f.header = 1;
    t.SetFormat(f);
    t.Normalize();
    if (c.insert)
      t.InsertRow(c.row, kNoStyles);
    else
      t.RemoveRow(c.row);
    EXPECT_EQ(t.format.header, c.header) << c.insert << " " << c.row;
  }
}

TEST(TableColumnsTest, InsertColumn) {
  const GridCase cases[] = {
      {"A:h1 ~ / b c", 1, "A:h2 ~ ~ / b _ c"},
      {"A:h1 ~ / b c", 0, "_ A:h1 ~ / _ b c"},
      {"A:h1 ~ / b c", 2, "A:h1 ~ _ / b c _"},
      // The new cells take the vertical spans of the column they were copied from.
      {"A:v1 b / ~ c", 0, "_:v1 A:v1 b / ~ ~ c"},
      {"a b", -1, nullptr},
      {"a b", 3, nullptr},
  };
  ExpectGridCases(cases, std::size(cases),
                  [](RichTable& t, int column) { return t.InsertColumn(column, kNoStyles); });

  RichTable none; // a table without columns has no column to copy
  EXPECT_FALSE(none.InsertColumn(0, kNoStyles));
}

TEST(TableColumnsTest, WidthsAfterInsertAndDrop) {
  struct Case {
    std::vector<int> widths;
    bool insert;
    int column;
    Vector<int> after;
  };
  // Traced for {2000, 8000} with a column inserted at 0: the new column takes 2000, giving
  // 2000+2000+8000 = 12000. Rescaled edges round to 1667 and 3333, so the widths are 1667, 1666
  // and 6667.
  const Case cases[] = {
      {{5000, 5000}, true, 1, {3333, 3334, 3333}},  {{5000, 5000}, true, 2, {3333, 3334, 3333}},
      {{2000, 8000}, true, 0, {1667, 1666, 6667}},  {{2500, 2500, 5000}, false, 2, {5000, 5000}},
      {{2500, 2500, 5000}, false, 0, {3333, 6667}},
  };
  for (const Case& c : cases) {
    RichTable t = GridTable(c.widths.size() == 2 ? "a b / c d" : "a b c / d e f", c.widths);
    if (c.insert)
      t.InsertColumn(c.column, kNoStyles);
    else {
      t.DropColumn(c.column);
      // Only the drop is followed by Normalize. The insert cases still come out summing to 10000,
      // so InsertColumn rescales inside the call.
      t.Normalize();
    }
    EXPECT_EQ(t.format.column, c.after) << c.insert << " " << c.column;
  }
}

struct SplitCase {
  const char* before;
  Point cell;
  Size size;
  const char* after;
};

// Size is columns by rows (cx, cy). In "a b / c d", Size(2, 1) at (0, 0) adds a column after "a",
// and "c" gains hspan 1 to cover it.
TEST(TableSplitTest, SplitCell) {
  const SplitCase cases[] = {
      {"a", Point(0, 0), Size(3, 2), "a _ _ / _ _ _"},
      // Fewer columns than the cell spans: the last new cell covers the rest.
      {"A:h2 ~ ~ / b c d", Point(0, 0), Size(2, 1), "A _:h1 ~ / b c d"},
      {"a b / c d", Point(0, 0), Size(2, 1), "a _ b / c:h1 ~ d"},
      // New rows: the other cells of the row grow over them.
      {"a b / c d", Point(0, 0), Size(1, 2), "a b:v1 / _ ~ / c d"},
      {"a b / c d", Point(1, 1), Size(2, 2), "a b:h1 ~ / c:v1 d _ / ~ _ _"},
      // Fewer rows than the cell spans: the last new row covers the rest.
      {"A:v2 b / ~ c / ~ d", Point(0, 0), Size(1, 2), "A b / _:v1 c / ~ d"},
      {"A:v1:h1 ~ e / ~ ~ f / c d g", Point(0, 0), Size(2, 2), "A _ e / _ _ f / c d g"},
      {"A:v1:h1 ~ e / ~ ~ f / c d g", Point(0, 0), Size(1, 1), "A:v1:h1 ~ e / ~ ~ f / c d g"},
  };
  for (const SplitCase& c : cases) {
    RichTable t = GridTable(c.before);
    EXPECT_TRUE(t.SplitCell(c.cell, c.size, kNoStyles)) << c.before;
    EXPECT_EQ(Grid(t), c.after) << c.before << " " << c.size.cx << "x" << c.size.cy;
  }
}

TEST(TableSplitTest, SplitKeepsTheAreaWidth) {
  RichTable one = GridTable("a");
  ASSERT_TRUE(one.SplitCell(Point(0, 0), Size(3, 2), kNoStyles));
  // The split area keeps its width: one full-width column becomes 3334, 3333 and 3333, the first
  // part taking the extra unit.
  EXPECT_EQ(one.format.column, Vector<int>({3334, 3333, 3333}));

  RichTable two = GridTable("a b / c d", {4000, 6000});
  ASSERT_TRUE(two.SplitCell(Point(1, 0), Size(3, 1), kNoStyles));
  // Only the split column's 6000 is shared, as three columns of 2000; column 0 keeps its 4000.
  EXPECT_EQ(two.format.column, Vector<int>({4000, 2000, 2000, 2000}));
}

TEST(TableSplitTest, RefusedSplitsChangeNothing) {
  const SplitCase cases[] = {
      {"a b", Point(0, 0), Size(0, 1), nullptr},
      {"a b", Point(0, 0), Size(1, -3), nullptr},
      {"a b", Point(2, 0), Size(2, 2), nullptr},
      {"a b", Point(0, 1), Size(2, 2), nullptr},
      {"a b", Point(-1, 0), Size(2, 2), nullptr},
      {"A:h1 ~ / c d", Point(1, 0), Size(2, 1), nullptr}, // a covered slot
      {"a b", Point(0, 0), Size(200, 1), nullptr},        // 201 columns
      {"a / b", Point(0, 0), Size(1, 20000), nullptr},    // 20001 rows
      {"a", Point(0, 0), Size(INT_MAX, INT_MAX), nullptr},
  };
  for (const SplitCase& c : cases) {
    RichTable t = GridTable(c.before);
    EXPECT_FALSE(t.SplitCell(c.cell, c.size, kNoStyles)) << c.before;
    EXPECT_EQ(Grid(t), Grid(GridTable(c.before))) << c.before;
  }
  // Right at the limits the split is made.
  RichTable cols = GridTable("a b");
  // Splitting "a" into 199 columns beside "b" gives exactly 200 columns; the refused case above
  // would give 201.
  EXPECT_TRUE(cols.SplitCell(Point(0, 0), Size(199, 1), kNoStyles));
  EXPECT_EQ(cols.GetColumns(), 200);
  RichTable rows = GridTable("a / b");
  EXPECT_TRUE(rows.SplitCell(Point(0, 0), Size(1, 19999), kNoStyles));
  EXPECT_EQ(rows.GetRows(), 20000);
}

TEST(TableCellFormatTest, DifferingFieldsAreNullAndLeftAlone) {
  RichTable t = GridTable("a b c");
  RichCell::Format f;
  f.border = Rect(5, 5, 5, 5);
  f.color = Color(255, 0, 0);
  f.minheight = 100;
  t.cell[0][0].format = f;
  f.color = Color(0, 0, 255);
  f.align = 1;
  f.minheight = 200;
  t.cell[0][1].format = f;
  // Rectangles are (left, top, right, bottom), both ends included. Fields that differ between the
  // cells come back empty: the colour as VoidColor, the alignment as Null. The equal border is
  // kept, and minheight is taken from the first cell without comparing.
  const RichCell::Format mixed = t.GetCellFormat(Rect(0, 0, 1, 0));
  EXPECT_EQ(mixed.color, VoidColor());
  EXPECT_TRUE(IsNull(mixed.align));
  EXPECT_EQ(mixed.border, Rect(5, 5, 5, 5));
  EXPECT_EQ(mixed.bordercolor, Black());
  EXPECT_EQ(mixed.minheight, 100); // not compared: the first cell's

  // Setting the mixed format back changes nothing but what is shared.
  const RichCell::Format a = t.cell[0][0].format, b = t.cell[0][1].format;
  // Setting the mixed format back leaves the differing colours and alignment alone. minheight is
  // not treated as mixed, so cell 1 takes the first cell's 100.
  EXPECT_TRUE(t.SetCellFormat(Rect(0, 0, 1, 0), mixed, false, false));
  EXPECT_EQ(t.cell[0][0].format.color, a.color);
  EXPECT_EQ(t.cell[0][1].format.color, b.color);
  EXPECT_EQ(t.cell[0][1].format.align, 1);
  EXPECT_EQ(t.cell[0][1].format.minheight, 100);

  // One field set on both; cell c untouched.
  RichCell::Format border = mixed;
  border.border.left = 9;
  border.keep = true;
  border.rounded = true;
  // Only the two cells in the rectangle change; the border edge and keep are applied, while
  // rounded stays false.
  t.SetCellFormat(Rect(0, 0, 1, 0), border, true, false);
  EXPECT_EQ(t.cell[0][0].format.border.left, 9);
  EXPECT_EQ(t.cell[0][1].format.border.left, 9);
  EXPECT_TRUE(t.cell[0][1].format.keep);
  EXPECT_FALSE(t.cell[0][1].format.rounded);
  EXPECT_EQ(t.cell[0][2].format, RichCell::Format());

  // The Null colour is a colour like any other (no background).
  RichCell::Format none = t.GetCellFormat(Rect(0, 0, 0, 0));
  // Null differs from VoidColor: it means no background and is set like any colour, whereas
  // VoidColor marks a field to leave alone.
  none.color = Null;
  t.SetCellFormat(Rect(0, 0, 0, 0), none, false, false);
  EXPECT_TRUE(IsNull(t.cell[0][0].format.color));
}

TEST(TableCellFormatTest, CoveredSlotsAndBadRectangles) {
  RichTable t = GridTable("A:h1 ~ c / d e f");
  t.cell[0][0].format.color = Color(1, 2, 3);
  t.Normalize();
  // The covered slot does not count; a covered top-left slot gives the next cell's.
  EXPECT_EQ(t.GetCellFormat(Rect(0, 0, 1, 0)).color, Color(1, 2, 3));
  EXPECT_EQ(t.GetCellFormat(Rect(1, 0, 2, 0)).color, White());
  // Bad rectangles: left below 0, right past the last column, left after right, and a row past the
  // last. Each reads the default format and refuses to set.
  for (const Rect& r : {Rect(-1, 0, 0, 0), Rect(0, 0, 3, 0), Rect(1, 0, 0, 0), Rect(0, 2, 0, 2)}) {
    EXPECT_EQ(t.GetCellFormat(r), RichCell::Format());
    RichCell::Format red;
    red.color = Color(255, 0, 0);
    EXPECT_FALSE(t.SetCellFormat(r, red, true, true));
  }
  EXPECT_EQ(t.cell[0][2].format, RichCell::Format());
}

TEST(TablePasteTest, PasteCells) {
  struct Case {
    const char* table;
    const char* source;
    Point at;
    const char* after;
  };
  const Case cases[] = {
      // Rows added below start as copies of the last row, texts included.
      {"a b / c d", "x / y / z", Point(0, 1), "a b / x d / y d / z d"},
      {"a b / c d", "x y z", Point(1, 0), "a x / c d"},
      {"a b c / d e f", "X:h1 ~ / y z", Point(0, 1), "a b c / X:h1 ~ f / y z f"},
      {"a b / c d", "x", Point(2, 0), nullptr},
      {"a b / c d", "x", Point(0, 2), nullptr},
      {"a b / c d", "x", Point(-1, 0), nullptr},
  };
  for (const Case& c : cases) {
    RichTable t = GridTable(c.table);
    // The source's top-left goes to `at`. Missing rows are added as copies of the last row, but
    // columns never grow: "x y z" at column 1 keeps only "x".
    EXPECT_EQ(t.PasteCells(c.at, GridTable(c.source)), c.after != nullptr) << c.table;
    EXPECT_EQ(Grid(t), c.after ? c.after : c.table) << c.table << " + " << c.source;
  }
  RichTable self = GridTable("a b / c d");
  // Pasting a table into itself at (1, 1): "a" replaces "d" and "b" is dropped. The new row copies
  // "c a" as it stands after that paste, then "c" goes to (1, 2), giving "c c".
  EXPECT_TRUE(self.PasteCells(Point(1, 1), self));
  EXPECT_EQ(Grid(self), "a b / c a / c c");
  RichTable empty;
  RichTable t = GridTable("a b");
  // A source without cells is refused.
  EXPECT_FALSE(t.PasteCells(Point(0, 0), empty));
}

TEST(TableCopyRectTest, CopiesTheCellsOfARectangle) {
  struct Case {
    const char* table;
    Rect r;
    const char* copy;
    int header;
  };
  const Case cases[] = {
      {"a b c / d e f / g h i", Rect(1, 1, 2, 2), "e f / h i", 0},
      {"a b c / d e f / g h i", Rect(0, 0, 0, 2), "a / d / g", 1},
      {"A:h1 ~ c / d e f", Rect(0, 0, 1, 1), "A:h1 ~ / d e", 1},
      // A covered slot at the edge comes as a cell of its own.
      {"A:h1 ~ c / d e f", Rect(1, 0, 2, 1), "_ c / e f", 1},
      {"a b / c d", Rect(1, 1, 2, 1), "", 0},
      {"a b / c d", Rect(1, 1, 0, 1), "", 0},
  };
  for (const Case& c : cases) {
    RichTable src = GridTable(c.table, {1000, 2000, 7000});
    RichTable::Format f = src.format;
    f.header = 1;
    src.SetFormat(f);
    // The header row count survives only when the rectangle includes row 0. An empty or inverted
    // rectangle yields no cells and no header.
    RichTable copy(src, c.r);
    EXPECT_EQ(Grid(copy), c.copy) << c.table;
    EXPECT_EQ(copy.format.header, c.header) << c.table;
  }
  RichTable src = GridTable("a b c", {1000, 2000, 7000});
  // Columns 1 to 2 keep their ratio: 2000 of 9000 rescales to 2222, and the other column gets
  // 7778.
  EXPECT_EQ(RichTable(src, Rect(1, 0, 2, 0)).format.column, Vector<int>({2222, 7778}));
}

} // namespace
} // namespace quibo
