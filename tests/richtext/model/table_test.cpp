#include "richtext/model/table.h"

#include "richtext/model/richpos.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/model/doc_builder.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quibo {
namespace {

using test::Cell;
using test::Doc;
using test::Table;

const RichStyles kNoStyles;

// A table of rows x columns cells, each holding the text "rc" of its place.
RichTable Grid(int rows, int columns) {
  RichTable t;
  for (int c = 0; c < columns; c++)
    t.AddColumn(100);
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < columns; c++) {
      std::u32string s = {char32_t('0' + r), char32_t('0' + c)};
      t.SetCellText(r, c, Cell({s.c_str()}));
    }
  return t;
}

WString CellText(const RichTable& t, int r, int c) { return t.cell[r][c].text.GetPlainText(); }

// Shape of the span grid: per row, 'S' a starting slot, '.' a covered one.
std::string Slots(const RichTable& t) {
  std::string s;
  for (int r = 0; r < t.GetRows(); r++) {
    if (r)
      s += '|';
    for (int c = 0; c < t.GetColumns(); c++)
      s += t.IsStartingCell(r, c) ? 'S' : '.';
  }
  return s;
}

TEST(TableFormatTest, Defaults) {
  RichTable::Format f;
  EXPECT_EQ(f.frame, 10);
  EXPECT_EQ(f.grid, 4);
  EXPECT_EQ(f.framecolor, Black());
  EXPECT_TRUE(f.column.empty());
  EXPECT_EQ(f.header, 0);
  RichCell::Format cf;
  EXPECT_EQ(cf.margin, Rect(25, 15, 25, 15));
  EXPECT_EQ(cf.border, Rect(0, 0, 0, 0));
  EXPECT_EQ(cf.align, 3);
  EXPECT_EQ(cf.color, White());
  RichTable t;
  EXPECT_EQ(t.GetRows(), 0);
  EXPECT_EQ(t.changes.state, TableChange::kWholeTable);
  EXPECT_FALSE(t.layout.IsValid());
  EXPECT_FALSE(t.header_text);
}

// Widths -----------------------------------------------------------------------------------

TEST(TableNormalizeTest, WidthsSumTo10000) {
  struct Case {
    std::vector<int> in, out;
  } cases[] = {
      // Each column edge is rounded to the nearest part.
      {{1, 1, 1}, {3333, 3334, 3333}},
      {{0, 0}, {5000, 5000}},
      {{7}, {10000}},
      {{-50}, {10000}},
      {{5000, 5000}, {5000, 5000}},
      {{2500, 7500}, {2500, 7500}},
      {{1, 2, 3}, {1667, 3333, 5000}},
      // Widths from files: products and sums beyond 32 bits, negative widths as 0.
      {{300000, 300000}, {5000, 5000}},
      {{INT_MAX, INT_MAX, INT_MAX}, {3333, 3334, 3333}},
      {{-5, 10}, {0, 10000}},
      {{-1, -1}, {5000, 5000}},
      {{INT_MIN, 20000}, {0, 10000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    RichTable t = Grid(1, int(c.in.size()));
    t.format.column = c.in;
    t.Normalize();
    EXPECT_EQ(t.format.column, c.out);
  }
}

// Spans ------------------------------------------------------------------------------------

TEST(TableNormalizeTest, OverlappingSpansFirstCellWins) {
  RichTable t = Grid(2, 2);
  t.SetSpan(0, 0, 0, 1); // (0,0) covers (0,1)
  t.SetSpan(0, 1, 1, 0); // (0,1) would cover (1,1): it is covered itself and loses
  t.Normalize();
  EXPECT_EQ(Slots(t), "S.|SS");
  EXPECT_EQ(CellText(t, 0, 0), U"00");
  EXPECT_EQ(CellText(t, 0, 1), U""); // reset: its text is lost
  EXPECT_EQ(t.cell[0][1].vspan, 0);
  EXPECT_EQ(t.cell[0][1].hspan, 0);
  EXPECT_EQ(CellText(t, 1, 1), U"11");
}

TEST(TableNormalizeTest, CoveredCellsCarryTheirDistanceToTheSpanEnd) {
  RichTable t = Grid(2, 4);
  t.SetSpan(0, 0, 1, 2);
  t.SetCellFormat(0, 1, RichCell::Format{Rect(1, 1, 1, 1)});
  t.RebuildSlots();
  EXPECT_EQ(Slots(t), "S..S|...S");
  EXPECT_EQ(t.cell[0][1].hspan, 1);
  EXPECT_EQ(t.cell[0][2].hspan, 0);
  EXPECT_EQ(t.cell[1][0].hspan, 2);
  EXPECT_EQ(t.cell[0][1].format, RichCell::Format());
  EXPECT_EQ(t.GetSlot(1, 2).master, Point(0, 0));
}

TEST(TableNormalizeTest, SpansAreClampedToTheTableAndTheHeader) {
  struct Case {
    int header, vspan, hspan, want_v, want_h;
  } cases[] = {
      {0, 5, 5, 2, 2},
      {0, INT_MAX, INT_MAX, 2, 2}, // no overflow near INT_MAX
      {2, 2, 0, 1, 0},             // a header cell ends with the header
      {9, 7, 0, 2, 0},             // more header rows than rows
      {0, -3, -4, -3, -4},         // negative spans cover nothing and stay
      {0, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vspan << " " << c.hspan);
    RichTable t = Grid(3, 3);
    t.format.header = c.header;
    t.SetSpan(0, 0, c.vspan, c.hspan);
    t.RebuildSlots();
    EXPECT_EQ(t.cell[0][0].vspan, c.want_v);
    EXPECT_EQ(t.cell[0][0].hspan, c.want_h);
    t.Normalize(); // never out of bounds
    EXPECT_EQ(t.GetRows() * t.GetColumns() > 0, true);
  }
}

// Redundant rows and columns ------------------------------------------------------------------

TEST(TableNormalizeTest, RowCoveredByTheRowAboveGoes) {
  RichTable t = Grid(2, 2);
  t.SetSpan(0, 0, 1, 0);
  t.SetSpan(0, 1, 1, 0);
  t.Normalize();
  ASSERT_EQ(t.GetRows(), 1);
  EXPECT_EQ(CellText(t, 0, 0), U"00");
  EXPECT_EQ(CellText(t, 0, 1), U"01");
  EXPECT_EQ(t.cell[0][0].vspan, 0);
  EXPECT_EQ(t.cell[0][1].vspan, 0);
}

TEST(TableNormalizeTest, RowWithoutACellEndingInItGoes) {
  // Column 0: W (rows 0-1), Z (row 2). Column 1: X (row 0), Y (rows 1-2).
  RichTable t;
  t.AddColumn(1);
  t.AddColumn(1);
  t.SetCellText(0, 0, Cell({U"W"}));
  t.SetSpan(0, 0, 1, 0);
  t.SetCellText(0, 1, Cell({U"X"}));
  t.SetCellText(1, 1, Cell({U"Y"}));
  t.SetSpan(1, 1, 1, 0);
  t.SetCellText(2, 0, Cell({U"Z"}));
  t.SetCellText(2, 1, RichTxt());
  t.Normalize();
  ASSERT_EQ(t.GetRows(), 2);
  EXPECT_EQ(Slots(t), "SS|SS");
  EXPECT_EQ(CellText(t, 0, 0), U"W");
  EXPECT_EQ(CellText(t, 0, 1), U"X");
  EXPECT_EQ(CellText(t, 1, 0), U"Z");
  EXPECT_EQ(CellText(t, 1, 1), U"Y");
  for (int r = 0; r < 2; r++)
    for (int c = 0; c < 2; c++)
      EXPECT_EQ(t.cell[r][c].vspan, 0);
}

TEST(TableNormalizeTest, HeaderRowCountFollowsRemovedRows) {
  RichTable t = Grid(3, 1);
  t.format.header = 2;
  t.SetSpan(0, 0, 1, 0);
  t.Normalize();
  EXPECT_EQ(t.GetRows(), 2);
  EXPECT_EQ(t.format.header, 1);
  EXPECT_EQ(CellText(t, 0, 0), U"00");
  EXPECT_EQ(CellText(t, 1, 0), U"20");
}

TEST(TableNormalizeTest, CoveredColumnGivesItsWidthToTheLeft) {
  RichTable t = Grid(2, 3);
  t.format.column = {2000, 3000, 5000};
  t.SetSpan(0, 0, 0, 1);
  t.SetSpan(1, 0, 0, 1);
  t.Normalize();
  EXPECT_EQ(t.format.column, (Vector<int>{5000, 5000}));
  EXPECT_EQ(Slots(t), "SS|SS");
  EXPECT_EQ(t.cell[0][0].hspan, 0);
  EXPECT_EQ(CellText(t, 1, 1), U"12");

  // A column with a starting cell stays, even when that cell spans further right.
  RichTable keep = Grid(2, 3);
  keep.format.column = {2000, 3000, 5000};
  keep.SetSpan(0, 0, 0, 1);
  keep.SetSpan(1, 1, 0, 1);
  keep.Normalize();
  EXPECT_EQ(keep.format.column, (Vector<int>{2000, 3000, 5000}));
}

TEST(TableNormalizeTest, DegenerateTables) {
  RichTable no_columns;
  no_columns.RowAt(4);
  no_columns.Normalize();
  EXPECT_LE(no_columns.GetRows(), 1);
  EXPECT_TRUE(no_columns.format.column.empty());
  EXPECT_EQ(no_columns.GetLength(), 0);

  RichTable no_rows;
  for (int c = 0; c < 4; c++)
    no_rows.AddColumn(10);
  no_rows.Normalize();
  EXPECT_EQ(no_rows.format.column, (Vector<int>{10000}));
  EXPECT_EQ(no_rows.GetRows(), 0);

  // Ragged rows are cut or filled to the column count.
  RichTable ragged = Grid(1, 1);
  ragged.AddColumn(100);
  ragged.SetCellText(1, 3, Cell({U"cut"}));
  ragged.Normalize();
  EXPECT_EQ(ragged.cell[0].GetCount(), 2);
  EXPECT_EQ(ragged.cell[1].GetCount(), 2);
}

// Selection -------------------------------------------------------------------------------------

TEST(TableSelectionTest, AdjustSelectionCoversWholeCells) {
  RichTable t = Grid(3, 3);
  t.SetSpan(0, 0, 0, 1); // row 0, columns 0-1
  t.SetSpan(1, 1, 1, 1); // a 2 x 2 merged cell at rows 1-2, columns 1-2
  t.Normalize();
  ASSERT_EQ(Slots(t), "S.S|SS.|S..");
  struct Case {
    Rect in, out; // left, top, right, bottom
  } cases[] = {
      {Rect(2, 2, 2, 2), Rect(1, 1, 2, 2)}, // inside the merged cell: the whole cell
      {Rect(1, 1, 1, 1), Rect(1, 1, 2, 2)},
      {Rect(1, 0, 1, 0), Rect(0, 0, 1, 0)},     // grows to the left
      {Rect(0, 0, 0, 1), Rect(0, 0, 2, 2)},     // one cell pulls in the next
      {Rect(0, 2, 0, 2), Rect(0, 2, 0, 2)},     // a plain cell stays
      {Rect(2, 0, 5, 0), Rect(2, 0, 5, 0)},     // beyond the table: its bounds stay
      {Rect(-3, -3, 0, 0), Rect(-3, -3, 1, 0)}, // negative bounds read the nearest slot
      {Rect(2, 2, 1, 1), Rect(2, 2, 1, 1)},     // empty rectangle: nothing
      {Rect(0, 0, INT_MAX, INT_MAX), Rect(0, 0, INT_MAX, INT_MAX)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.left << "," << c.in.top << "," << c.in.right << ","
                                    << c.in.bottom);
    Rect r = c.in;
    t.AdjustSelection(r);
    EXPECT_EQ(r, c.out);
  }
  RichTable empty;
  Rect r(0, 0, 3, 3);
  empty.AdjustSelection(r);
  EXPECT_EQ(r, Rect(0, 0, 3, 3));
}

// Building ----------------------------------------------------------------------------------------

TEST(TableBuildTest, GrowsTheGridAndIgnoresAbsurdPlaces) {
  RichTable t;
  EXPECT_EQ(t.RowAt(2).GetCount(), 0);
  EXPECT_EQ(t.GetRows(), 3);
  RichTxt text = Cell({U"moved"});
  t.SetCellText(1, 2, std::move(text));
  EXPECT_EQ(t.cell[1].GetCount(), 3);
  EXPECT_EQ(CellText(t, 1, 2), U"moved");
  EXPECT_EQ(text.GetPartCount(), 0); // the source is left empty
  EXPECT_EQ(CellText(t, 1, 0), U""); // new cells hold one empty paragraph
  RichCell::Format f;
  f.minheight = 77;
  t.SetCellFormat(0, 1, f);
  EXPECT_EQ(t.cell[0][1].format.minheight, 77);

  for (int bad : {-1, INT_MIN, INT_MAX, 2000000000}) {
    SCOPED_TRACE(bad);
    t.SetCellText(bad, 0, Cell({U"x"}));
    t.SetCellText(0, bad, Cell({U"x"}));
    t.SetSpan(bad, bad, 1, 1);
    t.SetCellFormat(bad, 1, f);
    t.RowAt(bad).Add();
  }
  EXPECT_EQ(t.GetRows(), 3);
  EXPECT_EQ(t.cell[0].GetCount(), 2);
  EXPECT_EQ(t.GetCell(-1, 0).text.GetPartCount(), 1); // a detached empty cell
  t.GetCell(9, 9).vspan = 5;
  EXPECT_FALSE(t.IsCell(9, 9));
}

TEST(TableBuildTest, LengthAndTableCount) {
  RichTable t =
      Table({{Cell({U"ab"}), Cell({U"", Table({{Cell({U"x"})}}), U""})}, {Cell({U"c"}), Cell({U""})}});
  t.Normalize();
  // "ab" 2, cell 2: "" + table (1) + "" = 0+1+1+1+0 = 3, "c" 1, "" 0.
  EXPECT_EQ(t.GetLength(), (2 + 1) + (3 + 1) + (1 + 1) + (0 + 1) - 1);
  EXPECT_EQ(t.GetLength(), 9);
  EXPECT_EQ(t.GetTableCount(), 1);
  t.SetSpan(1, 0, 0, 1); // the last cell becomes covered
  t.Normalize();
  EXPECT_EQ(t.GetLength(), 8);
}

// Copies ------------------------------------------------------------------------------------------

TEST(TableCopyTest, CopyKeepsHeaderAndFooterTexts) {
  RichTable t = Grid(1, 2);
  RichTable::Format f = t.format;
  f.newhdrftr = true;
  f.header_qtf = "[ table header]";
  t.SetFormat(f);
  t.Normalize();
  ASSERT_TRUE(t.header_text);
  EXPECT_FALSE(t.footer_text);

  RichTable copy(t);
  EXPECT_EQ(copy.format, t.format);
  ASSERT_TRUE(copy.header_text); // rebuilt from the copied format
  EXPECT_NE(copy.header_text.get(), t.header_text.get());
  EXPECT_FALSE(copy.footer_text);
  EXPECT_EQ(copy.GetLength(), t.GetLength());
  EXPECT_EQ(CellText(copy, 0, 1), U"01");
  copy.cell[0][1].text.SetPara(0, test::MakePara(U"other"), kNoStyles);
  EXPECT_EQ(CellText(t, 0, 1), U"01");

  RichTable assigned;
  assigned = t;
  EXPECT_TRUE(assigned.header_text);

  // A copy stored in a document (as undo does) still has them.
  RichText doc = Doc({U""});
  doc.SetPartTable(0, t);
  EXPECT_TRUE(doc.GetPartTable(0).header_text);
  RichText doc_copy(doc);
  EXPECT_TRUE(doc_copy.GetPartTable(0).header_text);

  f.header_qtf.clear();
  t.SetFormat(f);
  EXPECT_FALSE(t.header_text);
}

TEST(TableCopyTest, CopyIsNormalized) {
  RichTable t = Grid(2, 2);
  t.SetSpan(0, 0, 1, 0);
  t.SetSpan(0, 1, 1, 0);
  RichTable copy(t);
  EXPECT_EQ(copy.GetRows(), 1);
  EXPECT_EQ(copy.format.column, (Vector<int>{5000, 5000}));
}

TEST(TableCopyTest, MoveLeavesTheSourceEmpty) {
  RichTable t = Grid(2, 2);
  RichTable::Format f = t.format;
  f.header_qtf = "h";
  t.SetFormat(f);
  t.Normalize();
  const int64 end = t.GetRowStart(2).pos; // the row index, built before the move
  RichTable moved(std::move(t));
  EXPECT_EQ(moved.GetRows(), 2);
  EXPECT_TRUE(moved.header_text);
  EXPECT_EQ(moved.GetRowStart(2).pos, end);
  EXPECT_EQ(t.GetRows(), 0);
  EXPECT_EQ(t.GetColumns(), 0);
  EXPECT_TRUE(t.slots.empty());
  EXPECT_FALSE(t.header_text);
  EXPECT_EQ(t.GetRowStart(2).pos, 0);
  RichTable target = Grid(1, 1);
  target.GetRowStart(1);
  target = std::move(moved);
  EXPECT_EQ(target.GetRows(), 2);
  EXPECT_EQ(target.GetRowStart(2).pos, end);
  EXPECT_EQ(moved.GetRows(), 0);
  EXPECT_EQ(moved.GetRowStart(2).pos, 0);
}

// Row index ---------------------------------------------------------------------------

// Edits in rows one after another, each followed by queries: the same row again, a row
// above or below the last edit, the first and the last row, text removed, a nested
// table added. The row starts (positions and tables) and the row of every position are
// those a fresh count of the same table gives.
TEST(TableRowIndexTest, EditsInAnyRowsKeepTheStartsOfAFreshCount) {
  struct Edit {
    int row;
    int what; // characters typed at the cell's start; -1 one removed; 0 a nested table
  };
  const std::vector<std::vector<Edit>> sequences = {
      {{5, 1}, {5, 2}, {5, -1}, {5, 1}},    {{7, 1}, {2, 3}, {9, 1}, {2, -1}},
      {{0, 1}, {11, 2}, {0, -1}, {11, -1}}, {{4, 0}, {8, 1}, {1, 0}, {10, 2}},
      {{3, -1}, {6, 0}, {3, 1}, {6, 1}},
  };
  for (const std::vector<Edit>& edits : sequences) {
    RichText doc = Doc({U"a", Grid(12, 2), U"z"});
    std::string done;
    for (const Edit& e : edits) {
      const int at = doc.GetCellPos(1, e.row, 1).pos;
      if (e.what < 0)
        doc.Remove(at, 1);
      else if (e.what == 0)
        doc.Insert(at, Doc({U"", Table({{Cell({U"n"})}}), U""}));
      else
        doc.Insert(at, Doc({std::u32string(e.what, U'x').c_str()}));
      done += " row " + std::to_string(e.row) + ":" + std::to_string(e.what);
      SCOPED_TRACE("after" + done);
      const RichTable& t = doc.GetPartTable(1);
      const RichTable fresh(t);
      for (int r = 0; r <= t.GetRows(); r++) {
        EXPECT_EQ(t.GetRowStart(r).pos, fresh.GetRowStart(r).pos) << "row " << r;
        EXPECT_EQ(t.GetRowStart(r).tables, fresh.GetRowStart(r).tables) << "row " << r;
      }
      for (int pos = 0; pos <= t.GetLength() + 1; pos++)
        EXPECT_EQ(t.RowOfPos(pos), fresh.RowOfPos(pos)) << "position " << pos;
    }
  }
}

// Changed cell ----------------------------------------------------------------------------------

TEST(TableTrackingTest, ChangedCellMarker) {
  auto fresh = [] {
    RichTable t = Grid(3, 2);
    t.format.header = 1;
    t.Normalize();
    t.layout.size = Size(2, 3);
    t.layout.py = PagePos(1, 40);
    t.layout.first_page = Rect(0, 40, 100, 200);
    t.layout.row.resize(3);
    t.layout.row[2].end = PagePos(2, 77);
    t.changes.state = TableChange::kNothing;
    return t;
  };
  RichTable t = fresh();
  t.MarkCellChanged(2, 1);
  EXPECT_EQ(t.changes.state, TableChange::kOneCell);
  EXPECT_EQ(t.changes.row, 2);
  EXPECT_EQ(t.changes.column, 1);
  EXPECT_EQ(t.changes.py, PagePos(1, 40));
  EXPECT_EQ(t.changes.end, PagePos(2, 77));
  EXPECT_EQ(t.changes.first_page, Rect(0, 40, 100, 200));
  // The layout stands above the cell's row; that row is laid out again.
  EXPECT_TRUE(t.layout.IsValid());
  EXPECT_EQ(t.layout.stale_from, 2);
  EXPECT_EQ(t.layout.stale_to, 2);
  t.MarkCellChanged(2, 1); // the same cell again
  EXPECT_EQ(t.changes.state, TableChange::kOneCell);
  EXPECT_EQ(t.changes.row, 2);
  t.MarkCellChanged(1, 1); // a second cell
  EXPECT_EQ(t.changes.state, TableChange::kWholeTable);

  // A header row, repeated on the following pages or not, is one changed cell (the
  // layout finds its copies); before the table is laid out, the whole table changed.
  for (bool repeated : {true, false}) {
    RichTable header = fresh();
    header.layout.hasheader = true;
    header.layout.start = PagePos(1, 40);
    header.layout.end = repeated ? PagePos(2, 77) : header.layout.start;
    header.MarkCellChanged(0, 0);
    EXPECT_EQ(header.changes.state, TableChange::kOneCell) << repeated;
  }
  RichTable unlaid = fresh();
  unlaid.layout.size = Size(0, 0);
  unlaid.MarkCellChanged(0, 0);
  EXPECT_EQ(unlaid.changes.state, TableChange::kWholeTable);

  RichTable resized = fresh();
  resized.layout.size = Size(2, 2);
  resized.MarkCellChanged(2, 0);
  EXPECT_EQ(resized.changes.state, TableChange::kWholeTable);
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

// Random spans, widths and header rows always normalize into the normal form.
TEST(TableNormalizeTest, RandomTablesReachTheNormalForm) {
  std::uint64_t s = 99;
  auto rng = [&](int n) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return int((s >> 33) % std::uint64_t(n));
  };
  const int spans[] = {0, 0, 0, 1, 2, 5, -1, INT_MAX, INT_MIN};
  for (int round = 0; round < 300; round++) {
    SCOPED_TRACE(round);
    RichTable t;
    int cols = rng(5), rows = rng(5);
    for (int c = 0; c < cols; c++)
      t.AddColumn(rng(3) == 0 ? -rng(1000) : rng(100000));
    for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols + rng(2); c++) {
        t.SetCellText(r, c, Cell({U"x"}));
        t.SetSpan(r, c, spans[rng(9)], spans[rng(9)]);
      }
    t.format.header = rng(4);
    t.Normalize();
    const int nr = t.GetRows(), nc = t.GetColumns();
    int sum = 0;
    for (int w : t.format.column) {
      EXPECT_GE(w, 0);
      sum += w;
    }
    if (nc > 0) {
      EXPECT_EQ(sum, 10000);
    }
    for (int r = 0; r < nr; r++) {
      ASSERT_EQ(t.cell[r].GetCount(), nc);
      bool ends_here = nc == 0;
      for (int c = 0; c < nc; c++) {
        const RichCell& cell = t.cell[r][c];
        if (!t.IsStartingCell(r, c))
          continue;
        EXPECT_LT(int64(r) + std::max(cell.vspan, 0), nr);
        EXPECT_LT(int64(c) + std::max(cell.hspan, 0), nc);
        if (r < t.format.header) {
          EXPECT_LT(r + std::max(cell.vspan, 0), t.format.header);
        }
        ends_here |= cell.vspan <= 0;
      }
      if (r > 0) {
        EXPECT_TRUE(ends_here); // no redundant row
      }
    }
    for (int c = 1; c < nc; c++) {
      bool starts = false;
      for (int r = 0; r < nr; r++)
        starts |= t.IsStartingCell(r, c);
      EXPECT_TRUE(starts); // no redundant column
    }
    // The length counts each starting cell's text once, with one position between cells.
    int64 length = 0;
    for (int r = 0; r < nr; r++)
      for (int c = 0; c < nc; c++)
        if (t.IsStartingCell(r, c))
          length += t.cell[r][c].text.GetLength() + 1;
    EXPECT_EQ(t.GetLength(), std::max<int64>(length - 1, 0));
    // The adjusted selection keeps what it had and holds whole every cell of its slots.
    const Rect given(rng(nc + 1), rng(nr + 1), rng(nc + 2), rng(nr + 2));
    Rect sel = given;
    t.AdjustSelection(sel);
    if (nr == 0 || nc == 0 || given.left > given.right || given.top > given.bottom) {
      EXPECT_EQ(sel, given);
      continue;
    }
    EXPECT_LE(sel.left, given.left);
    EXPECT_LE(sel.top, given.top);
    EXPECT_GE(sel.right, given.right);
    EXPECT_GE(sel.bottom, given.bottom);
    for (int r = std::max(sel.top, 0); r <= std::min(sel.bottom, nr - 1); r++)
      for (int c = std::max(sel.left, 0); c <= std::min(sel.right, nc - 1); c++) {
        const RichTable::Slot& slot = t.GetSlot(r, c);
        const Point m = slot.starts ? Point(c, r) : slot.master;
        const RichCell& cell = t.cell[m.y][m.x];
        EXPECT_TRUE(m.x >= sel.left && m.y >= sel.top && m.x + std::max(cell.hspan, 0) <= sel.right &&
                    m.y + std::max(cell.vspan, 0) <= sel.bottom)
            << "slot " << r << "," << c;
      }
  }
}

} // namespace
} // namespace quibo
