// Typing, paragraph breaks and deletions through the editor's keys: each case checks the
// text and the cursor after its keys, and that one Undo gives back the document of before
// them and Redo the document after them.
#include "editor/core/edit_core.h"

#include "platform/core/keys.h"
#include "tests/editor/marked_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quibo {
namespace {

using test::MakeCore;

using test::Plain;
using test::Qtf;

struct KeyCase {
  const char* fixture;
  std::vector<dword> keys;
  const char* plain; // paragraphs (and cells) joined by '|'
  int cursor;
};

// The keys of one case are one action each; Undo steps back as many actions as keys
// changed the text, and every step must give back the text of before its key.
TEST(TextEditKeys, KeysEditAndUndoGivesBackTheStart) {
  const std::vector<KeyCase> cases = {
      {"[ abc»]", {'x'}, "abcx", 4},
      {"[ a«bc»d]", {'x'}, "axd", 2},
      {"[ ab»]", {K_ENTER}, "ab|", 3},
      {"[ a»b]", {K_ENTER}, "a|b", 2},
      {"[ ab&»cd]", {K_BACKSPACE}, "abcd", 2},
      {"[ ab»&cd]", {K_DELETE}, "abcd", 2},
      {"[ ab»c]", {K_BACKSPACE}, "ac", 1},
      {"[ »abc]", {K_BACKSPACE}, "abc", 0},
      {"[ abc»]", {K_DELETE}, "abc", 3},
      {"[ one two»]", {K_CTRL | K_BACKSPACE}, "one ", 4},
      {"[ one »]", {K_CTRL | K_BACKSPACE}, "one", 3},
      {"[ »one two]", {K_CTRL | K_DELETE}, "two", 0},
      {"[ a»b]", {K_TAB}, "a\tb", 2},
      {"[ «abc»]", {K_DELETE}, "", 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto e = MakeCore(c.fixture);
    const std::string start = Qtf(*e);
    for (dword k : c.keys)
      EXPECT_TRUE(e->Key(k, 1));
    EXPECT_EQ(Plain(*e), c.plain);
    EXPECT_EQ(e->GetCursor(), c.cursor);
    EXPECT_EQ(e->GetAnchor(), c.cursor);
    const std::string after = Qtf(*e);
    if (after == start)
      continue;
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
    e->Redo();
    EXPECT_EQ(Qtf(*e), after);
  }
}

// Delete at a paragraph's end and Backspace at its start join two paragraphs of different
// formats (alignment, indents, bullets, styles, character formats, an empty side): one
// Undo gives back both paragraphs with their own formats, Redo the joined one.
TEST(TextEditKeys, UndoOfAJoinOfDifferentFormatsGivesBackBothParagraphs) {
  const char* styles =
      "[ $$1,0#11111111222222223333333344444444:Heading]"
      "[ $$2,0#22222222333333334444444455555555:Body]";
  struct Case {
    const char* doc;
    dword key;
  };
  const Case cases[] = {
      {"[> ab»]&[= cd]", K_DELETE},
      {"[> ab]&[= »cd]", K_BACKSPACE},
      {"[l200r100 ab»]&[O1 cd]", K_DELETE},
      {"[O1 ab]&[i300 »cd]", K_BACKSPACE},
      {"[s1 [* ab»]]&[s2 [/+150 cd]]", K_DELETE},
      {"[s2 [/+150 ab]]&[s1 [* »cd]]", K_BACKSPACE},
      {"[s1+150 »]&[= cd]", K_DELETE},
      {"[> ab]&[s2+150 »]", K_BACKSPACE},
      {"[b100a200 ab»]&[b0a0 [@(255.0.0) cd]]", K_DELETE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    auto e = MakeCore(String(styles) + c.doc);
    const std::string start = Qtf(*e);
    EXPECT_TRUE(e->Key(c.key, 1));
    const std::string after = Qtf(*e);
    EXPECT_EQ(e->Get().GetPartCount(), 1);
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
    EXPECT_EQ(e->Get().GetPartCount(), 2);
    e->Redo();
    EXPECT_EQ(Qtf(*e), after);
  }
}

TEST(TextEditKeys, TypedRunIsOneRecordAndRepeatCountTypesSeveral) {
  auto e = MakeCore("[ »]");
  const std::string start = Qtf(*e);
  for (dword k : {dword('a'), dword('b'), dword('c')})
    e->Key(k, 1);
  e->Key('d', 3);
  EXPECT_EQ(Plain(*e), "abcddd");
  EXPECT_EQ(e->GetCursor(), 6);
  e->Undo();
  EXPECT_EQ(Qtf(*e), start);

  // Elsewhere a new record starts.
  auto f = MakeCore("[ ab»]");
  f->Key('x', 1);
  f->Move(0);
  f->Key('y', 1);
  EXPECT_EQ(Plain(*f), "yabx");
  f->Undo();
  EXPECT_EQ(Plain(*f), "abx");
}

TEST(TextEditKeys, OverwriteReplacesOneCharacter) {
  auto e = MakeCore("[ »abcd]");
  e->SetOverwrite(true);
  e->Key('x', 3);
  EXPECT_EQ(Plain(*e), "xxxbcd");
  e->Undo();
  EXPECT_EQ(Plain(*e), "abcd");
}

TEST(TextEditKeys, CodesThatAreNeverTyped) {
  for (dword c : {dword(127), dword(0x85), dword(0xD800), dword(0xFFFE)}) {
    auto e = MakeCore("[ a»]");
    EXPECT_FALSE(e->Key(c, 1)) << c;
    EXPECT_EQ(Plain(*e), "a");
    EXPECT_EQ(e->GetUndoCount(), 0);
  }
}

TEST(TextEditKeys, ReadOnlyUsesOnlyCursorKeys) {
  auto e = MakeCore("[ ab»]");
  e->SetReadOnly();
  EXPECT_FALSE(e->Key('x', 1));
  EXPECT_FALSE(e->Key(K_BACKSPACE, 1));
  EXPECT_TRUE(e->Key(K_LEFT, 1));
  EXPECT_EQ(Plain(*e), "ab");
  EXPECT_EQ(e->GetCursor(), 1);
}

TEST(TextEdit, RemoveWithKeepFormatAndAcrossCells) {
  auto e = MakeCore("{{1:1 ab»:: cd}}");
  const std::string start = Qtf(*e);
  // Delete at a cell's end joins nothing.
  EXPECT_TRUE(e->Key(K_DELETE, 1));
  EXPECT_EQ(Qtf(*e), start);
  EXPECT_EQ(e->GetUndoCount(), 0);
}

TEST(TextEdit, PasteTextOnReadOnlyEditorChangesNothing) {
  auto e = MakeCore("[ ab»]");
  e->ClearModify();
  e->SetReadOnly();
  e->PasteText(ParseQTF("[ x]"));
  EXPECT_FALSE(e->IsModified());
  EXPECT_EQ(Plain(*e), "ab");
}

TEST(TextEdit, InsertThatBringsAStyleIsUndoneWithIt) {
  auto e = MakeCore("[ ab»]");
  const std::string start = Qtf(*e);
  const int styles = e->Get().GetStyles().GetCount();
  RichText doc = ParseQTF("[ $$1,0#11111111222222223333333344444444:Mine][s1; x]");
  e->NextUndo();
  e->PasteText(doc);
  EXPECT_GT(e->Get().GetStyles().GetCount(), styles);
  e->Undo();
  EXPECT_EQ(e->Get().GetStyles().GetCount(), styles);
  EXPECT_EQ(Qtf(*e), start);
}

TEST(TextEdit, TabInATable) {
  // At a cell's end Tab moves on; at the table's end it adds a row.
  auto e = MakeCore("{{1:1 ab»:: cd}}");
  e->Key(K_TAB, 1);
  EXPECT_EQ(e->GetCursor(), 3);
  e->Key(K_END, 1);
  const std::string before = Qtf(*e);
  e->Key(K_TAB, 1);
  EXPECT_EQ(e->Get().GetTable(1).GetRows(), 2);
  e->Undo();
  EXPECT_EQ(Qtf(*e), before);
}

} // namespace
} // namespace quibo
