// SVG pictures through librsvg: the test for SVG text, its size and rendering into an
// image. External files the text names are never loaded.
#pragma once

#include <string_view>

#include "platform/draw/image.h"

typedef struct _cairo cairo_t;

namespace quibo {

// A rectangle of doubles (SVG user units).
struct Rectf {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  bool operator==(const Rectf&) const = default;
};

// True when the bytes are SVG text: after a byte order mark, white space, an XML
// declaration, comments, processing instructions and a DOCTYPE, the first element is
// <svg> (with any namespace prefix).
bool IsSvgText(std::string_view data);
// The picture's box in user units at 96 per inch: its declared width and height (or
// its viewBox), else the extents of what it draws; empty for text that does not parse.
Rectf GetSvgBoundingBox(std::string_view svg);
// How a picture meets an image of another shape: its aspect ratio kept, centred (as SVG's
// default preserveAspectRatio says), or its box stretched onto the whole image (as a
// metafile fills the box a document gives it).
enum class SvgFit { kKeepAspect, kFill };
// The picture rendered into an image of size sz, on transparency. Empty for text that
// does not parse or a size over the image limits.
Image RenderSvgImage(std::string_view svg, Size sz, SvgFit fit = SvgFit::kKeepAspect);
// The picture's box stretched onto (0, 0)-(cx, cy) of cr (as kFill); false for text
// that does not parse or render, or a picture without a box.
bool PaintSvg(std::string_view svg, cairo_t* cr, double cx, double cy);

} // namespace quibo
