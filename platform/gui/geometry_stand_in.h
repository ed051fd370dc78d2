// Point, Size and Rect for the GUI until the drawing floor's own ones are merged in;
// then this header only includes those. Rect's right and bottom are exclusive.
#pragma once

namespace quibo {

struct Point {
  int x = 0, y = 0;
  constexpr Point() = default;
  constexpr Point(int x, int y) : x(x), y(y) {}
  friend constexpr bool operator==(Point a, Point b) = default;
  friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

struct Size {
  int cx = 0, cy = 0;
  constexpr Size() = default;
  constexpr Size(int cx, int cy) : cx(cx), cy(cy) {}
  friend constexpr bool operator==(Size a, Size b) = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr Rect() = default;
  constexpr Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  constexpr Rect(Point p, Size s) : left(p.x), top(p.y), right(p.x + s.cx), bottom(p.y + s.cy) {}
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr Size GetSize() const { return {Width(), Height()}; }
  constexpr Point TopLeft() const { return {left, top}; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

} // namespace quibo
