#include "app/window_placement.h"

#include <algorithm>

namespace quibo {

namespace {

constexpr int kPlacementVersion = 0;
constexpr int kMinimizedBit = 0x80;
constexpr int kMaximizedBit = 0x40;

// A Null (not a number) becomes the lower bound: an empty or far-off rectangle, which
// placement then replaces.
int ClampCoordinate(int v) { return std::clamp(v, -kMaxWindowCoordinate, kMaxWindowCoordinate); }

// A stored rectangle with every coordinate in range, so that sizes cannot overflow.
Rect ClampRect(const Rect& r) {
  return Rect(ClampCoordinate(r.left), ClampCoordinate(r.top), ClampCoordinate(r.right),
              ClampCoordinate(r.bottom));
}

void SerializeRect(Stream& s, Rect& r) { s % r.left % r.top % r.right % r.bottom; }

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

Rect FitIntoWorkArea(const Rect& r, const Rect& work_area) {
  int cx = std::min(r.Width(), work_area.Width());
  int cy = std::min(r.Height(), work_area.Height());
  int x = std::clamp(r.left, work_area.left, work_area.right - cx);
  int y = std::clamp(r.top, work_area.top, work_area.bottom - cy);
  return RectC(x, y, cx, cy);
}

void SerializePlacement(Stream& s, WindowPlacement& p) {
  int version = kPlacementVersion;
  s.Pack(version);
  SerializeRect(s, p.normal);
  SerializeRect(s, p.current);
  byte state = byte((p.minimized ? kMinimizedBit : 0) | (p.maximized ? kMaximizedBit : 0));
  s % state;
  if (s.IsLoading()) {
    p.minimized = state & kMinimizedBit;
    p.maximized = state & kMaximizedBit;
  }
}

WindowPlacement PlacementToRestore(const WindowPlacement& stored, const Rect& work_area) {
  WindowPlacement p = stored;
  Rect normal = ClampRect(stored.normal);
  Rect r = stored.minimized || stored.current.IsEmpty() ? normal : ClampRect(stored.current);
  if (r.IsEmpty())
    r = DefaultWindowRect(work_area);
  p.current = FitIntoWorkArea(r, work_area);
  p.normal = normal.IsEmpty() ? p.current : FitIntoWorkArea(normal, work_area);
  p.minimized = false;
  return p;
}

} // namespace quibo
