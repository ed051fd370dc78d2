// Images of platform/draw as GDK pixbufs (menu icons, window icons).
#pragma once

#include "platform/draw/image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace quibo {

// A new pixbuf with the image's pixels (straight alpha); null for an empty image.
GdkPixbuf* ImageToPixbuf(const Image& img);
// An icon of the GTK icon theme by its freedesktop name ("edit-copy"), `size` pixels;
// empty when the theme lacks it.
Image ThemeIconImage(const char* name, int size);

} // namespace quibo
