// Big-endian reads of a font file's bytes that give 0 past the end, so that a damaged
// file is read without going past it.
#pragma once

#include <cstdint>
#include <string_view>

namespace quibo::pdf {

struct FontBytes {
  std::string_view s;
  std::uint32_t U8(std::size_t at) const { return at < s.size() ? std::uint8_t(s[at]) : 0; }
  std::uint32_t U16(std::size_t at) const { return (U8(at) << 8) | U8(at + 1); }
  std::uint32_t U32(std::size_t at) const { return (U16(at) << 16) | U16(at + 2); }
  int S16(std::size_t at) const { return std::int16_t(std::uint16_t(U16(at))); }
  bool Has(std::size_t at, std::size_t n) const { return at <= s.size() && n <= s.size() - at; }
};

} // namespace quibo::pdf
