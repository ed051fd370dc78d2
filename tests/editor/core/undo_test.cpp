// Undo and redo through the editing core: the cursor and selection around them, the
// fix-up before a leading table, read-only cores, and the random scripts of
// undo_script.h run over an EditCore with its own operations.
#include "editor/core/edit_core.h"

#include "tests/editor/marked_text.h"
#include "tests/editor/undo_script.h"

#include <gtest/gtest.h>

#include <string>

namespace quibo {
namespace {

using test::MakeCore;

using test::Qtf;

// One action of the core: records an insertion of s at pos, then makes it.
void InsertAction(EditCore& e, int pos, const char* s) {
  e.NextUndo();
  const RichText piece = ParseQTF(s);
  e.AddUndo(std::make_unique<quibo::UndoInsert>(pos, piece.GetLength()));
  e.ChangeText([&](RichText& t) { t.Insert(pos, piece); });
  e.Move(pos + piece.GetLength());
}

RichText::FormatInfo Bold() {
  RichText::FormatInfo info;
  info.Bold();
  info.charvalid = RichText::FormatInfo::BOLD;
  return info;
}

class CoreTarget : public test::UndoScriptTarget {
 public:
  explicit CoreTarget(const char* qtf) : edit(MakeCore(qtf)) {}
  const RichText& Text() override { return edit->Get(); }
  void Change(const std::function<void(RichText&)>& change) override { edit->ChangeText(change); }
  void NextUndo() override { edit->NextUndo(); }
  void AddUndo(std::unique_ptr<UndoRec> rec) override { edit->AddUndo(std::move(rec)); }
  void Undo() override { edit->Undo(); }
  void Redo() override { edit->Redo(); }
  int UndoCount() override { return edit->GetUndoCount(); }
  int RedoCount() override { return edit->GetRedoCount(); }
  void FormatRange(int pos, const RichText::FormatInfo& info, int count) override {
    edit->Move(pos);
    edit->Move(pos + count, true);
    edit->ApplyFormatRange(pos, info, count);
  }
  void SaveStyles() override { edit->SaveStyles(); }
  void FormatFromBeforeLeadingTable(const RichText::FormatInfo& info, int count) override {
    edit->Move(0);
    edit->Move(count, true);
    if (!edit->GetSelection().selbeforetable) {
      // A range ending inside the table is no selection of the editor: the records alone.
      test::UndoScriptTarget::FormatFromBeforeLeadingTable(info, count);
      return;
    }
    edit->ApplyFormatRange(0, info, count);
  }

 private:
  std::unique_ptr<EditCore> edit;
};

TEST(EditCoreUndo, RandomScriptsThroughTheCore) {
  test::RunUndoScripts([](const char* qtf) { return std::make_unique<CoreTarget>(qtf); }, 20, 30);
}

TEST(EditCoreUndo, RecordsMarkTheDocumentModifiedAndEmptyRedo) {
  auto e = MakeCore("abc");
  e->ClearModify();
  InsertAction(*e, 1, "X");
  EXPECT_TRUE(e->IsModified());
  EXPECT_EQ(e->GetUndoCount(), 1);
  InsertAction(*e, 1, "Y");
  e->NextUndo();
  e->Undo();
  EXPECT_EQ(e->GetRedoCount(), 1);
  InsertAction(*e, 0, "Z");
  EXPECT_EQ(e->GetRedoCount(), 0);
  const std::string now = Qtf(*e);
  e->Redo();
  EXPECT_EQ(Qtf(*e), now);
}

TEST(EditCoreUndo, UndoDropsTheSelectionThenRestoresTheOldestCursor) {
  auto e = MakeCore("abcdef");
  const std::string start = Qtf(*e);
  // One action of two records made at cursors 2 and 5: undo returns to 2.
  e->Move(2);
  e->NextUndo();
  e->AddUndo(std::make_unique<quibo::UndoInsert>(2, 1));
  e->ChangeText([](RichText& t) { t.Insert(2, ParseQTF("X")); });
  e->Move(5);
  e->AddUndo(std::make_unique<quibo::UndoInsert>(5, 1));
  e->ChangeText([](RichText& t) { t.Insert(5, ParseQTF("Y")); });
  e->Move(1);
  e->Move(4, true);
  ASSERT_TRUE(e->IsSelection());
  e->NextUndo();
  e->Undo();
  EXPECT_FALSE(e->IsSelection());
  EXPECT_EQ(Qtf(*e), start);
  EXPECT_EQ(e->GetCursor(), 2);
  EXPECT_EQ(e->GetAnchor(), 2);
  // Redo gives back the cursor the core had when undoing.
  e->Move(0);
  e->Redo();
  EXPECT_EQ(e->GetCursor(), 4);
  EXPECT_EQ(e->GetUndoCount(), 2);
}

TEST(EditCoreUndo, ReadOnlyCoresNeitherUndoNorRedo) {
  auto e = MakeCore("abc");
  InsertAction(*e, 0, "X");
  InsertAction(*e, 0, "Y");
  e->NextUndo();
  e->Undo();
  const std::string now = Qtf(*e);
  e->SetReadOnly();
  e->Undo();
  e->Redo();
  EXPECT_EQ(Qtf(*e), now);
  EXPECT_EQ(e->GetUndoCount(), 1);
  EXPECT_EQ(e->GetRedoCount(), 1);
  // ApplyFormatRange records and changes nothing either.
  e->ApplyFormatRange(0, Bold(), 3);
  EXPECT_EQ(Qtf(*e), now);
  EXPECT_EQ(e->GetUndoCount(), 1);
}

// A selection flag left from a table that has gone does not add a fix-up whose undo
// would remove the user's paragraph.
TEST(EditCoreUndo, AStaleLeadingTableFlagFixesNothing) {
  auto e = MakeCore("{{1:1 x:: y}}&after");
  e->Move(e->Get().GetLength(), true);
  ASSERT_TRUE(e->GetSelection().selbeforetable);
  // A paragraph comes before the table; the selection keeps its flag.
  e->AddUndo(std::make_unique<quibo::UndoInsertParaSpecial>(1, true));
  e->ChangeText([](RichText& t) { t.InsertParaSpecial(1, true, RichPara::Format()); });
  ASSERT_FALSE(e->Get().IsTable(0));
  ASSERT_TRUE(e->GetSelection().selbeforetable);
  e->ClearHistory();
  const std::string start = Qtf(*e);
  e->NextUndo();
  e->ApplyFormatRange(0, Bold(), 3);
  EXPECT_EQ(e->GetUndoCount(), 1);
  e->NextUndo();
  e->Undo();
  EXPECT_EQ(Qtf(*e), start);
}

TEST(EditCoreUndo, TableDeletionComesBackInPlaceWithItsNumber) {
  for (const char* qtf : {"a&{{1:1 x:: y}}&b&{{1 z}}c", "p&{{1:1 a:: b&{{1:1 x:: y}}}}&{{1 z}}q"}) {
    SCOPED_TRACE(qtf);
    auto e = MakeCore(qtf);
    const std::string start = Qtf(*e);
    const int n = 2;
    const int at = e->Get().GetCellPos(n, 0, 0).pos;
    e->NextUndo();
    e->AddUndo(std::make_unique<quibo::UndoDestroyTable>(e->Get(), n));
    e->ChangeText([&](RichText& t) { t.DestroyTable(n); });
    const std::string destroyed = Qtf(*e);
    e->NextUndo();
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
    EXPECT_EQ(e->Get().GetCellPos(n, 0, 0).pos, at);
    e->Redo();
    EXPECT_EQ(Qtf(*e), destroyed);
    e->NextUndo();
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
  }
}

TEST(EditCoreUndo, FormattingFromBeforeALeadingTableLeavesNoExtraParagraph) {
  auto e = MakeCore("{{1:1 x:: y}}&after");
  const std::string start = Qtf(*e);
  const int len = e->Get().GetLength();
  e->Move(len, true);
  ASSERT_TRUE(e->GetSelection().selbeforetable);
  e->NextUndo();
  e->ApplyFormatRange(0, Bold(), len);
  // Fix, format, unfix: one action of three records, the text opening with the table.
  EXPECT_EQ(e->GetUndoCount(), 3);
  EXPECT_TRUE(e->Get().IsTable(0));
  EXPECT_TRUE(e->GetSelection().selbeforetable);
  const std::string bold = Qtf(*e);
  EXPECT_NE(bold, start);
  e->NextUndo();
  e->Undo();
  EXPECT_EQ(Qtf(*e), start);
  EXPECT_TRUE(e->Get().IsTable(0));
  e->Redo();
  EXPECT_EQ(Qtf(*e), bold);
}

TEST(EditCoreUndo, SaveFormatRecordsTheSelection) {
  auto e = MakeCore("ab&cd&{{1:1 x:: y}}");
  // A cell selection: a copy of the table.
  e->Move(e->Get().GetCellPos(1, 0, 0).pos);
  e->Move(e->Get().GetCellPos(1, 0, 1).pos, true);
  ASSERT_EQ(e->GetSelection().tablesel, 1);
  e->NextUndo();
  e->SaveFormat();
  ASSERT_EQ(e->GetUndoCount(), 1);
  EXPECT_TRUE(dynamic_cast<const quibo::UndoTable*>(e->GetNewestUndo()));
  // A text selection: the formats of the paragraphs it touches.
  e->Move(1);
  e->Move(3, true);
  ASSERT_EQ(e->GetSelection().tablesel, 0);
  e->NextUndo();
  e->SaveFormat();
  auto* fmt = dynamic_cast<const quibo::UndoFormat*>(e->GetNewestUndo());
  ASSERT_TRUE(fmt);
  EXPECT_EQ(fmt->position, 1);
  EXPECT_EQ(fmt->length, 2);
  // A range beyond the text is clamped to it.
  e->SaveFormatRange(4, 1000);
  fmt = dynamic_cast<const quibo::UndoFormat*>(e->GetNewestUndo());
  ASSERT_TRUE(fmt);
  EXPECT_EQ(fmt->position + fmt->length, e->Get().GetLength());
}

TEST(EditCoreUndo, SaveStylesUndoesAStyleChange) {
  auto e = MakeCore("[ $$1,0#11111111222222223333333344444444:Mine][s1; ab&]cd");
  const std::string start = Qtf(*e);
  e->NextUndo();
  e->SaveStyles();
  e->ChangeText([](RichText& t) { t.RemoveStyle(t.GetStyles().GetKey(0)); });
  EXPECT_NE(Qtf(*e), start);
  e->NextUndo();
  e->Undo();
  EXPECT_EQ(Qtf(*e), start);
}

TEST(EditCoreUndo, ClearDropsTheHistory) {
  auto e = MakeCore("abc");
  InsertAction(*e, 0, "X");
  InsertAction(*e, 0, "Y");
  e->Undo();
  e->Clear();
  EXPECT_EQ(e->GetUndoCount(), 0);
  EXPECT_EQ(e->GetRedoCount(), 0);
  EXPECT_EQ(e->GetUndoSteps(), 500);
}

} // namespace
} // namespace quibo
