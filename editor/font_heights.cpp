#include "editor/font_heights.h"

#include <algorithm>
#include <climits>

#include "platform/core/null.h"

namespace quibo {

namespace {

constexpr int kDotsPerInch = 600;
constexpr int kPointsPerInch = 72;
// Document heights outside this range come only from damaged or odd files.
constexpr int kMinHeightDots = 8;
constexpr int kMaxHeightDots = 8000;

const int kCommonHeights[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 42, 48, 60, 72};

} // namespace

std::span<const int> CommonFontHeights() { return kCommonHeights; }

double DotsToPoints(int dots) {
  dots = std::clamp(dots, kMinHeightDots, kMaxHeightDots);
  // dots x 0.12 in integers, so the tenth is cut, never rounded.
  return (dots * 12 / 10) / 10.0;
}

int PointsToDots(double points) {
  double dots = (points * kDotsPerInch + (kPointsPerInch - 1)) / kPointsPerInch;
  // Null (or not a number) stays Null; nothing reaches past the int range.
  if (!(dots > double(INT_MIN)))
    return Null;
  return dots >= double(INT_MAX) ? INT_MAX : int(dots);
}

} // namespace quibo
