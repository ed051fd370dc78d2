// ImageDraw: draws into a new image of a given size, transparent at the start. Units
// are pixels; InvertColor() inverts what is drawn below it, as on the screen.
// ImageAnyDraw is the same target (usable on any thread).
#pragma once

#include "platform/draw/cairo_draw.h"

namespace quibo {

class ImageDraw : public CairoDraw {
 public:
  explicit ImageDraw(Size sz);
  ImageDraw(int cx, int cy) : ImageDraw(Size(cx, cy)) {}
  ~ImageDraw() override;

  // What is drawn so far (a copy; drawing may go on). Empty for a size over the limits.
  Image GetImage() const;
  operator Image() const { return GetImage(); }

 private:
  cairo_surface_t* surface_ = nullptr;
};

using ImageAnyDraw = ImageDraw;

} // namespace quibo
