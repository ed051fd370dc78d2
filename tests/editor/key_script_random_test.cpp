// Random key scripts through RichEdit::Key over documents with styles, bullets, a leading
// table and nested tables: after every key, Undo gives the document of before its step
// and Redo the document after it; undoing everything gives the start. A failing script
// names its seed and keys.
#include "editor/rich_edit.h"

#include "formats/qtf_writer.h"
#include "platform/core/keys.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::Qtf;

constexpr int kScripts = 12;
constexpr int kKeysPerScript = 120;

const char* const kFixtures[] = {
    "[ $$1,2#11111111222222223333333344444444:Heading][ $$2,0#22222222333333334444444455555555:Body]"
    "[s1 Title&][s2 Some body text»&][s2 more words here]",
    "[ {{1:1 one|two}}&][O1 bullet one&][O1 bullet »two&][ plain]",
    "[ {{1:1 a|{{1:1 x|y}}:: c|d}}&][ after» the tables]",
};

// The keys a script draws from: typing, breaks, removals, moves with and without Shift,
// the table keys, the style keys (set up in SetStyleKeys).
const dword kKeys[] = {'a',
                       'b',
                       ' ',
                       K_ENTER,
                       K_BACKSPACE,
                       K_DELETE,
                       K_CTRL | K_BACKSPACE,
                       K_CTRL | K_DELETE,
                       K_TAB,
                       K_LEFT,
                       K_RIGHT,
                       K_UP,
                       K_DOWN,
                       K_SHIFT | K_LEFT,
                       K_SHIFT | K_RIGHT,
                       K_HOME,
                       K_END,
                       K_CTRL | K_RIGHT,
                       (K_ALT | K_0) + 1,
                       (K_ALT | K_0) + 2,
                       (K_SHIFT | K_ALT | K_0) + 3};

// Key 1: the last style with a height; key 2: a height and an ink only; key 13: the
// default style.
void SetStyleKeys(RichEdit& e) {
  const RichStyles& styles = e.Get().GetStyles();
  e.GetStyleKey(1).styleid = styles.GetKey(styles.GetCount() - 1);
  e.GetStyleKey(1).height = 14;
  e.GetStyleKey(2).height = 9;
  e.GetStyleKey(2).ink = Color(200, 0, 0);
  e.GetStyleKey(13).styleid = RichStyle::GetDefaultId();
}

TEST(KeyScripts, EveryKeyUndoesAndRedoesExactly) {
  const test::MemoryClipboard clip;
  int seed = 0;
  for (const char* fixture : kFixtures)
    for (int s = 0; s < kScripts; s++, seed++) {
      auto e = test::MakeEditor(fixture);
      SetStyleKeys(*e);
      std::mt19937 rng(seed);
      const std::string start = Qtf(*e);
      std::vector<std::string> before_step; // the document before each undo step
      std::string log;
      for (int k = 0; k < kKeysPerScript; k++) {
        const dword key = kKeys[rng() % std::size(kKeys)];
        log += test::KeyText(key).c_str();
        log += ' ';
        const std::string before = Qtf(*e);
        const int undo = e->GetUndoCount();
        e->Key(key, 1);
        const std::string after = Qtf(*e);
        if (e->GetUndoCount() > undo)
          before_step.push_back(before);
        else if (after != before) {
          // Typing grew the newest step; it still undoes to before its first key.
          ASSERT_FALSE(before_step.empty()) << "seed " << seed << ": " << log;
        } else
          continue;
        e->Undo();
        ASSERT_EQ(Qtf(*e), before_step.back()) << "seed " << seed << ": " << log;
        e->Redo();
        ASSERT_EQ(Qtf(*e), after) << "seed " << seed << ": " << log;
      }
      while (e->GetUndoCount() > 0)
        e->Undo();
      EXPECT_EQ(Qtf(*e), start) << "seed " << seed << ": " << log;
    }
}

} // namespace
} // namespace quibo
