#include "editor/formatting/find_window_place.h"

#include "platform/gui/top_window.h"

#include <gtk/gtk.h>

namespace quibo {

Rect FindWindowRect(const Rect& view, Size window, int caret_top, int caret_height) {
  const int x = view.left + (view.Width() - window.cx) / 2;
  const int y = caret_top >= window.cy + 2 * caret_height ? view.top + kFindWindowTopGap
                                                          : view.bottom - kFindWindowBottomGap - window.cy;
  return RectC(x, y, window.cx, window.cy);
}

Rect CentredWindowRect(const Rect& view, Size window) {
  return RectC(view.left + (view.Width() - window.cx) / 2, view.top + (view.Height() - window.cy) / 2,
               window.cx, window.cy);
}

// The platform's top window has no way to be placed yet; until it has, the editor moves
// the GTK window itself.
void MoveTopWindow(TopWindow& w, Point topleft) {
  if (GtkWindow* gw = w.GetGtkWindow())
    gtk_window_move(gw, topleft.x, topleft.y);
}

} // namespace quibo
