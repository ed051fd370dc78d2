// Reading RTF: the document format that other word processors write. The reader takes
// text in the document's code pages and Unicode escapes, character and paragraph
// formatting (face names and languages included), tab stops, bullets, tables (nested
// ones included), the page size and margins (RTF's default Letter page, marked implied,
// when the file names none), the page header and footer with their distances (the first
// page's too), links, "SYMBOL" fields (other fields as their result text) and PNG, JPEG
// and bitmap pictures. It drops what it does not know and never fails: any bytes give a
// document, read as far as they can be.
#pragma once

#include <string_view>

#include "richtext/model/richtext.h"

namespace quibo {

// The document of an RTF text. The input ends at its size (NUL bytes in it are no text);
// the pointer form ends at the first NUL.
RichText ParseRTF(std::string_view rtf);
RichText ParseRTF(const char* rtf);

} // namespace quibo
