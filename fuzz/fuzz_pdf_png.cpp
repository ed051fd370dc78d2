// PNG files go into a PDF with their compressed rows as they stand, or split from their
// alpha, after their chunks and rows are checked: whatever the bytes, the file must reach
// the PDF only when sound, or be decoded (or refused) as any picture is. The chunks'
// CRCs are set right first, so that the fuzzer's changes reach the rows, not only the
// CRC check.
#include "platform/codecs/image_codecs.h"
#include "platform/pdf/pdf_draw.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::uint32_t Big32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Gives every whole chunk after the signature the CRC of its type and data.
void SetCrcs(std::string& png) {
  auto* b = reinterpret_cast<unsigned char*>(png.data());
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = Big32(b + at);
    if (length > png.size() - at - 12)
      break;
    const uLong crc = crc32(0, b + at + 4, uInt(length + 4));
    unsigned char* out = b + at + 8 + length;
    out[0] = (unsigned char)(crc >> 24);
    out[1] = (unsigned char)(crc >> 16);
    out[2] = (unsigned char)(crc >> 8);
    out[3] = (unsigned char)crc;
    at += 12 + length;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  RegisterPNGRaster();
  std::string png(reinterpret_cast<const char*>(data), size);
  SetCrcs(png);
  PdfDraw pdf(Size(4960, 7015));
  // Drawn whole, and smaller than its pixels (decoded and scaled then).
  pdf.DrawPngFile(Rect(100, 100, 4100, 4100), png);
  pdf.DrawPngFile(Rect(100, 100, 104, 104), png);
  pdf.Finish();
  return 0;
}
