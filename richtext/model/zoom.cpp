#include "richtext/model/zoom.h"

#include <climits>
#include <cstdint>

namespace quibo {

namespace {

int ClampToInt(std::int64_t v) {
  if (v > INT_MAX)
    return INT_MAX;
  if (v < INT_MIN)
    return INT_MIN;
  return int(v);
}

// a × b / c in 64 bits, truncated toward zero; c must not be 0. |a × b| stays below
// 2^62, so only the quotient can leave the int range.
int MulDiv(int a, int b, int c) { return ClampToInt(std::int64_t(a) * b / c); }

} // namespace

int Zoom::Scale(int v) const { return d == 0 ? 0 : MulDiv(v, m, d); }

int Zoom::ScaleWidth(int w) const {
  if (w == 0)
    return 0;
  int z = Scale(w);
  return z < 1 ? 1 : z;
}

int Zoom::ScaleHeight(int h) const {
  if (d == 0)
    return 0;
  return ClampToInt((std::int64_t(h) * m + d / 2) / d);
}

int Zoom::Unscale(int v) const { return m == 0 ? 0 : MulDiv(v, d, m); }

} // namespace quibo
