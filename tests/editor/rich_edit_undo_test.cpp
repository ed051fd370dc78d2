// Undo through the control: dropping the selection closes the find window that does not
// stay open. Undo itself is the core's (tests/editor/core/undo_test.cpp).
#include "editor/rich_edit.h"

#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

using test::MakeEditor;

// One action of the editor: records an insertion of s at pos, then makes it.
void InsertAction(RichEdit& e, int pos, const char* s) {
  e.NextUndo();
  const RichText piece = ParseQTF(s);
  e.AddUndo(std::make_unique<RichEdit::UndoInsert>(pos, piece.GetLength()));
  e.Core().ChangeText([&](RichText& t) { t.Insert(pos, piece); });
  e.Move(pos + piece.GetLength());
}

// Dropping the selection drops the last match: the find window goes unless it stays open.
TEST(RichEditUndo, UndoClosesTheFindWindowThatDoesNotStayOpen) {
  for (bool stay : {false, true}) {
    auto e = MakeEditor("«abc»");
    InsertAction(*e, 0, "X");
    e->Move(0);
    e->GetFindReplace().window.find.SetData(String("Xa"));
    e->GetFindReplace().Find();
    ASSERT_TRUE(e->GetFindReplace().IsMatchSelected());
    e->GetFindReplace().SetStayOpen(stay);
    e->GetFindReplace().window.Open();
    ASSERT_TRUE(e->GetFindReplace().window.IsOpen());
    e->NextUndo();
    e->Undo();
    EXPECT_FALSE(e->GetFindReplace().IsMatchSelected());
    EXPECT_EQ(e->GetFindReplace().window.IsOpen(), stay);
    e->GetFindReplace().window.Close();
  }
}

} // namespace
} // namespace quibo
