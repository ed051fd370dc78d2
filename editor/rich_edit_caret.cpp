// The view's side of the cursor and the selection: after the core's Finish the scroll
// bar, the caret, the repainted band and the ruler follow; page moves keep the caret's
// height in the window; the input method's composition sits at the caret.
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

void RichEdit::CloseFindWindow() {
  if (findreplace.IsOpen() && !findstayopen)
    findreplace.Close();
}

void RichEdit::Select(int pos, int count) {
  found = false;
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
  found = notfound = false;
  // The selection may be the last match: a find window that does not stay open goes.
  CloseFindWindow();
}

void RichEdit::CoreFinished() {
  // The document's end walks the whole layout: asked once for the scroll bar and the band.
  const PagePos end = text.GetHeight(GetPageRect());
  SetScrollTotal(end);
  const Rect r = PlaceCaret();
  const RichCaret first = text.GetCaret(0, GetPageRect());
  if (r.top == GetPosY(PagePos(first.page, first.top)))
    scrollbar.Set(0);
  else
    scrollbar.ScrollInto(r.top, std::max(r.Height(), 1));
  scrollbar.ScrollInto(std::max(r.bottom - 1, r.top));
  StoreScrollPos();
  RefreshChangedBand(end);
  SyncObjectRect();
  SetupRuler();
  if (textchanged && useraction)
    Action();
  textchanged = useraction = false;
}

void RichEdit::RefreshChangedBand(PagePos docend) {
  const int lo = std::min(cursor, anchor), hi = std::max(cursor, anchor);
  if (tablesel)
    Refresh();
  else {
    PagePos top, bottom;
    if (text.GetInvalidRange(top, bottom, GetPageRect(), lo, hi, paintedsel_lo, paintedsel_hi)) {
      const int sy = GetScrollPos();
      const int width = GetSize().cx;
      Refresh(Rect(0, GetPosY(top) - sy, width, GetPosY(bottom) - sy));
      // A document that got shorter leaves its old end below the new one.
      const int end = GetPosY(docend) - sy;
      if (GetSize().cy > end)
        Refresh(Rect(0, end, width, GetSize().cy));
    }
  }
  paintedsel_lo = lo;
  paintedsel_hi = hi;
  text.ResetUpdateTracking();
}

void RichEdit::MovePage(int dir, bool select) {
  const int y0 = GetPosY(PagePos(cursorcaret.page, cursorcaret.top));
  const int s0 = GetScrollPos();
  // Four fifths of the view's height, in dots (0 while the view has no width).
  const int d = (kPageMoveNum * GetTextRect().Height() / GetZoom()) / kPageMoveDen;
  MoveVertical(dir, select, d);
  const int y1 = GetPosY(PagePos(cursorcaret.page, cursorcaret.top));
  // The caret stays at its height in the window.
  scrollbar.Set(SaturatedAdd(s0, y1 - y0));
  StoreScrollPos();
}

Point RichEdit::GetPreedit() {
  const Rect r = GetCaretRect();
  int y = r.top;
  if (formatinfo.script == SCRIPT_SUB)
    y = r.bottom - kScriptNum * (r.bottom - r.top) / kScriptDen;
  return Point(r.right, y);
}

Font RichEdit::GetPreeditFont() {
  Font f = formatinfo;
  int h = std::abs(f.GetHeight());
  if (formatinfo.script != SCRIPT_NORMAL)
    h = h * kScriptNum / kScriptDen;
  h = std::max(GetZoom() * h, 1);
  return f.Height(h);
}

} // namespace quibo
