/*
 * Paints a value's text in the standard font; StdDisplay returns one shared Display, built on its
 * first call.
 */
#include "platform/gui/widgets/display.h"

#include "platform/draw/draw.h"
#include "platform/draw/font.h"

namespace quibo {

namespace {
constexpr int kTextIndent = 2;
} // namespace

String DisplayText(const Value& v) {
  if (IsNull(v))
    return String();
  return v.IsText() ? v.GetString() : v.ToString();
}

void Display::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword) const {
  w.DrawRect(r, paper);
  String text = DisplayText(q);
  if (text.empty())
    return;
  Font font = StandardFont();
  int cy = font.GetAscent() + font.GetDescent();
  w.Clip(r);
  // The text starts two pixels in and is centred by ascent plus descent; the clip keeps it inside
  // r.
  w.DrawText(r.left + kTextIndent, r.top + (r.Height() - cy) / 2, text, font, ink);
  w.End();
}

const Display& StdDisplay() {
  static const Display display;
  return display;
}

} // namespace quibo
