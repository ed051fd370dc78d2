// PNG through libpng: the decoder kind and the encoder. libpng reports errors by
// longjmp; everything that must be released is created before the setjmp point.
#include <csetjmp>
#include <cstdint>
#include <cstring>

#include <png.h>

#include "platform/codecs/built_in_codecs.h"

namespace quibo {

namespace {

// Read cursor for ReadFromMemory: pos counts the bytes already handed to libpng.
struct ReadSource {
  std::string_view data;
  std::size_t pos = 0;
};

// A request past the end goes to png_error, which reaches Failed and so returns to the setjmp in
// Run with ok still false.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
  if (n > src->data.size() - src->pos)
    png_error(png, "truncated");
  std::memcpy(out, src->data.data() + src->pos, n);
  src->pos += n;
}

void Quiet(png_structp, png_const_charp) {}

// Error handler for reading and writing alike: jumps back to the caller's setjmp, which destroys
// the structs and reports failure.
void Failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Deflate packs at most about 1032 bytes into one.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// Whether bytes of a file could hold h rows of rowbytes each (and their filter bytes): a
// header that claims far more is refused before the picture is allocated, so a picture
// costs in proportion to its file.
bool RowsFit(png_size_t rowbytes, png_uint_32 h, std::size_t bytes) {
  // Example: 100 RGBA pixels make 400 bytes a row, so 100 rows need (400 + 1) * 100 = 40100,
  // passed by any file of 39 bytes or more (39 * 1032 = 40248).
  return (std::uint64_t(rowbytes) + 1) * h <= std::uint64_t(bytes) * kMaxDeflateRatio;
}

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

class PngDecoder : public RasterDecoder {
 public:
  const char* GetName() const override { return "png"; }

  bool Accepts(std::string_view data) const override {
    return data.size() >= 8 && std::memcmp(data.data(), kSignature, 8) == 0;
  }

  // Without a buffer, Run stops after the header, so nothing is allocated for pixels.
  bool ReadInfo(std::string_view data, RasterInfo& info) const override { return Run(data, info, nullptr); }

  Image Decode(std::string_view data) const override {
    RasterInfo info;
    ImageBuffer b;
    if (!Run(data, info, &b))
      return Image();
    return Image(std::move(b));
  }

 private:
  // Reads the header into info and, when out is given, the pixels into it.
  static bool Run(std::string_view data, RasterInfo& info, ImageBuffer* out) {
    if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0 || !raster_codecs::PngChunksFit(data))
      return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Failed, Quiet);
    if (!png)
      return false;
    png_infop pi = png_create_info_struct(png);
    if (!pi) {
      png_destroy_read_struct(&png, nullptr, nullptr);
      return false;
    }
    ReadSource src{data, 0};
    std::vector<png_bytep> rows;
    // volatile so its value survives a longjmp back to setjmp; it turns true only at the end of a
    // path that finished.
    volatile bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
      png_set_read_fn(png, &src, ReadFromMemory);
      // libpng also refuses oversized sides, and chunk allocations above 64 MiB, on its own.
      png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
      png_set_chunk_malloc_max(png, 64 << 20);
      png_read_info(png, pi);
      png_uint_32 w = png_get_image_width(png, pi), h = png_get_image_height(png, pi);
      if (IsImageSizeAllowed(w, h) && RowsFit(png_get_rowbytes(png, pi), h, data.size())) {
        info.size = Size(int(w), int(h));
        info.format = "png";
        png_uint_32 rx = 0, ry = 0;
        int unit = 0;
        // Only a pHYs in metres with both values positive gives dots; a conversion to zero or less
        // leaves them empty.
        if (png_get_pHYs(png, pi, &rx, &ry, &unit) && unit == PNG_RESOLUTION_METER && rx > 0 && ry > 0) {
          info.dots = Size(raster_codecs::DotsFromPixelsPerMetre(int(w), rx),
                           raster_codecs::DotsFromPixelsPerMetre(int(h), ry));
          if (info.dots.cx <= 0 || info.dots.cy <= 0)
            info.dots = Size();
        }
        if (!out) {
          ok = true;
        } else {
          // Every colour type becomes 8-bit RGBA: palette and low depths expanded, 16-bit cut to
          // 8, grey copied to RGB, opaque alpha added, and all interlace passes merged.
          png_set_expand(png);
          png_set_strip_16(png);
          png_set_gray_to_rgb(png);
          png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
          png_set_interlace_handling(png);
          png_read_update_info(png, pi);
          // Any row layout other than four bytes a pixel would not match the buffer's rows, so it
          // leaves ok false.
          if (png_get_rowbytes(png, pi) == png_size_t(w) * 4) {
            *out = ImageBuffer::ForOverwrite(Size(int(w), int(h)));
            rows.resize(h);
            for (png_uint_32 y = 0; y < h; y++)
              rows[y] = reinterpret_cast<png_bytep>((*out)[int(y)]);
            png_read_image(png, rows.data());
            out->SetDots(info.dots);
            ok = true;
          }
        }
      }
    }
    // Reached after a normal end and after a longjmp alike; a failed read empties the buffer so no
    // half-filled picture escapes.
    png_destroy_read_struct(&png, &pi, nullptr);
    if (!ok && out)
      *out = ImageBuffer();
    return ok;
  }
};

void WriteToString(png_structp png, png_bytep data, png_size_t n) {
  static_cast<String*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

void NoFlush(png_structp) {}

} // namespace

namespace raster_codecs {

// Walks the chunks after the signature (length, type, data, CRC): true at the first IDAT or at the
// end, false when a length runs past the file.
bool PngChunksFit(std::string_view data) {
  for (std::size_t at = 8; at + 8 <= data.size();) {
    const auto* b = reinterpret_cast<const unsigned char*>(data.data() + at);
    const std::uint32_t length = (std::uint32_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    if (std::memcmp(b + 4, "IDAT", 4) == 0)
      return true;
    if (length > data.size() - at - 8)
      return false;
    // 12 is the length, type and CRC fields together: a 13-byte chunk at offset 8 puts the next
    // chunk at 33.
    at += std::size_t(length) + 12;
  }
  return true;
}

std::unique_ptr<RasterDecoder> MakePngDecoder() { return std::make_unique<PngDecoder>(); }
} // namespace raster_codecs

String PNGEncoder::SaveString(const Image& img) {
  if (img.IsEmpty())
    return String();
  String out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Failed, Quiet);
  if (!png)
    return String();
  png_infop pi = png_create_info_struct(png);
  if (!pi) {
    png_destroy_write_struct(&png, nullptr);
    return String();
  }
  int w = img.GetWidth(), h = img.GetHeight();
  // 32 bits per pixel writes RGBA; any other bpp_ writes RGB and leaves alpha out.
  bool alpha = bpp_ == 32;
  std::vector<png_byte> row(std::size_t(w) * (alpha ? 4 : 3));
  volatile bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &out, WriteToString, NoFlush);
    png_set_IHDR(png, pi, png_uint_32(w), png_uint_32(h), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    Size dots = img.GetDots();
    if (dots.cx > 0 && dots.cy > 0) {
      // Pixels per metre from pixels per 600 dots (an inch): n * 600 / dots / 0.0254.
      auto ppm = [](int n, int d) { return png_uint_32(double(n) * 600 / d / 0.0254 + 0.5); };
      // Example: 600 pixels over 600 dots gives 600 / 0.0254 + 0.5, or 23622 pixels per metre.
      png_set_pHYs(png, pi, ppm(w, dots.cx), ppm(h, dots.cy), PNG_RESOLUTION_METER);
    }
    png_write_info(png, pi);
    for (int y = 0; y < h; y++) {
      const RGBA* s = img[y];
      png_byte* d = row.data();
      for (int x = 0; x < w; x++) {
        *d++ = s[x].r;
        *d++ = s[x].g;
        *d++ = s[x].b;
        if (alpha)
          *d++ = s[x].a;
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, pi);
    ok = true;
  }
  // A longjmp partway through leaves ok false, so nothing written so far is returned.
  png_destroy_write_struct(&png, &pi);
  return ok ? out : String();
}

} // namespace quibo
