// Input methods through the editor's input path: a committed string arrives as the input
// method's commit does (InputText, one key per character) and is typed as one run that one
// Undo takes back; codes never typed stay out; the composition point follows the caret.
#include "editor/rich_edit.h"

#include "platform/gui/input.h"
#include "platform/core/keys.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace quibo {
namespace {

using test::Qtf;

TEST(InputMethod, CommittedStringIsOneTypedRun) {
  const test::MemoryClipboard clip;
  auto e = test::MakeEditor("[ ab»c]");
  const std::string before = Qtf(*e);
  InputText(*e, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"); // three CJK characters
  EXPECT_EQ(e->Get().GetLength(), 6);
  EXPECT_EQ(e->GetCursor(), 5);
  e->Undo();
  EXPECT_EQ(Qtf(*e), before);
  // Codes that are never typed, whatever the input method commits: U+0085, U+FFFE.
  InputText(*e, "\xC2\x85\xEF\xBF\xBE");
  EXPECT_EQ(Qtf(*e), before);
}

TEST(InputMethod, CompositionPointFollowsTheCaret) {
  const test::MemoryClipboard clip;
  auto e = test::MakeEditor("[ ab»c]");
  const Point normal = e->GetPreedit();
  EXPECT_EQ(normal.x, e->GetCaretRect().right);
  e->Key(K_RIGHT, 1);
  EXPECT_GT(e->GetPreedit().x, normal.x);
  // In subscript the composition sits lower, in a smaller font.
  auto sub = test::MakeEditor("[ [, ab»c]]");
  EXPECT_GT(sub->GetPreedit().y, sub->GetCaretRect().top);
  EXPECT_LT(sub->GetPreeditFont().GetHeight(), e->GetPreeditFont().GetHeight());
}

} // namespace
} // namespace quibo
