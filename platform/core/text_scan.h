// Reading text one character at a time, as the parsers of the file formats do: the one
// UTF-8 decoder behind FromUtf8 (text.h) and the value of a hex digit.
#pragma once

#include <string_view>

namespace quibo {

// The length (1 to 4) of the well-formed UTF-8 sequence s starts with, and its code point
// in c; 0 when s does not start with one (c unchanged). Well-formed means the shortest
// form of a scalar value: no overlong form, no surrogate, nothing above U+10FFFF.
int DecodeUtf8(std::string_view s, char32_t& c);
// The same at p in NUL-terminated text, where the NUL ends a sequence cut short.
int DecodeUtf8(const char* p, char32_t& c);

// The value of an ASCII hex digit (either case), -1 for any other character.
constexpr int HexDigitValue(int c) {
  return c >= '0' && c <= '9'   ? c - '0'
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                : -1;
}

} // namespace quibo
