// Pictures of RTF documents: what the header of PNG, JPEG and BMP data tells (size in
// pixels, resolution), the file header that a bare device-independent bitmap lacks, the
// size a picture is placed at, and the object that carries it into the document.
#pragma once

#include <string>
#include <string_view>

#include "platform/draw/geometry.h"
#include "richtext/model/object.h"

namespace quibo {

struct RtfPictureInfo {
  bool valid = false;
  Size pixels;          // size in pixels
  Size dots;            // physical size in dots; 0 x 0 when the data records no resolution
};

// Pictures with more pixels than this are not read: their decoded form would not fit
// any reasonable memory.
constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 26;

// Reads the header of PNG, JPEG or BMP data. Anything else, damaged headers and pictures
// of more than kMaxPicturePixels pixels answer valid = false.
RtfPictureInfo ReadPictureInfo(std::string_view data);

// A BMP file of the bytes of a device-independent bitmap (a header, a palette, pixels),
// which RTF holds without the file header; empty when the header is damaged.
std::string DibToBmp(std::string_view dib);

// The size in dots a picture is placed at. goal_cx and goal_cy are the goal sizes in
// dots, negative when the document gave none; scales are percentages. Without goal sizes
// the picture takes its natural size (its resolution, else 96 pixels per inch, fitted into
// 3967 dots), with one of them the other follows the picture's aspect ratio. The result
// lies within 1..30000 dots on each side.
Size RtfPictureSize(const RtfPictureInfo& info, int goal_cx, int goal_cy, int scale_x, int scale_y);

// Stand-in for the picture object factory of the object kinds until they exist: builds
// a "PING" object holding the image file bytes through the registry, placed at size.
RichObject CreateRtfPictureObject(const std::string& data, Size size);

} // namespace quibo
