/*
 * Computes screen rectangles for the find window over the editor's view: one kept clear of the
 * caret, one centred on the view.
 */
#include "editor/formatting/find_window_place.h"

namespace quibo {

Rect FindWindowRect(const Rect& view, Size window, int caret_top, int caret_height) {
  const int x = view.left + (view.Width() - window.cx) / 2;
  // Example: with a window 100 high and a caret 20 high, a caret_top of 140 or more puts the
  // window at the view's top.
  const int y = caret_top >= window.cy + 2 * caret_height ? view.top + kFindWindowTopGap
                                                          : view.bottom - kFindWindowBottomGap - window.cy;
  return RectC(x, y, window.cx, window.cy);
}

Rect CentredWindowRect(const Rect& view, Size window) {
  return RectC(view.left + (view.Width() - window.cx) / 2, view.top + (view.Height() - window.cy) / 2,
               window.cx, window.cy);
}

} // namespace quibo
