#include "platform/draw/cairo_draw.h"
#include "platform/gui/ctrl_events.h"

#include <cmath>

namespace quibo {

// PaintView gets the cairo target over the drawing area, told which part needs painting.
void PaintCairo(Ctrl& c, cairo_t* cr) {
  CairoDraw w(cr, c.GetSize(), 0);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  w.SetPaintingArea(Rect(int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2)), int(std::ceil(y2))));
  c.PaintView(w);
}

} // namespace quibo
