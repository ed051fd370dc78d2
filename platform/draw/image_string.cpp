/*
 * Converts an Image to the compact string and back. The string is a 13-byte header (kind byte plus
 * six little-endian 16-bit fields written by Put16 and read by Get16), followed by zlib-compressed
 * pixels. Loading checks the kind, the size limits and a compression-ratio bound before
 * allocating. It then inflates in a single call straight into the buffer and accepts only an exact
 * length.
 */
#include "platform/draw/image_string.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <zlib.h>

namespace quibo {

namespace {

constexpr int kKindRgba = 1;
// 1 kind byte plus six 2-byte fields.
constexpr std::size_t kHeader = 13;

void Put16(String& s, int v) {
  s.push_back(char(v & 255));
  s.push_back(char((v >> 8) & 255));
}

int Get16(std::string_view d, std::size_t at) { return std::uint8_t(d[at]) | (std::uint8_t(d[at + 1]) << 8); }

} // namespace

String StoreImageAsString(const Image& img) {
  if (img.IsEmpty() || img.GetWidth() > 65535 || img.GetHeight() > 65535)
    return String();
  String s;
  s.push_back(char(kKindRgba));
  Put16(s, img.GetWidth());
  Put16(s, img.GetHeight());
  // Only the low 16 bits are kept; loading casts back through int16_t, so -1 is stored as 0xFFFF
  // and read as -1.
  Put16(s, img.GetHotSpot().x);
  Put16(s, img.GetHotSpot().y);
  Put16(s, std::clamp(img.GetDots().cx, 0, 65535));
  Put16(s, std::clamp(img.GetDots().cy, 0, 65535));
  uLong raw = uLong(img.GetLength() * 4);
  std::vector<Bytef> packed(compressBound(raw));
  uLongf packed_len = packed.size();
  if (compress2(packed.data(), &packed_len, reinterpret_cast<const Bytef*>(img.begin()), raw,
                Z_BEST_COMPRESSION) != Z_OK)
    return String();
  s.append(reinterpret_cast<const char*>(packed.data()), packed_len);
  return s;
}

Size GetImageStringSize(std::string_view data) {
  // Needs at least 13 bytes, since the reads go up to offset 12.
  if (data.size() <= 12)
    return Size();
  return Size(Get16(data, 1), Get16(data, 3));
}

Size GetImageStringDots(std::string_view data) {
  if (data.size() <= 12)
    return Size();
  return Size(Get16(data, 9), Get16(data, 11));
}

Image LoadImageFromString(std::string_view data) {
  if (data.size() <= kHeader || data[0] != char(kKindRgba))
    return Image();
  Size sz = GetImageStringSize(data);
  if (!IsImageSizeAllowed(sz.cx, sz.cy))
    return Image();
  // Deflate packs at most about 1032:1; a header asking for more pixels than the data can
  // hold is a lie, and must not make us allocate the whole picture first.
  std::string_view packed = data.substr(kHeader);
  // A 1000 x 1000 header needs 4,000,000 bytes, so fewer than 3876 packed bytes are refused before
  // any allocation.
  if (std::uint64_t(sz.cx) * std::uint64_t(sz.cy) * 4 > std::uint64_t(packed.size()) * 1032 + 64)
    return Image();
  ImageBuffer b(sz);
  std::size_t want = std::size_t(b.GetLength()) * 4;
  z_stream z{};
  if (inflateInit(&z) != Z_OK)
    return Image();
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  // avail_in is a 32-bit count, so longer input is capped.
  z.avail_in = uInt(std::min<std::size_t>(packed.size(), 0x7FFFFFFF));
  z.next_out = reinterpret_cast<Bytef*>(b.begin());
  z.avail_out = uInt(want);
  // The output space is exactly want bytes, so a stream holding more or fewer pixels fails either
  // the Z_STREAM_END check or the total_out check.
  int r = inflate(&z, Z_FINISH);
  bool ok = r == Z_STREAM_END && z.total_out == want;
  inflateEnd(&z);
  if (!ok)
    return Image();
  b.SetHotSpot(Point(std::int16_t(Get16(data, 5)), std::int16_t(Get16(data, 7))));
  Size dots = GetImageStringDots(data);
  // A stored zero in either dots field resets both.
  b.SetDots(dots.cx > 0 && dots.cy > 0 ? dots : Size());
  return Image(std::move(b));
}

} // namespace quibo
