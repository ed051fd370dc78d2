/*
 * Tests the table operations RichText offers by table number: inserting and removing rows and
 * columns, splitting, joining, clearing, copying and pasting cells, and reading and setting cell
 * and character formats over a rectangle. Tables are described and read back as grid strings
 * through the test helpers, whole documents are compared by their QTF output, and tables are
 * numbered from 1 in document order, nested ones included. Besides fixed cases there are round
 * trips (insert then remove, split then join, copy then paste back), out-of-range calls that must
 * change nothing, and a random run that checks the tables stay sound after every step.
 */
#include "formats/qtf_writer.h"
#include "richtext/model/range_format.h"
#include "richtext/model/richtext.h"
#include "tests/table_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace quibo {
namespace {

using test::Grid;
using test::GridTable;
using Info = RichText::FormatInfo;

// QTF output lets whole documents, formats included, be compared as strings.
std::string Qtf(const RichText& doc) { return std::string(RichTextToQtf(doc).c_str()); }

// A document "x", the table of the grid, "y".
RichText DocWith(const char* grid, std::vector<int> widths = {}) {
  // The table is part 1 and table number 1, between the paragraphs "x" and "y".
  return test::Doc({U"x", GridTable(grid, widths), U"y"});
}

// Grid string of table number 1.
std::string Grid1(const RichText& doc) { return Grid(doc.GetTable(1)); }

using DocOp = std::function<void(RichText&)>;

// A starting grid, an operation on the document, and the grid expected after it.
struct OpCase {
  const char* grid;
  DocOp op;
  const char* after;
};

TEST(TableCellOps, OperationsByNumber) {
  const OpCase cases[] = {
      {"A:v1 b / ~ c", [](RichText& d) { d.InsertTableRow(1, 1); }, "A:v2 b / ~ _ / ~ c"},
      {"A:v1 b / ~ c", [](RichText& d) { d.RemoveTableRow(1, 0); }, "_ c"},
      {"A:h1 ~ / b c", [](RichText& d) { d.InsertTableColumn(1, 1); }, "A:h2 ~ ~ / b _ c"},
      {"A:h1 ~ e / b c d", [](RichText& d) { d.RemoveTableColumn(1, 1); }, "A e / b d"},
      {"a b / c d", [](RichText& d) { d.SplitCell(1, Point(0, 0), Size(1, 2)); }, "a b:v1 / _ ~ / c d"},
      {"a b / c d", [](RichText& d) { d.JoinCells(1, Rect(0, 0, 1, 0)); }, "a+b:h1 ~ / c d"},
      // An empty cell adds nothing; only a final empty paragraph is left out.
      {"a _ / c d", [](RichText& d) { d.JoinCells(1, Rect(0, 0, 1, 0)); }, "a:h1 ~ / c d"},
      {"a b+ / c d", [](RichText& d) { d.JoinCells(1, Rect(0, 0, 1, 0)); }, "a+b:h1 ~ / c d"},
      {"a +b / c d", [](RichText& d) { d.JoinCells(1, Rect(0, 0, 1, 0)); }, "a++b:h1 ~ / c d"},
      {"a b / c d", [](RichText& d) { d.JoinCells(1, Rect(0, 0, 0, 1)); }, "a+c:v1 b / ~ d"},
      // A rectangle through a merged cell grows to take the whole cell: no text is lost.
      {"A:v1 b e / ~ c f", [](RichText& d) { d.JoinCells(1, Rect(0, 1, 1, 1)); }, "A+b+c:v1 e / ~ f"},
      {"a b / c d", [](RichText& d) { d.ClearCells(1, Rect(1, 0, 1, 1)); }, "a _ / c _"},
      {"a b / c d", [](RichText& d) { d.PasteCells(1, Point(0, 1), GridTable("x / y / z")); },
       "a b / x d / y d / z d"},
  };
  for (const OpCase& c : cases) {
    RichText doc = DocWith(c.grid);
    c.op(doc);
    EXPECT_EQ(Grid1(doc), c.after) << c.grid;
    // Each case also checks that the paragraph before the table is untouched.
    EXPECT_EQ(doc.GetPlainText().substr(0, 2), WString(U"x\n")) << c.grid;
  }
}

TEST(TableCellOps, WidthsAfterColumnOperations) {
  RichText doc = DocWith("a b / c d", {5000, 5000});
  doc.InsertTableColumn(1, 1);
  // Two columns of 5000 share 10000 among three as 3333, 3334 and 3333, so the sum stays 10000.
  EXPECT_EQ(doc.GetTableFormat(1).column, Vector<int>({3333, 3334, 3333}));
  RichText three = DocWith("a b c / d e f", {2500, 2500, 5000});
  three.RemoveTableColumn(1, 2);
  // Removing the 5000 column leaves 2500 and 2500, which are rescaled to fill 10000.
  EXPECT_EQ(three.GetTableFormat(1).column, Vector<int>({5000, 5000}));
}

// Anything out of range changes neither the document nor its update tracking.
TEST(TableCellOps, OutOfRangeChangesNothing) {
  const RichTable source = GridTable("p q");
  Info bold;
  bold.Bold();
  bold.charvalid = Info::BOLD;
  RichCell::Format red;
  red.color = Color(255, 0, 0);
  // Each operation is out of range in one way: a row or column index past either end, a split size
  // of zero or of 201 columns, a rectangle that is reversed or too wide, a paste point off the
  // table, or an empty source.
  const std::vector<DocOp> ops = {
      [](RichText& d) { d.InsertTableRow(1, -1); },
      [](RichText& d) { d.InsertTableRow(1, 3); },
      [](RichText& d) { d.RemoveTableRow(1, 2); },
      [](RichText& d) { d.RemoveTableRow(1, -1); },
      [](RichText& d) { d.InsertTableColumn(1, 3); },
      [](RichText& d) { d.InsertTableColumn(1, -1); },
      [](RichText& d) { d.RemoveTableColumn(1, 2); },
      [](RichText& d) { d.SplitCell(1, Point(5, 0), Size(2, 2)); },
      [](RichText& d) { d.SplitCell(1, Point(0, 0), Size(0, 1)); },
      [](RichText& d) { d.SplitCell(1, Point(0, 0), Size(201, 1)); },
      [](RichText& d) { d.JoinCells(1, Rect(0, 0, 5, 0)); },
      [](RichText& d) { d.JoinCells(1, Rect(1, 0, 0, 0)); },
      [&](RichText& d) { d.PasteCells(1, Point(2, 0), source); },
      [&](RichText& d) { d.PasteCells(1, Point(0, -1), source); },
      [&](RichText& d) { d.PasteCells(1, Point(0, 0), RichTable()); },
      [&](RichText& d) { d.SetCellFormat(1, Rect(0, 0, 2, 0), red, true, true); },
      [](RichText& d) { d.ClearCells(1, Rect(-1, 0, 0, 0)); },
      [&](RichText& d) { d.ApplyFormatInfoToCells(1, Rect(0, 2, 0, 2), bold); },
  };
  // With n = 1 each bad-argument operation runs on table 1; the other values name a table the
  // document lacks (it holds tables 1 and 2), and the operations run there with valid arguments.
  for (int n : {0, -1, 3, 99, 1}) {
    for (size_t i = 0; i < ops.size(); i++) {
      // A fresh document for each operation, with two tables, so that both table numbers 1 and 2
      // exist.
      RichText doc = test::Doc({U"x", GridTable("a b / c d"), U"y", GridTable("e")});
      const std::string before = Qtf(doc);
      // After the reset, any change an operation records would show in changes.state.
      doc.ResetUpdateTracking();
      if (n == 1)
        ops[i](doc);
      else {
        // The same calls with valid arguments, but on a table that is not there.
        doc.InsertTableRow(n, 0);
        doc.RemoveTableRow(n, 0);
        doc.InsertTableColumn(n, 0);
        doc.RemoveTableColumn(n, 0);
        doc.SplitCell(n, Point(0, 0), Size(2, 2));
        doc.JoinCells(n, Rect(0, 0, 1, 0));
        doc.PasteCells(n, Point(0, 0), source);
        doc.SetCellFormat(n, Rect(0, 0, 0, 0), red, true, true);
        doc.ClearCells(n, Rect(0, 0, 0, 0));
        doc.ApplyFormatInfoToCells(n, Rect(0, 0, 0, 0), bold);
        // Getters on a missing table give an empty cell format, no valid character flags and a
        // table with no rows.
        EXPECT_EQ(doc.GetCellFormat(n, Rect(0, 0, 0, 0)), RichCell::Format());
        EXPECT_EQ(doc.GetFormatInfoOfCells(n, Rect(0, 0, 0, 0)).charvalid, 0u);
        EXPECT_EQ(doc.CopyTable(n, Rect(0, 0, 0, 0)).GetRows(), 0);
      }
      EXPECT_EQ(Qtf(doc), before) << "table " << n << " op " << i;
      EXPECT_EQ(doc.changes.state, TextChange::kNothing) << "table " << n << " op " << i;
    }
  }
  // A table keeps its last row and its last column: without them it would hold no cell.
  RichText one = test::Doc({U"x", GridTable("a"), U"y"});
  const std::string before = Qtf(one);
  one.RemoveTableRow(1, 0);
  one.RemoveTableColumn(1, 0);
  // Both removals are refused, so the QTF is unchanged.
  EXPECT_EQ(Qtf(one), before);
}

// The layout re-lays the document out from its start after every change; the table
// that changed is laid out whole, and an enclosing table records the cell holding it.
TEST(TableCellOps, UpdateTrackingAfterEachChange) {
  Info bold;
  bold.Bold();
  bold.charvalid = Info::BOLD;
  const RichTable source = GridTable("p");
  const std::vector<DocOp> ops = {
      [](RichText& d) { d.InsertTableRow(2, 0); },
      [](RichText& d) { d.RemoveTableRow(2, 0); },
      [](RichText& d) { d.InsertTableColumn(2, 0); },
      [](RichText& d) { d.RemoveTableColumn(2, 0); },
      [](RichText& d) { d.SplitCell(2, Point(0, 0), Size(2, 1)); },
      [](RichText& d) { d.JoinCells(2, Rect(0, 0, 1, 0)); },
      [&](RichText& d) { d.PasteCells(2, Point(0, 0), source); },
      [](RichText& d) { d.SetCellFormat(2, Rect(0, 0, 0, 0), RichCell::Format(), false, false); },
      [](RichText& d) { d.ClearCells(2, Rect(0, 0, 0, 0)); },
      [&](RichText& d) { d.ApplyFormatInfoToCells(2, Rect(0, 0, 1, 1), bold); },
  };
  for (size_t i = 0; i < ops.size(); i++) {
    RichTable outer = GridTable("a b / c d");
    // A 2x2 table goes into outer cell (1,1), followed by an empty paragraph, and becomes table 2.
    test::Fill(outer.cell[1][1].text, {GridTable("e f / g h"), U""});
    RichText doc = test::Doc({U"x", outer, U"y"});
    ASSERT_EQ(doc.GetTableCount(), 2);
    doc.ResetUpdateTracking();
    // Gives the outer table a laid-out size before the operation runs.
    doc.GetTable(1, false).layout.size = Size(2, 2); // as laid out
    ops[i](doc);
    EXPECT_EQ(doc.changes.state, TextChange::kPartsFrom) << i;
    EXPECT_EQ(doc.changes.part, 0) << i;
    // The outer table records only cell (1,1), the one holding table 2.
    EXPECT_EQ(doc.GetTable(1).changes.state, TableChange::kOneCell) << i;
    EXPECT_EQ(doc.GetTable(1).changes.row, 1) << i;
    EXPECT_EQ(doc.GetTable(1).changes.column, 1) << i;
    // The changed table itself is marked whole, and its layout is no longer valid.
    EXPECT_EQ(doc.GetTable(2).changes.state, TableChange::kWholeTable) << i;
    EXPECT_FALSE(doc.GetTable(2).layout.IsValid()) << i;
    EXPECT_EQ(doc.GetLength(), int(doc.GetPlainText().size())) << i;
  }
}

// Documents with one table each, or with a table nested in another's cell, used by the round-trip
// tests.
const char* const kDocs[] = {
    "a&{{1:1:1 b:: c:: d:: e:: f:: g}}h",
    "{{2:1:1h1 head:: [* h2]:: h3:: b1::|1 b2:: b3:: b4:: :: b5:: c1:: c2:: c3}}",
    "{{1:1:1-1 a:: :: b:: c::|1 d:: e:: f:: :: g}}z",
    "p&{{1:1 x:: {{1:1 i:: j:: k:: l}}}}q",
};

// Inserting a row and removing it again gives back the document, for every place.
TEST(TableCellOps, InsertThenRemoveRowRestores) {
  for (const char* qtf : kDocs) {
    const RichText orig = ParseQTF(qtf);
    const std::string want = Qtf(orig);
    for (int n = 1; n <= orig.GetTableCount(); n++)
      for (int row = 0; row <= orig.GetTable(n).GetRows(); row++) {
        RichText doc = orig;
        doc.InsertTableRow(n, row);
        EXPECT_EQ(doc.GetTable(n).GetRows(), orig.GetTable(n).GetRows() + 1) << qtf;
        doc.RemoveTableRow(n, row);
        EXPECT_EQ(Qtf(doc), want) << qtf << " table " << n << " row " << row;
      }
  }
}

// Splitting a cell and joining the split area gives back the document. (A cell spanning
// columns that is split into more columns shares its width out evenly; joining cannot
// know where its old column boundaries were.)
TEST(TableCellOps, SplitThenJoinRestores) {
  for (const char* qtf : kDocs) {
    const RichText orig = ParseQTF(qtf);
    const std::string want = Qtf(orig);
    for (int n = 1; n <= orig.GetTableCount(); n++) {
      const RichTable& t = orig.GetTable(n);
      for (int y = 0; y < t.GetRows(); y++)
        for (int x = 0; x < t.GetColumns(); x++)
          for (Size size : {Size(2, 1), Size(1, 2), Size(3, 2), Size(1, 1)}) {
            // Only a cell's starting position can be split; positions covered by another cell are
            // skipped.
            if (!t.IsStartingCell(y, x))
              continue;
            const RichCell& c = t.GetCell(y, x);
            // A spanning cell is not split into more columns than it spans; the note above says
            // why.
            if (c.hspan > 0 && size.cx > c.hspan + 1)
              continue;
            RichText doc = orig;
            doc.SplitCell(n, Point(x, y), size);
            // The join covers the larger of the split size and the cell's span: a cell spanning
            // two columns (hspan 1) split 1x2 gives right = x + max(1, 2) - 1 = x + 1.
            const int right = x + std::max(size.cx, c.hspan + 1) - 1;
            const int bottom = y + std::max(size.cy, c.vspan + 1) - 1;
            doc.JoinCells(n, Rect(x, y, right, bottom));
            EXPECT_EQ(Qtf(doc), want) << qtf << " table " << n << " cell " << x << "," << y << " split "
                                      << size.cx << "x" << size.cy;
          }
    }
  }
}

// A rectangle copied and pasted back where it came from changes nothing, whenever the
// copy keeps the rectangle's shape.
TEST(TableCellOps, CopyThenPasteBackIsNoOp) {
  int checked = 0;
  for (const char* qtf : kDocs) {
    const RichText orig = ParseQTF(qtf);
    const std::string want = Qtf(orig);
    for (int n = 1; n <= orig.GetTableCount(); n++) {
      const RichTable& t = orig.GetTable(n);
      for (int top = 0; top < t.GetRows(); top++)
        for (int left = 0; left < t.GetColumns(); left++)
          for (int bottom = top; bottom < t.GetRows(); bottom++)
            for (int right = left; right < t.GetColumns(); right++) {
              Rect r(left, top, right, bottom);
              // AdjustSelection grows the rectangle to take merged cells whole; rectangles whose
              // copy then has a different shape are skipped.
              t.AdjustSelection(r);
              const RichTable copy = orig.CopyTable(n, r);
              if (copy.GetRows() != r.bottom - r.top + 1 || copy.GetColumns() != r.right - r.left + 1)
                continue;
              RichText doc = orig;
              doc.PasteCells(n, Point(r.left, r.top), copy);
              EXPECT_EQ(Qtf(doc), want) << qtf << " table " << n;
              checked++;
            }
    }
  }
  // More than 50 rectangles must have been checked, so the skipped ones cannot leave the test
  // empty.
  EXPECT_GT(checked, 50);
}

// A source inside the table pasted into: its cells are copied before any is replaced.
TEST(TableCellOps, PasteANestedTableOverItsOwnCell) {
  RichText doc = ParseQTF("p&{{1:1 a:: b&{{1:1 x:: y}}}}q");
  // Table 2 sits in cell (0,1) of table 1; its one row pasted at (0,0) replaces both cells, so
  // table 2 itself is gone afterwards.
  doc.PasteCells(1, Point(0, 0), doc.GetTable(2));
  EXPECT_EQ(Grid(doc.GetTable(1)), "x y");
  EXPECT_EQ(doc.GetTableCount(), 1);
}

TEST(TableCellOps, JoinedCellEndingInATableGetsItsParagraphBack) {
  RichText doc = ParseQTF("p&{{1:1 a:: b&{{1 x}}}}q");
  // Joining "a" with "b" and its nested table puts all of their parts into one cell.
  doc.JoinCells(1, Rect(0, 0, 1, 0));
  const RichTxt& text = doc.GetTable(1).GetCell(0, 0).text;
  ASSERT_GE(text.GetPartCount(), 3);
  // The joined text ends with the table and then a paragraph, so the nested table is not the
  // cell's last part.
  EXPECT_TRUE(text.IsTable(text.GetPartCount() - 2));
  EXPECT_TRUE(text.IsPara(text.GetPartCount() - 1));
  EXPECT_EQ(text.GetPlainText(), WString(U"a\nb\nx\n"));
  // Text can be typed after the nested table.
  const int end = doc.GetLength() - 2; // the last position of the cell, then "q"
  doc.Insert(end, ParseQTF("z"));
  // The typed "z" lands after the nested table, inside the cell.
  EXPECT_EQ(doc.GetPlainText(), WString(U"p\na\nb\nx\nz\nq"));
}

TEST(TableCellOps, ClearCellsKeepsFormatsAndSpans) {
  RichText doc = ParseQTF("{{1:1:1@4 [= ab&cd]::-1 e:: :: f:: g:: h}}");
  // The rectangle covers the first row: the first cell and the cell spanning the other two
  // columns.
  doc.ClearCells(1, Rect(0, 0, 2, 0));
  const RichTable& t = doc.GetTable(1);
  EXPECT_EQ(Grid(t), "_ _:h1 ~ / f g h");
  // Clearing keeps the first cell's centred alignment, a single paragraph and its colour, and the
  // span of the second cell.
  EXPECT_EQ(t.GetCell(0, 0).text.GetFirstFormat(doc.styles).align, RICH_ALIGN_CENTER);
  EXPECT_EQ(t.GetCell(0, 0).text.GetPartCount(), 1);
  EXPECT_EQ(t.GetCell(0, 0).format.color, Color(0, 128, 0));
}

TEST(TableCellOps, CellFormatByNumber) {
  RichText doc = ParseQTF("{{1:1 a::@4 b}}");
  // Over two cells of different colours the colour read back is VoidColor.
  RichCell::Format f = doc.GetCellFormat(1, Rect(0, 0, 1, 0));
  EXPECT_EQ(f.color, VoidColor());
  f.border.left = 7;
  // The void colour is not written, so each cell keeps its own colour while the first cell takes
  // the new left border.
  doc.SetCellFormat(1, Rect(0, 0, 1, 0), f, false, false);
  EXPECT_EQ(doc.GetTable(1).GetCell(0, 0).format.border.left, 7);
  EXPECT_EQ(doc.GetTable(1).GetCell(0, 0).format.color, White());
  EXPECT_EQ(doc.GetTable(1).GetCell(0, 1).format.color, Color(0, 128, 0));
}

TEST(TableCellOps, FormatInfoOverCells) {
  RichText doc = ParseQTF("{{1:1:1 [* a]:: [* b]&[*= c]:: d}}");
  const WString text = doc.GetPlainText();
  // Over "a" and "b"/"c" all text is bold, so BOLD is valid; the alignments differ, so ALIGN is
  // not.
  Info two = doc.GetFormatInfoOfCells(1, Rect(0, 0, 1, 0));
  EXPECT_TRUE(two.charvalid & Info::BOLD);
  EXPECT_TRUE(two.IsBold());
  EXPECT_FALSE(two.paravalid & Info::ALIGN); // "c" is centred
  Info three = doc.GetFormatInfoOfCells(1, Rect(0, 0, 2, 0));
  // "d" is not bold, so over three cells BOLD is no longer valid.
  EXPECT_FALSE(three.charvalid & Info::BOLD);

  Info italic;
  italic.Italic();
  italic.charvalid = Info::ITALIC;
  italic.paravalid = 0;
  // Only italic is applied, to the second and third cells; paravalid 0 leaves paragraph formats
  // alone.
  doc.ApplyFormatInfoToCells(1, Rect(1, 0, 2, 0), italic);
  EXPECT_TRUE(doc.GetFormatInfoOfCells(1, Rect(1, 0, 2, 0)).charvalid & Info::ITALIC);
  // The first cell was not made italic, so over all three cells ITALIC is not valid.
  EXPECT_FALSE(doc.GetFormatInfoOfCells(1, Rect(0, 0, 2, 0)).charvalid & Info::ITALIC);
  // Formatting leaves the text as it was.
  EXPECT_EQ(doc.GetPlainText(), text);
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

// The letters of a document, sorted: what operations that move text around keep.
std::u32string Letters(const RichText& doc) {
  std::u32string s;
  for (char32_t c : doc.GetPlainText())
    if (c != '\n')
      s += c;
  std::sort(s.begin(), s.end());
  return s;
}

// Checks the rules every table must keep: length matching the plain text, at least one row and one
// column, column widths summing to 10000, one entry per column in each row, and every span ending
// inside the table.
void ExpectSoundTables(const RichText& doc) {
  EXPECT_EQ(doc.GetLength(), int(doc.GetPlainText().size()));
  for (int n = 1; n <= doc.GetTableCount(); n++) {
    const RichTable& t = doc.GetTable(n);
    ASSERT_GE(t.GetRows(), 1);
    ASSERT_GE(t.GetColumns(), 1);
    int sum = 0;
    for (int w : t.format.column)
      sum += w;
    EXPECT_EQ(sum, 10000);
    for (int r = 0; r < t.GetRows(); r++) {
      ASSERT_EQ(t.cell[r].GetCount(), t.GetColumns());
      for (int c = 0; c < t.GetColumns(); c++)
        if (t.IsStartingCell(r, c)) {
          EXPECT_LT(r + t.cell[r][c].vspan, t.GetRows());
          EXPECT_LT(c + t.cell[r][c].hspan, t.GetColumns());
        }
    }
  }
}

// Random operations with arguments in and out of range keep every table sound, and
// those that only move text (insertions, split, join, formats) keep every letter.
TEST(TableCellOps, RandomOperationsKeepTablesSoundAndTextWhole) {
  // A fixed seed makes every run go through the same sequence.
  std::uint64_t s = 7;
  auto rng = [&](int n) {
    // A 64-bit linear congruential step; the upper bits are used, since they vary more than the
    // low ones.
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return int((s >> 33) % std::uint64_t(n));
  };
  int changed = 0;
  for (int round = 0; round < 100; round++) {
    RichText doc = ParseQTF("p&{{1:1:1 a:: b:: c:: d:: e&{{1:1 i:: j}}:: f:: g:: h:: k}}q");
    std::string last = Qtf(doc);
    for (int step = 0; step < 25; step++) {
      SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
      // Mostly in range, now and then just outside it.
      auto pick = [&](int lo, int hi) {
        // One call in eight gives lo - 1 or hi + 1, and the others a value in [lo, hi]; hi is
        // raised to lo first, so an empty range still works.
        hi = std::max(lo, hi);
        return rng(8) == 0 ? (rng(2) ? lo - 1 : hi + 1) : lo + rng(hi - lo + 1);
      };
      const int n = pick(1, doc.GetTableCount());
      const RichTable& t = doc.GetTable(n);
      auto row = [&] { return pick(0, t.GetRows() - 1); };
      auto col = [&] { return pick(0, t.GetColumns() - 1); };
      auto rect = [&] {
        int l = col(), tp = row();
        // Rectangles reach up to three cells each way, clipped to the table's last row and column,
        // while the left and top may be out of range.
        return Rect(l, tp, std::min(l + rng(3), t.GetColumns() - 1), std::min(tp + rng(3), t.GetRows() - 1));
      };
      const std::u32string before = Letters(doc);
      // keeps is cleared for removals, pastes and clears, which may drop or repeat letters.
      bool keeps = true;
      switch (rng(10)) {
        case 0: doc.InsertTableRow(n, pick(0, t.GetRows())); break;
        case 1:
          doc.RemoveTableRow(n, row());
          keeps = false;
          break;
        case 2: doc.InsertTableColumn(n, pick(0, t.GetColumns())); break;
        case 3:
          doc.RemoveTableColumn(n, col());
          keeps = false;
          break;
        case 4: doc.SplitCell(n, Point(col(), row()), Size(pick(1, 3), pick(1, 3))); break;
        case 5: doc.JoinCells(n, rect()); break;
        case 6: {
          Rect r = rect();
          // The pasted piece is copied from the same table, at a random place.
          RichTable piece = doc.CopyTable(n, r);
          doc.PasteCells(n, Point(col(), row()), piece);
          keeps = false;
          break;
        }
        case 7:
          doc.ClearCells(n, rect());
          keeps = false;
          break;
        case 8: {
          // rect() is drawn twice, so the rectangle the format is read from and the one it is
          // written to differ.
          RichCell::Format f = doc.GetCellFormat(n, rect());
          f.border.top = rng(20);
          doc.SetCellFormat(n, rect(), f, rng(2), rng(2));
          break;
        }
        default: {
          Info info = doc.GetFormatInfoOfCells(n, rect());
          // Bold is set on or off at random and always marked valid.
          info.Bold(rng(2));
          info.charvalid |= Info::BOLD;
          doc.ApplyFormatInfoToCells(n, rect(), info);
          break;
        }
      }
      ExpectSoundTables(doc);
      if (keeps) {
        EXPECT_EQ(Letters(doc), before);
      }
      const std::string qtf = Qtf(doc);
      // Counts the steps that change the QTF.
      changed += qtf != last;
      last = qtf;
      // Stops at the first failure, so that one failing step is not followed by many more reports.
      if (HasFailure())
        return;
    }
  }
  EXPECT_GT(changed, 1000); // about half the steps change the document
}

} // namespace
} // namespace quibo
