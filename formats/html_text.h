// The text of an HTML fragment, as a browser or another program puts it on the clipboard
// or into a drag: markup dropped, blocks and line breaks as line feeds, table cells
// apart by tabs, character references decoded, blanks collapsed as a browser shows them.
// Any bytes give a text (possibly empty); nothing is fetched or run.
#pragma once

#include "platform/core/text.h"

#include <string_view>

namespace quibo {

// Bytes in UTF-8, or UTF-16 when they start with a byte order mark (or look like
// UTF-16 little endian, as some programs offer HTML without a mark).
WString HtmlToText(std::string_view bytes);

} // namespace quibo
