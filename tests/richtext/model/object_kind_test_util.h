// Shared pieces of the object kind tests: a target that records what is painted on it,
// fixture files and hand-made image files.
#pragma once

#include <string>
#include <vector>

#include <zlib.h>

#include "platform/core/file.h"
#include "platform/draw/image.h"
#include "platform/draw/nil_draw.h"

namespace quibo {

class PaintLog : public NilDraw {
 public:
  struct RectOp {
    Rect r;
    Color color;
  };
  struct ImageOp {
    Rect r;   // where it was drawn
    Size img; // the size of the image handed over
  };
  std::vector<RectOp> rects;
  std::vector<ImageOp> images;
  std::vector<WString> texts;
  int drawings = 0;

  bool IsPaintingOp(const Rect&) const override { return true; }
  void DrawRectOp(int x, int y, int cx, int cy, Color c) override {
    rects.push_back({RectC(x, y, cx, cy), c});
  }
  void DrawImageOp(int x, int y, int cx, int cy, const Image& img, const Rect&, Color) override {
    images.push_back({RectC(x, y, cx, cy), img.GetSize()});
  }
  void DrawTextOp(int, int, const char32_t* text, int count, Font, Color, const int*) override {
    texts.push_back(WString(text, count));
  }
  void DrawDrawingOp(const Rect&, const Drawing&) override { drawings++; }
};

inline String TestFile(const char* name) {
  return LoadFile(String(QUIBO_TEST_DATA) + "/" + name).value_or(String());
}

// A path in the tests' output folder (made when missing).
inline String TestOutPath(const char* name) {
  RealizeDirectory(QUIBO_TEST_OUT);
  return String(QUIBO_TEST_OUT) + "/" + name;
}

// A PNG chunk with its length and CRC.
inline void PutPngChunk(String& png, const char* type, const String& body) {
  auto put32 = [&](uint32_t v) {
    for (int i = 3; i >= 0; i--)
      png += char((v >> (8 * i)) & 0xff);
  };
  put32(uint32_t(body.size()));
  String tb = String(type, 4) + body;
  png += tb;
  put32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(tb.data()), uInt(tb.size()))));
}

// A PNG whose header claims w x h RGBA pixels and whose data is `idat` (compressed).
inline String HandMadePng(uint32_t w, uint32_t h, const String& idat) {
  String png("\x89PNG\r\n\x1a\n", 8);
  String ihdr;
  for (uint32_t v : {w, h})
    for (int i = 3; i >= 0; i--)
      ihdr += char((v >> (8 * i)) & 0xff);
  ihdr += String("\x08\x06\x00\x00\x00", 5);
  PutPngChunk(png, "IHDR", ihdr);
  PutPngChunk(png, "IDAT", idat);
  PutPngChunk(png, "IEND", String());
  return png;
}

// n zero bytes, compressed (a small string that inflates to n bytes).
inline String ZlibZeros(size_t n) {
  std::vector<Bytef> zeros(n);
  uLongf len = compressBound(uLong(n));
  std::vector<Bytef> out(len);
  compress2(out.data(), &len, zeros.data(), uLong(n), 9);
  return String(reinterpret_cast<const char*>(out.data()), len);
}

} // namespace quibo
