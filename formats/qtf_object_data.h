// The stored data of an embedded object in QTF: Base64 between "(" and ")", text
// between two escape characters (an escape character in it doubled), or the older
// 7-bit form that only the reader still knows.
#pragma once

#include "platform/core/text.h"

#include <string_view>

namespace quibo {

String QtfBase64Encode(std::string_view data);
// Skips blanks and control bytes; stops at the first byte outside the alphabet.
String QtfBase64Decode(std::string_view text);
// The data after an opening escape character, up to the closing one (consumed) or the
// end of the text; two escape characters stand for one, bytes below 32 are dropped.
String QtfReadTextData(const char*& term);
// Groups of up to eight bytes with the top bit set: the first carries the top bits of
// the up to seven data bytes after it. Ends at the end of the text or at the first byte
// below 0x80 that is not a control byte.
String QtfRead7BitData(const char*& term);
// Text data as the writer stores it: escape, data with escapes doubled, escape.
String QtfTextData(std::string_view data);

} // namespace quibo
