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

void OpenOverActiveWindow(TopWindow& w) {
  w.Open(TopWindow::GetActiveWindow());
  GtkWindow* gw = w.GetGtkWindow();
  if (!gw)
    return;
  // GTK's modal grab holds every window of its group: opened from inside a modal dialog
  // (a header editor's find window) the window takes a group of its own, else it stays
  // with the others and waits for their modal runs like they do.
  if (gtk_grab_get_current()) {
    GtkWindowGroup* own = gtk_window_group_new();
    gtk_window_group_add_window(own, gw);
    g_object_unref(own);
  } else if (gtk_window_has_group(gw)) {
    gtk_window_group_remove_window(gtk_window_get_group(gw), gw);
  }
}

} // namespace quibo
