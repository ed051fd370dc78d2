// Helpers of the view tests: a view laid out off-screen, and the view point over a text
// position.
#pragma once

#include "richtext/layout/view/rich_text_view.h"

#include "richtext/layout/page.h"

#include <climits>

namespace quibo {

// The middle of the character at pos, as a point of the view.
inline Point ViewPointOf(const RichTextView& v, int pos) {
  RichCaret c = v.Get().GetCaret(pos, Rect(0, 0, v.GetPageDots(), INT_MAX));
  Zoom z = v.GetEffectiveZoom();
  int x = z.Scale((c.left + c.right) / 2);
  int y = z.Scale((c.top + c.bottom) / 2 + v.GetCenterOffset()) - z.Scale(v.GetScrollBar().Get());
  return Point(x, y);
}

// A view whose text area is `width` pixels wide (the scroll bar and the view frame are
// added around it).
inline void SizeView(RichTextView& v, int width, int height) {
  v.SetOffscreenSize(Size(width + 4 + v.GetScrollBar().GetBarSize(), height + 4));
}

} // namespace quibo
