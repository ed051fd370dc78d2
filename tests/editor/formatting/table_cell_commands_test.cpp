// Rows, columns, splitting and joining cells and the cell properties: each command over a
// table of fixtures gives the table's shape and the cursor's cell, and one Undo gives back
// the start.
#include "editor/formatting/table_dialogs.h"
#include "editor/rich_edit.h"
#include "platform/core/keys.h"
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

// Checks that the split dialog opens at 1 × 1, then types the column and row counts and confirms.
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

// In shape strings rows are separated by " / ", "_" is an empty cell, ":vN" marks a cell covering
// N further rows, and "~" is a covered place.
TEST(SplitCell, DividesTheCellAndKeepsTheCursorInItsText) {
  const test::MemoryClipboard clip;
  struct SplitCase {
    const char* fixture;
    const char* cx;
    const char* cy;
    const char* shape;
  };
  // In the third case, splitting e into two rows adds a row, so d and f, now beside it, grow a
  // span of one over the new row.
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
    // The cursor's offset within its cell is saved and must be the same after the split.
    const int inside = e->Core().GetSelection().cursorpos.pos_in_cell;
    DialogScript script({SplitAnswer(c.cx, c.cy)});
    e->SplitCell();
    EXPECT_EQ(Shape(e->Get()), c.shape);
    EXPECT_EQ(e->Core().GetSelection().cursorpos.pos_in_cell, inside);
    test::ExpectOneUndoStep(*e, start);
  }
}

// The prompt hook answers each error box, so refused counts of 25, an empty field and 0 go by
// without blocking.
TEST(SplitCell, RefusedCountsChangeNothing) {
  const test::MemoryClipboard clip;
  SetPromptHook([](const PromptCall&) { return 1; });
  for (auto [cx, cy] : {std::pair{"25", "1"}, std::pair{"", "2"}, std::pair{"0", "1"}}) {
    auto e = MakeEditor("[ x&{{1:1 »a:: b}}&y]");
    const std::string start = Qtf(*e);
    DialogScript script({SplitAnswer(cx, cy)});
    e->SplitCell();
    EXPECT_EQ(Qtf(*e), start) << cx << " x " << cy;
    // A fresh editor starts with no history, so zero shows that nothing was recorded.
    EXPECT_EQ(e->GetUndoCount(), 0);
  }
  SetPromptHook(nullptr);
}

// Answers the cell properties dialog with `fill`, then OK.
test::DialogStep CellAnswer(std::function<void(CellPropertiesDialog&)> fill) {
  // The title is checked before the static_cast so that a different dialog shows up as a failure.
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
  // The fixture's selection covers both cells of row 0.
  ASSERT_EQ(e->Core().GetSelection().cellsel, Rect(0, 0, 1, 0));
  const std::string start = Qtf(*e);
  DialogScript script({CellAnswer([](CellPropertiesDialog& dlg) {
    // Where the two cells differ, the controls show empty, void or three-state; values the cells
    // share, such as the black border, top margin 15 and alignment 3, are shown as they are.
    EXPECT_EQ(dlg.color.Get(), VoidColor());
    EXPECT_EQ(dlg.border.Get(), Black());
    EXPECT_TRUE(IsNull(dlg.leftm.GetData()));
    EXPECT_EQ(dlg.topm.GetData().GetInt(), 15);
    EXPECT_TRUE(IsNull(dlg.minheight.GetData()));
    EXPECT_TRUE(dlg.round.IsThreeState());
    EXPECT_TRUE(IsNull(dlg.round.GetData()));
    EXPECT_TRUE(IsNull(dlg.keep.GetData()));
    EXPECT_EQ(dlg.align.GetData().GetInt(), 3);
    // Emptying the top margin, a shared value, counts as untouched, so the document must stay byte
    // for byte as before.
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
    // The mixed state of keep turns to ticked with a single toggle.
    dlg.keep.UserToggle();   // undetermined -> ticked
    // With the unit set to dots, the typed 8 is stored as is.
    dlg.rightb.SetUnit(UNIT_DOTS);
    dlg.rightb.UserInput("8");
  })});
  e->CellProperties();
  const RichTable& t = e->Get().GetTable(1);
  for (int c = 0; c < 2; c++) {
    SCOPED_TRACE(c);
    const RichCell::Format& f = t.GetCell(0, c).format;
    EXPECT_EQ(f.color, Color(0, 128, 0));
    EXPECT_EQ(f.align, 2);
    EXPECT_TRUE(f.keep);
    EXPECT_EQ(f.border.right, 8);
    // Values left mixed keep each cell's own setting: rounding, left margin and minimal height.
    EXPECT_EQ(f.rounded, c == 1);
    EXPECT_EQ(f.margin.left, c == 0 ? 10 : 40);
    EXPECT_EQ(f.minheight, c == 0 ? 0 : 300);
  }
  // A cell outside the selection keeps its white background.
  EXPECT_EQ(t.GetCell(1, 0).format.color, White());
  test::ExpectOneUndoStep(*e, start);
}

TEST(CellProperties, OneCellWithoutASelection) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ x&{{1:1 a::o b»::! c:: d}}&y]");
  const std::string start = Qtf(*e);
  DialogScript script({CellAnswer([](CellPropertiesDialog& dlg) {
    // With a single cell there is nothing mixed, so round is a plain checkbox showing the cell's
    // own value.
    EXPECT_FALSE(dlg.round.IsThreeState());
    EXPECT_TRUE(dlg.round.Get());
    dlg.round.UserToggle();
    dlg.minheight.SetUnit(UNIT_DOTS);
    dlg.minheight.UserInput("120");
  })});
  e->CellProperties();
  const RichCell::Format& f = e->Get().GetTable(1).GetCell(0, 1).format;
  EXPECT_FALSE(f.rounded);
  EXPECT_EQ(f.minheight, 120);
  EXPECT_EQ(e->Get().GetTable(1).GetCell(0, 0).format.minheight, 0);
  test::ExpectOneUndoStep(*e, start);
}

} // namespace
} // namespace quibo
