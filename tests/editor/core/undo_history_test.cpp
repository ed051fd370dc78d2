// The undo ring without an editor: serials, trimming by whole actions, the redo list
// and the cursors handed back.
#include "editor/core/undo_history.h"
#include "formats/qtf_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace quibo {
namespace {

std::string Qtf(const RichText& doc) { return std::string(RichTextToQtf(doc).c_str()); }

// One action: types the character at the end of the first paragraph.
void TypeAction(UndoHistory& h, RichText& doc, char32_t c, int cursor = 0) {
  h.NextAction();
  const int end = doc.GetLength();
  h.Add(std::make_unique<UndoInsert>(end, 1), cursor);
  RichPara p;
  p.AppendText(WString(std::u32string(1, c)), RichPara::CharFormat());
  RichText piece;
  piece.SetPara(0, p, piece.GetStyles());
  doc.Insert(end, piece);
}

TEST(UndoHistory, RingKeepsFiveHundredAndOneOneRecordActions) {
  RichText doc = ParseQTF("");
  UndoHistory h;
  std::vector<std::string> states{Qtf(doc)};
  for (int i = 0; i < 600; i++) {
    TypeAction(h, doc, U'a' + i % 26);
    states.push_back(Qtf(doc));
  }
  EXPECT_EQ(h.GetUndoCount(), 501);
  for (int i = 0; i < 501; i++) {
    h.NextAction();
    ASSERT_GE(h.Undo(doc, 0), 0);
  }
  EXPECT_EQ(Qtf(doc), states[99]);
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(h.Undo(doc, 0), -1);
  EXPECT_EQ(h.GetRedoCount(), 501);
}

TEST(UndoHistory, TrimmingDropsTheOldestActionWhole) {
  RichText doc = ParseQTF("x");
  UndoHistory h;
  h.steps = 4;
  // An action of three records, then one-record actions that push it out.
  h.NextAction();
  for (int i = 0; i < 3; i++)
    h.Add(std::make_unique<UndoFormat>(doc, 0, 1), 0);
  std::vector<std::string> states;
  std::vector<int> counts;
  for (int i = 0; i < 6; i++) {
    TypeAction(h, doc, U'b');
    states.push_back(Qtf(doc));
    counts.push_back(h.GetUndoCount());
  }
  // The three records go together, when the fourth action is added.
  EXPECT_EQ(counts, (std::vector<int>{4, 5, 3, 4, 5, 5}));
  int undone = 0;
  while (h.CanUndo()) {
    h.NextAction();
    h.Undo(doc, 0);
    undone++;
  }
  EXPECT_EQ(undone, 5);
  EXPECT_EQ(Qtf(doc), states[0]);
}

TEST(UndoHistory, TheActionBeingRecordedIsNeverTrimmed) {
  RichText doc = ParseQTF("x");
  UndoHistory h;
  h.steps = 2;
  h.NextAction();
  for (int i = 0; i < 10; i++)
    h.Add(std::make_unique<UndoFormat>(doc, 0, 1), 0);
  EXPECT_EQ(h.GetUndoCount(), 10);
  TypeAction(h, doc, U'y');
  EXPECT_EQ(h.GetUndoCount(), 1);
}

TEST(UndoHistory, SerialsGroupRecordsAndMoveOnlyAfterARecord) {
  RichText doc = ParseQTF("abc");
  UndoHistory h;
  h.NextAction();
  h.NextAction(); // nothing recorded: the serial stays
  EXPECT_EQ(h.GetSerial(), 0);
  EXPECT_FALSE(h.IsActionStarted());
  h.Add(std::make_unique<UndoFormat>(doc, 0, 1), 7);
  EXPECT_TRUE(h.IsActionStarted());
  h.Add(std::make_unique<UndoFormat>(doc, 1, 1), 8);
  h.NextAction();
  EXPECT_EQ(h.GetSerial(), 1);
  h.Add(std::make_unique<UndoFormat>(doc, 2, 1), 9);
  EXPECT_EQ(h.GetNewest()->serial, 1);
  EXPECT_EQ(h.GetNewest()->cursor, 9);
  // One Undo takes the newest action only, the next both records of the first, handing
  // back the cursor of its oldest record.
  EXPECT_EQ(h.Undo(doc, 3), 9);
  EXPECT_EQ(h.GetUndoCount(), 2);
  EXPECT_EQ(h.Undo(doc, 4), 7);
  EXPECT_EQ(h.GetUndoCount(), 0);
  EXPECT_EQ(h.GetRedoCount(), 3);
  // The redo records carry the cursor the editor had when undoing.
  h.NextAction();
  EXPECT_EQ(h.Redo(doc, 5), 4);
  EXPECT_EQ(h.GetUndoCount(), 2);
  EXPECT_EQ(h.GetRedoCount(), 1);
}

TEST(UndoHistory, ANewRecordEmptiesTheRedoList) {
  RichText doc = ParseQTF("");
  UndoHistory h;
  TypeAction(h, doc, U'a');
  TypeAction(h, doc, U'b');
  h.NextAction();
  h.Undo(doc, 0);
  EXPECT_TRUE(h.CanRedo());
  TypeAction(h, doc, U'c');
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(h.Redo(doc, 0), -1);
  EXPECT_EQ(Qtf(doc), Qtf(ParseQTF("ac")));
}

TEST(UndoHistory, RedoDoesNotTrim) {
  RichText doc = ParseQTF("");
  UndoHistory h;
  h.steps = 2;
  for (char32_t c : std::u32string(U"abc"))
    TypeAction(h, doc, c);
  EXPECT_EQ(h.GetUndoCount(), 3);
  h.Undo(doc, 0);
  h.steps = 0;
  h.NextAction();
  h.Redo(doc, 0);
  EXPECT_EQ(h.GetUndoCount(), 3);
}

TEST(UndoHistory, ClearDropsEverythingAndRestartsTheSerial) {
  RichText doc = ParseQTF("");
  UndoHistory h;
  TypeAction(h, doc, U'a');
  TypeAction(h, doc, U'b');
  h.Undo(doc, 0);
  h.Clear();
  EXPECT_EQ(h.GetUndoCount(), 0);
  EXPECT_EQ(h.GetRedoCount(), 0);
  EXPECT_EQ(h.GetSerial(), 0);
  EXPECT_FALSE(h.IsActionStarted());
}

TEST(UndoHistory, TheSavedStateIsFoundAgainOnlyWhileTheHistoryLeadsToIt) {
  // Steps: t an action, a a record added without a new action, s the save, u undo, r redo,
  // c clear. Expected after each step: S at the saved state, m away from it.
  struct Case {
    const char* steps;
    const char* saved;
    int limit;
  } cases[] = {
      {"tsuru", "mSmSm", 500},
      {"stur", "SmSm", 500},
      {"tsutu", "mSmmm", 500}, // an edit after undoing past the save: no way back
      {"tsua", "mSmm", 500},   // the same serial after an undo is a new state
      {"tsttuu", "mSmmmS", 1}, // the saved action itself trimmed: under the ring
      {"tsttuuu", "mSmmmSS", 1},
      {"tstttuuu", "mSmmmmmm", 1}, // trimmed past the save: modified until the next save
      {"tscs", "mSmS", 500},
  };
  for (const Case& c : cases) {
    RichText doc = ParseQTF("x");
    UndoHistory h;
    h.steps = c.limit;
    std::string got;
    for (const char* p = c.steps; *p; ++p) {
      switch (*p) {
        case 't': TypeAction(h, doc, U'b'); break;
        case 'a': h.Add(std::make_unique<UndoFormat>(doc, 0, 1), 0); break;
        case 's': h.MarkSaved(); break;
        case 'u': h.Undo(doc, 0); break;
        case 'r':
          h.NextAction();
          h.Redo(doc, 0);
          break;
        case 'c': h.Clear(); break;
      }
      got += h.IsAtSaved() ? 'S' : 'm';
    }
    EXPECT_EQ(got, c.saved) << c.steps;
  }
}

} // namespace
} // namespace quibo
