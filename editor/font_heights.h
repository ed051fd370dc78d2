// Font heights as the editor's tool bar shows them: points with one decimal, while the
// document keeps heights in dots (600 per inch, 72 points per inch).
#pragma once

#include <span>

namespace quibo {

// The range the height field accepts, in points.
constexpr double kMinFontHeightPoints = 1;
constexpr double kMaxFontHeightPoints = 72;

// The common sizes the height field's list offers, in points.
std::span<const int> CommonFontHeights();

// The height in points, cut to one decimal; dots are clamped to 8..8000 first.
double DotsToPoints(int dots);
// The height in dots, rounded up from a small remainder and cut to an int.
int PointsToDots(double points);

} // namespace quibo
