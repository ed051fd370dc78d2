// The control's side of the cursor and the selection: after the core's Finish the view
// follows (EditView::ShowChange); page moves keep the caret's height in the window; the
// input method's composition sits at the caret.
#include "editor/rich_edit.h"

#include <algorithm>
#include <cstdlib>

namespace quibo {

namespace {

// A page move goes four fifths of the view's height.
constexpr int kPageMoveNum = 4;
constexpr int kPageMoveDen = 5;

// Sub- and superscript are drawn at three fifths of the font height.
constexpr int kScriptNum = 3;
constexpr int kScriptDen = 5;

} // namespace

void RichEdit::CloseFindWindow() { find_.CloseUnlessStaying(); }

void RichEdit::Select(int pos, int count) {
  find_.ForgetMatch();
  core.Select(pos, count);
}

void RichEdit::CoreMoved(bool select) {
  CloseFindWindow();
  if (select)
    SetSelectionSource(kSelectionFormats);
  if (HasFocus())
    CancelPreedit();
}

void RichEdit::CoreSelectionDropped() {
  find_.Reset();
  // The selection may be the last match: a find window that does not stay open goes.
  CloseFindWindow();
}

void RichEdit::CoreFinished() {
  view_.ShowChange();
  if (core.TakeTextChanged() && useraction)
    Action();
  useraction = false;
}

void RichEdit::MovePage(int dir, bool select) {
  const int y0 = GetPosY(PagePos(core.GetCursorCaret().page, core.GetCursorCaret().top));
  const int s0 = GetScrollPos();
  // Four fifths of the view's height, in dots (0 while the view has no width).
  const int d = (kPageMoveNum * GetTextRect().Height() / GetZoom()) / kPageMoveDen;
  MoveVertical(dir, select, d);
  const int y1 = GetPosY(PagePos(core.GetCursorCaret().page, core.GetCursorCaret().top));
  // The caret stays at its height in the window.
  view_.ScrollTo(SaturatedAdd(s0, y1 - y0));
  StoreScrollPos();
}

Point RichEdit::GetPreedit() {
  const Rect r = GetCaretRect();
  int y = r.top;
  if (core.GetFormatInfo().script == SCRIPT_SUB)
    y = r.bottom - kScriptNum * (r.bottom - r.top) / kScriptDen;
  return Point(r.right, y);
}

Font RichEdit::GetPreeditFont() {
  Font f = core.GetFormatInfo();
  int h = std::abs(f.GetHeight());
  if (core.GetFormatInfo().script != SCRIPT_NORMAL)
    h = h * kScriptNum / kScriptDen;
  h = std::max(GetZoom() * h, 1);
  return f.Height(h);
}

} // namespace quibo
