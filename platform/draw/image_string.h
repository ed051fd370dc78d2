// The compact image string: an Image as bytes, for documents that keep pictures inline.
//
// Layout: one kind byte (1: 8-bit RGBA, straight alpha), then six 16-bit little-endian
// values: width and height in pixels (offset 1), hot-spot x and y (offset 5, signed),
// dots cx and cy (offset 9), then the pixels compressed with zlib. A string of 12 bytes
// or fewer is an empty image.
#pragma once

#include <string_view>

#include "platform/core/text.h"
#include "platform/draw/image.h"

namespace quibo {

// Empty for an empty image or one wider or higher than 65535 pixels.
String StoreImageAsString(const Image& img);
// The image; empty for damaged or short data (never reads or allocates past what the
// header allows: the pixels must inflate to exactly width * height * 4 bytes).
Image LoadImageFromString(std::string_view data);
// The header's pixel size and dots without decoding; 0 x 0 for a string of 12 bytes or
// fewer.
Size GetImageStringSize(std::string_view data);
Size GetImageStringDots(std::string_view data);

} // namespace quibo
