// The built-in decoder kinds, made by the registry in image_codecs.cpp. Internal to
// platform/codecs.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/codecs/image_codecs.h"
#include "platform/core/little_endian.h"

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

// The little-endian numbers of a picture's header.
using quibo::Le16;
using quibo::Le32;

int DotsFromPixelsPerInch(int n, double ppi);

// Whether every chunk of a PNG before its pixels holds no more than the bytes that follow
// its header. libpng allocates and clears a text or profile chunk at the length it claims
// before it finds the file short: a damaged length in a file of a few bytes would cost
// hundreds of megabytes. The pixels (IDAT) are read piece by piece, and a file cut short
// inside them still tells its size.
bool PngChunksFit(std::string_view data);

} // namespace quibo::raster_codecs
