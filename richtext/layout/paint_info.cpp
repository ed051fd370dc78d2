/*
 * Resolves colours for painters: ResolveInk ranks the override, then the explicit colour, then the
 * system text colour. DrawHorzLineStyled splits dotted and dashed lines into rectangles.
 */
#include "richtext/layout/paint_info.h"

#include <algorithm>

namespace quibo {

void DefaultDrawSelection(Draw& w, int x, int y, int cx, int cy) { w.DrawRect(x, y, cx, cy, InvertColor()); }

PaintInfo::PaintInfo() : hyperlink(SMarkColor()), indexentry(SLtGreen()), highlight(SYellow()) {}

Color PaintInfo::ResolveInk(Color c) const {
  if (!IsNull(coloroverride))
    return coloroverride;
  if (!IsNull(c))
    return darktheme ? DarkThemeColor(c) : c;
  return STextColor();
}

Color PaintInfo::ResolvePaper(Color c) const { return darktheme ? DarkThemeColor(c) : c; }

void DrawHorzLineStyled(Draw& w, int x, int y, int cx, int cy, Color color, int style) {
  if (style != 1 && style != 2) {
    w.DrawRect(x, y, cx, cy, color);
    return;
  }
  // Dashes of length 0 would never advance along the line.
  if (cx <= 0 || cy <= 0)
    return;
  int64_t dash = style == 1 ? (int64_t)cy : 2 * (int64_t)cy;
  // Dash and gap are equal, so the step is twice the dash. For example, dashed with cx 10 and cy 2
  // draws dashes at 0 and 8, and the second is cut to 2.
  for (int64_t i = 0; i < cx; i += 2 * dash)
    w.DrawRect(int(x + i), y, int(std::min<int64_t>(dash, cx - i)), cy, color);
}

} // namespace quibo
