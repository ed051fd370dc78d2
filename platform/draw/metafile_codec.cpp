// Windows metafiles as decoder kinds: WMF rendered by gdk-pixbuf's loader of libwmf, EMF
// turned into SVG by libemf2svg and rendered by librsvg. Sizes come from our own reading
// of the headers, so a metafile is known (and kept) where no library renders it. Before a
// library sees the bytes, their records are walked: every record lies within the bytes
// and the last one ends the file.
//
// libemf2svg is opened at its first use and kept apart (dlopen, RTLD_LOCAL): it brings
// libuemf, whose wmf_* functions bear the names of libwmf's, and once linked into the
// program they would take the place of libwmf's in the WMF loader, which then crashes.
#include <dlfcn.h>

#include <emf2svg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/draw/built_in_codecs.h"
#include "platform/draw/svg.h"

namespace quibo {

namespace {

std::uint32_t Le32(std::string_view d, std::size_t at) {
  if (at + 4 > d.size())
    return 0;
  const auto* p = reinterpret_cast<const std::uint8_t*>(d.data() + at);
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
std::uint16_t Le16(std::string_view d, std::size_t at) {
  if (at + 2 > d.size())
    return 0;
  const auto* p = reinterpret_cast<const std::uint8_t*>(d.data() + at);
  return std::uint16_t(p[0] | (p[1] << 8));
}
std::int64_t Signed16(std::string_view d, std::size_t at) { return std::int16_t(Le16(d, at)); }
std::int64_t Signed32(std::string_view d, std::size_t at) { return std::int32_t(Le32(d, at)); }

// More records than any drawing holds; a longer list is refused unread.
constexpr std::int64_t kMaxRecords = 1 << 20;
// The pixel size a metafile reports is its size at 96 per inch, kept within this side.
constexpr std::int64_t kMaxReportedSide = 4096;

// A side of 96 per inch from a length in units of per_inch to the inch, and the picture's
// pixels fitted within kMaxReportedSide with their aspect ratio.
Size FittedPixels(std::int64_t w, std::int64_t h) {
  w = std::max<std::int64_t>(w, 1);
  h = std::max<std::int64_t>(h, 1);
  std::int64_t longer = std::max(w, h);
  if (longer > kMaxReportedSide) {
    w = std::max<std::int64_t>(1, w * kMaxReportedSide / longer);
    h = std::max<std::int64_t>(1, h * kMaxReportedSide / longer);
  }
  return Size(int(w), int(h));
}

int Dots(std::int64_t length, std::int64_t per_inch) {
  std::int64_t d = length * 600 / per_inch;
  return d >= 1 && d <= 1000000 ? int(d) : 0;
}

// The renderers keep state of their own; one picture at a time.
std::mutex& RenderMutex() {
  static std::mutex m;
  return m;
}

// --- WMF --------------------------------------------------------------------------------

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

bool IsPlaceable(std::string_view d) { return Le32(d, 0) == kPlaceableKey; }

// The standard header at at: a memory or disk metafile of version 1 or 3.
bool IsWmfHeader(std::string_view d, std::size_t at) {
  std::uint16_t type = Le16(d, at), header = Le16(d, at + 2), version = Le16(d, at + 4);
  return at + 18 <= d.size() && (type == 1 || type == 2) && header == 9 &&
         (version == 0x100 || version == 0x300);
}

class WmfDecoder : public RasterDecoder {
 public:
  const char* GetName() const override { return "wmf"; }
  bool IsVector() const override { return true; }

  bool Accepts(std::string_view d) const override {
    return IsPlaceable(d) ? IsWmfHeader(d, 22) : IsWmfHeader(d, 0);
  }

  bool ReadInfo(std::string_view d, RasterInfo& info) const override {
    std::size_t window_ext = 0;
    if (!Accepts(d) || !Walk(d, window_ext))
      return false;
    info.format = "wmf";
    info.dots = Size();
    if (IsPlaceable(d)) {
      // The bounding box in units of which "inch" make an inch.
      std::int64_t w = std::abs(Signed16(d, 10) - Signed16(d, 6));
      std::int64_t h = std::abs(Signed16(d, 12) - Signed16(d, 8));
      std::int64_t inch = Le16(d, 14);
      if (inch > 0 && w > 0 && h > 0) {
        info.size = FittedPixels(w * 96 / inch, h * 96 / inch);
        info.dots = Size(Dots(w, inch), Dots(h, inch));
        if (info.dots.cx <= 0 || info.dots.cy <= 0)
          info.dots = Size();
        return true;
      }
    }
    // Without a placeable header the size is its window's extent in its logical units (the
    // document that holds the metafile gives the size it is shown at).
    if (window_ext)
      info.size = FittedPixels(std::abs(Signed16(d, window_ext + 2)), std::abs(Signed16(d, window_ext)));
    else
      info.size = Size(96, 96);
    return true;
  }

  Image Decode(std::string_view d) const override {
    RasterInfo info;
    return ReadInfo(d, info) ? DecodeAt(d, info.size) : Image();
  }

  Image DecodeAt(std::string_view d, Size sz) const override {
    RasterInfo info;
    if (!ReadInfo(d, info) || !IsImageSizeAllowed(sz.cx, sz.cy))
      return Image();
    std::lock_guard lock(RenderMutex());
    Image img = raster_codecs::DecodeWithPixbufLoader("wmf", d, sz);
    if (!img.IsEmpty() && img.GetSize() != sz)
      img = Rescale(img, sz);
    if (!img.IsEmpty())
      img.SetDots(info.dots);
    return img;
  }

 private:
  // The records after the header: each of at least its own 6 bytes, within the bytes,
  // up to the record that ends the file. window_ext is where the first window extent's
  // parameters are (0: none).
  static bool Walk(std::string_view d, std::size_t& window_ext) {
    std::size_t at = (IsPlaceable(d) ? 22 : 0) + 18;
    for (std::int64_t n = 0; n < kMaxRecords; n++) {
      if (at + 6 > d.size())
        return false;
      std::uint64_t bytes = std::uint64_t(Le32(d, at)) * 2;
      std::uint16_t function = Le16(d, at + 4);
      if (bytes < 6 || bytes > d.size() - at)
        return false;
      if (function == 0)
        return true;
      if (function == 0x020C && bytes >= 10 && !window_ext)
        window_ext = at + 6;
      at += std::size_t(bytes);
    }
    return false;
  }
};

// --- EMF --------------------------------------------------------------------------------

constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr std::uint32_t kEmrHeader = 1, kEmrEof = 14;
constexpr std::size_t kEmfHeaderBytes = 88;

using Emf2SvgFn = int (*)(char*, size_t, char**, size_t*, generatorOptions*);

// libemf2svg's converter; null when the library is not installed.
Emf2SvgFn Emf2Svg() {
  static Emf2SvgFn fn = [] {
    void* lib = dlopen("libemf2svg.so.1", RTLD_NOW | RTLD_LOCAL);
    return lib ? reinterpret_cast<Emf2SvgFn>(dlsym(lib, "emf2svg")) : nullptr;
  }();
  return fn;
}

class EmfDecoder : public RasterDecoder {
 public:
  const char* GetName() const override { return "emf"; }
  bool IsVector() const override { return true; }

  bool Accepts(std::string_view d) const override {
    return d.size() >= kEmfHeaderBytes && Le32(d, 0) == kEmrHeader && Le32(d, 40) == kEmfSignature;
  }

  bool ReadInfo(std::string_view d, RasterInfo& info) const override {
    if (!Accepts(d) || !Walk(d))
      return false;
    info.format = "emf";
    // The frame in hundredths of a millimetre; else the bounds in device pixels.
    std::int64_t fw = Signed32(d, 32) - Signed32(d, 24), fh = Signed32(d, 36) - Signed32(d, 28);
    std::int64_t bw = Signed32(d, 16) - Signed32(d, 8) + 1, bh = Signed32(d, 20) - Signed32(d, 12) + 1;
    if (fw > 0 && fh > 0) {
      info.size = FittedPixels(fw * 96 / 2540, fh * 96 / 2540);
      info.dots = Size(Dots(fw, 2540), Dots(fh, 2540));
      if (info.dots.cx <= 0 || info.dots.cy <= 0)
        info.dots = Size();
    } else {
      info.size = bw > 0 && bh > 0 ? FittedPixels(bw, bh) : Size(96, 96);
      info.dots = Size();
    }
    return true;
  }

  Image Decode(std::string_view d) const override {
    RasterInfo info;
    return ReadInfo(d, info) ? DecodeAt(d, info.size) : Image();
  }

  Image DecodeAt(std::string_view d, Size sz) const override {
    RasterInfo info;
    Emf2SvgFn convert = Emf2Svg();
    if (!convert || !ReadInfo(d, info) || !IsImageSizeAllowed(sz.cx, sz.cy))
      return Image();
    std::string svg;
    {
      std::lock_guard lock(RenderMutex());
      std::string bytes(d); // the converter takes its input writable
      generatorOptions options{};
      options.svgDelimiter = true;
      options.imgWidth = sz.cx;
      options.imgHeight = sz.cy;
      char* out = nullptr;
      size_t length = 0;
      if (convert(bytes.data(), bytes.size(), &out, &length, &options) && out)
        svg.assign(out, length);
      std::free(out);
    }
    // The SVG keeps the picture's aspect ratio; the picture fills the size it is shown at.
    Rectf box = GetSvgBoundingBox(svg);
    if (!(box.Width() >= 1 && box.Height() >= 1 && box.Width() <= sz.cx + 1 && box.Height() <= sz.cy + 1))
      return Image();
    Image img = RenderSvgImage(svg, Size(std::max(1, int(box.Width())), std::max(1, int(box.Height()))));
    if (!img.IsEmpty() && img.GetSize() != sz)
      img = Rescale(img, sz);
    if (!img.IsEmpty())
      img.SetDots(info.dots);
    return img;
  }

 private:
  // The header within the bytes, then records of at least 8 bytes in steps of 4, within
  // the bytes, up to the record that ends the file.
  static bool Walk(std::string_view d) {
    std::uint64_t at = Le32(d, 4);
    if (at < kEmfHeaderBytes || at > d.size() || at % 4)
      return false;
    for (std::int64_t n = 0; n < kMaxRecords; n++) {
      if (at + 8 > d.size())
        return false;
      std::uint32_t type = Le32(d, std::size_t(at)), bytes = Le32(d, std::size_t(at + 4));
      if (bytes < 8 || bytes % 4 || bytes > d.size() - at)
        return false;
      if (type == kEmrEof)
        return true;
      at += bytes;
    }
    return false;
  }
};

} // namespace

namespace raster_codecs {

std::vector<std::unique_ptr<RasterDecoder>> MakeMetafileDecoders() {
  std::vector<std::unique_ptr<RasterDecoder>> out;
  out.push_back(std::make_unique<WmfDecoder>());
  out.push_back(std::make_unique<EmfDecoder>());
  return out;
}

} // namespace raster_codecs

} // namespace quibo
