// Find and replace as the editing core runs them: the search from a position (table cells
// included), and a replacement that one Undo takes back; and a key handled by the control
// and the core in turn moves once and begins one action.
#include "editor/core/edit_core.h"
#include "platform/core/keys.h"

#include "tests/editor/marked_text.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

using test::MakeCore;
using test::Plain;
using test::Qtf;

TEST(CoreFindNext, FromAPositionThroughCellsAsWordOrNot) {
  struct Case {
    const char* qtf;
    const char* pattern;
    bool wholeword, ignorecase;
    int start, want;
  };
  const Case cases[] = {
      {"cat concat cat", "cat", false, false, 0, 0},
      {"cat concat cat", "cat", false, false, 1, 7},
      {"cat concat cat", "cat", true, false, 1, 11},
      {"cat concat cat", "CAT", false, false, 0, -1},
      {"cat concat cat", "CAT", false, true, 5, 7},
      {"cat concat cat", "", false, false, 0, -1},
      {"cat", "cat", false, false, 3, -1},
      // The search walks into a table's cells in document order.
      {"a&{{1:1 xx:: dog}}&dog", "dog", false, false, 1, 5},
      {"a&{{1:1 xx:: dog}}&dog", "dog", false, false, 6, 9},
  };
  for (const Case& c : cases) {
    const auto e = MakeCore(c.qtf);
    EXPECT_EQ(e->FindNext(FromUtf8(c.pattern), c.wholeword, c.ignorecase, c.start), c.want)
        << c.qtf << " / " << c.pattern << " from " << c.start;
  }
}

TEST(CoreReplaceRange, OneUndoStepBackToTheStart) {
  struct Case {
    const char* qtf;
    int pos, count;
    const char* with;
    const char* plain; // after the replacement
    int cursor;
  };
  const Case cases[] = {
      {"one two three", 4, 3, "2", "one 2 three", 5},
      {"one two three", 4, 3, "", "one  three", 4},
      {"one two three", 0, 0, "zero ", "zero one two three", 5},
      // Clamped to the text.
      {"abc", 2, 100, "Z", "abZ", 3},
      // Across a paragraph end: the paragraphs join.
      {"ab&cd", 1, 3, "-", "a-d", 2},
      // Inside a cell.
      {"{{1:1 cell:: x}}", 1, 2, "EE", "cEEl|x", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qtf);
    const auto e = MakeCore(c.qtf);
    const std::string start = Qtf(*e);
    e->NextUndo();
    e->ReplaceRange(c.pos, c.count, ParseQTF(c.with));
    EXPECT_EQ(Plain(*e), c.plain);
    EXPECT_EQ(e->GetCursor(), c.cursor);
    EXPECT_FALSE(e->IsSelection());
    EXPECT_TRUE(e->IsModified());
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
    EXPECT_EQ(e->GetUndoCount(), 0); // nothing of it left for a second Undo
    e->Redo();
    EXPECT_EQ(Plain(*e), c.plain);
  }
}

TEST(CoreReplaceRange, RefusedAcrossCellsAndOnAReadOnlyCore) {
  const auto cells = MakeCore("{{1:1 ab:: cd}}");
  const std::string start = Qtf(*cells);
  cells->ReplaceRange(1, 3, ParseQTF("x"));
  EXPECT_EQ(Qtf(*cells), start);
  EXPECT_EQ(cells->GetUndoCount(), 0);

  const auto ro = MakeCore("abc");
  ro->SetReadOnly();
  ro->ReplaceRange(0, 1, ParseQTF("x"));
  EXPECT_EQ(Plain(*ro), "abc");
  EXPECT_EQ(ro->GetUndoCount(), 0);
}

// Several replacements in one action (replace all) go back with one Undo.
TEST(CoreReplaceRange, ManyInOneActionAreOneUndo) {
  const auto e = MakeCore("cat cat cat");
  const std::string start = Qtf(*e);
  e->NextUndo();
  for (int p = e->FindNext(FromUtf8("cat"), false, false, 0); p >= 0;
       p = e->FindNext(FromUtf8("cat"), false, false, p + 3))
    e->ReplaceRange(p, 3, ParseQTF("dog"));
  EXPECT_EQ(Plain(*e), "dog dog dog");
  e->Undo();
  EXPECT_EQ(Qtf(*e), start);
  EXPECT_EQ(e->GetUndoCount(), 0);
}

// The control tries the moves, then its own keys, then the editing keys: the editing keys
// alone move nothing and the moves alone type nothing, so no key is handled twice.
TEST(CoreKeys, MovesAndEditingKeysApart) {
  const auto e = MakeCore("abc»def");
  EXPECT_FALSE(e->EditKey(K_LEFT, 1));
  EXPECT_FALSE(e->EditKey(K_CTRL_A, 1));
  EXPECT_EQ(e->GetCursor(), 3);
  EXPECT_FALSE(e->MoveKey('x'));
  EXPECT_EQ(Plain(*e), "abcdef");
  EXPECT_TRUE(e->Key(K_LEFT, 1));
  EXPECT_EQ(e->GetCursor(), 2);
  // Typed keys through Key and through EditKey after NextUndo are one undo step each run.
  e->NextUndo();
  EXPECT_TRUE(e->EditKey('x', 1));
  EXPECT_TRUE(e->EditKey('y', 1));
  EXPECT_TRUE(e->Key('z', 1));
  EXPECT_EQ(Plain(*e), "abxyzcdef");
  e->Undo();
  EXPECT_EQ(Plain(*e), "abcdef");
}

} // namespace
} // namespace quibo
