// The editor's side of undo and redo: the history (undo_history.h) keeps the records;
// here they meet the cursor, the selection, the modification flag and the view.
#include "editor/rich_edit.h"
#include "editor/undo_history.h"

#include <algorithm>
#include <cstdlib>

namespace quibo {

void RichEdit::HistoryDeleter::operator()(UndoHistory* h) const { delete h; }

std::unique_ptr<UndoHistory, RichEdit::HistoryDeleter> RichEdit::MakeHistory() {
  return std::unique_ptr<UndoHistory, HistoryDeleter>(new UndoHistory);
}

void RichEdit::NextUndo() {
  if (undo_step_holds == 0)
    history->NextAction();
}

void RichEdit::AddUndo(std::unique_ptr<UndoRec> rec) {
  SetModify();
  textchanged = true;
  // A change invalidates the last match of a search.
  find_.found = false;
  history->Add(std::move(rec), cursor);
}

int RichEdit::GetUndoCount() const { return history->GetUndoCount(); }
int RichEdit::GetRedoCount() const { return history->GetRedoCount(); }
RichEdit::UndoRec* RichEdit::GetNewestUndo() const { return history->GetNewest(); }
void RichEdit::SetUndoSteps(int steps) { history->steps = std::max(steps, 0); }
int RichEdit::GetUndoSteps() const { return history->steps; }
void RichEdit::ClearHistory() { history->Clear(); }

void RichEdit::ClearModify() {
  Ctrl::ClearModify();
  history->MarkSaved();
  // The owner's bar enables Save by the flag.
  RefreshBar();
}

bool RichEdit::IsAtSavedState() const { return history->IsAtSaved(); }

void RichEdit::DropSelectionForHistory() {
  if (cursor == anchor)
    return;
  tablesel = 0;
  anchor = cursor;
  selbeforetable = false;
  find_.Reset();
  // The selection may be the last match: a find window that does not stay open goes.
  find_.CloseUnlessStaying();
  SyncCursorAndFormat();
}

void RichEdit::FinishHistoryStep(int restore) {
  textchanged = true;
  if (history->IsAtSaved())
    Ctrl::ClearModify();
  else
    SetModify();
  RefreshBar();
  ReadStyles();
  Move(restore);
  verticalx = cursorcaret.left;
}

void RichEdit::Undo() {
  if (IsReadOnly() || !history->CanUndo())
    return;
  DropSelectionForHistory();
  FinishHistoryStep(history->Undo(text, cursor));
}

void RichEdit::Redo() {
  if (IsReadOnly() || !history->CanRedo())
    return;
  NextUndo();
  DropSelectionForHistory();
  FinishHistoryStep(history->Redo(text, cursor));
}

void RichEdit::SaveFormatRange(int pos, int count) {
  const int64 len = text.GetLength();
  const int64 start = std::clamp<int64>(pos, 0, len);
  const int64 end = std::clamp<int64>(int64(pos) + std::max(count, 0), start, len);
  AddUndo(std::make_unique<UndoFormat>(text, int(start), int(end - start)));
}

void RichEdit::SaveFormat() {
  if (cursor != anchor && tablesel) {
    AddUndo(std::make_unique<UndoTable>(text, tablesel));
    return;
  }
  int count = std::abs(cursor - anchor);
  const int start = std::min(cursor, anchor);
  const bool fixed = BegSelFix(count);
  SaveFormatRange(start, count);
  BegSelUnFix(fixed);
}

void RichEdit::SaveStyles() { AddUndo(std::make_unique<UndoStyles>(text)); }

void RichEdit::ApplyFormatRange(int pos, const RichText::FormatInfo& info, int count) {
  if (IsReadOnly())
    return;
  const bool fixed = BegSelFix(count);
  const int len = text.GetLength();
  pos = std::clamp(pos, 0, len);
  count = std::clamp(count, 0, len - pos);
  SaveFormatRange(pos, count);
  text.ApplyFormatInfo(pos, info, count);
  BegSelUnFix(fixed);
}

bool RichEdit::BegSelFix(int& count) {
  if (!selbeforetable)
    return false;
  if (!OpensWithTable(text)) {
    // A flag left from before the table went: nothing to fix, and a fix record would
    // remove a paragraph of the user's when undone.
    selbeforetable = false;
    return false;
  }
  AddUndo(std::make_unique<UndoBegSelFix>());
  InsertBegSelPara(text);
  // Everything shifts by the paragraph put before the table.
  const int old = cursor;
  Move(0);
  verticalx = cursorcaret.left;
  Move(old + 1, true);
  verticalx = cursorcaret.left;
  count++;
  selbeforetable = false;
  return true;
}

void RichEdit::BegSelUnFix(bool fixed) {
  if (!fixed || text.IsEmpty())
    return;
  AddUndo(std::make_unique<UndoBegSelUnFix>());
  RemoveBegSelPara(text);
  const int old = cursor;
  Move(0);
  Move(old - 1, true);
  selbeforetable = true;
}

} // namespace quibo
