// Every primitive of the core records its own undo: over a table of commands and QTF
// fixtures, each command changes the document, one Undo gives back the start exactly and
// Redo the result.
#include "editor/core/edit_core.h"

#include "tests/editor/marked_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::MakeCore;
using test::Qtf;
using FI = RichText::FormatInfo;

// Prepended to the style fixtures so that the document holds a style besides the default one, for
// the cases to apply, store or remove.
constexpr const char* kStyles = "[i200 $$1,0#11111111222222223333333344444444:Listed]";

struct Case {
  const char* name;
  std::string fixture;
  std::function<void(EditCore&)> command;
};

// Builds a style from the format at the cursor, with the default style as its next style. Both
// store-style cases base what they store on it.
RichStyle StyleOfFormat(const EditCore& c, const char* name) {
  RichStyle s;
  s.format = c.GetFormatInfo();
  s.name = name;
  s.next = RichStyle::GetDefaultId();
  return s;
}

// Each case starts from its own fixture and must leave exactly one action to undo.
TEST(CorePrimitives, EachIsOneUndoStep) {
  const std::string styled = std::string(kStyles) + "[s1; ab»c&def]";
  const std::vector<Case> cases = {
      {"bold", "[ a«bc»d]", [](EditCore& c) { c.Bold(); }},
      {"align", "[ ab»&cd]", [](EditCore& c) { c.SetAlign(RICH_ALIGN_CENTER); }},
      {"bullet", "[ «ab&c»d]", [](EditCore& c) { c.SetBullet(BULLET_ROUND); }},
      {"ink", "[ «ab»]", [](EditCore& c) { c.SetInkColor(Color(200, 0, 0)); }},
      {"link", "[ «ab»]", [](EditCore& c) { c.SetLink("http://x"); }},
      {"label", "[ a»b]", [](EditCore& c) { c.SetLabel("here"); }},
      {"style", styled, [](EditCore& c) { c.ApplyStyle(RichStyle::GetDefaultId()); }},
      {"store style", styled,
       [](EditCore& c) {
         RichStyle s = StyleOfFormat(c, "Listed");
         s.format.Bold();
         c.StoreStyle(c.Get().GetStyles().GetKey(1), s, false);
       }},
      {"new style", "[ ab»]",
       [](EditCore& c) { c.StoreStyle(Uuid::Create(), StyleOfFormat(c, "Mine"), true); }},
      {"change styles", styled,
       [](EditCore& c) { c.ChangeStyles([](RichText& t) { t.RemoveStyle(t.GetStyles().GetKey(1)); }); }},
      {"ruler tab", "[ ab»]",
       [](EditCore& c) {
         ASSERT_TRUE(c.BeginRulerEdit());
         c.AddTabAt(500, RICH_ALIGN_LEFT);
       }},
      {"ruler indent", "[ ab»]",
       [](EditCore& c) {
         ASSERT_TRUE(c.BeginRulerEdit());
         EXPECT_TRUE(c.MoveRulerMarker(2, 300));
       }},
      {"table", "[ ab»]", [](EditCore& c) { c.InsertTable(3, true); }},
      {"table format", "[ {{1:1 a»:: b}}]",
       [](EditCore& c) {
         RichTable::Format f = c.Get().GetTableFormat(1);
         // Any ratio other than the fixture's 1:1 must change the QTF, and the comparison with the
         // start depends on that.
         f.column = {1, 3};
         c.SetTableFormat(1, f);
       }},
      {"cell format", "[ {{1:1 a»:: b}}]",
       [](EditCore& c) {
         // A zero rect names the single cell at row 0, column 0.
         RichCell::Format f = c.Get().GetCellFormat(1, Rect(0, 0, 0, 0));
         f.color = Color(0, 200, 0);
         c.SetCellFormat(1, Rect(0, 0, 0, 0), f, true, true);
       }},
      {"to paragraph", "[ «ab&c  d»]", [](EditCore& c) { c.ToPara(); }},
      {"paste", "[ a«b»c]", [](EditCore& c) { c.PasteDocument(ParseQTF("[ x&y]")); }},
      {"paste cells", "[ {{1:1 a»:: b:: c:: d}}]",
       [](EditCore& c) { c.PasteDocument(ParseQTF("{{1:1 p:: q}}")); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto c = MakeCore(k.fixture.c_str());
    const std::string start = Qtf(*c);
    // Closes whatever setup recorded, so that the command's records form a new action.
    c->NextUndo();
    k.command(*c);
    const std::string after = Qtf(*c);
    EXPECT_NE(after, start);
    EXPECT_GT(c->GetUndoCount(), 0);
    // Closes the command's action, so that the single Undo that follows must restore everything it
    // recorded.
    c->NextUndo();
    c->Undo();
    EXPECT_EQ(Qtf(*c), start);
    // Zero here shows that the command recorded one action and that building the fixture recorded
    // none.
    EXPECT_EQ(c->GetUndoCount(), 0);
    c->Redo();
    EXPECT_EQ(Qtf(*c), after);
  }
}

// A border drag is one record however many steps it takes; the next drag is another.
TEST(CorePrimitives, ADraggedTableFormatIsOneRecordPerAction) {
  auto c = MakeCore("[ {{1:1 a»:: b}}]");
  const std::string start = Qtf(*c);
  // Opens one action and then sends every width as a separate drag step. With w = 2, 3, 4 the
  // columns go 2:8, 3:7 and then 4:6.
  const auto drag = [&](std::vector<int> steps) {
    c->NextUndo();
    for (int w : steps) {
      RichTable::Format f = c->Get().GetTableFormat(1);
      f.column = {w, 10 - w};
      c->DragTableFormat(1, f);
    }
  };
  drag({2, 3, 4});
  const std::string first = Qtf(*c);
  drag({6, 7});
  // Two drags of three and two steps must make two records. Per-step records would make five.
  EXPECT_EQ(c->GetUndoCount(), 2);
  c->Undo();
  // The first Undo stops at the 4:6 state left by the first drag, not at an intermediate step.
  EXPECT_EQ(Qtf(*c), first);
  c->Undo();
  EXPECT_EQ(Qtf(*c), start);
}

// Collapsing drops a text, cell or before-table selection and keeps the cursor.
TEST(CorePrimitives, CollapseSelectionKeepsTheCursor) {
  // The fixtures cover a selection within text, a selection of cells, and a selection that starts
  // before a table and ends in the paragraph after it.
  for (const char* fixture : {"[ a«bc»d]", "[ {{1:1 a«b:: c»d:: e:: f}}]", "{{1:1 «a:: b}}&af»ter"}) {
    SCOPED_TRACE(fixture);
    auto c = MakeCore(fixture);
    ASSERT_TRUE(c->IsSelection());
    const int cursor = c->GetCursor();
    // The anchor moves to the cursor and never the other way, so the cursor position stays what it
    // was.
    c->CollapseSelection();
    EXPECT_EQ(test::GetSelectionKind(*c), test::SelectionKind::None);
    EXPECT_EQ(c->GetCursor(), cursor);
    EXPECT_EQ(c->GetAnchor(), cursor);
  }
}

} // namespace
} // namespace quibo
