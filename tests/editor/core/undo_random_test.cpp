// Random scripts over the bare undo history: every record kind mixed in actions of one
// or more records, undone and redone exactly.
#include "editor/core/undo_history.h"
#include "tests/editor/undo_script.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

class HistoryTarget : public test::UndoScriptTarget {
 public:
  explicit HistoryTarget(const char* qtf) : text(ParseQTF(qtf)) {}
  const RichText& Text() override { return text; }
  void Change(const std::function<void(RichText&)>& change) override { change(text); }
  void NextUndo() override { history.NextAction(); }
  void AddUndo(std::unique_ptr<UndoRec> rec) override { history.Add(std::move(rec), 0); }
  void Undo() override { history.Undo(text, 0); }
  void Redo() override {
    history.NextAction();
    history.Redo(text, 0);
  }
  int UndoCount() override { return history.GetUndoCount(); }
  int RedoCount() override { return history.GetRedoCount(); }

 private:
  RichText text;
  UndoHistory history;
};

TEST(UndoRandomScripts, HistoryUndoesAndRedoesEveryActionExactly) {
  test::RunUndoScripts([](const char* qtf) { return std::make_unique<HistoryTarget>(qtf); }, 40, 40);
}

} // namespace
} // namespace quibo
