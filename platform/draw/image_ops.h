// Images made from images.
#pragma once

#include "platform/draw/image.h"

namespace quibo {

// The image with every pixel of colour c made fully transparent (the other pixels keep
// their alpha).
Image MakeColorTransparent(const Image& img, Color c);

} // namespace quibo
