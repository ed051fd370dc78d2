// Printing through the print dialog: the GUI's half of printing, over the headless
// PrintPages of richtext/layout/print.h.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/geometry.h"

namespace quibo {

class RichText;

// Runs the print dialog (landscape preselected when the rectangle is wider than high,
// `current` the current page, the document's own paper proposed when the printer has it)
// and prints the pages chosen, each page scaled down to fit smaller paper. True when the pages reached the
// printing system; false when the dialog was cancelled or printing failed (the print job
// tells the user why).
bool PrintWithDialog(const RichText& text, const Rect& page, int current = 0, const String& name = String());

} // namespace quibo
