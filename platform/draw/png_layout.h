// Where the parts of a PNG file lie, for a PNG whose compressed rows a PDF image can
// carry as they stand: 8-bit grey or RGB, or palette indices of any depth, not
// interlaced, with no transparency; or whose rows it carries once their alpha is taken
// apart: 8-bit grey or RGB with alpha, not interlaced. Gamma and colour-profile chunks
// are left aside, as our decoder leaves them. Shared by recordings (which keep such
// files whole) and the PDF writer (which embeds their rows); the checks are as strict as
// libpng's or stricter, so that a file passed on shows what decoding it would show.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quibo {

struct PngLayout {
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  int colors = 0;                     // colour samples a pixel: 1 (grey or a palette index) or 3 (RGB)
  bool alpha = false;                 // an alpha sample follows each pixel's colours
  bool palette = false;               // the samples are indices into palette_rgb
  std::string_view palette_rgb;       // the palette's entries, 3 bytes each
  std::vector<std::string_view> rows; // the IDAT chunks' data: one zlib stream, in order

  // Bytes of one row of pixels, without its filter byte.
  std::size_t RowBytes() const;
  // Samples a pixel, its alpha counted.
  int Samples() const { return colors + (alpha ? 1 : 0); }
};

// True when png is such a file with sound chunks (order, lengths and CRCs up to its
// last IDAT); layout then holds views into png. The compressed rows are not inflated.
bool ReadPngLayout(std::string_view png, PngLayout& layout);

// True when the rows inflate to exactly height rows of RowBytes, each after a filter
// byte a PNG reader knows (0-4), and the zlib stream (its checksum too) ends with the
// last IDAT. Inflates through a small buffer: costs no memory for the pixels.
bool InflatesToRows(const PngLayout& layout);

// True when the compressed rows are enough bytes to inflate to the picture's rows
// (deflate makes at most 1032 bytes of one): room for rows that cannot be there is not
// taken.
bool RowsCanFill(const PngLayout& layout);

// The same checks, the rows inflated into rows: height times RowBytes() + 1 bytes, each
// row after its filter byte. False leaves rows in no known state.
bool InflateRows(const PngLayout& layout, unsigned char* rows);

// Splits rows inflated by InflateRows from a layout with alpha into the colours' rows
// and the alpha's rows, each after the row's filter byte as before: rows of a picture of
// `colors` samples a pixel and of one, under the same filters, since every filter
// predicts a sample from the same sample of the pixels beside and above it. True when
// every alpha is 255 (found by undoing the alpha's filters, as a reader would).
bool SplitAlpha(const PngLayout& layout, const unsigned char* rows, unsigned char* colour_rows,
                unsigned char* alpha_rows);

} // namespace quibo
