#include "platform/draw/png_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <zlib.h>

namespace quibo {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t Big32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

// The header's kinds that a PDF image takes: grey and RGB of 8 bits, with or without
// alpha, palette indices of 1, 2, 4 or 8 bits.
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
  layout.alpha = type == 4 || type == 6;
  layout.colors = type == 2 || type == 6 ? 3 : 1;
  if (type == 0 || type == 2 || type == 4 || type == 6)
    return depth == 8;
  return type == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8);
}

} // namespace

std::size_t PngLayout::RowBytes() const {
  return (std::size_t(width) * std::size_t(Samples()) * std::size_t(bit_depth) + 7) / 8;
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

namespace {

// Inflates the rows, checking them as InflatesToRows says, into out when given (all of
// the rows), else through a small buffer.
bool Inflate(const PngLayout& layout, unsigned char* out) {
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
    // Into out while rows are owed; past them into the buffer, where any byte is one too many.
    unsigned char* piece = out && made < expected ? out + made : buffer;
    uInt room =
        piece == buffer ? uInt(sizeof buffer) : uInt(std::min<std::uint64_t>(expected - made, 1u << 30));
    z.next_out = piece;
    z.avail_out = room;
    // With no input left, zlib gives what it holds back, or Z_BUF_ERROR for a cut stream.
    status = inflate(&z, Z_NO_FLUSH);
    std::size_t got = room - z.avail_out;
    sound = (status == Z_OK || status == Z_STREAM_END) && got <= expected - made;
    // The filter bytes in this piece: one at each multiple of a row.
    for (std::uint64_t f = (made + row - 1) / row * row; sound && f < made + got; f += row)
      sound = piece[f - made] <= 4;
    made += got;
  }
  inflateEnd(&z);
  // Nothing after the stream's end: no bytes left in its IDAT, no IDAT after it.
  return sound && status == Z_STREAM_END && made == expected && z.avail_in == 0 && next == layout.rows.size();
}

// The PNG predictor of a sample from the same sample to its left (a), above (b) and above left (c).
inline unsigned Paeth(unsigned a, unsigned b, unsigned c) {
  int p = int(a + b) - int(c);
  int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

} // namespace

bool InflatesToRows(const PngLayout& layout) { return Inflate(layout, nullptr); }

bool RowsCanFill(const PngLayout& layout) {
  std::uint64_t packed = 0;
  for (std::string_view part : layout.rows)
    packed += part.size();
  return (std::uint64_t(layout.RowBytes()) + 1) * std::uint64_t(layout.height) <= packed * 1032;
}

bool InflateRows(const PngLayout& layout, unsigned char* rows) { return Inflate(layout, rows); }

bool SplitAlpha(const PngLayout& layout, const unsigned char* rows, unsigned char* colour_rows,
                unsigned char* alpha_rows) {
  const std::size_t width = std::size_t(layout.width), colors = std::size_t(layout.colors);
  const std::size_t samples = colors + 1;
  bool opaque = true;
  for (int y = 0; y < layout.height; y++) {
    const unsigned filter = *rows++;
    *colour_rows++ = std::uint8_t(filter);
    *alpha_rows++ = std::uint8_t(filter);
    const unsigned char* alpha = alpha_rows;
    for (std::size_t x = 0; x < width; x++, rows += samples) {
      for (std::size_t c = 0; c < colors; c++)
        *colour_rows++ = rows[c];
      *alpha_rows++ = rows[colors];
    }
    // While every alpha so far is 255, the filter predicted each from 255s beside and
    // above (zeros past the picture's left and top edges): the alpha is 255 exactly
    // when its filtered byte adds to that prediction to make 255.
    for (std::size_t x = 0; opaque && x < width; x++) {
      const unsigned left = x ? 255 : 0, up = y ? 255 : 0, corner = x && y ? 255 : 0;
      const unsigned predicted = filter == 1   ? left
                                 : filter == 2 ? up
                                 : filter == 3 ? (left + up) / 2
                                 : filter == 4 ? Paeth(left, up, corner)
                                               : 0;
      opaque = std::uint8_t(alpha[x] + predicted) == 255;
    }
  }
  return opaque;
}

} // namespace quibo
