// Small pictures for the RTF tests, as hexadecimal text the way RTF carries them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <jpeglib.h>

namespace quibo::rtftest {

// A JPEG of w x h pixels whose every line is `row` (w samples of `components`, 1 grey or
// 3 RGB), at the quality given (optimized Huffman tables keep a huge one small).
inline std::string JpegOfRows(int w, int h, int components, int quality, const std::vector<JSAMPLE>& row) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = unsigned(w);
  c.image_height = unsigned(h);
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.optimize_coding = TRUE;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = const_cast<JSAMPLE*>(row.data());
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  std::string bytes(reinterpret_cast<char*>(out), size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

// A red PNG of 4 x 2 pixels, without and with a resolution of 300 pixels per inch.
inline const char* kPng =
    "89504e470d0a1a0a0000000d4948445200000004000000020802000000f0caea340000001049444154789c63f8"
    "cfc000470cc81c006faa07f980dc00280000000049454e44ae426082";
inline const char* kPng300 =
    "89504e470d0a1a0a0000000d4948445200000004000000020802000000f0caea34000000097048597300002e23"
    "00002e230178a53f760000001049444154789c63f8cfc000470cc81c006faa07f980dc00280000000049454e44"
    "ae426082";
// A blue JPEG of 8 x 4 pixels at 96 pixels per inch.
inline const char* kJpeg =
    "ffd8ffe000104a46494600010101006000600000ffdb004300030202020202030202020303030304060404040404"
    "080606050609080a0a090809090a0c0f0c0a0b0e0b09090d110d0e0f101011100a0c12131210130f101010ffdb00"
    "430103030304030408040408100b090b101010101010101010101010101010101010101010101010101010101010"
    "1010101010101010101010101010101010101010ffc00011080004000803011100021101031101ffc40014000100"
    "000000000000000000000000000009ffc40014100100000000000000000000000000000000ffc400150101010000"
    "0000000000000000000000000609ffc40014110100000000000000000000000000000000ffda000c030100021103"
    "11003f003dd54c1dffd9";
// The same 3 x 2 bitmap as a BMP file and as the bare bitmap RTF holds.
inline const char* kBmp =
    "424d4e0000000000000036000000280000000300000002000000010018000000000018000000000000000000"
    "000000000000000000000000ff0000ff0000ff0000000000ff0000ff0000ff000000";

inline std::string Hex(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    const char* d = "0123456789abcdef";
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}
inline std::string Bytes(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

} // namespace quibo::rtftest
