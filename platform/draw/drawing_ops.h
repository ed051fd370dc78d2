// The operation stream of a Drawing: an opcode byte followed by fixed fields, all
// integers 32-bit little-endian (fonts 64-bit). Shared by the recorder, the replayer
// and the checking reader of the serialised form; not for other users.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/core/text.h"

namespace quibo::drawing_ops {

enum Op : std::uint8_t {
  BEGIN = 1,     // -
  END = 2,       // -
  OFFSET = 3,    // x y
  CLIP = 4,      // l t r b
  CLIPOFF = 5,   // l t r b
  RECT = 6,      // x y cx cy color
  IMAGE = 7,     // x y cx cy index src(l t r b) color
  LINE = 8,      // x1 y1 x2 y2 width color
  POLYGON = 9,   // count, count * (x y), fill width outline
  ELLIPSE = 10,  // l t r b fill pen pencolor
  TEXT = 11,     // x y font(64) ink count has_dx, count * char, [count * dx]
  DRAWING = 12,  // l t r b length, length bytes of a serialised Drawing
  ESCAPE = 13,   // length, length bytes
  JPEG = 14,     // x y cx cy length, length bytes of a JPEG file kept as it is
  METAFILE = 15, // x y cx cy length, length bytes of a Windows metafile kept as it is
  PNG = 16,      // x y cx cy length, length bytes of a PNG file kept as it is
};

// Counts and lengths inside one operation are bounded so that replaying a damaged or
// hostile stream never allocates without bound.
constexpr std::uint32_t kMaxCount = 1u << 24;

inline void Put32(String& s, std::int32_t v) {
  std::uint32_t u = std::uint32_t(v);
  char b[4] = {char(u & 255), char((u >> 8) & 255), char((u >> 16) & 255), char((u >> 24) & 255)};
  s.append(b, 4);
}
inline void Put64(String& s, std::uint64_t v) {
  Put32(s, std::int32_t(std::uint32_t(v)));
  Put32(s, std::int32_t(std::uint32_t(v >> 32)));
}

// Reads from a bounded view; once a read would pass the end, every later read gives 0
// and ok() is false.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return pos_ >= data_.size(); }
  std::size_t Pos() const { return pos_; }
  std::size_t Remaining() const { return data_.size() - pos_; }

  std::uint8_t Byte() {
    if (!Need(1))
      return 0;
    return std::uint8_t(data_[pos_++]);
  }
  std::int32_t Int() {
    if (!Need(4))
      return 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(data_.data() + pos_);
    pos_ += 4;
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
  }
  std::uint64_t Int64() {
    std::uint64_t lo = std::uint32_t(Int());
    std::uint64_t hi = std::uint32_t(Int());
    return lo | (hi << 32);
  }
  std::string_view Bytes(std::size_t n) {
    if (!Need(n))
      return {};
    std::string_view v = data_.substr(pos_, n);
    pos_ += n;
    return v;
  }
  void Fail() {
    ok_ = false;
    pos_ = data_.size();
  }

 private:
  bool Need(std::size_t n) {
    if (!ok_ || n > data_.size() - pos_) {
      Fail();
      return false;
    }
    return true;
  }
  std::string_view data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

} // namespace quibo::drawing_ops
