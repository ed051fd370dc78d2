// Where the main window stands on the screen, without the window: the rectangle from the
// settings text, centring in the work area, and the placement record of ".quibo.cfg".
#pragma once

#include "platform/core/stream.h"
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
// r moved (and cut where it is larger) so that it lies inside the work area.
Rect FitIntoWorkArea(const Rect& r, const Rect& work_area);

// The stored placement: the normal (restored) rectangle, the current one and the state.
struct WindowPlacement {
  Rect normal;
  Rect current;
  bool minimized = false;
  bool maximized = false;
  bool operator==(const WindowPlacement&) const = default;
};

// Reads or writes the record: packed version 0, both rectangles as four 4-byte ints, the
// state byte (bit 7 minimised, bit 6 maximised).
void SerializePlacement(Stream& s, WindowPlacement& p);
// The placement a loaded record gives: a minimised window comes back in its normal
// rectangle and not minimised; the rectangle is brought into the work area.
WindowPlacement PlacementToRestore(const WindowPlacement& stored, const Rect& work_area);

} // namespace quibo
