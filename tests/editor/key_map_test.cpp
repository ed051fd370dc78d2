// The control's own keys over typing: Insert switches overwriting, a read-only control
// still moves and copies, the action fires for typed keys only, Escape is left to others.
// The editing keys themselves are the core's (tests/editor/core/text_edit_test.cpp).
#include "editor/rich_edit.h"

#include "platform/core/keys.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace quibo {
namespace {

using test::MakeEditor;
using test::Plain;

TEST(TextEditKeys, OverwriteReplacesOneCharacter) {
  auto e = MakeEditor("[ »abcd]");
  e->Key(K_INSERT, 1);
  e->Key('x', 3);
  EXPECT_EQ(Plain(*e), "xxxbcd");
  e->Undo();
  EXPECT_EQ(Plain(*e), "abcd");
}

TEST(TextEditKeys, ReadOnlyUsesOnlyCursorKeys) {
  auto e = MakeEditor("[ ab»]");
  e->SetReadOnly();
  EXPECT_FALSE(e->Key('x', 1));
  EXPECT_FALSE(e->Key(K_BACKSPACE, 1));
  EXPECT_TRUE(e->Key(K_LEFT, 1));
  EXPECT_TRUE(e->Key(K_CTRL_C, 1));
  EXPECT_EQ(Plain(*e), "ab");
  EXPECT_EQ(e->GetCursor(), 1);
}

TEST(TextEditKeys, TheActionFiresOncePerTypedKeyAndNeverForCursorKeys) {
  auto e = MakeEditor("[ ab»]");
  int fired = 0;
  e->WhenAction = [&] { fired++; };
  e->Key('x', 1);
  EXPECT_EQ(fired, 1);
  e->Key(K_LEFT, 1);
  e->Key(K_HOME, 1);
  EXPECT_EQ(fired, 1);
}

TEST(TextEditKeys, EscapeIsNeverUsed) {
  auto e = MakeEditor("[ ab»]");
  EXPECT_FALSE(e->Key(K_ESCAPE, 1));
}

} // namespace
} // namespace quibo
