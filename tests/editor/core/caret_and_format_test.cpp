// Vertical and page moves, the cell ranges that a selection forms in tables, Enter with a
// next style, beside a table and on bullets, and ApplyFormat over the kinds of selection.
// Every editing case checks that Undo gives back the start.
#include "editor/core/edit_core.h"

#include "platform/core/keys.h"
#include "tests/editor/marked_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::MakeCore;
using FI = RichText::FormatInfo;

using test::Plain;
using test::Qtf;

// Four fifths of a view 400 pixels high showing a page 3968 dots wide in 568 pixels.
constexpr int kPageMove = 4 * 400 * 3968 / 568 / 5;

constexpr const char* kHeadingThenBody =
    "[ $$1,2#11111111222222223333333344444444:Heading]"
    "[ $$2,0#22222222333333334444444455555555:Body]";

TEST(CaretMoves, UpAndDownKeepTheColumnAndStopAtTheEnds) {
  struct Case {
    const char* fixture;
    std::vector<dword> keys;
    int cursor;
    int anchor;
  };
  // "abcdef|x|abcdef": the paragraphs start at 0, 7 and 9.
  const char* three = "[ abcdef»&x&abcdef]";
  const std::vector<Case> cases = {
      {"[ ab»c&abc&abc]", {K_DOWN}, 6, 6},
      {"[ abc&ab»c&abc]", {K_UP}, 2, 2},
      {"[ a»bc&def]", {K_UP}, 0, 0},
      {"[ abc&d»ef]", {K_DOWN}, 7, 7},
      {three, {K_DOWN, K_DOWN}, 15, 15},
      {three, {K_DOWN, K_DOWN, K_UP, K_UP}, 6, 6},
      {"[ ab»c&abc]", {K_SHIFT | K_DOWN}, 6, 2},
      {"[ a«b»c&def]", {K_DOWN}, 2, 2},
      {"[ abc&d«e»f]", {K_UP}, 5, 5},
      {"[ abc&d»ef]", {K_CTRL | K_PAGEUP}, 0, 0},
      {"[ a»bc&def]", {K_SHIFT | K_CTRL | K_PAGEDOWN}, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto e = MakeCore(c.fixture);
    // The column a click at the cursor would set.
    e->MoveSetColumn(e->GetCursor(), e->IsSelection());
    for (dword k : c.keys)
      EXPECT_TRUE(e->Key(k, 1));
    EXPECT_EQ(e->GetCursor(), c.cursor);
    EXPECT_EQ(e->GetAnchor(), c.anchor);
  }
}

// Select puts the anchor at the start and the cursor at the end, the end clamped to the
// text and a count that would overflow saturating.
TEST(CaretMoves, SelectSetsAnchorAndCursor) {
  struct Case {
    const char* fixture;
    int pos, count;
    int anchor, cursor;
  } const cases[] = {
      {"[ ab»cdef]", 1, 3, 1, 4},
      {"[ a«bc»def]", 4, 0, 4, 4},
      {"[ abc&def]", 2, 100, 2, 7},
      {"[ abc&def]", 0, INT_MAX, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto e = MakeCore(c.fixture);
    e->Select(c.pos, c.count);
    EXPECT_EQ(e->GetAnchor(), c.anchor);
    EXPECT_EQ(e->GetCursor(), c.cursor);
  }
}

TEST(CaretMoves, PageMovesGoMostOfTheViewAndComeBack) {
  std::string qtf = "[ »line 0";
  constexpr int kLines = 200;
  for (int i = 1; i < kLines; i++)
    qtf += "&line " + std::to_string(i);
  qtf += "]";
  auto e = MakeCore(qtf.c_str());
  // What a view 400 pixels high at the default zoom moves.
  e->SetPageMove(kPageMove);
  auto line = [&] { return e->Get().GetRichPos(e->GetCursor()).para; };
  ASSERT_TRUE(e->Key(K_PAGEDOWN, 1));
  const int first = line();
  EXPECT_GT(first, 1);
  EXPECT_LT(first, kLines / 2);
  e->Key(K_PAGEDOWN, 1);
  EXPECT_GT(line(), first);
  e->Key(K_PAGEUP, 1);
  EXPECT_NEAR(line(), first, 1);
  const int before = e->GetCursor();
  // Less than a page move from the top, Page Up goes to the top.
  e->Key(K_SHIFT | K_PAGEUP, 1);
  EXPECT_EQ(e->GetCursor(), 0);
  EXPECT_EQ(e->GetAnchor(), before);
}

TEST(CaretMoves, SelectionFormsCellRanges) {
  struct Case {
    const char* fixture;
    test::SelectionKind kind;
    Rect cells; // left, top, right, bottom when kind is Cells
  };
  const std::vector<Case> cases = {
      {"{{1:1 a«b»:: c:: d:: e}}", test::SelectionKind::Text, {}},
      {"{{1:1 a«b:: c»d:: e:: f}}", test::SelectionKind::Cells, Rect(0, 0, 1, 0)},
      {"{{1:1 a«b:: c:: d»:: e}}", test::SelectionKind::Cells, Rect(0, 0, 0, 1)},
      {"{{1:1 a:: b»:: c«:: e}}", test::SelectionKind::Cells, Rect(0, 0, 1, 1)},
      // The cursor left the table: from the anchor's cell to the last, or from the first.
      {"x&{{1:1 a:: b«:: c:: d}}&af»ter", test::SelectionKind::Cells, Rect(1, 0, 1, 1)},
      {"x»&{{1:1 a:: b:: c«:: d}}", test::SelectionKind::Cells, Rect(0, 0, 0, 1)},
      // From the start of a table that opens the document.
      {"{{1:1 «a:: b}}&af»ter", test::SelectionKind::BeforeTable, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto e = MakeCore(c.fixture);
    EXPECT_STREQ(test::ToString(test::GetSelectionKind(*e)), test::ToString(c.kind));
    if (c.kind == test::SelectionKind::Cells) {
      EXPECT_EQ(e->GetSelection().tablesel, 1);
      EXPECT_EQ(e->GetSelection().cellsel, c.cells);
    }
  }
}

TEST(CaretMoves, ShiftArrowsGrowACellRange) {
  auto e = MakeCore("{{1:1:1 a«b:: c»:: d:: e:: f:: g}}");
  ASSERT_EQ(e->GetSelection().tablesel, 1);
  e->Key(K_SHIFT | K_DOWN, 1);
  EXPECT_EQ(e->GetSelection().cellsel, Rect(0, 0, 1, 1));
  e->Key(K_SHIFT | K_RIGHT, 1);
  e->Key(K_SHIFT | K_RIGHT, 1);
  EXPECT_EQ(e->GetSelection().cellsel, Rect(0, 0, 2, 1));
}

struct EditCase {
  const char* fixture;
  std::function<void(EditCore&)> edit;
  std::function<void(const EditCore&)> check;
};

void RunEditCases(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto e = MakeCore(c.fixture);
    const std::string start = Qtf(*e);
    c.edit(*e);
    c.check(*e);
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
  }
}

Uuid StyleAtCursor(const EditCore& e) { return e.Get().GetRichPos(e.GetCursor()).format.style; }

TEST(EnterKey, NextStyleTablesAndBullets) {
  const std::string heading = std::string(kHeadingThenBody) + "[s1; Title»]";
  const std::string inside = std::string(kHeadingThenBody) + "[s1; Ti»tle]";
  auto enter = [](EditCore& e) { EXPECT_TRUE(e.Key(K_ENTER, 1)); };
  RunEditCases({
      {heading.c_str(), enter,
       [](const EditCore& e) {
         EXPECT_EQ(Plain(e), "Title|");
         EXPECT_EQ(e.GetCursor(), 6);
         EXPECT_EQ(e.Get().GetStyle(StyleAtCursor(e)).name, "Body");
         EXPECT_EQ(e.Get().GetStyle(e.Get().GetRichPos(0).format.style).name, "Heading");
       }},
      {inside.c_str(), enter,
       [](const EditCore& e) {
         EXPECT_EQ(Plain(e), "Ti|tle");
         EXPECT_EQ(e.Get().GetStyle(StyleAtCursor(e)).name, "Heading");
       }},
      // At the start of a table that opens the document a paragraph comes before it.
      {"{{1:1 »a:: b}}", enter,
       [](const EditCore& e) {
         EXPECT_EQ(Plain(e), "|a|b");
         EXPECT_EQ(e.Get().GetRichPos(0).table, 0);
         EXPECT_EQ(e.Get().GetRichPos(e.GetCursor()).table, 1);
       }},
      // At the end of a table that closes the document a paragraph comes after it.
      {"{{1:1 a:: b»}}", enter,
       [](const EditCore& e) {
         EXPECT_EQ(e.Get().GetRichPos(e.GetCursor()).table, 0);
         EXPECT_EQ(e.GetCursor(), e.Get().GetLength());
       }},
      {"[O0; ab»]", enter,
       [](const EditCore& e) {
         EXPECT_EQ(Plain(e), "ab|");
         EXPECT_EQ(e.Get().GetRichPos(e.GetCursor()).format.bullet, BULLET_ROUND);
       }},
      // On an empty bullet paragraph Enter ends the list instead of adding a paragraph.
      {"[O0; ab&»]", enter,
       [](const EditCore& e) {
         EXPECT_EQ(Plain(e), "ab|");
         EXPECT_EQ(e.Get().GetRichPos(e.GetCursor()).format.bullet, BULLET_NONE);
         EXPECT_EQ(e.Get().GetRichPos(0).format.bullet, BULLET_ROUND);
       }},
      {"[O0; ab&»cd]", [](EditCore& e) { EXPECT_TRUE(e.Key(K_BACKSPACE, 1)); },
       [](const EditCore& e) {
         EXPECT_EQ(Plain(e), "ab|cd");
         EXPECT_EQ(e.Get().GetRichPos(e.GetCursor()).format.bullet, BULLET_NONE);
       }},
  });
}

// Applies the formatinfo change `set` with the masks.
std::function<void(EditCore&)> Apply(std::function<void(FI&)> set, dword charmask, dword paramask) {
  return [=](EditCore& e) {
    FI f = e.GetFormatInfo();
    set(f);
    e.ApplyFormatInfo(f, charmask, paramask);
  };
}

bool BoldAt(const EditCore& e, int pos) { return e.Get().GetRichPos(pos).format.IsBold(); }

TEST(ApplyFormat, SelectionCellsAndParagraphs) {
  auto bold = Apply([](FI& f) { f.Bold(); }, FI::BOLD, 0);
  auto center = Apply([](FI& f) { f.align = RICH_ALIGN_CENTER; }, 0, FI::ALIGN);
  RunEditCases({
      {"[ a«bc»d]", bold,
       [](const EditCore& e) {
         EXPECT_FALSE(BoldAt(e, 0));
         EXPECT_TRUE(BoldAt(e, 1));
         EXPECT_TRUE(BoldAt(e, 2));
         EXPECT_FALSE(BoldAt(e, 3));
       }},
      // A selection that ends at a paragraph start leaves that paragraph as it was.
      {"[ «ab&»cd]", center,
       [](const EditCore& e) {
         EXPECT_EQ(e.Get().GetRichPos(0).format.align, RICH_ALIGN_CENTER);
         EXPECT_NE(e.Get().GetRichPos(3).format.align, RICH_ALIGN_CENTER);
       }},
      {"[ ab»&cd]", center,
       [](const EditCore& e) {
         EXPECT_EQ(e.Get().GetRichPos(0).format.align, RICH_ALIGN_CENTER);
         EXPECT_NE(e.Get().GetRichPos(3).format.align, RICH_ALIGN_CENTER);
       }},
      {"{{1:1 a«b:: c:: d»:: e}}", bold,
       [](const EditCore& e) {
         // Cells "ab" and "d" of the first column, not "c" and "e".
         EXPECT_TRUE(BoldAt(e, 0));
         EXPECT_TRUE(BoldAt(e, 5));
         EXPECT_FALSE(BoldAt(e, 3));
         EXPECT_FALSE(BoldAt(e, 7));
       }},
  });
}

TEST(ApplyFormat, CharacterFormatAtTheCursorWaitsForTyping) {
  auto e = MakeCore("[ ab»c]");
  const std::string start = Qtf(*e);
  FI f = e->GetFormatInfo();
  f.Bold();
  e->ApplyFormatInfo(f, FI::BOLD, 0);
  EXPECT_EQ(Qtf(*e), start);
  EXPECT_EQ(e->GetUndoCount(), 0);
  e->Key('x', 1);
  EXPECT_TRUE(BoldAt(*e, 2));
  EXPECT_FALSE(BoldAt(*e, 3));
}

TEST(ApplyFormat, ReadOnlyChangesNothing) {
  auto e = MakeCore("[ a«bc»d]");
  e->SetReadOnly();
  const std::string start = Qtf(*e);
  FI f = e->GetFormatInfo();
  f.Bold();
  e->ApplyFormatInfo(f, FI::BOLD, 0);
  EXPECT_EQ(Qtf(*e), start);
}

} // namespace
} // namespace quibo
