// Where the editor puts its find window: over the editor's view, in screen coordinates,
// where it hides neither the match nor the text around it.
#pragma once

#include "platform/draw/geometry.h"

namespace quibo {

// Space kept between the window and the view's top or bottom edge (pixels).
constexpr int kFindWindowTopGap = 24;
constexpr int kFindWindowBottomGap = 8;

// Centred horizontally on the view (rounded down). When the caret (top and height in the
// view) leaves room above it for the window and twice its own height, the window stands
// at the view's top; else at its bottom.
Rect FindWindowRect(const Rect& view, Size window, int caret_top, int caret_height);
// Centred on the view in both directions.
Rect CentredWindowRect(const Rect& view, Size window);

} // namespace quibo
