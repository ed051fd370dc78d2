// Helpers of the view tests: a view laid out off-screen, the view point over a text
// position, and pixels counted by colour.
#pragma once

#include "views/rich_text_view.h"

#include "richtext/layout/page.h"

#include <climits>
#include <cstdlib>

namespace quibo {

// The middle of the character at pos, as a point of the view.
inline Point ViewPointOf(const RichTextView& v, int pos) {
  RichCaret c = v.Get().GetCaret(pos, Rect(0, 0, v.GetPageDots(), INT_MAX));
  Zoom z = v.GetEffectiveZoom();
  int x = z.Scale((c.left + c.right) / 2);
  int y = z.Scale((c.top + c.bottom) / 2 + v.GetCenterOffset()) - z.Scale(v.GetScrollBar().Get());
  return Point(x, y);
}

// Pixels of an image within `tolerance` of a colour in each channel.
inline int CountNear(const Image& img, Color c, int tolerance = 40) {
  int n = 0;
  for (int y = 0; y < img.GetSize().cy; ++y)
    for (int x = 0; x < img.GetSize().cx; ++x) {
      const RGBA& p = img[y][x];
      n += std::abs(p.r - c.GetR()) < tolerance && std::abs(p.g - c.GetG()) < tolerance &&
           std::abs(p.b - c.GetB()) < tolerance;
    }
  return n;
}

// A view whose text area is `width` pixels wide (the scroll bar and the view frame are
// added around it).
inline void SizeView(RichTextView& v, int width, int height) {
  v.SetOffscreenSize(Size(width + 4 + v.GetScrollBar().GetBarSize(), height + 4));
}

} // namespace quibo
