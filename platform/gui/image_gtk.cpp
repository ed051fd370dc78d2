#include "platform/gui/image_gtk.h"

#include "platform/gui/gui_start.h"

#include <gtk/gtk.h>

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

Image PixbufToImage(GdkPixbuf* pb) {
  if (!pb || gdk_pixbuf_get_bits_per_sample(pb) != 8 || gdk_pixbuf_get_colorspace(pb) != GDK_COLORSPACE_RGB)
    return Image();
  int cx = gdk_pixbuf_get_width(pb), cy = gdk_pixbuf_get_height(pb);
  int channels = gdk_pixbuf_get_n_channels(pb);
  bool alpha = gdk_pixbuf_get_has_alpha(pb);
  if (channels < (alpha ? 4 : 3))
    return Image();
  ImageBuffer b(cx, cy);
  if (b.IsEmpty())
    return Image();
  const guchar* src = gdk_pixbuf_read_pixels(pb);
  int stride = gdk_pixbuf_get_rowstride(pb);
  for (int y = 0; y < cy; ++y) {
    const guchar* s = src + static_cast<size_t>(y) * stride;
    RGBA* d = b[y];
    for (int x = 0; x < cx; ++x, s += channels)
      d[x] = RGBA{s[0], s[1], s[2], static_cast<std::uint8_t>(alpha ? s[3] : 255)};
  }
  return Image(std::move(b));
}

Image ThemeIconImage(const char* name, int size) {
  EnsureGui();
  GtkIconTheme* theme = gtk_icon_theme_get_default();
  if (!theme || !name)
    return Image();
  GdkPixbuf* pb = gtk_icon_theme_load_icon(theme, name, size, GTK_ICON_LOOKUP_FORCE_SIZE, nullptr);
  Image img = PixbufToImage(pb);
  if (pb)
    g_object_unref(pb);
  return img;
}

} // namespace quibo
