// Keys made of several commands (a style key, Enter over a selection, Delete joining an
// empty paragraph) are one undo step: one Undo gives back the document exactly, an
// empty paragraph's own character format included, and Redo the document after the key.
#include "editor/rich_edit.h"

#include "platform/core/keys.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::Qtf;

constexpr const char* kStyles =
    "[ $$1,0#11111111222222223333333344444444:Heading]"
    "[ $$2,0#22222222333333334444444455555555:Body]";

struct KeyCase {
  const char* doc;
  dword key;
};

TEST(OneUndoStep, KeysOfSeveralCommandsUndoAtOnce) {
  const dword style_and_height = (K_ALT | K_0) + 1;
  const dword height_and_ink = (K_ALT | K_0) + 2;
  const KeyCase cases[] = {
      {"[s2+150 »]", style_and_height},                // empty paragraph, own height
      {"[s2+150 »&two]", height_and_ink},              // the same, character keys only
      {"[s2 a]&[ {{1:1 «x:: y»}}]", style_and_height}, // a cell range
      {"[ {{1:1 «x:: y»}}&z]", height_and_ink},
      {"[O1 one&][O1 «two»&][O1 three]", K_ENTER}, // leaves an empty bullet paragraph
      {"[s2 [+117 b»]&][s0 ]", K_DELETE},          // joins an empty paragraph
  };
  const test::MemoryClipboard clip;
  for (const KeyCase& c : cases) {
    auto e = test::MakeEditor(String(kStyles) + c.doc);
    e->GetStyleKey(1).styleid = e->Get().GetStyles().GetKey(0);
    e->GetStyleKey(1).height = 14;
    e->GetStyleKey(2).height = 9;
    e->GetStyleKey(2).ink = Color(200, 0, 0);
    const std::string before = Qtf(*e);
    e->Key(c.key, 1);
    const std::string after = Qtf(*e);
    EXPECT_NE(after, before) << c.doc;
    e->Undo();
    EXPECT_EQ(Qtf(*e), before) << c.doc;
    e->Redo();
    EXPECT_EQ(Qtf(*e), after) << c.doc;
  }
}

// Equal empty paragraphs share one record in the model: typing into one of many,
// formatting, deleting and joining it leave the others as they were, and Undo and Redo
// give back each state exactly.
TEST(OneUndoStep, EditsOfOneOfManyEmptyParagraphsLeaveTheOthers) {
  const std::string around(12, '&');
  auto e = test::MakeEditor(String(kStyles) + around + "»" + around);
  e->GetStyleKey(1).styleid = e->Get().GetStyles().GetKey(0);
  e->GetStyleKey(1).height = 14;
  // The style key formats the empty paragraph itself; the others must keep their format.
  const dword keys[] = {(K_ALT | K_0) + 1, 'x',      'y',     K_BACKSPACE, K_BACKSPACE,
                        K_BACKSPACE,       K_DELETE, K_ENTER, 'z'};
  std::vector<std::string> states{Qtf(*e)};
  for (dword key : keys) {
    e->Key(key, 1);
    states.push_back(Qtf(*e));
    EXPECT_NE(states.back(), states[states.size() - 2]) << key;
  }
  const std::string emptyline = "[s0; &]";
  auto count_empty = [&](const std::string& qtf) {
    size_t n = 0;
    for (size_t at = qtf.find(emptyline); at != std::string::npos; at = qtf.find(emptyline, at + 1))
      n++;
    return n;
  };
  EXPECT_EQ(count_empty(states[0]), 24u);
  EXPECT_EQ(count_empty(states[1]), 23u); // only the formatted paragraph changed
  EXPECT_EQ(count_empty(states[2]), 23u);
  EXPECT_EQ(test::Plain(*e), std::string(12, '|') + "z" + std::string(11, '|'));
  // Typing may merge into fewer undo steps; every state undo and redo pass through must
  // be one the keys made, and they must end at the first and the last exactly.
  const std::set<std::string> made(states.begin(), states.end());
  int steps = 0;
  while (Qtf(*e) != states.front() && steps < int(states.size())) {
    e->Undo();
    steps++;
    EXPECT_TRUE(made.count(Qtf(*e))) << steps;
  }
  EXPECT_EQ(Qtf(*e), states.front());
  for (int k = 0; k < steps; k++) {
    e->Redo();
    EXPECT_TRUE(made.count(Qtf(*e))) << k;
  }
  EXPECT_EQ(Qtf(*e), states.back());
}

} // namespace
} // namespace quibo
