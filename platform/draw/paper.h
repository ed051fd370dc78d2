// Paper sizes by name, and the paper of the user's locale: what printing offers and what
// PDF export takes when a document names no page of its own.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/geometry.h"

namespace quibo {

// The size of a paper name ("A4", "Letter", "Legal", "A3", "A5", "B5", "Executive",
// "Tabloid", and the CUPS media names of the ISO and North American ones; case-insensitive),
// in millimetres, portrait; 0 x 0 when unknown.
Size PaperSizeMM(const String& name);
// The same in dots (600 an inch), exact for the papers measured in inches (Letter is
// 5100 x 6600, 612 x 792 points); 0 x 0 when unknown.
Size PaperSizeDots(const String& name);
// The paper of the user's locale (LC_PAPER): "Letter" where it is, else "A4".
String LocalePaperName();

} // namespace quibo
