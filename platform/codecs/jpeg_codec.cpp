// JPEG through libjpeg: the decoder kind, with the density giving the physical size.
// libjpeg reports errors by calling error_exit, which here jumps back by longjmp.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/codecs/built_in_codecs.h"

namespace quibo {

namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  bool truncated = false;
};

void ErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

void EmitMessage(j_common_ptr cinfo, int level) {
  // A warning about data ending early means the picture is incomplete.
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
    err->truncated = true;
}

void OutputMessage(j_common_ptr) {}

Size DensityDots(const jpeg_decompress_struct& c) {
  if (c.X_density == 0 || c.Y_density == 0)
    return Size();
  using namespace raster_codecs;
  Size d;
  if (c.density_unit == 1)
    d = Size(DotsFromPixelsPerInch(int(c.image_width), c.X_density),
             DotsFromPixelsPerInch(int(c.image_height), c.Y_density));
  else if (c.density_unit == 2)
    d = Size(DotsFromPixelsPerMetre(int(c.image_width), c.X_density * 100.0),
             DotsFromPixelsPerMetre(int(c.image_height), c.Y_density * 100.0));
  return d.cx > 0 && d.cy > 0 ? d : Size();
}

// Huffman coding spends at least one bit on every 8 x 8 block of the picture's finest
// component, so its bytes bound its pixels; a header that claims more is damaged.
constexpr std::int64_t kMaxHuffmanPixelsPerByte = 8 * 64;
// What libjpeg may hold besides the picture: a progressive picture keeps all its
// coefficients, whatever size it is decoded at.
constexpr long kMaxDecoderMemory = 256L << 20;

class JpegDecoder : public RasterDecoder {
 public:
  const char* GetName() const override { return "jpeg"; }

  bool Accepts(std::string_view data) const override {
    return data.size() >= 3 && std::uint8_t(data[0]) == 0xFF && std::uint8_t(data[1]) == 0xD8 &&
           std::uint8_t(data[2]) == 0xFF;
  }

  bool ReadInfo(std::string_view data, RasterInfo& info) const override {
    return Run(data, 1, info, nullptr);
  }

  int GetMaxReduction() const override { return 8; }

  Image Decode(std::string_view data) const override {
    RasterInfo info;
    ImageBuffer b;
    return Run(data, 1, info, &b) ? Image(std::move(b)) : Image();
  }

  // Decodes at 1/2, 1/4 or 1/8 of the size when that still covers sz, then rescales:
  // a large photograph shown small is never held at its full size.
  Image DecodeAt(std::string_view data, Size sz) const override {
    RasterInfo info;
    if (!ReadInfo(data, info) || sz.IsEmpty())
      return Image();
    int denom = 1;
    while (denom < 8 && info.size.cx / (denom * 2) >= sz.cx && info.size.cy / (denom * 2) >= sz.cy)
      denom *= 2;
    ImageBuffer b;
    if (!Run(data, denom, info, &b))
      return Image();
    Image img(std::move(b));
    return img.GetSize() == sz ? img : Rescale(img, sz);
  }

 private:
  static bool Run(std::string_view data, int denom, RasterInfo& info, ImageBuffer* out) {
    if (data.size() < 3 || data.size() > std::size_t(kMaxImageFileBytes))
      return false;
    jpeg_decompress_struct c;
    ErrorManager err;
    c.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = EmitMessage;
    err.pub.output_message = OutputMessage;
    std::vector<JSAMPLE> row;
    volatile bool ok = false;
    if (setjmp(err.jump) == 0) {
      jpeg_create_decompress(&c);
      c.mem->max_memory_to_use = kMaxDecoderMemory;
      jpeg_mem_src(&c, reinterpret_cast<const unsigned char*>(data.data()),
                   static_cast<unsigned long>(data.size()));
      if (jpeg_read_header(&c, TRUE) == JPEG_HEADER_OK && IsImageSizeAllowed(c.image_width, c.image_height) &&
          (c.arith_code || std::int64_t(c.image_width) * c.image_height <=
                               std::int64_t(data.size()) * kMaxHuffmanPixelsPerByte)) {
        info.size = Size(int(c.image_width), int(c.image_height));
        info.dots = DensityDots(c);
        info.format = "jpeg";
        if (!out) {
          ok = true;
        } else {
          bool cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
          c.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
          c.scale_num = 1;
          c.scale_denom = unsigned(denom);
          jpeg_start_decompress(&c);
          int w = int(c.output_width), h = int(c.output_height);
          *out = ImageBuffer(w, h);
          if (!out->IsEmpty() && c.output_components == 4) {
            row.resize(std::size_t(w) * 4);
            // Adobe writes CMYK inverted; others (rare) do not.
            bool inverted = c.saw_Adobe_marker;
            while (c.output_scanline < c.output_height && !err.truncated) {
              int y = int(c.output_scanline);
              JSAMPROW dest = cmyk ? row.data() : reinterpret_cast<JSAMPROW>((*out)[y]);
              if (jpeg_read_scanlines(&c, &dest, 1) != 1)
                break;
              if (cmyk) {
                RGBA* d = (*out)[y];
                for (int x = 0; x < w; x++) {
                  int C = row[4 * x], M = row[4 * x + 1], Y = row[4 * x + 2], K = row[4 * x + 3];
                  if (!inverted) {
                    C = 255 - C;
                    M = 255 - M;
                    Y = 255 - Y;
                    K = 255 - K;
                  }
                  d[x] = RGBA{std::uint8_t(C * K / 255), std::uint8_t(M * K / 255), std::uint8_t(Y * K / 255),
                              255};
                }
              }
            }
            if (c.output_scanline == c.output_height && !err.truncated) {
              jpeg_finish_decompress(&c);
              if (!err.truncated) {
                out->SetDots(info.dots); // the physical size does not change with the scale
                ok = true;
              }
            }
          }
        }
      }
    }
    jpeg_destroy_decompress(&c);
    if (!ok && out)
      *out = ImageBuffer();
    return ok;
  }
};

} // namespace

namespace raster_codecs {
std::unique_ptr<RasterDecoder> MakeJpegDecoder() { return std::make_unique<JpegDecoder>(); }
} // namespace raster_codecs

} // namespace quibo
