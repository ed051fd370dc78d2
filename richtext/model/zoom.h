// Zoom: the ratio m/d by which the engine scales document lengths (dots) to another
// scale: a screen, a printer, or a document zoomed as a whole. Arithmetic goes through
// 64 bits so that large lengths and large ratios never overflow, and a divisor of 0
// gives 0 instead of a division fault.
#pragma once

namespace quibo {

struct Zoom {
  int m = 1; // numerator
  int d = 1; // divisor

  constexpr Zoom() = default;
  constexpr Zoom(int m, int d) : m(m), d(d) {}

  // v × m / d, truncated toward zero; 0 when d is 0. Results beyond the int range are
  // clamped to it.
  int Scale(int v) const;
  // Like Scale, but a non-zero width never becomes less than 1 (also when d is 0):
  // frames, grid lines and borders must not vanish when a document is zoomed out.
  int ScaleWidth(int w) const;
  // Font heights are scaled to the nearest value: (h × m + d / 2) / d; 0 when d is 0.
  int ScaleHeight(int h) const;
  // The inverse scale: v × d / m, truncated toward zero; 0 when m is 0.
  int Unscale(int v) const;

  bool IsIdentity() const { return m == d; }
  double AsDouble() const { return d == 0 ? 0.0 : double(m) / double(d); }

  friend bool operator==(const Zoom& a, const Zoom& b) { return a.m == b.m && a.d == b.d; }
  friend bool operator!=(const Zoom& a, const Zoom& b) { return !(a == b); }
};

// v * z reads as "v zoomed by z".
inline int operator*(int v, const Zoom& z) { return z.Scale(v); }
inline int operator*(const Zoom& z, int v) { return z.Scale(v); }
// v / z reads as "v taken back from the zoomed scale".
inline int operator/(int v, const Zoom& z) { return z.Unscale(v); }

} // namespace quibo
