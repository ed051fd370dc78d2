#include "editor/ruler_scale.h"

#include "platform/core/printf_format.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace quibo {

namespace {

// No scale has more ticks than this: a grid far below a pixel would otherwise loop for
// ages before the band ends.
constexpr int64 kMaxTicks = 1 << 20;

int Saturate(int64 v) { return static_cast<int>(std::clamp<int64>(v, INT_MIN, INT_MAX)); }

bool IsUsableGrid(double grid) { return std::isfinite(grid) && grid > 0; }

// Pixels of tick k: round(k * grid) dots.
int TickPixels(int64 k, double grid, Zoom scale) {
  double dots = std::round(double(k) * grid);
  return RulerToPixels(static_cast<int64>(std::clamp(dots, -9.0e18, 9.0e18)), scale);
}

} // namespace

int RulerToPixels(int64 dots, Zoom scale) {
  if (scale.d == 0)
    return 0;
  // Dots fit in 62 bits here, m in 31: the product may still overflow, so go through a
  // double beyond the safe range.
  if (dots > (int64(1) << 31) || dots < -(int64(1) << 31))
    return Saturate(static_cast<int64>(std::clamp(double(dots) * scale.m / scale.d, -9.0e18, 9.0e18)));
  return Saturate(dots * scale.m / scale.d);
}

int RulerToDots(int64 pixels, Zoom scale) {
  if (scale.m == 0)
    return 0;
  pixels = std::clamp<int64>(pixels, INT_MIN, INT_MAX);
  return Saturate(pixels * scale.d / scale.m);
}

int RulerSnap(int v, int snap) {
  int64 s = std::max(snap, 1);
  int64 w = int64(v) + s / 2;
  int64 r = w - w % s;
  // Past the int range the nearest multiple that still fits.
  if (r > INT_MAX)
    r -= s;
  if (r < INT_MIN)
    r += s;
  return int(r);
}

std::vector<RulerTick> RulerTicks(double grid, int marks, Zoom scale, int band) {
  std::vector<RulerTick> ticks;
  if (!IsUsableGrid(grid))
    return ticks;
  marks = std::max(marks, 1);
  for (int64 k = 1; k <= kMaxTicks; ++k) {
    int x = TickPixels(k, grid, scale);
    if (x >= band)
      break;
    ticks.push_back({x, k % marks == 0});
  }
  return ticks;
}

std::vector<RulerNumber> RulerNumbers(double grid, int numbers, double numbermul, Zoom scale, int band,
                                      int space, const std::function<int(const String&)>& textwidth) {
  std::vector<RulerNumber> out;
  if (!IsUsableGrid(grid))
    return out;
  numbers = std::max(numbers, 1);
  int64 right = INT_MIN;
  for (int64 k = numbers; k <= kMaxTicks; k += numbers) {
    int x = TickPixels(k, grid, scale);
    if (x >= band)
      break;
    String text = Format("%d", static_cast<int>(std::clamp(double(k) * numbermul + 0.5, -2.0e9, 2.0e9)));
    int tw = textwidth(text);
    int left = x - tw / 2;
    if (left >= right && int64(x) + tw - tw / 2 < band) {
      out.push_back({left, text});
      right = int64(left) + tw + space;
    }
  }
  return out;
}

std::vector<int> RulerDefaultTabs(int tabpos, int tabsize, Zoom scale, int band) {
  std::vector<int> xs;
  if (tabsize <= 0)
    return xs;
  // The first stop after tabpos: the ones before it are not drawn.
  int64 first = tabpos < 0 ? 1 : int64(tabpos) / tabsize + 1;
  for (int64 j = first; j < first + kMaxTicks; ++j) {
    int64 t = j * tabsize;
    int x = RulerToPixels(t, scale);
    if (x >= band)
      break;
    if (t > tabpos)
      xs.push_back(x);
  }
  return xs;
}

} // namespace quibo
