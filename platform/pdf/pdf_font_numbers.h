// The integers written in font programs. CFF DICTs and Type 1 charstrings share the one-
// and two-byte forms (first byte 32 to 254); their longer forms differ: a DICT has 28 (16
// bits) and 29 (32 bits), a Type 1 charstring 255 (32 bits). A CFF charstring's 255 is
// a 16.16 fixed-point number, which is why the kind is named, not a flag; none is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/pdf/pdf_font_bytes.h"

namespace quibo::pdf {

enum class FontNumbers { kCffDict, kType1CharString };

struct FontNumber {
  long value = 0;
  std::size_t length = 0; // in bytes; 0 when no number starts there or it runs past the end
};

// The number that starts at s[at] in a program of that kind.
inline FontNumber ReadFontNumber(std::string_view s, std::size_t at, FontNumbers kind) {
  const FontBytes b{s};
  const std::uint32_t v = b.U8(at);
  const bool dict = kind == FontNumbers::kCffDict;
  std::size_t length = 0;
  if (v >= 32 && v <= 246)
    length = 1;
  else if (v >= 247 && v <= 254)
    length = 2;
  else if (dict && v == 28)
    length = 3;
  else if ((dict && v == 29) || (!dict && v == 255))
    length = 5;
  if (length == 0 || !b.Has(at, length))
    return {};
  switch (length) {
    case 1: return {long(v) - 139, 1};
    case 2: {
      const long w = long(v >= 251 ? v - 251 : v - 247) * 256 + long(b.U8(at + 1)) + 108;
      return {v >= 251 ? -w : w, 2};
    }
    case 3: return {long(b.S16(at + 1)), 3};
    default: return {long(std::int32_t(b.U32(at + 1))), 5};
  }
}

} // namespace quibo::pdf
