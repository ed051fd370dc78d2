// EditCore: the document, the cursor and selection with their records, formatinfo and the
// undo history. Move and Finish are the one way the cursor and the anchor change.
#include "editor/core/edit_core.h"

#include "editor/core/spell_marks.h"
#include "editor/core/undo_history.h"
#include "platform/core/translate.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace quibo {

EditCore::EditCore() : history(std::make_unique<UndoHistory>()) { Clear(); }

EditCore::~EditCore() = default;

int EditCore::GetCharAt(int64 pos) const {
  const int p = static_cast<int>(std::clamp<int64>(pos, 0, INT_MAX));
  const int c = text.GetRichPos(p).chr;
  return c < 0 ? int(kSpellObjectChar) : c;
}

void EditCore::Clear() {
  ClearHistory();
  text.Clear();
  cursor = anchor = 0;
  verticalx = 0;
  objectpos = -1;
  formatinfo = RichText::FormatInfo();
  formatinfo.Set(RichPara::Format());
  formatinfo.charvalid = formatinfo.paravalid = ~dword(0);
  tablesel = 0;
  selbeforetable = false;
  RichPara empty;
  empty.format.language = GetCurrentLanguage();
  text.SetPara(0, empty, text.GetStyles());
  host->CoreCleared();
  SyncCursorAndFormat();
  host->CoreStylesChanged();
  SetModify();
  textchanged = true;
}

void EditCore::Pick(RichText&& t) {
  Clear();
  text = std::move(t);
  if (text.GetPartCount() == 0)
    text.SetPara(0, RichPara(), text.GetStyles());
  host->CoreStylesChanged();
  host->CoreDocumentTaken();
  MoveSetColumn(0);
  SetModify();
}

Size EditCore::GetPageSize() const { return DocumentTextSize(text, host->CorePageSize().value_or(pagesize)); }

void EditCore::SetModify() {
  modified = true;
  host->CoreModified(true);
}

void EditCore::ClearModify() {
  modified = false;
  history->MarkSaved();
  host->CoreModified(false);
}

// ---- cursor and selection ----

void EditCore::Move(int newpos, bool select) {
  const int len = text.GetLength();
  const int limit = select ? len + 1 : len;
  cursor = std::clamp(newpos, 0, limit);
  if (!select) {
    anchor = cursor;
    selbeforetable = false;
  }
  objectpos = -1;
  Finish();
  UpdateFormatInfo();
  host->CoreMoved(select);
}

void EditCore::MoveSetColumn(int pos, bool select) {
  Move(pos, select);
  verticalx = cursorcaret.left;
}

void EditCore::Select(int pos, int count) {
  MoveSetColumn(pos, false);
  // Select All passes the largest count: the end saturates instead of wrapping.
  MoveSetColumn(int(std::min<int64>(int64(pos) + count, INT_MAX)), true);
}

void EditCore::CollapseSelection() {
  tablesel = 0;
  anchor = cursor;
  selbeforetable = false;
  host->CoreSelectionDropped();
  SyncCursorAndFormat();
}

void EditCore::PlaceCursor(int pos) {
  cursor = anchor = pos;
  selbeforetable = false;
  objectpos = -1;
  SyncCursorAndFormat();
}

void EditCore::FormCellSelection() {
  RichPos p = text.GetRichPos(cursor, anchorpos.level);
  if (anchorpos.level == 0 || anchorpos.level < cursorpos.level) {
    cursor = text.AdjustSelectionEnd(anchor, cursor);
    cursorpos = text.GetRichPos(cursor);
    // The cursor may have entered a table at the anchor's level that holds it.
    p = text.GetRichPos(cursor, anchorpos.level);
    if (anchorpos.level == 0)
      return;
  }
  const RichTable& table = text.GetTable(anchorpos.table);
  if (p.table == anchorpos.table) {
    if (p.cell_col == anchorpos.cell_col && p.cell_row == anchorpos.cell_row)
      return;
    tablesel = anchorpos.table;
    cellsel = Rect(std::min(p.cell_col, anchorpos.cell_col), std::min(p.cell_row, anchorpos.cell_row),
                   std::max(p.cell_col, anchorpos.cell_col), std::max(p.cell_row, anchorpos.cell_row));
    table.AdjustSelection(cellsel);
    return;
  }
  if (anchorpos.level == 1 && anchor == 0 && text.GetRichPos(0, 1).table == 1 && anchor < cursor) {
    // The selection starts before a table that opens the document.
    while (cursor > 0 && cursorpos.table) {
      cursor--;
      cursorpos = text.GetRichPos(cursor);
    }
    selbeforetable = true;
    anchor = 0;
    return;
  }
  tablesel = anchorpos.table;
  if (cursor > anchor)
    cellsel =
        Rect(anchorpos.cell_col, anchorpos.cell_row, anchorpos.table_cols - 1, anchorpos.table_rows - 1);
  else
    cellsel = Rect(0, 0, anchorpos.cell_col, anchorpos.cell_row);
  table.AdjustSelection(cellsel);
}

void EditCore::Finish() {
  const int len = text.GetLength();
  cursor = std::clamp(cursor, 0, len);
  anchor = std::clamp(anchor, 0, len);
  anchorpos = text.GetRichPos(anchor);
  cursorpos = text.GetRichPos(cursor);
  tablesel = 0;
  const bool wasbeforetable = selbeforetable;
  selbeforetable = false;
  if (cursor != anchor) {
    FormCellSelection();
    // A selection kept from before a leading table keeps its mark.
    selbeforetable = selbeforetable || (wasbeforetable && anchor == 0 && cursor > 0 && !tablesel);
  }
  cursorcaret = text.GetCaret(cursor, GetPageRect());
  host->CoreFinished();
}

void EditCore::UpdateFormatInfo() {
  if (objectpos >= 0)
    formatinfo = text.GetFormatInfo(objectpos, 1);
  else if (cursor == anchor) {
    // The character before the cursor gives the format that typing continues.
    RichPos p = cursorpos;
    if (p.pos_in_para > 0)
      p = text.GetRichPos(cursor - 1);
    formatinfo = RichText::FormatInfo();
    formatinfo.Set(p.format);
  } else if (tablesel)
    formatinfo = text.GetFormatInfoOfCells(tablesel, cellsel);
  else
    formatinfo = text.GetFormatInfo(std::min(cursor, anchor), std::abs(cursor - anchor));
  host->CoreFormatsRead();
}

// ---- undo and redo ----

void EditCore::NextUndo() {
  if (undo_step_holds == 0)
    history->NextAction();
}

void EditCore::AddUndo(std::unique_ptr<UndoRec> rec) {
  SetModify();
  textchanged = true;
  host->CoreChanging();
  history->Add(std::move(rec), cursor);
}

int EditCore::GetUndoCount() const { return history->GetUndoCount(); }
int EditCore::GetRedoCount() const { return history->GetRedoCount(); }
UndoRec* EditCore::GetNewestUndo() const { return history->GetNewest(); }
void EditCore::SetUndoSteps(int steps) { history->steps = std::max(steps, 0); }
int EditCore::GetUndoSteps() const { return history->steps; }
void EditCore::ClearHistory() { history->Clear(); }
bool EditCore::IsAtSavedState() const { return history->IsAtSaved(); }

void EditCore::FinishHistoryStep(int restore) {
  textchanged = true;
  modified = !history->IsAtSaved();
  host->CoreModified(modified);
  host->CoreBarChanged();
  host->CoreStylesChanged();
  MoveSetColumn(restore);
}

void EditCore::Undo() {
  if (IsReadOnly() || !history->CanUndo())
    return;
  if (IsSelection())
    CollapseSelection();
  FinishHistoryStep(history->Undo(text, cursor));
}

void EditCore::Redo() {
  if (IsReadOnly() || !history->CanRedo())
    return;
  NextUndo();
  if (IsSelection())
    CollapseSelection();
  FinishHistoryStep(history->Redo(text, cursor));
}

void EditCore::SaveFormatRange(int pos, int count) {
  const int64 len = text.GetLength();
  const int64 start = std::clamp<int64>(pos, 0, len);
  const int64 end = std::clamp<int64>(int64(pos) + std::max(count, 0), start, len);
  AddUndo(std::make_unique<UndoFormat>(text, int(start), int(end - start)));
}

void EditCore::SaveFormat() {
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

void EditCore::SaveStyles() { AddUndo(std::make_unique<UndoStyles>(text)); }

bool EditCore::BegSelFix(int& count) {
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
  MoveSetColumn(0);
  MoveSetColumn(old + 1, true);
  count++;
  selbeforetable = false;
  return true;
}

void EditCore::BegSelUnFix(bool fixed) {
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
