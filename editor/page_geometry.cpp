/*
 * Implements the page-strip arithmetic. The text column is centred and scaled in the view, and a
 * Zoom of column width over page width converts dots and pixels. The page pitch maps page
 * positions to strip y and back. ObjectHandles shrinks an object frame and hit-tests points
 * against three handle squares derived from it.
 */
#include "editor/page_geometry.h"

#include <algorithm>

namespace quibo {

int SaturatedAdd(int64 a, int64 b) {
  int64 s = a + b;
  return static_cast<int>(std::clamp<int64>(s, INT_MIN, INT_MAX));
}

Rect EditPageGeometry::GetTextRect() const {
  int cx = view.cx;
  int cy = std::max(view.cy, min_height);
  if (cx < narrow_view)
    return Rect(0, 0, narrow_column, cy);
  // Computed in 64 bits so that a wide view times the zoom cannot overflow; e.g. cx 800, border
  // 16, zoom 100 gives width 768 and left 16.
  int width = static_cast<int>(int64(cx - 2 * viewborder) * zoom / 100);
  int left = (cx - width) / 2;
  return Rect(left, 0, left + width, cy);
}

Zoom EditPageGeometry::GetZoom() const { return Zoom(GetTextRect().Width(), pagesize.cx); }

int EditPageGeometry::GetPageHeight() const {
  return IsEndlessPage(pagesize.cy) ? INT_MAX : ToPixels(pagesize.cy);
}

int EditPageGeometry::GetPagePitch() const {
  if (IsEndlessPage(pagesize.cy))
    return kEndlessPagePitch;
  // The pixel page height plus the gap, saturated so that a huge page height cannot wrap.
  return SaturatedAdd(ToPixels(pagesize.cy), kPageGap);
}

int EditPageGeometry::GetPosY(PagePos pp) const {
  int64 y = int64(GetPagePitch()) * pp.page + ToPixels(pp.y);
  return SaturatedAdd(y, kStripTop);
}

PagePos EditPageGeometry::GetPageY(int y) const {
  int pitch = GetPagePitch();
  // Division and remainder truncate toward zero, so a y above kStripTop gives page 0 with a
  // negative dot y.
  return PagePos(y / pitch, ToDots(y % pitch - kStripTop));
}

int EditPageGeometry::GetDotX(int x) const { return ToDots(x - GetTextRect().left); }

// Division truncates toward zero: dot 70 snaps to 64, and dot -40 snaps to -32.
int EditPageGeometry::GetSnapDotX(int x) const { return GetDotX(x) / 32 * 32; }

Rect EditPageGeometry::CaretToView(const RichCaret& c, bool cover, int scroll) const {
  Rect tr = GetTextRect();
  int x = SaturatedAdd(tr.left, ToPixels(c.left));
  int y = SaturatedAdd(int64(GetPosY(PagePos(c.page, c.top))) + ToPixels(c.lineascent - c.caretascent),
                       -int64(scroll));
  int height = ToPixels(c.caretascent + c.caretdescent);
  int width = cover ? ToPixels(c.right - c.left) : (height > 20 ? 2 : 1);
  // Pulls the caret left when its right edge would pass the column's right edge.
  if (int64(x) + width > tr.right)
    x = tr.right - width;
  return RectC(x, y, width, height);
}

ObjectHandles::ObjectHandles(const Rect& frame, int unit) : u(unit) {
  Rect r = frame.Deflated(4 * u);
  L = r.left;
  T = r.top;
  R = r.right;
  B = r.bottom;
  Mx = L + (R - L) / 2;
  My = T + (B - T) / 2;
}

Rect ObjectHandles::Bottom() const { return RectC(Mx - 3 * u, B - 7 * u, 8 * u, 8 * u); }
Rect ObjectHandles::Corner() const { return RectC(R - 7 * u, B - 7 * u, 8 * u, 8 * u); }
Rect ObjectHandles::Right() const { return RectC(R - 7 * u, My - 3 * u, 8 * u, 8 * u); }

int ObjectHandles::HitTest(Point p) const {
  bool bottom_band = p.y >= B - 7 * u && p.y < B + 5 * u;
  if (p.x >= R - 7 * u && p.x < R + 1 * u && bottom_band)
    return 0;
  if (p.x >= Mx - 3 * u && p.x < Mx + 9 * u && bottom_band)
    return 1;
  if (p.x >= R - 7 * u && p.x < R + 5 * u && p.y >= My - 3 * u && p.y < My + 5 * u)
    return 2;
  return -1;
}

} // namespace quibo
