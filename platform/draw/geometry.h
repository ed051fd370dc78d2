// Integer geometry of drawing: points, sizes and rectangles whose right and bottom
// edges are exclusive (Rect(0, 0, 10, 10) covers 10 x 10 pixels or dots).
#pragma once

#include "platform/core/null.h"

#include <algorithm>
#include <cstdint>

namespace quibo {

struct Size {
  int cx = 0;
  int cy = 0;

  constexpr Size() = default;
  constexpr Size(int cx, int cy) : cx(cx), cy(cy) {}

  constexpr bool IsEmpty() const { return cx <= 0 || cy <= 0; }
  constexpr bool operator==(const Size&) const = default;
  constexpr Size operator+(Size b) const { return Size(cx + b.cx, cy + b.cy); }
  constexpr Size operator-(Size b) const { return Size(cx - b.cx, cy - b.cy); }
  constexpr Size operator*(int k) const { return Size(cx * k, cy * k); }
  constexpr Size operator/(int k) const { return Size(cx / k, cy / k); }
};

struct Point {
  int x = 0;
  int y = 0;

  constexpr Point() = default;
  constexpr Point(int x, int y) : x(x), y(y) {}

  constexpr bool operator==(const Point&) const = default;
  constexpr Point operator+(Point b) const { return Point(x + b.x, y + b.y); }
  constexpr Point operator-(Point b) const { return Point(x - b.x, y - b.y); }
  constexpr Point operator+(Size s) const { return Point(x + s.cx, y + s.cy); }
  constexpr Point operator-(Size s) const { return Point(x - s.cx, y - s.cy); }
  constexpr Point operator-() const { return Point(-x, -y); }
  Point& operator+=(Point b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  Point& operator-=(Point b) {
    x -= b.x;
    y -= b.y;
    return *this;
  }
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr Rect() = default;
  constexpr Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  constexpr Rect(Point p, Size s) : left(p.x), top(p.y), right(p.x + s.cx), bottom(p.y + s.cy) {}
  constexpr explicit Rect(Size s) : left(0), top(0), right(s.cx), bottom(s.cy) {}
  // Null: "no rectangle" (no caret, no object), distinct from the zero rectangle.
  constexpr Rect(NullType) : left(INT_MIN), top(INT_MIN), right(INT_MIN), bottom(INT_MIN) {}
  constexpr bool IsNullInstance() const {
    return left == INT_MIN && top == INT_MIN && right == INT_MIN && bottom == INT_MIN;
  }

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr int GetWidth() const { return Width(); }
  constexpr int GetHeight() const { return Height(); }
  constexpr Size GetSize() const { return Size(Width(), Height()); }
  constexpr Point TopLeft() const { return Point(left, top); }
  constexpr Point TopRight() const { return Point(right, top); }
  constexpr Point BottomLeft() const { return Point(left, bottom); }
  constexpr Point BottomRight() const { return Point(right, bottom); }
  constexpr Point CenterPoint() const { return Point(left + Width() / 2, top + Height() / 2); }

  // Empty when it covers no pixel (also when inverted).
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  constexpr bool Contains(const Rect& r) const {
    return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
  }
  constexpr bool Intersects(const Rect& r) const {
    return !IsEmpty() && !r.IsEmpty() && r.left < right && r.right > left && r.top < bottom && r.bottom > top;
  }
  constexpr bool operator==(const Rect&) const = default;

  // Intersection; empty rectangles stay empty (their coordinates are not meaningful).
  constexpr Rect operator&(const Rect& r) const {
    return Rect(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                std::min(bottom, r.bottom));
  }
  // Smallest rectangle holding both; an empty operand is ignored.
  constexpr Rect operator|(const Rect& r) const {
    if (IsEmpty())
      return r;
    if (r.IsEmpty())
      return *this;
    return Rect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                std::max(bottom, r.bottom));
  }
  constexpr Rect Offseted(Point p) const { return Rect(left + p.x, top + p.y, right + p.x, bottom + p.y); }
  constexpr Rect Offseted(int dx, int dy) const { return Offseted(Point(dx, dy)); }
  constexpr Rect Inflated(int d) const { return Rect(left - d, top - d, right + d, bottom + d); }
  constexpr Rect Inflated(int dx, int dy) const { return Rect(left - dx, top - dy, right + dx, bottom + dy); }
  constexpr Rect Deflated(int d) const { return Inflated(-d); }
  Rect& Offset(Point p) { return *this = Offseted(p); }
  Rect& Offset(int dx, int dy) { return *this = Offseted(dx, dy); }
  Rect& Inflate(int d) { return *this = Inflated(d); }
  Rect& Deflate(int d) { return *this = Deflated(d); }
  // Swaps edges so that left <= right and top <= bottom.
  Rect& Normalize() {
    if (left > right)
      std::swap(left, right);
    if (top > bottom)
      std::swap(top, bottom);
    return *this;
  }
};

// A rectangle from its top-left corner and its size.
constexpr Rect RectC(int x, int y, int cx, int cy) { return Rect(x, y, x + cx, y + cy); }

// The size fitted to cx and cy, keeping the ratio of sz: both non-zero gives (cx, cy);
// cx alone gives (cx, cx * sz.cy / sz.cx); cy alone gives (cy * sz.cx / sz.cy, cy); a
// zero divisor gives 0 x 0; both zero give sz unchanged. 64-bit intermediates, results
// clamped to the int range.
Size GetRatioSize(Size sz, int cx, int cy);
// The largest size of the ratio of sz that fits into box (0 x 0 when either is empty).
Size GetFitSize(Size sz, Size box);

} // namespace quibo
