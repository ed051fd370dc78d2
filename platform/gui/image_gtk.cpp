/*
 * Converts platform images to GDK pixbufs and loads icons from the GTK theme. ImageToPixbuf copies
 * the pixels directly, while ThemeIconImage goes back through a PNG buffer into the platform
 * decoder.
 */
#include "platform/gui/image_gtk.h"

#include "platform/codecs/image_codecs.h"
#include "platform/gui/gui_start.h"

#include <gtk/gtk.h>

#include <cstring>

namespace quibo {

GdkPixbuf* ImageToPixbuf(const Image& img) {
  Size sz = img.GetSize();
  if (sz.IsEmpty())
    return nullptr;
  // The pixbuf is RGB with an alpha channel at 8 bits each, so four bytes per pixel in r, g, b, a
  // order.
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, sz.cx, sz.cy);
  if (!pb)
    return nullptr;
  guchar* dst = gdk_pixbuf_get_pixels(pb);
  // A row may be padded past 4 × width, so each row starts at y × stride, with the multiplication
  // done in size_t.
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

Image ThemeIconImage(const char* name, int size) {
  EnsureGui();
  GtkIconTheme* theme = gtk_icon_theme_get_default();
  if (!theme || !name)
    return Image();
  // FORCE_SIZE scales the icon to exactly `size` even when the theme has only other sizes.
  GdkPixbuf* pb = gtk_icon_theme_load_icon(theme, name, size, GTK_ICON_LOOKUP_FORCE_SIZE, nullptr);
  if (!pb)
    return Image();
  // Through PNG, so that the platform's decoder makes the image.
  gchar* png = nullptr;
  gsize length = 0;
  bool saved = gdk_pixbuf_save_to_buffer(pb, &png, &length, "png", nullptr, nullptr);
  g_object_unref(pb);
  // If PNG encoding fails, the result is an empty image.
  Image img = saved ? StreamRaster::LoadFromString(std::string_view(png, length)) : Image();
  g_free(png);
  return img;
}

} // namespace quibo
