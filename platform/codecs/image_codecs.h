// Raster codecs: bytes of an image file in, Image out, and back for PNG.
//
// Decoders are registered kinds (PNG through libpng, JPEG through libjpeg, BMP, GIF,
// TIFF, ICO and the other formats gdk-pixbuf reads, Windows metafiles: WMF and EMF as
// the SVG of the metafile helper, drawn by librsvg); StreamRaster opens bytes with the
// first kind whose signature matches. Every decoder refuses a picture over the image
// limits (image.h) before allocating anything for its pixels, reads only the bytes it
// was given, and gives an empty image for damaged or truncated data.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/draw/image.h"

namespace quibo {

class Draw;

// What a decoder reads from a file's header.
struct RasterInfo {
  Size size;     // pixels
  Size dots;     // physical size in dots (1/600 inch); 0 x 0 when the file records none
  String format; // "png", "jpeg", "bmp", ...
};

class RasterDecoder {
 public:
  virtual ~RasterDecoder() = default;
  virtual const char* GetName() const = 0;
  // True when the bytes start like a file of this kind (signature only).
  virtual bool Accepts(std::string_view data) const = 0;
  // Reads the header; false when it is damaged or the size is over the limits.
  virtual bool ReadInfo(std::string_view data, RasterInfo& info) const = 0;
  // The whole picture with its dots; empty on any fault.
  virtual Image Decode(std::string_view data) const = 0;
  // The picture decoded at about sz (a decoder may decode directly at a smaller size);
  // the base decodes whole and rescales.
  virtual Image DecodeAt(std::string_view data, Size sz) const;
  // How many times smaller than its pixels DecodeAt can decode a picture without holding
  // it whole first (1: it cannot).
  virtual int GetMaxReduction() const { return 1; }
  // True for drawings, which DecodeAt renders at any size as sharp.
  virtual bool IsVector() const { return false; }
};

// Adds a decoder kind (kept for the program's lifetime; the built-in kinds are always
// there). Later kinds are asked after earlier ones.
void RegisterRasterDecoder(std::unique_ptr<RasterDecoder> decoder);
// The built-in PNG decoder is always registered; kept so that start-up code can say so.
void RegisterPNGRaster();

// An image file opened for decoding.
class StreamRaster {
 public:
  // The first registered decoder that accepts the bytes and reads their header; null when
  // none does. The bytes are copied.
  static std::unique_ptr<StreamRaster> OpenWithAnyDecoder(std::string_view data);
  // The header that OpenWithAnyDecoder would open, read without copying the bytes; false
  // when no decoder accepts them.
  static bool ReadInfoWithAnyDecoder(std::string_view data, RasterInfo& info);
  // Reads the rest of the stream (at most the image file limit) and opens that.
  static std::unique_ptr<StreamRaster> OpenWithAnyDecoder(Stream& s);
  // The whole image of the bytes, empty when no decoder accepts them.
  static Image LoadFromString(std::string_view data);

  Size GetSize() const { return info_.size; }
  Size GetDots() const { return info_.dots; }
  const RasterInfo& GetInfo() const { return info_; }
  const String& GetFormat() const { return info_.format; }
  int GetMaxReduction() const;
  bool IsVector() const;
  // The whole image; empty on a fault found while decoding.
  Image GetImage() const;
  // The image at size sz, decoded directly at a reduced size where the decoder can.
  Image GetImage(Size sz) const;
  // GetImage() and GetImage(sz) through the image cache, kept under the bytes
  // themselves: a picture painted again is neither decoded again nor given a new
  // identity, so that a PDF stores it once.
  Image GetCachedImage() const;
  Image GetCachedImage(Size sz) const;

 private:
  const RasterDecoder* decoder_ = nullptr;
  String data_;
  RasterInfo info_;
};

// Largest image file the stream form reads.
constexpr std::int64_t kMaxImageFileBytes = std::int64_t(1) << 30;

// Encoders.
class StreamRasterEncoder {
 public:
  virtual ~StreamRasterEncoder() = default;
  virtual String SaveString(const Image& img) = 0;
  void Save(Stream& s, const Image& img) { s.Put(SaveString(img)); }
};

class PNGEncoder : public StreamRasterEncoder {
 public:
  // bpp 32 writes RGBA, 24 writes RGB (alpha dropped).
  explicit PNGEncoder(int bpp = 32) : bpp_(bpp == 24 ? 24 : 32) {}
  PNGEncoder& Bpp(int bpp) {
    bpp_ = bpp == 24 ? 24 : 32;
    return *this;
  }
  // PNG bytes; the image's dots, when set, go into the resolution chunk. Empty for an
  // empty image.
  String SaveString(const Image& img) override;

 private:
  int bpp_;
};

// The image scaled to sz (area-averaged when smaller, interpolated when larger). The
// dots and the hot spot (scaled) are kept.
Image Rescale(const Image& img, Size sz);
// The part src of img scaled to sz.
Image Rescale(const Image& img, Size sz, const Rect& src);

// JPEG pass-through: a PDF target embeds JPEG bytes unchanged instead of decoding them.
bool IsJpeg(std::string_view data);
// Draws the JPEG bytes scaled into r: embedded as they are on a PDF target, decoded
// (directly at the needed size) on the others.
void DrawJpeg(Draw& w, const Rect& r, const String& jpeg);
// Draws the PNG bytes scaled into r: their compressed rows as they are on a target that
// takes them (a PDF, a printer's recording), decoded elsewhere (a frame when damaged).
void DrawPng(Draw& w, const Rect& r, const String& png);
using IsJpegHookFn = bool (*)(std::string_view data);
using DrawJpegHookFn = void (*)(Draw& w, const Rect& r, const String& jpeg);
IsJpegHookFn GetIsJpegHook();
DrawJpegHookFn GetDrawJpegHook();

} // namespace quibo
