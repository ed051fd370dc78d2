// Pixels of a control as the screen shows them, counted by colour, for real-window tests
// that check what a user sees.
#pragma once

#include "platform/gui/ctrl.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include <functional>

namespace quibo::test {

// The pixels in r (the control's view coordinates) whose colour passes `counted`; -1 when
// the screen cannot be read.
inline int CountScreenPixels(Ctrl& ctrl, const Rect& r,
                             const std::function<bool(int r, int g, int b)>& counted) {
  ctrl.Sync();
  GdkWindow* w = gtk_widget_get_window(ctrl.GetArea());
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(w, r.left, r.top, r.Width(), r.Height());
  if (!shot)
    return -1;
  int found = 0, n = gdk_pixbuf_get_n_channels(shot), stride = gdk_pixbuf_get_rowstride(shot);
  const guchar* px = gdk_pixbuf_read_pixels(shot);
  for (int y = 0; y < gdk_pixbuf_get_height(shot); ++y)
    for (int x = 0; x < gdk_pixbuf_get_width(shot); ++x) {
      const guchar* p = px + y * stride + x * n;
      found += counted(p[0], p[1], p[2]);
    }
  g_object_unref(shot);
  return found;
}

} // namespace quibo::test
