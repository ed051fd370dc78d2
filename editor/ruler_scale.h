// The ruler's arithmetic without a display: dots to pixels, snapping, and where ticks,
// numbers and default-tab ticks go. Every loop here ends, whatever the owner hands in
// (a grid of 0, a negative tab size, a zoom of 0/0).
#pragma once

#include "platform/core/text.h"
#include "richtext/model/zoom.h"

#include <functional>
#include <vector>

namespace quibo {

// Pixels of a distance in dots at scale m/d (0 when d is 0), saturated to int.
int RulerToPixels(int64 dots, Zoom scale);
// Dots of a distance in pixels (0 when m is 0), saturated to int.
int RulerToDots(int64 pixels, Zoom scale);
// Rounds v to the nearest multiple of snap (at least 1); negative values go toward zero
// beyond half a step, as the integer remainder gives.
int RulerSnap(int v, int snap);

struct RulerTick {
  int x;    // pixels from the scale's dot 0
  bool big; // every marks-th tick is long
};
// The ticks before `band` pixels: tick k at round(k * grid) dots.
std::vector<RulerTick> RulerTicks(double grid, int marks, Zoom scale, int band);

struct RulerNumber {
  int left; // pixels from dot 0 to the text's left
  String text;
};
// The numbers at every numbers-th tick, each centred on its tick, left out when it would
// overlap the previous one (gap `space` pixels) or reach past `band`.
std::vector<RulerNumber> RulerNumbers(double grid, int numbers, double numbermul, Zoom scale, int band,
                                      int space, const std::function<int(const String&)>& textwidth);

// Pixels (from dot 0) of the default tab stops after tabpos, before `band`.
std::vector<int> RulerDefaultTabs(int tabpos, int tabsize, Zoom scale, int band);

} // namespace quibo
