// Windows metafiles as decoder kinds: WMF rendered by libwmf (its gd device, into PNG),
// EMF turned into SVG by libemf2svg and rendered by librsvg. Sizes come from our own
// reading of the headers, so a metafile is known (and kept) where no library renders it.
// Before a library sees the bytes, their headers are checked against the bytes and their
// records are walked: every record lies within the bytes and the last one ends the file.
//
// Both libraries are opened at their first use and kept apart (dlopen, RTLD_LOCAL):
// libemf2svg brings libuemf, whose wmf_* functions bear the names of libwmf's, and the
// one linked into the program would take the place of the other's, which then crashes.
// (gdk-pixbuf's WMF loader is not used: it never frees the picture it renders.)
#include <dlfcn.h>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/draw/built_in_codecs.h"
#include "platform/draw/svg.h"

namespace quibo {

namespace {

using raster_codecs::Le16;
using raster_codecs::Le32;

std::int64_t Signed16(std::string_view d, std::size_t at) { return std::int16_t(Le16(d, at)); }
std::int64_t Signed32(std::string_view d, std::size_t at) { return std::int32_t(Le32(d, at)); }

// More records than any drawing holds; a longer list is refused unread.
constexpr std::int64_t kMaxRecords = 1 << 20;
// The pixel size a metafile reports is its size at 96 per inch, kept within this side.
constexpr std::int64_t kMaxReportedSide = 4096;

// Pixels of w x h (at least 1 each), fitted within kMaxReportedSide with their aspect
// ratio.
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

// A length in units of which per_inch make an inch, in dots; 0 when out of range.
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

// The functions of libwmf; null members when it is not installed.
struct Libwmf {
  decltype(&wmf_api_create) create = nullptr;
  decltype(&wmf_api_destroy) destroy = nullptr;
  decltype(&wmf_mem_open) mem_open = nullptr;
  decltype(&wmf_scan) scan = nullptr;
  decltype(&wmf_play) play = nullptr;
  decltype(&wmf_gd_function) gd_device = nullptr;
  bool Loaded() const { return create && destroy && mem_open && scan && play && gd_device; }
};

const Libwmf& Wmf() {
  static Libwmf lib = [] {
    Libwmf l;
    void* so = dlopen("libwmf-0.2.so.7", RTLD_NOW | RTLD_LOCAL);
    if (!so)
      return l;
    l.create = reinterpret_cast<decltype(l.create)>(dlsym(so, "wmf_api_create"));
    l.destroy = reinterpret_cast<decltype(l.destroy)>(dlsym(so, "wmf_api_destroy"));
    l.mem_open = reinterpret_cast<decltype(l.mem_open)>(dlsym(so, "wmf_mem_open"));
    l.scan = reinterpret_cast<decltype(l.scan)>(dlsym(so, "wmf_scan"));
    l.play = reinterpret_cast<decltype(l.play)>(dlsym(so, "wmf_play"));
    l.gd_device = reinterpret_cast<decltype(l.gd_device)>(dlsym(so, "wmf_gd_function"));
    return l;
  }();
  return lib;
}

// The length of the PNG file that the gd device wrote at png (it gives no length): its
// chunks up to the end chunk; 0 when that is not found within max bytes.
std::size_t PngLength(const char* png, std::size_t max) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(png);
  std::size_t at = 8;
  while (at + 12 <= max) {
    std::uint64_t length = std::uint64_t(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
    bool end = std::memcmp(p + at + 4, "IEND", 4) == 0;
    if (length > max - at - 12)
      return 0;
    at += std::size_t(length) + 12;
    if (end)
      return at;
  }
  return 0;
}

// The metafile drawn by libwmf into an image of size sz; empty on any fault.
Image RenderWmf(std::string_view d, Size sz) {
  const Libwmf& lib = Wmf();
  if (!lib.Loaded())
    return Image();
  std::lock_guard lock(RenderMutex());
  wmfAPI* api = nullptr;
  wmfAPI_Options options{};
  options.function = lib.gd_device;
  unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (lib.create(&api, flags, &options) != wmf_E_None) {
    if (api)
      lib.destroy(api);
    return Image();
  }
  std::string bytes(d); // read in place
  std::string png;
  wmfD_Rect box;
  if (lib.mem_open(api, reinterpret_cast<unsigned char*>(bytes.data()), long(bytes.size())) == wmf_E_None &&
      lib.scan(api, 0, &box) == wmf_E_None) {
    wmf_gd_t* device = WMF_GD_GetData(api);
    device->type = wmf_gd_png;
    device->width = unsigned(sz.cx);
    device->height = unsigned(sz.cy);
    device->bbox = box;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
    // The PNG of a picture is never larger than its raw pixels with their row filters.
    const std::size_t max = std::size_t(sz.cx + 1) * sz.cy * 4 + 4096;
    if (lib.play(api, 0, &box) == wmf_E_None && device->memory)
      png.assign(device->memory, PngLength(device->memory, max));
  }
  lib.destroy(api); // frees the PNG too
  return png.empty() ? Image() : raster_codecs::MakePngDecoder()->Decode(png);
}

// A metafile is drawn at any size: decoding without one renders it at the size its header
// gives.
class MetafileDecoder : public RasterDecoder {
 public:
  bool IsVector() const override { return true; }
  Image Decode(std::string_view d) const override {
    RasterInfo info;
    return ReadInfo(d, info) ? DecodeAt(d, info.size) : Image();
  }

 protected:
  // A rendered picture at the size asked for, keeping the resolution its header gives.
  static Image AtSize(Image img, Size sz, Size dots) {
    if (!img.IsEmpty() && img.GetSize() != sz)
      img = Rescale(img, sz);
    if (!img.IsEmpty())
      img.SetDots(dots);
    return img;
  }
};

class WmfDecoder : public MetafileDecoder {
 public:
  const char* GetName() const override { return "wmf"; }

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

  Image DecodeAt(std::string_view d, Size sz) const override {
    RasterInfo info;
    if (!ReadInfo(d, info) || !IsImageSizeAllowed(sz.cx, sz.cy))
      return Image();
    return AtSize(RenderWmf(d, sz), sz, info.dots);
  }

 private:
  // The records after the header: each of at least its own 6 bytes, within the bytes and
  // the file size the header records, none longer than the longest record it records
  // (libwmf allocates that much), up to the record that ends the file. window_ext is
  // where the first window extent's parameters are (0: none).
  static bool Walk(std::string_view d, std::size_t& window_ext) {
    const std::size_t start = IsPlaceable(d) ? 22 : 0;
    const std::uint64_t file = std::uint64_t(Le32(d, start + 6)) * 2;
    const std::uint64_t longest = std::uint64_t(Le32(d, start + 12)) * 2;
    if (file < 18 + 6 || file > d.size() - start || longest < 6 || longest > file)
      return false;
    std::size_t at = start + 18;
    for (std::int64_t n = 0; n < kMaxRecords; n++) {
      if (at + 6 > start + file)
        return false;
      std::uint64_t bytes = std::uint64_t(Le32(d, at)) * 2;
      std::uint16_t function = Le16(d, at + 4);
      if (bytes < 6 || bytes > start + file - at || bytes > longest)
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

class EmfDecoder : public MetafileDecoder {
 public:
  const char* GetName() const override { return "emf"; }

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

  Image DecodeAt(std::string_view d, Size sz) const override {
    RasterInfo info;
    Emf2SvgFn convert = Emf2Svg();
    if (!convert || !ReadInfo(d, info) || !IsImageSizeAllowed(sz.cx, sz.cy))
      return Image();
    std::string svg;
    {
      std::lock_guard lock(RenderMutex());
      // The converter takes its input writable. It reads the header's description up to a
      // NUL when the header gives it no length, so zeros follow the bytes it is given.
      std::string bytes(d);
      bytes.append(4, '\0');
      generatorOptions options{};
      options.svgDelimiter = true;
      options.imgWidth = sz.cx;
      options.imgHeight = sz.cy;
      char* out = nullptr;
      size_t length = 0;
      if (convert(bytes.data(), d.size(), &out, &length, &options) && out)
        svg.assign(out, length);
      std::free(out);
    }
    // The SVG keeps the picture's aspect ratio; the picture fills the size it is shown at.
    Rectf box = GetSvgBoundingBox(svg);
    if (!(box.Width() >= 1 && box.Height() >= 1 && box.Width() <= sz.cx + 1 && box.Height() <= sz.cy + 1))
      return Image();
    return AtSize(RenderSvgImage(svg, Size(std::max(1, int(box.Width())), std::max(1, int(box.Height())))),
                  sz, info.dots);
  }

 private:
  // The header within the bytes, then records of at least 8 bytes in steps of 4, within
  // the bytes, up to the record that ends the file.
  static bool Walk(std::string_view d) {
    std::uint64_t at = Le32(d, 4);
    if (at < kEmfHeaderBytes || at > d.size() || at % 4)
      return false;
    // The description (UTF-16 text) lies within the header record.
    std::uint64_t description = Le32(d, 60), offset = Le32(d, 64);
    if (description && (offset < kEmfHeaderBytes || offset + description * 2 > at))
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
