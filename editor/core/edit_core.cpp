// EditCore: the document, the cursor and selection with their records, formatinfo and the
// undo history. Move and Finish are the one way the cursor and the anchor change.
#include "editor/core/edit_core.h"

#include "editor/core/spell_marks.h"
#include "editor/core/text_edit.h"
#include "editor/core/undo_history.h"
#include "platform/core/translate.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace quibo {

// history is built in the initializer list because Clear, run in the body, calls ClearHistory on
// it; host starts at nohost, so the hooks Clear calls do nothing.
EditCore::EditCore() : history(std::make_unique<UndoHistory>()) { Clear(); }

EditCore::~EditCore() = default;

int EditCore::GetCharAt(int64 pos) const {
  // Positions outside 0..INT_MAX are clamped first, so a negative position reads the character at
  // 0.
  const int p = static_cast<int>(std::clamp<int64>(pos, 0, INT_MAX));
  const int c = text.GetRichPos(p).chr;
  // A negative chr comes out as kSpellObjectChar instead, which word scans see as a character that
  // is not a letter.
  return c < 0 ? int(kSpellObjectChar) : c;
}

void EditCore::Clear() {
  // The history goes before the text is emptied, so no record refers to the old document.
  ClearHistory();
  text.Clear();
  sel = Selection();
  formatinfo = RichText::FormatInfo();
  formatinfo.Set(RichPara::Format());
  // Every bit of both masks is set: each character and paragraph property counts as known, not
  // mixed.
  formatinfo.charvalid = formatinfo.paravalid = ~dword(0);
  RichPara empty;
  empty.format.language = GetCurrentLanguage();
  text.SetPara(0, empty, text.GetStyles());
  host->CoreCleared();
  // This runs after SetPara, so the position records and caret describe the new single paragraph
  // and not the old text.
  SyncCursorAndFormat();
  host->CoreStylesChanged();
  SetModify();
  textchanged = true;
}

void EditCore::Pick(RichText&& t) {
  Clear();
  text = std::move(t);
  // At least one part must exist so that position 0 has a paragraph to resolve to.
  if (text.GetPartCount() == 0)
    text.SetPara(0, RichPara(), text.GetStyles());
  host->CoreStylesChanged();
  host->CoreDocumentTaken();
  // MoveSetColumn runs Finish on the taken text and sets the column from its caret; the selection
  // Clear left behind refers to the old document.
  MoveSetColumn(0);
  SetModify();
}

Size EditCore::GetPageSize() const {
  std::optional<Size> view = host->CorePageSize();
  // Without a host page, DocumentTextSize falls back to its one-argument form.
  return view ? DocumentTextSize(text, *view) : DocumentTextSize(text);
}

void EditCore::SetModify() {
  modified = true;
  host->CoreModified(true);
}

void EditCore::ClearModify() {
  modified = false;
  // Marking the saved state lets FinishHistoryStep clear the flag when Undo or Redo returns here.
  history->MarkSaved();
  host->CoreModified(false);
}

// ---- cursor and selection ----

void EditCore::Move(int newpos, bool select) {
  const int len = text.GetLength();
  const int limit = select ? len + 1 : len;
  // A plain move makes the anchor follow the cursor and drops the before-table mark; with select
  // only the cursor moves.
  sel.cursor = std::clamp(newpos, 0, limit);
  if (!select) {
    sel.anchor = sel.cursor;
    sel.selbeforetable = false;
  }
  // Any move deselects the object. Finish must run before UpdateFormatInfo, which reads cursorpos
  // and the cell range Finish sets.
  sel.objectpos = -1;
  Finish();
  UpdateFormatInfo();
  host->CoreMoved(select);
}

void EditCore::MoveSetColumn(int pos, bool select) {
  Move(pos, select);
  // verticalx comes from the caret that Move's Finish just computed.
  sel.verticalx = cursorcaret.left;
}

void EditCore::Select(int pos, int count) {
  // Example: Select(5, INT_MAX) anchors at 5, the end saturates to INT_MAX, and Move clamps it to
  // the length.
  MoveSetColumn(pos, false);
  // Select All passes the largest count: the end saturates instead of wrapping.
  MoveSetColumn(int(std::min<int64>(int64(pos) + count, INT_MAX)), true);
}

void EditCore::CollapseSelection() {
  sel.tablesel = 0;
  sel.anchor = sel.cursor;
  sel.selbeforetable = false;
  host->CoreSelectionDropped();
  SyncCursorAndFormat();
}

void EditCore::PlaceCursor(int pos) {
  sel.CollapseTo(pos);
  SyncCursorAndFormat();
}

void EditCore::EvaluateFields(const VectorMap<String, Value>& vars) {
  text.EvaluateFields(vars);
  SyncCursorAndFormat();
}

bool EditCore::SelectObject(int pos) {
  // The cursor stays where it is and Finish is not called; only formatinfo changes.
  if (pos < 0 || pos >= text.GetLength() || text.GetRichPos(pos).object.IsNullInstance())
    return false;
  sel.objectpos = pos;
  UpdateFormatInfo();
  return true;
}

void EditCore::DeselectObject() { sel.objectpos = -1; }

void EditCore::FormCellSelection() {
  // p is the cursor's position read at the anchor's table level, so it can be compared cell for
  // cell with anchorpos.
  RichPos p = text.GetRichPos(sel.cursor, sel.anchorpos.level);
  // With the anchor outside any table, or the cursor nested deeper than the anchor,
  // AdjustSelectionEnd moves the cursor end first.
  if (sel.anchorpos.level == 0 || sel.anchorpos.level < sel.cursorpos.level) {
    sel.cursor = text.AdjustSelectionEnd(sel.anchor, sel.cursor);
    sel.cursorpos = text.GetRichPos(sel.cursor);
    // The cursor may have entered a table at the anchor's level that holds it.
    p = text.GetRichPos(sel.cursor, sel.anchorpos.level);
    if (sel.anchorpos.level == 0)
      return;
  }
  const RichTable& table = text.GetTable(sel.anchorpos.table);
  if (p.table == sel.anchorpos.table) {
    // Both ends in one cell leave an ordinary text selection, because Finish already set tablesel
    // to 0.
    if (p.cell_col == sel.anchorpos.cell_col && p.cell_row == sel.anchorpos.cell_row)
      return;
    sel.tablesel = sel.anchorpos.table;
    // Example: anchor cell (col 2, row 1) and cursor cell (0, 3) give Rect(0, 1, 2, 3);
    // AdjustSelection may widen it.
    sel.cellsel =
        Rect(std::min(p.cell_col, sel.anchorpos.cell_col), std::min(p.cell_row, sel.anchorpos.cell_row),
             std::max(p.cell_col, sel.anchorpos.cell_col), std::max(p.cell_row, sel.anchorpos.cell_row));
    table.AdjustSelection(sel.cellsel);
    return;
  }
  if (sel.anchorpos.level == 1 && sel.anchor == 0 && text.GetRichPos(0, 1).table == 1 &&
      sel.anchor < sel.cursor) {
    // The selection starts before a table that opens the document.
    while (sel.cursor > 0 && sel.cursorpos.table) {
      sel.cursor--;
      sel.cursorpos = text.GetRichPos(sel.cursor);
    }
    sel.selbeforetable = true;
    sel.anchor = 0;
    return;
  }
  sel.tablesel = sel.anchorpos.table;
  // The cursor has left the anchor's table: forward, the range runs from the anchor's cell to the
  // last cell; backward, from the first cell to the anchor's cell.
  if (sel.cursor > sel.anchor)
    sel.cellsel = Rect(sel.anchorpos.cell_col, sel.anchorpos.cell_row, sel.anchorpos.table_cols - 1,
                       sel.anchorpos.table_rows - 1);
  else
    sel.cellsel = Rect(0, 0, sel.anchorpos.cell_col, sel.anchorpos.cell_row);
  table.AdjustSelection(sel.cellsel);
}

void EditCore::Finish() {
  const int len = text.GetLength();
  sel.cursor = std::clamp(sel.cursor, 0, len);
  sel.anchor = std::clamp(sel.anchor, 0, len);
  sel.anchorpos = text.GetRichPos(sel.anchor);
  sel.cursorpos = text.GetRichPos(sel.cursor);
  // tablesel and the mark are reset so that FormCellSelection decides them afresh; the old mark is
  // saved for the test below.
  sel.tablesel = 0;
  const bool wasbeforetable = sel.selbeforetable;
  sel.selbeforetable = false;
  if (sel.cursor != sel.anchor) {
    FormCellSelection();
    // A selection kept from before a leading table keeps its mark.
    sel.selbeforetable =
        sel.selbeforetable || (wasbeforetable && sel.anchor == 0 && sel.cursor > 0 && !sel.tablesel);
  }
  cursorcaret = text.GetCaret(sel.cursor, GetPageRect());
  host->CoreFinished();
}

void EditCore::UpdateFormatInfo() {
  // Precedence: a selected object, then a collapsed cursor, then a cell range, then the text
  // range.
  if (sel.objectpos >= 0)
    formatinfo = text.GetFormatInfo(sel.objectpos, 1);
  else if (sel.cursor == sel.anchor) {
    // The character before the cursor gives the format that typing continues.
    RichPos p = sel.cursorpos;
    // At a paragraph's start there is no character before the cursor, so the cursor's own format
    // is used.
    if (p.pos_in_para > 0)
      p = text.GetRichPos(sel.cursor - 1);
    formatinfo = RichText::FormatInfo();
    formatinfo.Set(p.format);
  } else if (sel.tablesel)
    formatinfo = text.GetFormatInfoOfCells(sel.tablesel, sel.cellsel);
  else
    formatinfo = text.GetFormatInfo(sel.Low(), sel.High() - sel.Low());
  host->CoreFormatsRead();
}

// ---- undo and redo ----

void EditCore::NextUndo() {
  // While any OneUndoStep lives, the records join the action already open.
  if (undo_step_holds == 0)
    history->NextAction();
}

void EditCore::AddUndo(std::unique_ptr<UndoRec> rec) {
  SetModify();
  textchanged = true;
  host->CoreChanging();
  // The cursor when the record is added is kept as the place Undo returns to.
  history->Add(std::move(rec), sel.cursor);
}

void EditCore::SetPageTexts(const PageTexts& texts) {
  // An unchanged header and footer add no record and do not set the modification flag.
  if (IsReadOnly() || GetPageTexts(text) == texts)
    return;
  AddUndo(std::make_unique<UndoPageTexts>(text));
  ChangeText([&](RichText& t) { quibo::SetPageTexts(t, texts); });
}

void EditCore::ChangeText(const std::function<void(RichText&)>& change) {
  change(text);
  textchanged = true;
  SyncCursorAndFormat();
}

int EditCore::GetUndoCount() const { return history->GetUndoCount(); }
int EditCore::GetRedoCount() const { return history->GetRedoCount(); }
const UndoRec* EditCore::GetNewestUndo() const { return history->GetNewest(); }
UndoRec* EditCore::NewestUndo() { return history->GetNewest(); }
int EditCore::GetUndoSteps() const { return history->steps; }
void EditCore::ClearHistory() { history->Clear(); }
bool EditCore::IsAtSavedState() const { return history->IsAtSaved(); }

void EditCore::FinishHistoryStep(int restore) {
  textchanged = true;
  // The flag follows the history's saved mark rather than being set.
  modified = !history->IsAtSaved();
  host->CoreModified(modified);
  host->CoreBarChanged();
  host->CoreStylesChanged();
  // restore is the cursor that Undo or Redo reported for the action.
  MoveSetColumn(restore);
}

void EditCore::Undo() {
  if (IsReadOnly() || !history->CanUndo())
    return;
  if (IsSelection())
    CollapseSelection();
  FinishHistoryStep(history->Undo(text, sel.cursor));
}

void EditCore::Redo() {
  if (IsReadOnly() || !history->CanRedo())
    return;
  NextUndo();
  if (IsSelection())
    CollapseSelection();
  FinishHistoryStep(history->Redo(text, sel.cursor));
}

void EditCore::SaveFormatRange(int pos, int count, bool range_only) {
  const auto [lo, hi] = ClampedRange(pos, count, text.GetLength());
  AddUndo(std::make_unique<UndoFormat>(text, lo, hi - lo, range_only));
}

void EditCore::SaveFormat() {
  // A cell range is recorded as the whole table rather than as a character range.
  if (sel.cursor != sel.anchor && sel.tablesel) {
    AddUndo(std::make_unique<UndoTable>(text, sel.tablesel));
    return;
  }
  // When BegSelFix applies, the anchor is 0, so start stays 0 while count grows by the inserted
  // paragraph.
  int count = std::abs(sel.cursor - sel.anchor);
  const int start = sel.Low();
  const bool fixed = BegSelFix(count);
  SaveFormatRange(start, count);
  BegSelUnFix(fixed);
}

void EditCore::SaveStyles() { AddUndo(std::make_unique<UndoStyles>(text)); }

bool EditCore::BegSelFix(int& count) {
  if (!sel.selbeforetable)
    return false;
  // The mark can outlive the table that opened the document, so it is checked against the text.
  if (!OpensWithTable(text)) {
    // A flag left from before the table went: nothing to fix, and a fix record would
    // remove a paragraph of the user's when undone.
    sel.selbeforetable = false;
    return false;
  }
  AddUndo(std::make_unique<UndoBegSelFix>());
  InsertBegSelPara(text);
  // Everything shifts by the paragraph put before the table.
  const int old = sel.cursor;
  MoveSetColumn(0);
  MoveSetColumn(old + 1, true);
  count++;
  sel.selbeforetable = false;
  return true;
}

void EditCore::BegSelUnFix(bool fixed) {
  // Nothing is removed from an empty text, and the mark is not restored.
  if (!fixed || text.IsEmpty())
    return;
  AddUndo(std::make_unique<UndoBegSelUnFix>());
  RemoveBegSelPara(text);
  const int old = sel.cursor;
  // The reverse shift: cursor 41 goes back to 40 and the mark returns for later steps.
  Move(0);
  Move(old - 1, true);
  sel.selbeforetable = true;
}

} // namespace quibo
