#include "editor/rich_ruler.h"

#include "platform/draw/draw.h"
#include "platform/gui/gui_start.h"

#include <algorithm>

namespace quibo {

// Space above and below the ruler's line of text (GUI-zoomed).
constexpr int kRulerMargin = 8;

RichRuler::RichRuler() { NoWantFocus(); }

void RichRuler::SetLayout(int origin, int pagewidth, Zoom scale, double grid, int numbers, double numbermul,
                          int marks, int snap) {
  Layout l{origin, pagewidth, scale, grid, numbers, numbermul, marks, snap};
  if (l == layout_)
    return;
  layout_ = l;
  Refresh();
}

int RichRuler::GetHeight() const { return StandardFont().GetLineHeight() + Zy(kRulerMargin); }

void RichRuler::Paint(Draw& w) {
  Size sz = GetSize();
  w.DrawRect(0, 0, sz.cx, sz.cy, SFaceColor());
}

void RichRuler::FrameLayout(Rect& r) {
  if (!IsShown())
    return;
  int bottom = std::min(r.bottom, r.top + GetHeight());
  SetFrameRect(Rect(r.left, r.top, r.right, bottom));
  r.top = bottom;
}

void RichRuler::FrameAddSize(Size& sz) {
  if (IsShown())
    sz.cy += GetHeight();
}

} // namespace quibo
