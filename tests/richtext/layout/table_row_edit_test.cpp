// Typing in a table lays out the edited rows again and moves or keeps the rows below:
// whatever a reader meets afterwards (the caret at every position, the position under
// points across the pages, the painting of every page) must be what a fresh copy of
// the same text shows. The cases sit where the shortcuts stop holding: a table ending
// near a page's bottom, rows beside and under a tall cell spanning rows, a cell of a
// minimal height below the edit, two edits before the next layout, and edits in the
// first row and in a repeated header row, of a table on one page and on several. The test face makes every
// line 100 dots high and every character 50 dots wide; pages are 1000 dots high.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/model/richpos.h"
#include "richtext/model/richtext.h"
#include "tests/platform/draw/log_draw.h"
#include "tests/richtext/layout/test_face.h"

namespace quibo {
namespace {

// The painting of each page as text.
struct LogPages : PageDraw {
  std::map<int, LogDraw> page;
  Draw& Page(int p) override { return page[p]; }
};

// What a reader meets in the laid-out document, one line each: carets, positions under
// points (every 50 dots down each page, across the width), and the painted pages.
std::vector<std::string> Sight(const RichText& doc, const Rect& pg) {
  std::vector<std::string> seen;
  for (int pos = 0; pos <= doc.GetLength(); pos++) {
    const RichCaret c = doc.GetCaret(pos, pg);
    std::ostringstream s;
    s << "caret at " << pos << ": page " << c.page << " " << c.left << "," << c.top << " - " << c.right << ","
      << c.bottom << " line " << c.line;
    seen.push_back(s.str());
  }
  const PagePos end = doc.GetHeight(pg);
  for (int p = 0; p <= end.page; p++)
    for (int y = pg.top; y < std::min(pg.bottom, end.y + 200); y += 50)
      for (int x = 10; x < pg.right; x += 140) {
        std::ostringstream s;
        s << "point " << x << "," << p << ":" << y << " finds " << doc.GetPos(x, PagePos(p, y), pg);
        seen.push_back(s.str());
      }
  LogPages pw;
  doc.Paint(pw, pg, PaintInfo());
  for (auto& [p, w] : pw.page) {
    std::istringstream lines(w.log);
    for (std::string line; std::getline(lines, line);)
      seen.push_back("page " + std::to_string(p) + ": " + line);
  }
  return seen;
}

// The first line where the edited document and a fresh copy differ.
void ExpectSeenAsFresh(const RichText& doc, const Rect& pg) {
  const RichText fresh = ParseQTF(RichTextToQtf(doc));
  const std::vector<std::string> a = Sight(doc, pg), b = Sight(fresh, pg);
  for (size_t i = 0; i < std::min(a.size(), b.size()); i++)
    if (a[i] != b[i]) {
      ADD_FAILURE() << "edited: " << a[i] << "\nfresh:  " << b[i];
      return;
    }
  EXPECT_EQ(a.size(), b.size());
}

// A table in QTF: columns the widths, cells[r][c] the cells' QTF (format codes, a
// blank, the text; a cell's format codes carry over to the cells after it).
std::string TableQtf(const std::string& columns, const std::vector<std::vector<std::string>>& cells) {
  std::string q = "{{" + columns;
  for (size_t r = 0; r < cells.size(); r++)
    for (size_t c = 0; c < cells[r].size(); c++)
      q += (r || c ? "::" : "") + cells[r][c];
  return q + "}}";
}

std::vector<std::vector<std::string>> Cells(int rows, int columns, const char* text = " r") {
  return std::vector<std::vector<std::string>>(rows, std::vector<std::string>(columns, text));
}

class TableRowEditTest : public test::TestFaceTest {
 protected:
  const Rect endless = Rect(0, 0, 1000, 268435455);

  struct Edit {
    int row, column;   // the cell, typed at its start
    const char* typed; // QTF: "x" a letter, "x&y" an Enter
  };
  struct Case {
    std::string name;
    std::string qtf; // the table's part is 1: one paragraph leads
    std::vector<Edit> edits;
  };

  // Lays the document out, types the edits one after the other, then compares.
  void Check(const Case& c) {
    for (const Rect& pg : {page, endless}) {
      SCOPED_TRACE(c.name + (pg == endless ? ", endless page" : ", pages"));
      RichText doc = ParseQTF(c.qtf);
      ASSERT_TRUE(doc.IsTable(1));
      doc.GetHeight(pg);
      for (const Edit& e : c.edits)
        doc.Insert(doc.GetCellPos(1, e.row, e.column).pos, ParseQTF(e.typed));
      ExpectSeenAsFresh(doc, pg);
    }
  }

  // Edits that make row 0 of table 1 taller or shorter, typed at the start of its
  // column 1 (that cell holds "a&b"); "" removes its break.
  struct FirstRowEdit {
    const char* name;
    const char* typed;
  };
  static constexpr FirstRowEdit kFirstRowEdits[] = {
      {"a line taller", "x&y"}, {"three lines taller", "x&y&z&w"}, {"a line shorter", ""}};

  // Lays the document out on pages, makes its first row taller or shorter, then compares.
  void CheckFirstRowEdit(const std::string& qtf, const FirstRowEdit& edit) {
    RichText doc = ParseQTF(qtf);
    ASSERT_TRUE(doc.IsTable(1));
    doc.GetHeight(page);
    const int at = doc.GetCellPos(1, 0, 1).pos;
    if (*edit.typed)
      doc.Insert(at, ParseQTF(edit.typed));
    else
      doc.Remove(at + 1, 1);
    ExpectSeenAsFresh(doc, page);
  }
};

// Enter in a row of a table that ends near the page's bottom: the paragraph before the
// table grows in steps of 20 dots (its space after), so that the table's end passes
// the bottom before, on and after the edit's line.
TEST_F(TableRowEditTest, EnterInATableEndingNearThePageBottom) {
  for (int lead = 0; lead <= 600; lead += 20) {
    const std::string q = "[a" + std::to_string(lead) + " a&]" + TableQtf("1:1", Cells(4, 2)) + "&z";
    Check({"lead space " + std::to_string(lead), q, {{1, 0, "x&y"}}});
  }
}

// A cell spanning rows 1 to 3 of the first column, taller than those rows' other cells:
// edits above it (which move it), beside it (whose rows start with the tall cell's
// first row) and in the row under it, on a page and across a page break.
TEST_F(TableRowEditTest, EditsAboveBesideAndUnderATallCellSpanningRows) {
  for (int rows : {5, 14})
    for (const Edit& e :
         std::vector<Edit>{{0, 1, "x&y"}, {2, 1, "x&y"}, {3, 1, "x"}, {4, 0, "x&y"}, {4, 1, "x"}}) {
      auto cells = Cells(rows, 2);
      cells[1][0] = "|2 t&t&t&t";
      Check({std::to_string(rows) + " rows, an edit in row " + std::to_string(e.row) + " column " +
                 std::to_string(e.column),
             "a&" + TableQtf("1:1", cells) + "&z",
             {e}});
    }
}

// A cell of a minimal height below the edit (the table's last): an Enter moves its row
// down to where the page's bottom cuts the height away, which happens in a band as
// high as the cell's bottom margin.
TEST_F(TableRowEditTest, EnterAboveACellOfAMinimalHeight) {
  for (int lead = 0; lead <= 150; lead += 5) {
    auto cells = Cells(4, 2);
    cells[3][1] = "H300 m";
    const std::string q = "[a" + std::to_string(lead) + " a&]" + TableQtf("1:1", cells) + "&z";
    Check({"lead space " + std::to_string(lead), q, {{0, 0, "x&y"}}});
    Check({"lead space " + std::to_string(lead) + ", in the row above", q, {{2, 0, "x&y"}}});
  }
}

// Two edits in different rows before the table is laid out again: the rows between
// them and below both move by what each edit added.
TEST_F(TableRowEditTest, TwoEditsInDifferentRowsBeforeTheNextLayout) {
  const std::string q = "a&" + TableQtf("1:1", Cells(12, 2)) + "&z";
  for (const auto& edits : std::vector<std::vector<Edit>>{{{2, 0, "x&y"}, {8, 1, "x&y"}},
                                                          {{8, 1, "x&y"}, {2, 0, "x"}},
                                                          {{3, 0, "x"}, {9, 0, "x&y&z"}},
                                                          {{0, 0, "x&y"}, {11, 1, "x&y"}}})
    Check({"rows " + std::to_string(edits[0].row) + " and " + std::to_string(edits[1].row), q, edits});
}

// The first row and repeated header rows: a letter keeps the rows' heights, an Enter
// makes the edited row (and with a header row, every repeated copy) taller; the first
// body row under the header rows decides on which page the table starts (a kept one
// moves there whole).
TEST_F(TableRowEditTest, EditsInTheFirstRowAndInHeaderRows) {
  for (int rows : {4, 14})
    for (int lead : {0, 560, 700})
      for (int header : {0, 1, 2})
        for (bool kept : {false, true})
          for (int row : {0, 1, 2})
            for (const char* typed : {"x", "x&y"}) {
              auto cells = Cells(rows, 2);
              if (header)
                cells[0][0] = "h" + std::to_string(header) + cells[0][0];
              if (kept)
                cells[header][1] = "k" + cells[header][1];
              const std::string q = "[a" + std::to_string(lead) + " a&]" + TableQtf("1:1", cells) + "&z";
              Check({std::to_string(rows) + " rows, lead space " + std::to_string(lead) + ", header rows " +
                         std::to_string(header) + (kept ? ", first body row kept" : "") + ", row " +
                         std::to_string(row) + ", typed " + typed,
                     q,
                     {{row, 1, typed}}});
            }
}

// A first or repeated header row of a table over several pages made taller or shorter:
// the rows below move to other pages one by one where they lie well inside a page
// before and after, and are laid out again where not. The lead space moves the table
// down in steps of 10 dots, so that a moved row ends before, on and after a page's
// bottom; some rows are two lines high, some start a page, one holds a cell of a
// minimal height, one a paragraph that starts a page, one a cell spanning two rows.
TEST_F(TableRowEditTest, ATallerOrShorterFirstRowMovesTheRowsOfTheFollowingPages) {
  struct Table {
    const char* name;
    const char* format; // the table's format codes (the first cell's)
    int tall_every;     // a row of two lines every this many rows
  };
  for (const Table& table : {Table{"default frame and grid", "", 3}, Table{"no frame nor grid", "~", 4},
                             Table{"wide frame and grid", "f30g25", 5}})
    for (int header : {0, 1})
      for (const FirstRowEdit& edit : kFirstRowEdits)
        for (int lead = 0; lead <= 100; lead += 10) {
          auto cells = Cells(30, 2);
          for (int r = 1; r < 30; r += table.tall_every)
            cells[r][r % 2] = " t&t";
          cells[0][0] = std::string(table.format) + (header ? "h1" : "") + cells[0][0];
          cells[0][1] = " a&b";
          cells[17][0] = "H350 m";
          cells[17][1] = "H0 n";
          cells[22][1] = " [P p]";
          cells[25][0] = "|1 s&s";
          SCOPED_TRACE(std::string(table.name) + (header ? ", a header row" : "") + ", " + edit.name +
                       ", lead space " + std::to_string(lead));
          CheckFirstRowEdit("[a" + std::to_string(lead) + " a&]" + TableQtf("1:1", cells) + "&z", edit);
        }
}

// The rows a taller or shorter first or header row moves to a page's top, or away from
// it, or past a page's bottom, where a fresh layout would lay them out differently than
// they lay: a paragraph that must be first on a page (it breaks away from the top only;
// one row holds it, which only some lead spaces put at a page's top), one in a nested
// table, a kept cell (a kept row of several lines never splits), rows of four lines (whose
// first line fits where the rest does not: they split), a cell's bottom margin below
// its last line, empty cells, and cells of a minimal height. The lead space moves the
// table down in steps of 10 dots, so that rows end before, on and after a page's bottom.
TEST_F(TableRowEditTest, RowsMovedToOrFromAPageTopOrBottomShowAsLaidOutAfresh) {
  using Cells = std::vector<std::vector<std::string>>;
  struct Rows {
    const char* name;
    int first, every; // the rows that hold them
    void (*set)(Cells& cells, int r);
  };
  const Rows kinds[] = {
      {"a paragraph first on a page", 12, 30, [](Cells& c, int r) { c[r][0] = " [F f]"; }},
      {"nested tables", 1, 4, [](Cells& c, int r) { c[r][1] = " {{1:1 u:: v}}"; }},
      {"a nested table of a paragraph first on a page", 12, 30,
       [](Cells& c, int r) { c[r][1] = " {{1:1 [F u]:: v}}"; }},
      {"kept cells of three lines", 1, 3,
       [](Cells& c, int r) {
         c[r][0] = "k r&r&r";
         c[r][1] = "! r";
       }},
      {"rows of four lines", 1, 5, [](Cells& c, int r) { c[r][1] = " s&s&s&s"; }},
      {"cells with a bottom margin", 1, 3,
       [](Cells& c, int r) {
         c[r][0] = "b0/60 r";
         c[r][1] = "! r";
       }},
      {"empty cells", 1, 2, [](Cells& c, int r) { c[r][1] = " "; }},
      {"cells of a minimal height", 1, 4,
       [](Cells& c, int r) {
         c[r][1] = "H250 m";
         c[r + 1][0] = "H0 n";
       }},
  };
  for (const Rows& kind : kinds)
    for (int header : {0, 1})
      for (const FirstRowEdit& edit : kFirstRowEdits)
        for (int lead = 0; lead <= 100; lead += 10) {
          Cells cells = Cells(30, std::vector<std::string>(2, " r"));
          for (int r = 1; r < 30; r += 3)
            cells[r][r % 2] = " t&t";
          for (int r = kind.first; r < 29; r += kind.every)
            kind.set(cells, r);
          cells[0][0] = std::string(header ? "h1" : "") + cells[0][0];
          cells[0][1] = " a&b";
          SCOPED_TRACE(std::string(kind.name) + (header ? ", a header row" : "") + ", " + edit.name +
                       ", lead space " + std::to_string(lead));
          CheckFirstRowEdit("[a" + std::to_string(lead) + " a&]" + TableQtf("1:1", cells) + "&z", edit);
        }
}

// A header row made taller in a table on one page (any table on the endless page, a
// short one on a page) shows on no following page: the rows below move with it and are
// not laid out again.
TEST_F(TableRowEditTest, ATallerHeaderRowOfATableOnOnePageMovesTheRowsBelow) {
  struct OnePage {
    const char* name;
    Rect pg;
    int rows;
  };
  for (const OnePage& c : {OnePage{"endless page", endless, 40}, OnePage{"short table on a page", page, 4}}) {
    SCOPED_TRACE(c.name);
    auto cells = Cells(c.rows, 2);
    cells[0][0] = "h1" + cells[0][0];
    RichText doc = ParseQTF("a&" + TableQtf("1:1", cells) + "&z");
    const PagePos before = doc.GetHeight(c.pg);
    // A mark that laying the last row out again would overwrite.
    doc.GetPartTable(1).layout.row[c.rows - 1].cell[0].textleft = -777;
    doc.Insert(doc.GetCellPos(1, 0, 1).pos, ParseQTF("x&y"));
    const PagePos after = doc.GetHeight(c.pg);
    EXPECT_EQ(after, PagePos(before.page, before.y + 100)) << "the header row is a line taller";
    EXPECT_EQ(doc.GetPartTable(1).layout.row[c.rows - 1].cell[0].textleft, -777)
        << "the last row laid out again";
  }
}

} // namespace
} // namespace quibo
