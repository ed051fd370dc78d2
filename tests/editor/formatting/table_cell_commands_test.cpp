// Rows, columns, splitting and joining cells and the cell properties: each command over a
// table of fixtures gives the table's shape and the cursor's cell, and one Undo gives back
// the start.
#include "editor/formatting/table_dialogs.h"
#include "editor/rich_edit.h"
#include "platform/gui/keys.h"
#include "platform/gui/prompt.h"
#include "tests/editor/formatting/table_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::CursorCell;
using test::DialogCtrl;
using test::DialogScript;
using test::MakeEditor;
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

using Command = void (RichEdit::*)();

struct Case {
  std::string fixture;
  Command command;
  const char* shape; // of the cursor's table
  const char* cell;  // the cursor's cell afterwards
};

TEST(TableRowsAndColumns, CommandsReshapeTheTableAndUndoInOneStep) {
  const test::MemoryClipboard clip;
  const std::vector<Case> cases = {
      // Insert row: above the cursor's row, or after the last at the table's very end.
      {Grid("a b c d #e f g h i"), &RichEdit::InsertTableRow, "a b c / _ _ _ / d e f / g h i", "1,1"},
      {Grid("a b c d e# f g h i"), &RichEdit::InsertTableRow, "a b c / _ _ _ / d e f / g h i", "1,1"},
      {Grid("a b c d e f g h i#"), &RichEdit::InsertTableRow, "a b c / d e f / g h i / _ _ _", "3,0"},
      // Remove row: the cursor stays in its column, in the new last row at the end.
      {Grid("a b c d #e f g h i"), &RichEdit::RemoveTableRow, "a b c / g h i", "1,1"},
      {Grid("a b c d e f g h i#"), &RichEdit::RemoveTableRow, "a b c / d e f", "1,2"},
      // Insert column: appended only from the end of a cell of the last column.
      {Grid("a b c d #e f g h i"), &RichEdit::InsertTableColumn, "a _ b c / d _ e f / g _ h i", "1,1"},
      {Grid("a b c d e# f g h i"), &RichEdit::InsertTableColumn, "a _ b c / d _ e f / g _ h i", "1,1"},
      {Grid("a b c d e #f g h i"), &RichEdit::InsertTableColumn, "a b _ c / d e _ f / g h _ i", "1,2"},
      {Grid("a b c d e f# g h i"), &RichEdit::InsertTableColumn, "a b c _ / d e f _ / g h i _", "1,3"},
      {Grid("a b c d e f# g h i"), &RichEdit::RemoveTableColumn, "a b / d e / g h", "1,1"},
      {Grid("a b c d #e f g h i"), &RichEdit::RemoveTableColumn, "a c / d f / g i", "1,1"},
      // The merged cell: spans grow and shrink with the rows and columns crossing them.
      {Merged("#a", "c", "f"), &RichEdit::InsertTableRow, "_:h1 ~ _ / a:v1:h1 ~ c / ~ ~ f / g h i", "0,0"},
      {Merged("a", "c", "#f"), &RichEdit::InsertTableRow, "a:v2:h1 ~ c / ~ ~ _ / ~ ~ f / g h i", "1,2"},
      {Merged("a", "c", "#f"), &RichEdit::RemoveTableRow, "a:h1 ~ c / g h i", "1,2"},
      {Merged("a", "#c", "f"), &RichEdit::InsertTableColumn, "a:v1:h1 ~ _ c / ~ ~ _ f / g h _ i", "0,2"},
      // A cell starting in the removed column goes with it (the model's rule).
      {Merged("a#", "c", "f"), &RichEdit::RemoveTableColumn, "_ c / _ f / h i", "0,0"},
      // A cell reaching into the last column counts as the last column: the new one goes after it.
      {"[ {{1:1 a:: b::-1 c#:: }}]", &RichEdit::InsertTableColumn, "a b _ / c:h1 ~ _", "1,2"},
      // A one-row or one-column table goes away whole.
      {"[ x&{{1:1 a:: #b}}&y]", &RichEdit::RemoveTableRow, "(no table)", "(not in a table)"},
      {"[ x&{{1 a:: #b}}&y]", &RichEdit::RemoveTableColumn, "(no table)", "(not in a table)"},
      // Nested: the inner table changes, the outer keeps its shape.
      {"[ {{1:1 a:: {{1:1 p:: q#}}:: c:: d}}]", &RichEdit::InsertTableRow, "p q / _ _", "1,0"},
      {"[ {{1:1 a:: {{1:1 p:: #q}}:: c:: d}}]", &RichEdit::RemoveTableColumn, "p", "0,0"},
  };
  for (const Case& c : cases) {
    std::string fixture = c.fixture;
    const size_t mark = fixture.find('#');
    if (mark != std::string::npos)
      fixture.replace(mark, 1, "\u00bb");
    SCOPED_TRACE(fixture);
    auto e = MakeEditor(fixture.c_str());
    const std::string start = Qtf(*e);
    const bool nested = e->text.GetTableCount() > 1;
    const Size outer(e->text.GetTable(1).GetColumns(), e->text.GetTable(1).GetRows());
    (e.get()->*c.command)();
    EXPECT_EQ(Shape(e->text, e->cursorpos.table ? e->cursorpos.table : 1), c.shape);
    EXPECT_EQ(CursorCell(*e), c.cell);
    EXPECT_EQ(e->GetCursor(), e->GetAnchor());
    if (nested) {
      EXPECT_EQ(Size(e->text.GetTable(1).GetColumns(), e->text.GetTable(1).GetRows()), outer);
    }
    test::ExpectOneUndoStep(*e, start);
  }
}

TEST(TableRowsAndColumns, TabAtTheTableEndAppendsARowBelowASpannedCell) {
  const test::MemoryClipboard clip;
  // Column 1 of row 0 covers row 1; the last cell of the text is c.
  auto e = MakeEditor("[ {{1:1 a::|1 b:: c»:: }}&y]");
  ASSERT_EQ(Shape(e->text), "a b:v1 / c ~");
  const std::string start = Qtf(*e);
  EXPECT_TRUE(e->Key(K_TAB, 1));
  EXPECT_EQ(Shape(e->text), "a b:v1 / c ~ / _ _");
  EXPECT_EQ(CursorCell(*e), "2,0");
  test::ExpectOneUndoStep(*e, start);
}

test::DialogStep SplitAnswer(const char* cx, const char* cy) {
  return [=](TopWindow& dlg) {
    EXPECT_EQ(dlg.GetTitle(), "Split cell");
    EXPECT_EQ(dlg.FindById("cx")->GetData().GetInt(), 1);
    EXPECT_EQ(dlg.FindById("cy")->GetData().GetInt(), 1);
    DialogCtrl<EditInt>(dlg, "cx").UserInput(cx);
    DialogCtrl<EditInt>(dlg, "cy").UserInput(cy);
    return IDOK;
  };
}

TEST(SplitCell, DividesTheCellAndKeepsTheCursorInItsText) {
  const test::MemoryClipboard clip;
  struct SplitCase {
    const char* fixture;
    const char* cx;
    const char* cy;
    const char* shape;
  };
  const std::vector<SplitCase> cases = {
      {"[ x&{{1 a»b}}&y]", "2", "2", "ab _ / _ _"},
      // Two columns of a cell spanning two: no column is added.
      {"[ x&{{1:1-1 a»:: :: c:: d}}&y]", "2", "1", "a _ / c d"},
      {"[ x&{{1:1:1 a:: b:: c:: d:: e»:: f}}&y]", "1", "2", "a b c / d:v1 e f:v1 / ~ _ ~"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto e = MakeEditor(c.fixture);
    const std::string start = Qtf(*e);
    const int inside = e->cursorpos.pos_in_cell;
    DialogScript script({SplitAnswer(c.cx, c.cy)});
    e->SplitCell();
    EXPECT_EQ(Shape(e->text), c.shape);
    EXPECT_EQ(e->cursorpos.pos_in_cell, inside);
    test::ExpectOneUndoStep(*e, start);
  }
}

TEST(SplitCell, RefusedCountsChangeNothing) {
  const test::MemoryClipboard clip;
  SetPromptHook([](const PromptCall&) { return 1; });
  for (auto [cx, cy] : {std::pair{"25", "1"}, std::pair{"", "2"}, std::pair{"0", "1"}}) {
    auto e = MakeEditor("[ x&{{1:1 »a:: b}}&y]");
    const std::string start = Qtf(*e);
    DialogScript script({SplitAnswer(cx, cy)});
    e->SplitCell();
    EXPECT_EQ(Qtf(*e), start) << cx << " x " << cy;
    EXPECT_EQ(e->GetUndoCount(), 0);
  }
  SetPromptHook(nullptr);
}

TEST(JoinCell, JoinsTheSelectedCellsInRowOrder) {
  const test::MemoryClipboard clip;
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
    auto e = MakeEditor(c.fixture);
    ASSERT_NE(e->tablesel, 0);
    const std::string start = Qtf(*e);
    e->JoinCell();
    EXPECT_EQ(Shape(e->text), c.shape);
    EXPECT_EQ(CursorCell(*e), "0,0");
    EXPECT_EQ(e->cursorpos.pos_in_cell, 0);
    EXPECT_EQ(e->tablesel, 0);
    test::ExpectOneUndoStep(*e, start);
  }
}

// Answers the cell properties dialog with `fill`, then OK.
test::DialogStep CellAnswer(std::function<void(CellPropertiesDialog&)> fill) {
  return [=](TopWindow& dlg) {
    EXPECT_EQ(dlg.GetTitle(), "Cell properties");
    fill(static_cast<CellPropertiesDialog&>(dlg));
    return IDOK;
  };
}

// Two cells of row 0 differ in background, round border, left margin and minimal height.
constexpr const char* kTwoCells = "[ x&{{1:1@(255.255.255)l/10H0 «a::@(255.255.0)l/40H300o b»::! c:: d}}&y]";

TEST(CellProperties, MixedValuesShowEmptyAndStayWhenUntouched) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor(kTwoCells);
  ASSERT_EQ(e->cellsel, Rect(0, 0, 1, 0));
  const std::string start = Qtf(*e);
  DialogScript script({CellAnswer([](CellPropertiesDialog& dlg) {
    EXPECT_EQ(dlg.color.Get(), VoidColor());
    EXPECT_EQ(dlg.border.Get(), Black());
    EXPECT_TRUE(IsNull(dlg.leftm.GetData()));
    EXPECT_EQ(dlg.topm.GetData().GetInt(), 15);
    EXPECT_TRUE(IsNull(dlg.minheight.GetData()));
    EXPECT_TRUE(dlg.round.IsThreeState());
    EXPECT_TRUE(IsNull(dlg.round.GetData()));
    EXPECT_TRUE(IsNull(dlg.keep.GetData()));
    EXPECT_EQ(dlg.align.GetData().GetInt(), 3);
    dlg.topm.UserInput("");
  })});
  e->CellProperties();
  // Nothing the user left changed.
  EXPECT_EQ(Qtf(*e), start);
}

TEST(CellProperties, ChosenValuesGoToEveryCell) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor(kTwoCells);
  const std::string start = Qtf(*e);
  DialogScript script({CellAnswer([](CellPropertiesDialog& dlg) {
    dlg.color.UserChooseColor(Color(0, 128, 0));
    dlg.align.UserSelect(2); // "Bottom"
    dlg.keep.UserToggle();   // undetermined -> ticked
    dlg.rightb.SetUnit(UNIT_DOTS);
    dlg.rightb.UserInput("8");
  })});
  e->CellProperties();
  const RichTable& t = e->text.GetTable(1);
  for (int c = 0; c < 2; c++) {
    SCOPED_TRACE(c);
    const RichCell::Format& f = t.GetCell(0, c).format;
    EXPECT_EQ(f.color, Color(0, 128, 0));
    EXPECT_EQ(f.align, 2);
    EXPECT_TRUE(f.keep);
    EXPECT_EQ(f.border.right, 8);
    EXPECT_EQ(f.rounded, c == 1);
    EXPECT_EQ(f.margin.left, c == 0 ? 10 : 40);
    EXPECT_EQ(f.minheight, c == 0 ? 0 : 300);
  }
  EXPECT_EQ(t.GetCell(1, 0).format.color, White());
  test::ExpectOneUndoStep(*e, start);
}

TEST(CellProperties, OneCellWithoutASelection) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ x&{{1:1 a::o b»::! c:: d}}&y]");
  const std::string start = Qtf(*e);
  DialogScript script({CellAnswer([](CellPropertiesDialog& dlg) {
    EXPECT_FALSE(dlg.round.IsThreeState());
    EXPECT_TRUE(dlg.round.Get());
    dlg.round.UserToggle();
    dlg.minheight.SetUnit(UNIT_DOTS);
    dlg.minheight.UserInput("120");
  })});
  e->CellProperties();
  const RichCell::Format& f = e->text.GetTable(1).GetCell(0, 1).format;
  EXPECT_FALSE(f.rounded);
  EXPECT_EQ(f.minheight, 120);
  EXPECT_EQ(e->text.GetTable(1).GetCell(0, 0).format.minheight, 0);
  test::ExpectOneUndoStep(*e, start);
}

} // namespace
} // namespace quibo
