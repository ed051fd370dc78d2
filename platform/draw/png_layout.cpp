#include "platform/draw/png_layout.h"

#include <cstdint>
#include <cstring>

#include <zlib.h>

namespace quibo {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t Big32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

// The header's kinds that a PDF image takes as they are: grey and RGB of 8 bits, palette
// indices of 1, 2, 4 or 8 bits.
bool TakeHeader(std::string_view ihdr, PngLayout& layout) {
  if (ihdr.size() != 13)
    return false;
  std::uint32_t w = Big32(ihdr.data()), h = Big32(ihdr.data() + 4);
  int depth = std::uint8_t(ihdr[8]), type = std::uint8_t(ihdr[9]);
  bool plain = ihdr[10] == 0 && ihdr[11] == 0 && ihdr[12] == 0; // deflate, adaptive filters, not interlaced
  if (!plain || w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
    return false;
  layout.width = int(w);
  layout.height = int(h);
  layout.bit_depth = depth;
  layout.palette = type == 3;
  layout.colors = type == 2 ? 3 : 1;
  if (type == 0 || type == 2)
    return depth == 8;
  return type == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8);
}

} // namespace

std::size_t PngLayout::RowBytes() const {
  return (std::size_t(width) * std::size_t(colors) * std::size_t(bit_depth) + 7) / 8;
}

bool ReadPngLayout(std::string_view png, PngLayout& layout) {
  layout = PngLayout();
  if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0)
    return false;
  bool header = false;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    std::uint32_t length = Big32(png.data() + at);
    if (length > 0x7FFFFFFF || length > png.size() - at - 12)
      return false;
    std::string_view type = png.substr(at + 4, 4), data = png.substr(at + 8, length);
    std::uint32_t crc =
        std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), uInt(length + 4)));
    if (crc != Big32(png.data() + at + 8 + length))
      return false;
    at += std::size_t(length) + 12;
    if (!header) {
      if (type != "IHDR" || !TakeHeader(data, layout))
        return false;
      header = true;
    } else if (type == "IDAT") {
      layout.rows.push_back(data);
    } else if (!layout.rows.empty()) {
      // The rows are whole: a reader drawing the picture reads no further.
      break;
    } else if (type == "PLTE") {
      // Once, in whole entries; a grey picture has none.
      if (!layout.palette_rgb.empty() || length == 0 || length % 3 != 0 || length > 768 ||
          (layout.colors == 1 && !layout.palette))
        return false;
      layout.palette_rgb = data;
    } else if (type == "tRNS" || (std::uint8_t(type[0]) & 0x20) == 0) {
      // Transparency, or a critical chunk a PDF image has no place for (a second IHDR, IEND
      // before any rows, one unknown).
      return false;
    }
  }
  return header && !layout.rows.empty() && (!layout.palette || !layout.palette_rgb.empty());
}

bool InflatesToRows(const PngLayout& layout) {
  const std::uint64_t row = std::uint64_t(layout.RowBytes()) + 1;
  const std::uint64_t expected = row * std::uint64_t(layout.height);
  z_stream z{};
  if (inflateInit(&z) != Z_OK)
    return false;
  unsigned char buffer[16384];
  std::uint64_t made = 0;
  std::size_t next = 0; // the next IDAT to feed
  int status = Z_OK;
  bool sound = true;
  while (sound && status == Z_OK) {
    while (z.avail_in == 0 && next < layout.rows.size()) {
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(layout.rows[next].data()));
      z.avail_in = uInt(layout.rows[next].size());
      next++;
    }
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    // With no input left, zlib gives what it holds back, or Z_BUF_ERROR for a cut stream.
    status = inflate(&z, Z_NO_FLUSH);
    std::size_t got = sizeof buffer - z.avail_out;
    sound = (status == Z_OK || status == Z_STREAM_END) && got <= expected - made;
    // The filter bytes in this piece: one at each multiple of a row.
    for (std::uint64_t f = (made + row - 1) / row * row; sound && f < made + got; f += row)
      sound = buffer[f - made] <= 4;
    made += got;
  }
  inflateEnd(&z);
  // Nothing after the stream's end: no bytes left in its IDAT, no IDAT after it.
  return sound && status == Z_STREAM_END && made == expected && z.avail_in == 0 && next == layout.rows.size();
}

} // namespace quibo
