/*
 * Scales a size to a given width, height or box while keeping its aspect ratio, using 64-bit
 * products so that no intermediate overflows int.
 */
#include "platform/draw/geometry.h"

#include <climits>

namespace quibo {

namespace {

// Results lie in [INT_MIN + 1, INT_MAX].
int Clamp64(std::int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN + 1 ? INT_MIN + 1 : int(v); }

} // namespace

Size GetRatioSize(Size sz, int cx, int cy) {
  if (cx != 0 && cy != 0)
    return Size(cx, cy);
  if (cx == 0 && cy == 0)
    return sz;
  // Division truncates: sz 200 x 100 with cx 50 gives 50 * 100 / 200 = 25, so 50 x 25.
  if (cy == 0)
    return sz.cx == 0 ? Size() : Size(cx, Clamp64(std::int64_t(cx) * sz.cy / sz.cx));
  return sz.cy == 0 ? Size() : Size(Clamp64(std::int64_t(cy) * sz.cx / sz.cy), cy);
}

Size GetFitSize(Size sz, Size box) {
  if (sz.IsEmpty() || box.IsEmpty())
    return Size();
  // Compare box.cx / sz.cx with box.cy / sz.cy without division.
  if (std::int64_t(box.cx) * sz.cy <= std::int64_t(box.cy) * sz.cx)
    return GetRatioSize(sz, box.cx, 0);
  // Height limits here: sz 200 x 100 in box 300 x 100 has 300 * 100 > 100 * 200, giving 200 x 100.
  return GetRatioSize(sz, 0, box.cy);
}

} // namespace quibo
