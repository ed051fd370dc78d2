/*
 * Writes an Image to a PNG file of 8-bit RGBA pixels: each row is prefixed with a zero filter byte
 * and compressed with zlib at level 6, and the result is wrapped in IHDR, IDAT and IEND chunks.
 * Returns the written path, or an empty string if compression or writing fails.
 */
#include "test_png.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace quibo::test {

namespace {

void Put32(std::string& s, uint32_t v) {
  // Most significant byte first, as PNG requires.
  for (int sh = 24; sh >= 0; sh -= 8)
    s += char((v >> sh) & 255);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, (uint32_t)data.size());
  std::string td = std::string(type, 4) + data;
  out += td;
  // The CRC covers the type and the data, but not the length.
  Put32(out, (uint32_t)crc32(0, (const Bytef*)td.data(), (uInt)td.size()));
}

} // namespace

std::string SavePng(const std::string& name, const Image& img) {
  std::string raw;
  for (int y = 0; y < img.GetHeight(); y++) {
    // Filter type 0: the row is stored unfiltered.
    raw += '\0';
    for (int x = 0; x < img.GetWidth(); x++) {
      RGBA p = img[y][x];
      raw += char(p.r);
      raw += char(p.g);
      raw += char(p.b);
      raw += char(p.a);
    }
  }
  uLongf zlen = compressBound((uLong)raw.size());
  std::string z(zlen, '\0');
  if (compress2((Bytef*)z.data(), &zlen, (const Bytef*)raw.data(), (uLong)raw.size(), 6) != Z_OK)
    return "";
  z.resize(zlen);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  Put32(ihdr, (uint32_t)img.GetWidth());
  Put32(ihdr, (uint32_t)img.GetHeight());
  ihdr += char(8); // bit depth
  ihdr += char(6); // RGBA
  // Compression, filter and interlace methods, each 0.
  ihdr += std::string(3, '\0');
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  std::filesystem::create_directories(QUIBO_TEST_OUT);
  std::string path = std::string(QUIBO_TEST_OUT) + "/" + name;
  std::ofstream f(path, std::ios::binary);
  f << png;
  return f ? path : "";
}

} // namespace quibo::test
