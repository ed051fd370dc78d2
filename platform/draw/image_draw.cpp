#include "platform/draw/image_draw.h"

#include <cairo.h>

namespace quibo {

namespace {

// A size the cairo surface may have: the image limits, at least 1 x 1 so that drawing
// on an empty target is harmless.
Size SurfaceSize(Size sz) { return IsImageSizeAllowed(sz.cx, sz.cy) ? sz : Size(1, 1); }

} // namespace

ImageDraw::ImageDraw(Size sz) : CairoDraw(IsImageSizeAllowed(sz.cx, sz.cy) ? sz : Size(), 0) {
  Size s = SurfaceSize(sz);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.cx, s.cy);
  Attach(cairo_create(surface_));
}

ImageDraw::~ImageDraw() {
  ResetState();
  cairo_surface_flush(surface_);
  // The context goes in the base destructor; the surface stays referenced by it until then.
  cairo_surface_destroy(surface_);
}

Image ImageDraw::GetImage() const {
  if (GetPageSize().IsEmpty())
    return Image();
  return CairoSurfaceToImage(surface_);
}

} // namespace quibo
