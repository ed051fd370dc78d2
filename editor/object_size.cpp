/*
 * Rounds doubles half up and saturates them to int, then clamps object sides and descents to the
 * ranges saved documents keep.
 */
#include "editor/object_size.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace quibo {

int SaturatedRound(double v) {
  if (std::isnan(v))
    return 0;
  double r = std::floor(v + 0.5);
  // The bounds are tested in double before the cast, so 3e10 yields INT_MAX instead of an
  // out-of-range conversion.
  if (r <= double(INT_MIN))
    return INT_MIN;
  if (r >= double(INT_MAX))
    return INT_MAX;
  return int(r);
}

int ClampObjectSide(double dots) { return std::clamp(SaturatedRound(dots), 1, kMaxObjectDots); }

Size ClampObjectSize(double cx, double cy) { return Size(ClampObjectSide(cx), ClampObjectSide(cy)); }

int ClampObjectYDelta(double dots) {
  return std::clamp(SaturatedRound(dots), -kMaxObjectDots, kMaxObjectDots);
}

} // namespace quibo
