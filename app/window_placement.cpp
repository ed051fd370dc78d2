#include "app/window_placement.h"

#include <algorithm>

namespace quibo {

namespace {

// A Null (not a number) becomes the lower bound: an empty or far-off rectangle, which
// placement then replaces.
int ClampCoordinate(int v) { return std::clamp(v, -kMaxWindowCoordinate, kMaxWindowCoordinate); }

} // namespace

Rect IniWindowRect(int left, int top, int width, int height) {
  int x = ClampCoordinate(left), y = ClampCoordinate(top);
  return RectC(x, y, ClampCoordinate(width), ClampCoordinate(height));
}

Rect CenteredWindowRect(const Rect& r, const Rect& work_area) {
  int cx = std::min(r.Width(), work_area.Width());
  int cy = std::min(r.Height(), work_area.Height());
  // The size is cut to the area first, so the halves are never negative.
  return RectC(work_area.left + (work_area.Width() - cx) / 2, work_area.top + (work_area.Height() - cy) / 2,
               cx, cy);
}

Rect DefaultWindowRect(const Rect& work_area) {
  return CenteredWindowRect(RectC(0, 0, kDefaultWindowSize.cx, kDefaultWindowSize.cy), work_area);
}

Rect PlaceFromIni(const Rect& r, const Rect& work_area) {
  if (r.IsEmpty())
    return DefaultWindowRect(work_area);
  if ((r.left == 0 && r.top == 0) || !r.Intersects(work_area))
    return CenteredWindowRect(r, work_area);
  return r;
}

} // namespace quibo
