// Object sizes as a saved document keeps them: a side of 1 to 65535 dots and a descent
// within ±65535 dots (the QTF reader clamps to these), reached from doubles without ever
// converting a value outside the int range.
#pragma once

#include "platform/draw/geometry.h"

namespace quibo {

constexpr int kMaxObjectDots = 65535;

// v rounded to the nearest int, saturated at the int range (NaN gives 0).
int SaturatedRound(double v);
// A side in dots within 1..kMaxObjectDots.
int ClampObjectSide(double dots);
Size ClampObjectSize(double cx, double cy);
// A descent within ±kMaxObjectDots.
int ClampObjectYDelta(double dots);

} // namespace quibo
