// Character tests and cleaning that the QTF parser's files share.
#pragma once

#include "platform/core/text.h"

namespace quibo {

inline bool IsQtfLetter(byte c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What a text part may hold: no control character but the tab, no code point outside
// Unicode, and nothing of the range that packed storage reserves for raw bytes.
inline char32_t QtfCleanChar(char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xEE00 && c <= 0xEEFF))
    return kReplacementChar;
  return c;
}

} // namespace quibo
