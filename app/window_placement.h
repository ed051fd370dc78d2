// Where the main window stands on the screen, without the window: the rectangle from the
// settings text and centring in the work area (the placement record of ".quibo.cfg" is
// the window's own SerializePlacement).
#pragma once

#include "platform/draw/geometry.h"

namespace quibo {

// The window size used when the settings give no usable rectangle.
inline constexpr Size kDefaultWindowSize = Size(694, 554);
// Every coordinate of the settings text is kept within this range.
inline constexpr int kMaxWindowCoordinate = 10000;

// The rectangle the settings ask for, each value clamped (a Null to the lower bound).
Rect IniWindowRect(int left, int top, int width, int height);
// The default rectangle: the default size, cut to the work area, centred in it.
Rect DefaultWindowRect(const Rect& work_area);
// r centred in the work area, cut to it.
Rect CenteredWindowRect(const Rect& r, const Rect& work_area);
// Where the window goes for the settings' rectangle: an empty one takes the default, one at
// (0, 0) or one that does not meet the work area is centred, any other is kept.
Rect PlaceFromIni(const Rect& r, const Rect& work_area);

} // namespace quibo
