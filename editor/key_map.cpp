// The control's keyboard: the view keys (zoom, scrolling, page moves that keep the caret's
// height), the clipboard, find, dialogs and the style keys; every other key is the
// core's (edit_keys.cpp). Every key starts a new undo step.
#include "editor/font_heights.h"
#include "editor/rich_edit.h"
#include "platform/core/keys.h"

#include <algorithm>

namespace quibo {

namespace {

constexpr int kStyleKeysPerRow = 10;
constexpr dword kAltDigit = K_ALT | K_0;
constexpr dword kShiftAltDigit = K_SHIFT | K_ALT | K_0;

} // namespace

bool RichEdit::CursorKey(dword key) {
  const bool shift = key & K_SHIFT;
  if (key == (K_CTRL | K_SUBTRACT) || key == (K_CTRL | K_ADD)) {
    ZoomView(key == (K_CTRL | K_ADD) ? 1 : -1);
    return true;
  }
  if (!(shift && core.GetSelection().tablesel)) {
    const bool free = shift || core.GetCursor() == core.GetAnchor();
    switch (key & ~K_SHIFT) {
      case K_CTRL | K_DOWN:
        if (shift)
          return false;
        view_.ScrollLineDown();
        return true;
      case K_CTRL | K_UP:
        if (shift)
          return false;
        view_.ScrollLineUp();
        return true;
      case K_PAGEUP:
      case K_PAGEDOWN: {
        const bool up = (key & ~K_SHIFT) == K_PAGEUP;
        if (free)
          MovePage(up ? -1 : 1, shift);
        else
          Move(up ? core.GetSelection().Low() : core.GetSelection().High());
        return true;
      }
      default: break;
    }
  }
  return core.MoveKey(key);
}

bool RichEdit::Key(dword key, int count) {
  useraction = true;
  NextUndo();
  if (CursorKey(key))
    return true;
  // A read-only editor still copies, and offers its context menu to the keyboard as
  // every text widget does.
  if (key == K_CTRL_C || key == K_CTRL_INSERT) {
    Copy();
    return true;
  }
  if (key == (K_SHIFT | K_F10) || key == K_MENU) {
    ContextMenuKey();
    return true;
  }
  if (IsReadOnly())
    return false;
  auto finish = [&] {
    core.DeselectObject();
    SyncCursorAndFormat();
    return true;
  };
  switch (key) {
    case K_CTRL_ENTER: return ObjectKey();
    case K_CTRL_H: HyperlinkCommand(); return finish();
    case K_CTRL_Q: IndexEntryCommand(); return finish();
    case K_ESCAPE: CloseFindWindow(); return false;
    case K_INSERT:
      core.SetOverwrite(!core.IsOverwrite());
      PlaceCaret();
      return finish();
    case K_F3: Find(); return finish();
    case K_F9: EvaluateFields(); return finish();
    case K_CTRL_V:
    case K_SHIFT_INSERT: Paste(); return true;
    case K_CTRL_X:
    case K_SHIFT_DELETE: Cut(); return true;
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
  // The action began above and CursorKey tried the moves.
  return core.EditKey(key, count);
}

bool RichEdit::ObjectKey() {
  const int len = core.Get().GetLength();
  int p = core.GetCursor();
  for (; p < len; p++) {
    const RichPos rp = core.Get().GetRichPos(p);
    if (rp.chr < 0 && !IsNull(rp.object.GetData()))
      break;
    if (rp.chr > ' ')
      return false;
  }
  if (p >= len)
    return false;
  NextUndo();
  core.SelectObject(p);
  const RichObject& object = core.Get().GetRichPos(p).object;
  RichObject copy = object;
  object.GetType().DefaultAction(copy, nullptr);
  if (copy.GetSerialId() != object.GetSerialId())
    ReplaceObject(copy);
  return true;
}

void RichEdit::ApplyStyleKey(int i) {
  if (i < 0 || i >= kStyleKeyCount)
    return;
  using FI = RichText::FormatInfo;
  const StyleKey& k = stylekey[i];
  const OneUndoStep step(*this);
  if (!k.styleid.IsNullInstance() && tools_.ChooseStyle(k.styleid))
    ApplyChosenStyle();
  // Each property is a change of its own within the key's one undo step.
  auto apply = [&](dword bit, auto set) {
    FI f = core.GetFormatInfo();
    set(f);
    f.charvalid |= bit;
    core.ApplyFormatInfo(f, bit, 0);
  };
  if (!k.face.empty()) {
    const int face = Font::FindFaceNameIndex(k.face);
    if (face >= 0)
      apply(FI::FACE, [&](FI& f) { f.Face(face); });
  }
  if (!IsNull(k.height))
    apply(FI::HEIGHT, [&](FI& f) { f.Height(PointsToDots(k.height)); });
  if (!IsNull(k.ink))
    apply(FI::INK, [&](FI& f) { f.ink = k.ink; });
  if (!IsNull(k.paper))
    apply(FI::PAPER, [&](FI& f) { f.paper = k.paper; });
}

} // namespace quibo
