// Keys in a paragraph long enough to be changed through its index (richtext/model/
// long_para.h): typing, Backspace, Delete and a format on a selected word keep undo
// records of what they changed, not of the paragraph, and undo and redo exactly.
#include "editor/core/edit_core.h"
#include "editor/core/undo_records.h"
#include "platform/core/keys.h"

#include "tests/editor/marked_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::MakeCore;
using test::Qtf;

// About 30000 positions whose words are plain and bold by turns, with an object: a record
// of the whole paragraph's formatting would hold thousands of parts.
String LongParagraphQtf() {
  String qtf = "[ ";
  for (int i = 0; qtf.size() < 42000; i++)
    qtf += i % 2 ? "[* bold] " : i % 997 == 0 ? "@@rawimage:100&100(AAAA) " : "plain ";
  return qtf + "end]";
}

// What an undo record keeps: the characters of a removal, the bytes of a formatting.
size_t Kept(const UndoRec* rec) {
  if (auto* remove = dynamic_cast<const UndoRemove*>(rec))
    return size_t(remove->removed.GetLength());
  if (auto* format = dynamic_cast<const UndoFormat*>(rec)) {
    size_t bytes = 0;
    for (const String& f : format->formats.format)
      bytes += f.size();
    return bytes;
  }
  if (auto* insert = dynamic_cast<const UndoInsert*>(rec))
    return size_t(insert->length);
  return SIZE_MAX;
}

TEST(LongParagraph, UndoRecordsHoldWhatTheKeyChanged) {
  struct Case {
    const char* key;
    std::function<void(EditCore&, int)> press;
    size_t kept_at_most;
  } cases[] = {
      {"letter", [](EditCore& c, int at) { c.Move(at), c.Key('x', 1); }, 1},
      {"Backspace", [](EditCore& c, int at) { c.Move(at), c.Key(K_BACKSPACE, 1); }, 1},
      {"Delete", [](EditCore& c, int at) { c.Move(at), c.Key(K_DELETE, 1); }, 64},
      {"bold word", [](EditCore& c, int at) { c.Select(at, 5), c.Bold(); }, 64},
      {"italic word", [](EditCore& c, int at) { c.Select(at, 5), c.Italic(); }, 64},
  };
  for (const Case& k : cases) {
    auto c = MakeCore(LongParagraphQtf());
    ASSERT_TRUE(c->Get().GetParaPart(0).IsLong());
    const std::string start = Qtf(*c);
    const int at = c->Get().GetLength() / 2;
    k.press(*c, at);
    EXPECT_LE(Kept(c->GetNewestUndo()), k.kept_at_most) << k.key;
    EXPECT_NE(Qtf(*c), start) << k.key;
    c->Undo();
    EXPECT_EQ(Qtf(*c), start) << k.key;
  }
}

// Random keys anywhere in the paragraph, a few of them Enter or a join; each action undone
// gives back the text before it, undoing all the start and redoing all the end.
TEST(LongParagraph, KeysUndoAndRedoExactly) {
  for (unsigned seed = 1; seed <= 3; seed++) {
    std::mt19937 rng(seed);
    auto c = MakeCore(LongParagraphQtf());
    const std::string start = Qtf(*c);
    std::vector<std::string> before;
    std::string script;
    for (int step = 0; step < 40; step++) {
      const int len = c->Get().GetLength();
      const int at = int(rng() % (len + 1));
      const std::string snapshot = Qtf(*c);
      const int records = c->GetUndoCount();
      switch (rng() % 8) {
        case 0:
        case 1: c->Move(at), c->Key('a' + char(rng() % 26), 1); break;
        case 2: c->Move(at), c->Key(K_BACKSPACE, 1); break;
        case 3: c->Move(at), c->Key(K_DELETE, 1); break;
        case 4: c->Select(at, int(rng() % 40)), c->Bold(); break;
        case 5: c->Select(at, int(rng() % 400)), c->Key(K_DELETE, 1); break;
        case 6: c->Select(at, int(rng() % 30)), c->Key('z', 1); break;
        default:
          if (rng() % 4 == 0)
            c->Move(at), c->Key(K_ENTER, 1);
          break;
      }
      script += " " + std::to_string(step) + "@" + std::to_string(at);
      if (c->GetUndoCount() != records)
        before.push_back(snapshot);
    }
    const std::string end = Qtf(*c);
    for (size_t i = before.size(); i-- > 0;) {
      c->Undo();
      ASSERT_EQ(Qtf(*c), before[i]) << "seed " << seed << " undo of action " << i << script;
    }
    EXPECT_EQ(Qtf(*c), start) << "seed " << seed;
    while (c->GetRedoCount() > 0)
      c->Redo();
    EXPECT_EQ(Qtf(*c), end) << "seed " << seed;
  }
}

} // namespace
} // namespace quibo
