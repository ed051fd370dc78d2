#include "platform/gui/image_gtk.h"

#include <cstring>

namespace quibo {

GdkPixbuf* ImageToPixbuf(const Image& img) {
  Size sz = img.GetSize();
  if (sz.IsEmpty())
    return nullptr;
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, sz.cx, sz.cy);
  if (!pb)
    return nullptr;
  guchar* dst = gdk_pixbuf_get_pixels(pb);
  int stride = gdk_pixbuf_get_rowstride(pb);
  for (int y = 0; y < sz.cy; ++y) {
    const RGBA* src = img[y];
    guchar* d = dst + static_cast<size_t>(y) * stride;
    for (int x = 0; x < sz.cx; ++x) {
      d[4 * x] = src[x].r;
      d[4 * x + 1] = src[x].g;
      d[4 * x + 2] = src[x].b;
      d[4 * x + 3] = src[x].a;
    }
  }
  return pb;
}

} // namespace quibo
