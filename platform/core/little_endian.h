// Little-endian numbers of a file's bytes, as pictures and metafiles store them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quibo {

// The number at byte `at`; 0 past the end of d.
inline std::uint32_t Le32(std::string_view d, std::size_t at) {
  if (at + 4 > d.size())
    return 0;
  const auto* p = reinterpret_cast<const std::uint8_t*>(d.data() + at);
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
inline std::uint16_t Le16(std::string_view d, std::size_t at) {
  if (at + 2 > d.size())
    return 0;
  const auto* p = reinterpret_cast<const std::uint8_t*>(d.data() + at);
  return std::uint16_t(p[0] | (p[1] << 8));
}

} // namespace quibo
