// Where the parts of a PNG file lie, for a PNG whose compressed rows a PDF image can
// carry as they stand: 8-bit grey or RGB, or palette indices of any depth, not
// interlaced, with no transparency. Gamma and colour-profile chunks are left aside, as
// our decoder leaves them. Shared by recordings (which keep such files whole) and the
// PDF writer (which embeds their rows); the checks are as strict as libpng's or
// stricter, so that a file passed on shows what decoding it would show.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quibo {

struct PngLayout {
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  int colors = 0;                     // samples a pixel: 1 (grey or a palette index) or 3 (RGB)
  bool palette = false;               // the samples are indices into palette_rgb
  std::string_view palette_rgb;       // the palette's entries, 3 bytes each
  std::vector<std::string_view> rows; // the IDAT chunks' data: one zlib stream, in order

  // Bytes of one row of pixels, without its filter byte.
  std::size_t RowBytes() const;
};

// True when png is such a file with sound chunks (order, lengths and CRCs up to its
// last IDAT); layout then holds views into png. The compressed rows are not inflated.
bool ReadPngLayout(std::string_view png, PngLayout& layout);

// True when the rows inflate to exactly height rows of RowBytes, each after a filter
// byte a PNG reader knows (0-4), and the zlib stream (its checksum too) ends with the
// last IDAT. Inflates through a small buffer: costs no memory for the pixels.
bool InflatesToRows(const PngLayout& layout);

} // namespace quibo
