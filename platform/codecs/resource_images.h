// Icon lists read from the PNG files that glib-compile-resources compiled into the program.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/image_list.h"

namespace quibo {

// A list of every PNG file in a folder of the program's resources (a GResource path such
// as "/org/quibo/icons/editor"), named after the files without ".png", in name order;
// files that do not decode are left out. Empty when the folder is not there.
ImageList LoadImageListFromResource(const String& folder);

} // namespace quibo
