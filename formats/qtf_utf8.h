// Strict UTF-8 decoding of one character, as the QTF parser reads text runs: a
// well-formed sequence of one to four bytes with no overlong form, no surrogate and no
// value above U+10FFFF. The input is NUL-terminated, so a sequence cut short by the end
// of the text is rejected without reading past it.
#pragma once

namespace quibo {

// Decodes the character at p. Returns the number of bytes it takes (1 to 4) and sets c,
// or returns 0 when p does not start a well-formed sequence.
int DecodeQtfUtf8(const char* p, char32_t& c);

} // namespace quibo
