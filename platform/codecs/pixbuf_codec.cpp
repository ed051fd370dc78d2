// Raster formats other than PNG and JPEG through gdk-pixbuf: BMP, GIF, TIFF, ICO and
// the portable anymaps. Each is a decoder kind of its own, so that only a file whose
// signature matches reaches gdk-pixbuf, and only through that format's loader (never
// its SVG loader: SVG has its own entry).
#include <algorithm>
#include <cctype>
#include <cstring>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/codecs/built_in_codecs.h"

namespace quibo {

namespace {

using raster_codecs::Le16;
using raster_codecs::Le32;

// An LZW code of GIF has at most 12 bits and stands for at most 4096 pixels.
constexpr std::int64_t kMaxGifPixelsPerByte = 4096 * 8 / 12;
// A run-length BMP ends a row in 2 bytes, so a legible one holds at most half a row of
// the widest picture per byte.
constexpr std::int64_t kMaxRleBmpPixelsPerByte = kMaxImageSide / 2;

struct LoadState {
  bool header_only = false; // stop as soon as the size is known
  bool too_big = false;
  Size size;
};

void SizePrepared(GdkPixbufLoader* loader, gint w, gint h, gpointer data) {
  auto* st = static_cast<LoadState*>(data);
  st->size = Size(w, h);
  if (st->header_only) {
    // A size of 0 x 0 makes the loader stop before it allocates anything.
    gdk_pixbuf_loader_set_size(loader, 0, 0);
    return;
  }
  if (!IsImageSizeAllowed(w, h)) {
    // Asking for a tiny size keeps the loader from allocating the huge one; the result
    // is thrown away.
    st->too_big = true;
    gdk_pixbuf_loader_set_size(loader, 1, 1);
  }
}

class PixbufDecoder : public RasterDecoder {
 public:
  PixbufDecoder(const char* name, const char* loader, bool (*accepts)(std::string_view))
      : name_(name), loader_(loader), accepts_(accepts) {}

  const char* GetName() const override { return name_; }
  bool Accepts(std::string_view data) const override { return accepts_(data); }

  // The size alone, before anything is allocated for the pixels, so that a caller's own
  // limit refuses a picture before it is decoded.
  bool ReadInfo(std::string_view data, RasterInfo& info) const override {
    if (!Readable(data))
      return false;
    LoadState st;
    st.header_only = true;
    if (std::strcmp(name_, "pnm") == 0)
      st.size = PnmSize(data);                    // its loader complains on stderr when stopped early
    else if (GdkPixbuf* pb = RunLoader(data, st)) // a loader that did not stop at the size
      g_object_unref(pb);
    if (!IsImageSizeAllowed(st.size.cx, st.size.cy))
      return false;
    info.size = st.size;
    info.dots = Dots(data, st.size);
    info.format = name_;
    return true;
  }

  Image Decode(std::string_view data) const override {
    if (!Readable(data))
      return Image();
    LoadState st;
    GdkPixbuf* pb = RunLoader(data, st);
    Image img = pb && !st.too_big ? FromPixbuf(pb) : Image();
    if (pb)
      g_object_unref(pb);
    if (!img.IsEmpty())
      img.SetDots(Dots(data, img.GetSize()));
    return img;
  }

 private:
  bool Readable(std::string_view data) const {
    return accepts_(data) && data.size() <= std::size_t(kMaxImageFileBytes) && Complete(data);
  }

  // Feeds the bytes to this format's loader; its picture (a reference of the caller's)
  // when the loader finished without a fault.
  GdkPixbuf* RunLoader(std::string_view data, LoadState& st) const {
    GError* error = nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(loader_, &error);
    if (!loader) {
      if (error)
        g_error_free(error);
      return nullptr;
    }
    g_signal_connect(loader, "size-prepared", G_CALLBACK(SizePrepared), &st);
    bool ok =
        gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(data.data()), data.size(), &error);
    if (error) {
      g_error_free(error);
      error = nullptr;
    }
    ok = gdk_pixbuf_loader_close(loader, &error) && ok;
    if (error)
      g_error_free(error);
    GdkPixbuf* pb = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pb)
      g_object_ref(pb);
    g_object_unref(loader);
    return pb;
  }

  // The width and height of a portable anymap's text header; 0 x 0 when it has none.
  static Size PnmSize(std::string_view d) {
    std::size_t at = 2;
    auto number = [&]() -> std::int64_t {
      for (;;) {
        while (at < d.size() && std::isspace(static_cast<unsigned char>(d[at])))
          at++;
        if (at < d.size() && d[at] == '#') {
          while (at < d.size() && d[at] != '\n' && d[at] != '\r')
            at++;
          continue;
        }
        break;
      }
      std::int64_t n = -1;
      while (at < d.size() && d[at] >= '0' && d[at] <= '9' && n <= kMaxImageSide)
        n = std::max<std::int64_t>(n, 0) * 10 + (d[at++] - '0');
      return n;
    };
    const std::int64_t w = number(), h = number();
    return IsImageSizeAllowed(w, h) ? Size(int(w), int(h)) : Size();
  }

  // Whether the file's own lengths say that its bytes can hold the picture: gdk-pixbuf's
  // BMP loader gives back what it has of a file cut short, and its GIF and run-length BMP
  // loaders fill a picture of the header's size however few bytes follow.
  bool Complete(std::string_view data) const {
    if (std::strcmp(name_, "gif") == 0) {
      // The loader allocates the logical screen of an animation before any frame tells
      // its size, so the screen must pass the size cap first and fit the bytes.
      if (data.size() < 10)
        return false;
      int w = std::uint8_t(data[6]) | (std::uint8_t(data[7]) << 8);
      int h = std::uint8_t(data[8]) | (std::uint8_t(data[9]) << 8);
      return IsImageSizeAllowed(w, h) &&
             std::int64_t(w) * h <= std::int64_t(data.size()) * kMaxGifPixelsPerByte;
    }
    if (std::strcmp(name_, "bmp") != 0)
      return true;
    std::uint32_t header = Le32(data, 14);
    std::uint64_t offset = Le32(data, 10);
    if (header < 12 || 14 + std::uint64_t(header) > data.size() || offset > data.size())
      return false;
    std::uint64_t needed = Le32(data, 2); // the file size the header records
    if (header >= 40) {
      std::int64_t w = std::int32_t(Le32(data, 18));
      std::int64_t h = std::int32_t(Le32(data, 22));
      int bpp = std::uint8_t(data[28]) | (std::uint8_t(data[29]) << 8);
      std::uint32_t compression = Le32(data, 30);
      if (h < 0)
        h = -h;
      // The palette the header counts lies before the pixels; the loader sizes its room for
      // it by that count before reading it.
      if (14 + std::uint64_t(header) + std::uint64_t(Le32(data, 46)) * 4 > data.size())
        return false;
      if (compression == 0 && w > 0 && bpp > 0)
        needed = std::max<std::uint64_t>(needed,
                                         offset + std::uint64_t((w * bpp + 31) / 32 * 4) * std::uint64_t(h));
      // Run-length rows: the loader fills the whole picture however little the runs say.
      if ((compression == 1 || compression == 2) &&
          w * h > std::int64_t(data.size()) * kMaxRleBmpPixelsPerByte)
        return false;
    }
    return needed <= data.size();
  }

  // The resolution a BMP records in its info header (pixels per metre).
  Size Dots(std::string_view data, Size sz) const {
    if (std::strcmp(name_, "bmp") != 0 || Le32(data, 14) < 40)
      return Size();
    std::int32_t xppm = std::int32_t(Le32(data, 38)), yppm = std::int32_t(Le32(data, 42));
    Size d(raster_codecs::DotsFromPixelsPerMetre(sz.cx, xppm),
           raster_codecs::DotsFromPixelsPerMetre(sz.cy, yppm));
    return d.cx > 0 && d.cy > 0 ? d : Size();
  }

  static Image FromPixbuf(GdkPixbuf* pb) {
    if (gdk_pixbuf_get_colorspace(pb) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pb) != 8)
      return Image();
    int w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb);
    int n = gdk_pixbuf_get_n_channels(pb);
    bool alpha = gdk_pixbuf_get_has_alpha(pb);
    if ((alpha && n != 4) || (!alpha && n != 3))
      return Image();
    ImageBuffer b(w, h);
    if (b.IsEmpty())
      return Image();
    const guchar* px = gdk_pixbuf_read_pixels(pb);
    int stride = gdk_pixbuf_get_rowstride(pb);
    for (int y = 0; y < h; y++) {
      const guchar* s = px + std::int64_t(y) * stride;
      RGBA* d = b[y];
      for (int x = 0; x < w; x++, s += n)
        d[x] = RGBA{s[0], s[1], s[2], alpha ? s[3] : std::uint8_t(255)};
    }
    return Image(std::move(b));
  }

  const char* name_;
  const char* loader_;
  bool (*accepts_)(std::string_view);
};

bool Starts(std::string_view d, std::string_view sig) { return d.substr(0, sig.size()) == sig; }

} // namespace

namespace raster_codecs {

std::vector<std::unique_ptr<RasterDecoder>> MakePixbufDecoders() {
  std::vector<std::unique_ptr<RasterDecoder>> out;
  out.push_back(std::make_unique<PixbufDecoder>(
      "bmp", "bmp", [](std::string_view d) { return Starts(d, "BM") && d.size() >= 26; }));
  out.push_back(std::make_unique<PixbufDecoder>(
      "gif", "gif", [](std::string_view d) { return Starts(d, "GIF87a") || Starts(d, "GIF89a"); }));
  out.push_back(std::make_unique<PixbufDecoder>("tiff", "tiff", [](std::string_view d) {
    return Starts(d, std::string_view("II*\0", 4)) || Starts(d, std::string_view("MM\0*", 4));
  }));
  out.push_back(std::make_unique<PixbufDecoder>("ico", "ico", [](std::string_view d) {
    return Starts(d, std::string_view("\0\0\1\0", 4)) && d.size() >= 22;
  }));
  out.push_back(std::make_unique<PixbufDecoder>("pnm", "pnm", [](std::string_view d) {
    return d.size() >= 3 && d[0] == 'P' && d[1] >= '1' && d[1] <= '6' &&
           (d[2] == ' ' || d[2] == '\n' || d[2] == '\r' || d[2] == '\t');
  }));
  return out;
}

} // namespace raster_codecs

} // namespace quibo
