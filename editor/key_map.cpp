// The editor's keyboard: the cursor and view keys (also on a read-only editor), then the
// editing keys of the key table and typing. Every key starts a new undo step, so one key
// is undone as a whole and a key that changes nothing leaves no step.
#include "editor/font_heights.h"
#include "editor/rich_edit.h"
#include "editor/text_edit.h"
#include "platform/gui/keys.h"
#include "richtext/model/range_format.h"

#include <algorithm>
#include <cstdlib>

namespace quibo {

namespace {

constexpr int kNoBreakSpace = 160;
constexpr int kParaEndChar = 10;
constexpr int kStyleKeysPerRow = 10;
constexpr dword kAltDigit = K_ALT | K_0;
constexpr dword kShiftAltDigit = K_SHIFT | K_ALT | K_0;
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

bool RichEdit::CursorKey(dword key) {
  const bool shift = key & K_SHIFT;
  const int lo = std::min(cursor, anchor), hi = std::max(cursor, anchor);
  const int len = text.GetLength();
  if (key == (K_CTRL | K_SUBTRACT) || key == (K_CTRL | K_ADD)) {
    ZoomView(key == (K_CTRL | K_ADD) ? 1 : -1);
    return true;
  }
  if (shift && tablesel) {
    switch (key & ~K_SHIFT) {
      case K_LEFT: MoveCellSelection(-1, 0); break;
      case K_UP: MoveCellSelection(0, -1); break;
      case K_RIGHT: MoveCellSelection(1, 0); break;
      case K_DOWN: MoveCellSelection(0, 1); break;
      default: return false;
    }
    return true;
  }
  const bool free = shift || cursor == anchor;
  switch (key & ~K_SHIFT) {
    case K_CTRL | K_DOWN:
      if (shift)
        return false;
      view_.scrollbar.NextLine();
      break;
    case K_CTRL | K_UP:
      if (shift)
        return false;
      view_.scrollbar.PrevLine();
      break;
    case K_HOME:
    case K_END: {
      // Along the caret's line.
      const int step = (key & ~K_SHIFT) == K_HOME ? -1 : 1;
      int p = cursor;
      auto sameline = [&](int q) {
        RichCaret c = text.GetCaret(q, GetPageRect());
        return c.page == cursorcaret.page && c.top == cursorcaret.top;
      };
      while (step < 0 ? p > 0 && sameline(p - 1) : p < len && sameline(p + 1))
        p += step;
      MoveSetColumn(p, shift);
      break;
    }
    case K_LEFT: MoveSetColumn(free ? cursor - 1 : lo, free && shift); break;
    case K_RIGHT: MoveSetColumn(free ? cursor + 1 : hi, free && shift); break;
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
        MovePage(up ? -1 : 1, shift);
      else
        Move(up ? lo : hi);
      break;
    }
    case K_CTRL | K_HOME:
    case K_CTRL | K_PAGEUP: MoveSetColumn(0, shift); break;
    case K_CTRL | K_END:
    case K_CTRL | K_PAGEDOWN: MoveSetColumn(len, shift); break;
    case K_CTRL | K_LEFT: MoveSetColumn(free ? int(GetPrevWord(cursor)) : lo, free && shift); break;
    case K_CTRL | K_RIGHT: MoveSetColumn(free ? int(GetNextWord(cursor)) : hi, free && shift); break;
    case K_CTRL_A:
      MoveSetColumn(0);
      MoveSetColumn(len, true);
      break;
    default: return false;
  }
  return true;
}

bool RichEdit::Key(dword key, int count) {
  useraction = true;
  NextUndo();
  if (CursorKey(key))
    return true;
  // A read-only editor still copies.
  if (key == K_CTRL_C || key == K_CTRL_INSERT) {
    Copy();
    return true;
  }
  if (IsReadOnly())
    return false;
  auto finish = [&] {
    objectpos = -1;
    Finish();
    UpdateFormatInfo();
    return true;
  };
  count = std::max(count, 1);
  switch (key) {
    case K_ENTER: return EnterKey();
    case K_CTRL_ENTER: return ObjectKey();
    case K_CTRL_H: HyperlinkCommand(); return finish();
    case K_CTRL_Q: IndexEntryCommand(); return finish();
    case K_TAB: return TabKey(K_TAB, count);
    case K_CTRL_SPACE:
    case K_CTRL_SPACE | K_SHIFT: return TabKey(kNoBreakSpace, count);
    case K_SPACE | K_SHIFT: return TypeCharacter(' ', count);
    case K_ESCAPE: find_.CloseUnlessStaying(); return false;
    case K_BACKSPACE:
    case K_BACKSPACE | K_SHIFT: return BackspaceKey();
    case K_BACKSPACE | K_CTRL: return DeletePrevWord();
    case K_DELETE: return DeleteKey();
    case K_DELETE | K_CTRL: return DeleteNextWord();
    case K_INSERT:
      overwrite = !overwrite;
      PlaceCaret();
      return finish();
    case K_F3: Find(); return finish();
    case K_F9: EvaluateFields(); return finish();
    case K_CTRL_V:
    case K_SHIFT_INSERT: Paste(); return true;
    case K_CTRL_X:
    case K_SHIFT_DELETE: Cut(); return true;
    case K_CTRL_Z: Undo(); return true;
    case K_CTRL_Z | K_SHIFT: Redo(); return true;
    default: break;
  }
  if (key >= kAltDigit && key < kAltDigit + kStyleKeysPerRow) {
    ApplyStyleKey(int(key - kAltDigit));
    return true;
  }
  if (key >= kShiftAltDigit && key < kShiftAltDigit + kStyleKeysPerRow) {
    ApplyStyleKey(kStyleKeysPerRow + int(key - kShiftAltDigit));
    return true;
  }
  if (key >= ' ' && key < K_DELTA)
    return TypeCharacter(key, count);
  return false;
}

bool RichEdit::ObjectKey() {
  const int len = text.GetLength();
  int p = cursor;
  for (; p < len; p++) {
    const RichPos rp = text.GetRichPos(p);
    if (rp.chr < 0 && !IsNull(rp.object.GetData()))
      break;
    if (rp.chr > ' ')
      return false;
  }
  if (p >= len)
    return false;
  NextUndo();
  objectpos = p;
  const RichObject& object = text.GetRichPos(p).object;
  RichObject copy = object;
  object.GetType().DefaultAction(copy, context);
  if (copy.GetSerialId() != object.GetSerialId())
    ReplaceObject(copy);
  return true;
}

bool RichEdit::TypeCharacter(dword c, int count) {
  if (c != K_TAB && !IsTypable(c))
    return false;
  RichPara::Format fmt = formatinfo;
  if (cursor != anchor) {
    // The selection is replaced in the format of its start.
    fmt = text.GetRichPos(std::min(cursor, anchor)).format;
    RemoveSelection(false);
  }
  RichPara para;
  para.format = fmt;
  para.AppendText(WString(size_t(count), char32_t(c)), fmt);
  RichText doc = MakeParagraphDoc(text, para, 1);
  if (overwrite && cursorpos.pos_in_para < cursorpos.para_len)
    Remove(cursor, 1, false);
  Filter(doc);
  Insert(cursor, doc, true);
  MoveSetColumn(cursor + count);
  return true;
}

bool RichEdit::EnterKey() {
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
    RefreshToolControls();
  }
  objectpos = -1;
  Finish();
  return true;
}

bool RichEdit::TabKey(dword c, int count) {
  if (cursorpos.table) {
    if (cursorpos.pos_in_table == cursorpos.table_len) {
      InsertTableRow();
      return true;
    }
    if (cursorpos.pos_in_cell == cursorpos.cell_len) {
      cursor = anchor = cursor + 1;
      selbeforetable = false;
      objectpos = -1;
      Finish();
      UpdateFormatInfo();
      verticalx = cursorcaret.left;
      return true;
    }
  }
  return TypeCharacter(c, count);
}

bool RichEdit::BackspaceKey() {
  if (RemoveSelection(true))
    return true;
  if (!RemoveBullet(true)) {
    if (cursor == 0)
      return true;
    if (RemoveSpecialParagraph(cursor, cursor - 1, true))
      return true;
    cursor = anchor = cursor - 1;
    selbeforetable = false;
    if (cursor == 0)
      Remove(0, 1, false);
    else
      Remove(cursor, 1, HasBulletOrNumbering(text.GetRichPos(cursor - 1).format));
  }
  objectpos = -1;
  Finish();
  UpdateFormatInfo();
  verticalx = cursorcaret.left;
  return true;
}

bool RichEdit::DeleteKey() {
  if (RemoveSelection(false))
    return true;
  if (cursor < text.GetLength() && !RemoveSpecialParagraph(cursor, cursor + 1, false))
    Remove(cursor, 1, true);
  objectpos = -1;
  Finish();
  UpdateFormatInfo();
  return true;
}

bool RichEdit::DeletePrevWord() {
  if (RemoveSelection(true))
    return true;
  if (cursor > 0 && IsWordChar(GetCharAt(cursor - 1))) {
    const int t = cursor;
    UpdateFormatInfo();
    MoveSetColumn(int(GetPrevWord(cursor)));
    if (!CrossesCells(cursor, t)) {
      Remove(cursor, t - cursor, false);
      objectpos = -1;
      Finish();
      UpdateFormatInfo();
    }
    return true;
  }
  return BackspaceKey();
}

bool RichEdit::DeleteNextWord() {
  if (RemoveSelection(false))
    return true;
  const int s = cursor;
  if (s < text.GetLength()) {
    const int e = IsWordChar(GetCharAt(s)) ? int(GetNextWord(s)) : s + 1;
    // A removal across a cell or table boundary is refused; the cursor stays.
    if (!CrossesCells(s, e)) {
      Remove(s, e - s, false);
      cursor = anchor = s;
      selbeforetable = false;
    }
  }
  objectpos = -1;
  Finish();
  UpdateFormatInfo();
  verticalx = cursorcaret.left;
  return true;
}

void RichEdit::ApplyStyleKey(int i) {
  if (i < 0 || i >= kStyleKeyCount)
    return;
  using FI = RichText::FormatInfo;
  const StyleKey& k = stylekey[i];
  const OneUndoStep step(*this);
  if (!k.styleid.IsNullInstance() && tools_.style.FindKey(Value(k.styleid)) >= 0) {
    tools_.style.SetData(Value(k.styleid));
    ApplyChosenStyle();
  }
  // Each property is a change of its own within the key's one undo step.
  auto apply = [&](dword bit, auto set) {
    set();
    formatinfo.charvalid |= bit;
    ApplyFormat(bit, 0);
  };
  if (!k.face.empty()) {
    const int face = Font::FindFaceNameIndex(k.face);
    if (face >= 0)
      apply(FI::FACE, [&] { formatinfo.Face(face); });
  }
  if (!IsNull(k.height))
    apply(FI::HEIGHT, [&] { formatinfo.Height(PointsToDots(k.height)); });
  if (!IsNull(k.ink))
    apply(FI::INK, [&] { formatinfo.ink = k.ink; });
  if (!IsNull(k.paper))
    apply(FI::PAPER, [&] { formatinfo.paper = k.paper; });
}

} // namespace quibo
