// The page-number line under printed pages: a format text with the page number and the
// page count, formatted safely. Only integer conversions take arguments.
#pragma once

#include "platform/core/text.h"

namespace quibo {

// Formats `format` with at most two ints, in printf's manner but safe for any text:
// "%%" gives '%'; %d, %i, %u, %x, %X and %o, each with flags ("-+ #0") and a width of at
// most 100, take the next argument (the first two only); anything else, including a third
// conversion, is copied as it stands.
String FormatPageNumber(const String& format, int page, int count);

} // namespace quibo
