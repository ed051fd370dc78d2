// The editing keys of the core: cursor moves, typing, Enter, Tab, Backspace and Delete,
// and Undo and Redo. Every key starts a new undo step, so one key is undone as a whole
// and a key that changes nothing leaves no step. Keys that need the window (zoom,
// scrolling, the clipboard, find, dialogs) are the control's.
#include "editor/core/edit_core.h"
#include "editor/core/text_edit.h"
#include "platform/core/keys.h"

#include <algorithm>

namespace quibo {

namespace {

constexpr int kNoBreakSpace = 160;
constexpr char32_t kLastCode = 0x10FFFF;

// Codes that are never typed: the placeholder of objects and fields, the C1 controls,
// surrogates and non-characters, whatever the key or the input method delivers.
bool IsTypable(dword c) {
  if (c < ' ' || c == 127 || (c >= 0x80 && c <= 0x9F))
    return false;
  if (c > kLastCode || (c >= 0xD800 && c <= 0xDFFF))
    return false;
  if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE)
    return false;
  return true;
}

} // namespace

bool EditCore::MoveKey(dword key) {
  const bool shift = key & K_SHIFT;
  const int lo = sel.Low(), hi = sel.High();
  const int len = text.GetLength();
  if (shift && sel.tablesel) {
    switch (key & ~K_SHIFT) {
      case K_LEFT: MoveCellSelection(-1, 0); break;
      case K_UP: MoveCellSelection(0, -1); break;
      case K_RIGHT: MoveCellSelection(1, 0); break;
      case K_DOWN: MoveCellSelection(0, 1); break;
      default: return false;
    }
    return true;
  }
  const bool free = shift || sel.cursor == sel.anchor;
  switch (key & ~K_SHIFT) {
    case K_HOME: MoveInLine(-1, shift); break;
    case K_END: MoveInLine(1, shift); break;
    case K_LEFT: MoveSetColumn(free ? sel.cursor - 1 : lo, free && shift); break;
    case K_RIGHT: MoveSetColumn(free ? sel.cursor + 1 : hi, free && shift); break;
    case K_UP:
    case K_DOWN: {
      const bool up = (key & ~K_SHIFT) == K_UP;
      if (free)
        MoveVertical(up ? -1 : 1, shift);
      else
        Move(up ? lo : hi);
      break;
    }
    case K_PAGEUP:
    case K_PAGEDOWN: {
      const bool up = (key & ~K_SHIFT) == K_PAGEUP;
      if (free)
        MoveVertical(up ? -1 : 1, shift, pagemove);
      else
        Move(up ? lo : hi);
      break;
    }
    case K_CTRL | K_HOME:
    case K_CTRL | K_PAGEUP: MoveSetColumn(0, shift); break;
    case K_CTRL | K_END:
    case K_CTRL | K_PAGEDOWN: MoveSetColumn(len, shift); break;
    case K_CTRL | K_LEFT: MoveSetColumn(free ? int(GetPrevWord(sel.cursor)) : lo, free && shift); break;
    case K_CTRL | K_RIGHT: MoveSetColumn(free ? int(GetNextWord(sel.cursor)) : hi, free && shift); break;
    case K_CTRL_A:
      MoveSetColumn(0);
      MoveSetColumn(len, true);
      break;
    default: return false;
  }
  return true;
}

bool EditCore::Key(dword key, int count) {
  NextUndo();
  return MoveKey(key) || EditKey(key, count);
}

bool EditCore::EditKey(dword key, int count) {
  if (IsReadOnly())
    return false;
  count = std::max(count, 1);
  switch (key) {
    case K_ENTER: return EnterKey();
    case K_TAB: return TabKey(K_TAB, count);
    case K_CTRL_SPACE:
    case K_CTRL_SPACE | K_SHIFT: return TabKey(kNoBreakSpace, count);
    case K_SPACE | K_SHIFT: return TypeCharacter(' ', count);
    case K_BACKSPACE:
    case K_BACKSPACE | K_SHIFT: return BackspaceKey();
    case K_BACKSPACE | K_CTRL: return DeletePrevWord();
    case K_DELETE: return DeleteKey();
    case K_DELETE | K_CTRL: return DeleteNextWord();
    case K_CTRL_Z: Undo(); return true;
    case K_CTRL_Z | K_SHIFT: Redo(); return true;
    default: break;
  }
  if (key >= ' ' && key < K_DELTA)
    return TypeCharacter(key, count);
  return false;
}

void EditCore::FinishKey(bool column) {
  sel.objectpos = -1;
  SyncCursorAndFormat();
  if (column)
    sel.verticalx = cursorcaret.left;
}

bool EditCore::TypeCharacter(dword c, int count) {
  if (c != K_TAB && !IsTypable(c))
    return false;
  RichPara::Format fmt = formatinfo;
  if (sel.cursor != sel.anchor) {
    // The selection is replaced in the format of its start.
    fmt = text.GetRichPos(sel.Low()).format;
    RemoveSelection(false);
  }
  RichPara para;
  para.format = fmt;
  para.AppendText(WString(size_t(count), char32_t(c)), fmt);
  RichText doc = MakeParagraphDoc(text, para, 1);
  if (overwrite && sel.cursorpos.pos_in_para < sel.cursorpos.para_len)
    Remove(sel.cursor, 1, false);
  if (filter)
    filter(doc);
  Insert(sel.cursor, doc, true);
  MoveSetColumn(sel.cursor + count);
  return true;
}

bool EditCore::EnterKey() {
  const OneUndoStep step(*this);
  const bool removed = RemoveSelection(false);
  if (!removed && InsertSpecialParagraph())
    return true;
  if (!RemoveBullet(false)) {
    // The text typed after the break keeps the character format of before it; the
    // paragraph part shows the new paragraph.
    const RichText::FormatInfo before = formatinfo;
    NewParagraph();
    formatinfo.SetCharFormat(before);
    formatinfo.charvalid = before.charvalid;
    host->CoreFormatsRead();
  }
  sel.objectpos = -1;
  Finish();
  return true;
}

bool EditCore::TabKey(dword c, int count) {
  if (sel.cursorpos.table) {
    if (sel.cursorpos.pos_in_table == sel.cursorpos.table_len) {
      InsertTableRow();
      return true;
    }
    if (sel.cursorpos.pos_in_cell == sel.cursorpos.cell_len) {
      sel.CollapseTo(sel.cursor + 1);
      FinishKey(true);
      return true;
    }
  }
  return TypeCharacter(c, count);
}

bool EditCore::BackspaceKey() {
  if (RemoveSelection(true))
    return true;
  if (!RemoveBullet(true)) {
    if (sel.cursor == 0)
      return true;
    if (RemoveSpecialParagraph(sel.cursor, sel.cursor - 1, true))
      return true;
    sel.CollapseTo(sel.cursor - 1);
    if (sel.cursor == 0)
      Remove(0, 1, false);
    else
      Remove(sel.cursor, 1, HasBulletOrNumbering(text.GetRichPos(sel.cursor - 1).format));
  }
  FinishKey(true);
  return true;
}

bool EditCore::DeleteKey() {
  if (RemoveSelection(false))
    return true;
  if (sel.cursor < text.GetLength() && !RemoveSpecialParagraph(sel.cursor, sel.cursor + 1, false))
    Remove(sel.cursor, 1, true);
  FinishKey(false);
  return true;
}

bool EditCore::DeletePrevWord() {
  if (RemoveSelection(true))
    return true;
  if (sel.cursor > 0 && IsWordChar(GetCharAt(sel.cursor - 1))) {
    const int t = sel.cursor;
    UpdateFormatInfo();
    MoveSetColumn(int(GetPrevWord(sel.cursor)));
    if (!CrossesCells(sel.cursor, t)) {
      Remove(sel.cursor, t - sel.cursor, false);
      FinishKey(false);
    }
    return true;
  }
  return BackspaceKey();
}

bool EditCore::DeleteNextWord() {
  if (RemoveSelection(false))
    return true;
  const int s = sel.cursor;
  if (s < text.GetLength()) {
    const int e = IsWordChar(GetCharAt(s)) ? int(GetNextWord(s)) : s + 1;
    // A removal across a cell or table boundary is refused; the cursor stays.
    if (!CrossesCells(s, e)) {
      Remove(s, e - s, false);
      sel.CollapseTo(s);
    }
  }
  FinishKey(true);
  return true;
}

} // namespace quibo
