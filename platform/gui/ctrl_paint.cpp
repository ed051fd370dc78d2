#include "platform/gui/ctrl_events.h"

namespace quibo {

// The cairo drawing target of platform/draw hands Paint its Draw; until a control paints
// through it, the theme's background (filled by the caller) is all there is.
void PaintCairo(Ctrl& c, cairo_t* cr) {}

} // namespace quibo
