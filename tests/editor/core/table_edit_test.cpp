// Rows, columns and cells of the cursor's table through the core: inserting and removing
// rows and columns, Tab at the table's end and joining selected cells; each one undo step.
#include "editor/core/edit_core.h"

#include "platform/core/keys.h"
#include "tests/editor/marked_text.h"
#include "tests/editor/table_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quibo {
namespace {

using test::CursorCell;
using test::MakeCore;
using test::Qtf;
using test::Shape;

// a b c / d e f / g h i, with the cursor mark put in place of '#' of the pattern.
std::string Grid(const char* cells) {
  std::string out = "[ x&{{1:1:1 ";
  for (const char* c = cells; *c; c++)
    if (*c == ' ')
      out += ":: ";
    else if (*c == '#')
      out += "\u00bb";
    else
      out += *c;
  return out + "}}&y]";
}

// A 2 x 2 merged cell at the top left: a:v1h1 ~ c / ~ ~ f / g h i.
std::string Merged(const char* a, const char* c, const char* f) {
  return std::string("[ x&{{1:1:1-1|1 ") + a + ":: :: " + c + ":: :: :: " + f + ":: g:: h:: i}}&y]";
}

using Command = void (EditCore::*)();

struct Case {
  std::string fixture;
  Command command;
  const char* shape; // of the cursor's table
  const char* cell;  // the cursor's cell afterwards
};

TEST(TableRowsAndColumns, CommandsReshapeTheTableAndUndoInOneStep) {
  const std::vector<Case> cases = {
      // Insert row: above the cursor's row, or after the last at the table's very end.
      {Grid("a b c d #e f g h i"), &EditCore::InsertTableRow, "a b c / _ _ _ / d e f / g h i", "1,1"},
      {Grid("a b c d e# f g h i"), &EditCore::InsertTableRow, "a b c / _ _ _ / d e f / g h i", "1,1"},
      {Grid("a b c d e f g h i#"), &EditCore::InsertTableRow, "a b c / d e f / g h i / _ _ _", "3,0"},
      // Remove row: the cursor stays in its column, in the new last row at the end.
      {Grid("a b c d #e f g h i"), &EditCore::RemoveTableRow, "a b c / g h i", "1,1"},
      {Grid("a b c d e f g h i#"), &EditCore::RemoveTableRow, "a b c / d e f", "1,2"},
      // Insert column: appended only from the end of a cell of the last column.
      {Grid("a b c d #e f g h i"), &EditCore::InsertTableColumn, "a _ b c / d _ e f / g _ h i", "1,1"},
      {Grid("a b c d e# f g h i"), &EditCore::InsertTableColumn, "a _ b c / d _ e f / g _ h i", "1,1"},
      {Grid("a b c d e #f g h i"), &EditCore::InsertTableColumn, "a b _ c / d e _ f / g h _ i", "1,2"},
      {Grid("a b c d e f# g h i"), &EditCore::InsertTableColumn, "a b c _ / d e f _ / g h i _", "1,3"},
      {Grid("a b c d e f# g h i"), &EditCore::RemoveTableColumn, "a b / d e / g h", "1,1"},
      {Grid("a b c d #e f g h i"), &EditCore::RemoveTableColumn, "a c / d f / g i", "1,1"},
      // The merged cell: spans grow and shrink with the rows and columns crossing them.
      {Merged("#a", "c", "f"), &EditCore::InsertTableRow, "_:h1 ~ _ / a:v1:h1 ~ c / ~ ~ f / g h i", "0,0"},
      {Merged("a", "c", "#f"), &EditCore::InsertTableRow, "a:v2:h1 ~ c / ~ ~ _ / ~ ~ f / g h i", "1,2"},
      {Merged("a", "c", "#f"), &EditCore::RemoveTableRow, "a:h1 ~ c / g h i", "1,2"},
      {Merged("a", "#c", "f"), &EditCore::InsertTableColumn, "a:v1:h1 ~ _ c / ~ ~ _ f / g h _ i", "0,2"},
      // A cell starting in the removed column goes with it (the model's rule).
      {Merged("a#", "c", "f"), &EditCore::RemoveTableColumn, "_ c / _ f / h i", "0,0"},
      // A cell reaching into the last column counts as the last column: the new one goes after it.
      {"[ {{1:1 a:: b::-1 c#:: }}]", &EditCore::InsertTableColumn, "a b _ / c:h1 ~ _", "1,2"},
      // A one-row or one-column table goes away whole.
      {"[ x&{{1:1 a:: #b}}&y]", &EditCore::RemoveTableRow, "(no table)", "(not in a table)"},
      {"[ x&{{1 a:: #b}}&y]", &EditCore::RemoveTableColumn, "(no table)", "(not in a table)"},
      // Nested: the inner table changes, the outer keeps its shape.
      {"[ {{1:1 a:: {{1:1 p:: q#}}:: c:: d}}]", &EditCore::InsertTableRow, "p q / _ _", "1,0"},
      {"[ {{1:1 a:: {{1:1 p:: #q}}:: c:: d}}]", &EditCore::RemoveTableColumn, "p", "0,0"},
  };
  for (const Case& c : cases) {
    std::string fixture = c.fixture;
    const size_t mark = fixture.find('#');
    if (mark != std::string::npos)
      fixture.replace(mark, 1, "\u00bb");
    SCOPED_TRACE(fixture);
    auto e = MakeCore(fixture.c_str());
    const std::string start = Qtf(*e);
    const bool nested = e->Get().GetTableCount() > 1;
    const Size outer(e->Get().GetTable(1).GetColumns(), e->Get().GetTable(1).GetRows());
    (e.get()->*c.command)();
    EXPECT_EQ(Shape(e->Get(), e->GetSelection().cursorpos.table ? e->GetSelection().cursorpos.table : 1),
              c.shape);
    EXPECT_EQ(CursorCell(*e), c.cell);
    EXPECT_EQ(e->GetCursor(), e->GetAnchor());
    if (nested) {
      EXPECT_EQ(Size(e->Get().GetTable(1).GetColumns(), e->Get().GetTable(1).GetRows()), outer);
    }
    test::ExpectOneUndoStep(*e, start);
  }
}

TEST(TableRowsAndColumns, TabAtTheTableEndAppendsARowBelowASpannedCell) {
  // Column 1 of row 0 covers row 1; the last cell of the text is c.
  auto e = MakeCore("[ {{1:1 a::|1 b:: c»:: }}&y]");
  ASSERT_EQ(Shape(e->Get()), "a b:v1 / c ~");
  const std::string start = Qtf(*e);
  EXPECT_TRUE(e->Key(K_TAB, 1));
  EXPECT_EQ(Shape(e->Get()), "a b:v1 / c ~ / _ _");
  EXPECT_EQ(CursorCell(*e), "2,0");
  test::ExpectOneUndoStep(*e, start);
}

TEST(JoinCell, JoinsTheSelectedCellsInRowOrder) {
  struct JoinCase {
    const char* fixture;
    const char* shape;
  };
  const std::vector<JoinCase> cases = {
      // The joined pair of columns becomes one column.
      {"[ x&{{1:1:1 «a:: b:: c:: d:: e»:: f}}&y]", "a|b|d|e:v1 c / ~ f"},
      {"[ x&{{1:1 «a:: b:: c:: d»}}&y]", "a|b|c|d"},
      // An empty cell brings nothing.
      {"[ x&{{1:1:1 «a:: :: c»:: d:: e:: f}}&y]", "a|c:h2 ~ ~ / d e f"},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto e = MakeCore(c.fixture);
    ASSERT_NE(e->GetSelection().tablesel, 0);
    const std::string start = Qtf(*e);
    e->JoinCells();
    EXPECT_EQ(Shape(e->Get()), c.shape);
    EXPECT_EQ(CursorCell(*e), "0,0");
    EXPECT_EQ(e->GetSelection().cursorpos.pos_in_cell, 0);
    EXPECT_EQ(e->GetSelection().tablesel, 0);
    test::ExpectOneUndoStep(*e, start);
  }
}

} // namespace
} // namespace quibo
