// The built-in decoder kinds, made by the registry in image_codecs.cpp. Internal to
// platform/draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/draw/image_codecs.h"

namespace quibo::raster_codecs {

std::unique_ptr<RasterDecoder> MakePngDecoder();
std::unique_ptr<RasterDecoder> MakeJpegDecoder();
// BMP, GIF, TIFF, ICO and the other raster formats of gdk-pixbuf (not SVG).
std::vector<std::unique_ptr<RasterDecoder>> MakePixbufDecoders();
// Windows metafiles (WMF, EMF).
std::vector<std::unique_ptr<RasterDecoder>> MakeMetafileDecoders();

// Dots of a side of n pixels at a resolution of ppm pixels per metre (0 when unknown or
// out of range): n * 600 / (ppm * 0.0254), rounded.
int DotsFromPixelsPerMetre(int n, double ppm);

// Little-endian numbers of a picture's header at byte `at`; 0 past the end of d.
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
int DotsFromPixelsPerInch(int n, double ppi);

// Whether every chunk of a PNG before its pixels holds no more than the bytes that follow
// its header. libpng allocates and clears a text or profile chunk at the length it claims
// before it finds the file short: a damaged length in a file of a few bytes would cost
// hundreds of megabytes. The pixels (IDAT) are read piece by piece, and a file cut short
// inside them still tells its size.
bool PngChunksFit(std::string_view data);

} // namespace quibo::raster_codecs
