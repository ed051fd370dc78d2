// Display: paints a value into a rectangle (a list's rows, a drop list's closed box, a
// table's cells). The standard display writes the value's text.
#pragma once

#include "platform/core/value.h"
#include "platform/draw/color.h"
#include "platform/draw/geometry.h"

namespace quibo {

class Draw;

class Display {
 public:
  // Style bits of a paint.
  enum : dword { CURSOR = 0x01, FOCUS = 0x02, SELECT = 0x04, READONLY = 0x08 };
  virtual ~Display() = default;
  // Fills r with paper and paints the value with ink.
  virtual void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const;
};

// The value's text in the interface font, left-aligned and centred vertically, cut at the
// rectangle's edge.
const Display& StdDisplay();

// The text a value shows as (empty for Null).
String DisplayText(const Value& v);

} // namespace quibo
