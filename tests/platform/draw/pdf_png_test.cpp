// PNG files in a PDF: the plain kinds go in with their compressed rows as they are, those
// with alpha with their rows split from it, every other kind (and every damaged file) is
// decoded as before; either way the page shows what decoding the file shows.
#include <csetjmp>
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "platform/codecs/image_codecs.h"
#include "platform/draw/drawing_draw.h"
#include "platform/draw/image_draw.h"
#include "platform/draw/png_layout.h"
#include "platform/pdf/pdf_draw.h"
#include "tests/platform/draw/test_util.h"

namespace quibo {
namespace {

constexpr Size kA4(4960, 7015);
constexpr int kWidth = 7, kHeight = 5;
// Each pixel 120 dots wide: 12 device pixels at 72 dpi, so that every pixel shows.
const Rect kBox(600, 600, 600 + kWidth * 120, 600 + kHeight * 120);

// The alpha of a picture with an alpha channel.
enum class Alpha { kVaried, kOpaque, kOneClearPixel };

struct Kind {
  const char* name;
  int type;  // PNG colour type
  int depth; // bits a sample
  bool interlaced = false;
  bool transparent = false; // a tRNS chunk
  int palette = 0;          // entries, fewer than the indices used: the rest show black
  Alpha alpha = Alpha::kVaried;
};

void Append(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void NoFlush(png_structp) {}

// A small picture of the kind, its samples varied in every pixel, its rows split into
// several IDAT chunks, with a gamma chunk (which our decoder leaves aside). When not
// interlaced its rows are written under the filters 4, 0, 1, 2, 3 in turn, so that every
// filter is met (the first asks libpng for the row above).
std::string MakePng(const Kind& k) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_compression_buffer_size(png, 40);
    png_set_check_for_invalid_index(png, 0);
    png_set_IHDR(png, info, kWidth, kHeight, k.depth, k.type,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (int i = 0; i < k.palette; i++)
      palette.push_back(png_color{png_byte(40 + i * 50), png_byte(200 - i * 30), png_byte(i * 70 % 256)});
    if (k.palette)
      png_set_PLTE(png, info, palette.data(), k.palette);
    if (k.transparent) {
      png_byte alpha[1] = {0};
      png_color_16 colour{};
      png_set_tRNS(png, info, alpha, k.type == PNG_COLOR_TYPE_PALETTE ? 1 : 0, &colour);
    }
    png_set_gAMA(png, info, 0.3);
    png_write_info(png, info);
    png_set_interlace_handling(png);
    std::size_t row_bytes = png_get_rowbytes(png, info);
    const int samples = std::max(1, int(row_bytes * 8 / kWidth / k.depth));
    const bool alpha = k.type & PNG_COLOR_MASK_ALPHA;
    std::vector<std::vector<png_byte>> rows(kHeight, std::vector<png_byte>(row_bytes));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < kHeight; y++) {
      for (std::size_t x = 0; x < row_bytes; x++)
        rows[y][x] = png_byte(k.type == PNG_COLOR_TYPE_PALETTE && k.depth == 8 ? (x + 2 * y) % 6
                                                                               : x * 37 + y * 91 + 13);
      // The transparent colour (zero) in one pixel.
      rows[y][0] = y == 2 ? 0 : rows[y][0] | 1;
      if (alpha && k.depth == 8 && k.alpha != Alpha::kVaried)
        for (int x = 0; x < kWidth; x++)
          rows[y][x * samples + samples - 1] = k.alpha == Alpha::kOneClearPixel && x == 4 && y == 3 ? 0 : 255;
      pointers.push_back(rows[y].data());
    }
    if (k.interlaced) {
      png_write_image(png, pointers.data());
    } else {
      static const int kFilters[] = {PNG_FILTER_PAETH, PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP,
                                     PNG_FILTER_AVG};
      for (int y = 0; y < kHeight; y++) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilters[y % 5]);
        png_write_row(png, pointers[y]);
      }
    }
    png_write_end(png, info);
  } else {
    out.clear();
  }
  png_destroy_write_struct(&png, &info);
  return out;
}

struct Chunk {
  std::string type;
  std::size_t data = 0, length = 0; // where its data lies in the file
};

std::vector<Chunk> Chunks(const std::string& png) {
  std::vector<Chunk> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    std::size_t length = (std::size_t(std::uint8_t(png[at])) << 24) | (std::uint8_t(png[at + 1]) << 16) |
                         (std::uint8_t(png[at + 2]) << 8) | std::uint8_t(png[at + 3]);
    chunks.push_back({png.substr(at + 4, 4), at + 8, length});
    at += length + 12;
  }
  return chunks;
}

std::vector<Chunk> Idats(const std::string& png) {
  std::vector<Chunk> idats;
  for (const Chunk& c : Chunks(png))
    if (c.type == "IDAT")
      idats.push_back(c);
  return idats;
}

// The data of the IDAT chunks, one after the other.
std::string IdatBytes(const std::string& png) {
  std::string rows;
  for (const Chunk& c : Idats(png))
    rows += png.substr(c.data, c.length);
  return rows;
}

// The CRC of the chunk made right again.
void MendCrc(std::string& png, const Chunk& c) {
  std::uint32_t crc =
      std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + c.data - 4), uInt(c.length + 4)));
  for (int i = 0; i < 4; i++)
    png[c.data + c.length + i] = char(crc >> (24 - 8 * i));
}

// The rows, inflated: each after its filter byte.
std::string InflatedRows(const std::string& png) {
  std::string packed = IdatBytes(png), rows(1 << 16, '\0');
  uLongf size = uLongf(rows.size());
  if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                 uLong(packed.size())) != Z_OK)
    return "";
  rows.resize(size);
  return rows;
}

// The file with its IDAT chunks made one, holding rows (each after its filter byte)
// compressed afresh: sound chunks around rows that may not be.
std::string WithRows(const std::string& png, const std::string& rows) {
  std::vector<Chunk> idats = Idats(png);
  std::string packed(compressBound(uLong(rows.size())), '\0');
  uLongf size = uLongf(packed.size());
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
           uLong(rows.size()));
  packed.resize(size);
  std::string out = png.substr(0, idats.front().data - 8);
  for (int i = 0; i < 4; i++)
    out += char(packed.size() >> (24 - 8 * i));
  out += "IDAT" + packed + "0000";
  MendCrc(out, Idats(out).front());
  return out + png.substr(idats.back().data + idats.back().length + 4);
}

const Kind kPlain = {"rgb", PNG_COLOR_TYPE_RGB, 8};

// The page of a PDF holding the picture drawn into kBox; path names the file.
Image Render(const std::string& name, const std::string& file) {
  return test::RenderPdfPage(test::WriteOutput("pdf_png_" + name + ".pdf", file), 1, 72);
}

// The page as decoding shows the picture: its pixels, or the frame of a damaged one.
Image RenderDecoded(const std::string& name, const std::string& png) {
  PdfDraw pdf(kA4);
  Image img = StreamRaster::LoadFromString(png);
  if (img.IsEmpty())
    DrawPlaceholder(pdf, kBox, "PNG");
  else
    pdf.DrawImage(kBox.left, kBox.top, kBox.Width(), kBox.Height(), img);
  return Render(name + "_decoded", pdf.Finish());
}

bool SamePixels(const Image& a, const Image& b) {
  if (a.IsEmpty() || a.GetSize() != b.GetSize())
    return false;
  return std::memcmp(a.begin(), b.begin(), std::size_t(a.GetLength()) * sizeof(RGBA)) == 0;
}

// The plain kinds' compressed rows go in as they are; the rows of those with alpha go in
// split from it under the same filters, with a soft mask unless every pixel is opaque.
TEST(PdfPng, PlainKindsGoInWithTheirRowsAsTheyAreAndShowTheirPixels) {
  const Kind kinds[] = {
      kPlain,
      {"grey", PNG_COLOR_TYPE_GRAY, 8},
      {"palette-8", PNG_COLOR_TYPE_PALETTE, 8, false, false, 4},
      {"palette-4", PNG_COLOR_TYPE_PALETTE, 4, false, false, 5},
      {"palette-2", PNG_COLOR_TYPE_PALETTE, 2, false, false, 3},
      {"palette-1", PNG_COLOR_TYPE_PALETTE, 1, false, false, 2},
      {"alpha", PNG_COLOR_TYPE_RGB_ALPHA, 8},
      {"alpha-opaque", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 0, Alpha::kOpaque},
      {"alpha-one-clear", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 0, Alpha::kOneClearPixel},
      {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"grey-alpha-opaque", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, 0, Alpha::kOpaque},
      {"grey-alpha-one-clear", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, 0, Alpha::kOneClearPixel},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    std::string png = MakePng(k);
    std::string rows = InflatedRows(png), filters;
    for (std::size_t at = 0; at < rows.size(); at += rows.size() / kHeight)
      filters += char('0' + rows[at]);
    ASSERT_EQ(filters, "40123");
    PngLayout layout;
    ASSERT_TRUE(ReadPngLayout(png, layout));
    PdfDraw pdf(kA4);
    ASSERT_TRUE(pdf.DrawPng(kBox, png));
    std::string file = pdf.Finish();
    EXPECT_NE(file.find(" /Predictor 15 "), std::string::npos);
    EXPECT_EQ(file.find("stream\n" + IdatBytes(png) + "\nendstream") != std::string::npos, !layout.alpha);
    EXPECT_EQ(file.find("/SMask") != std::string::npos, layout.alpha && k.alpha != Alpha::kOpaque);
    Image page = Render(k.name, file), decoded = RenderDecoded(k.name, png);
    EXPECT_TRUE(SamePixels(page, decoded))
        << test::SaveImage(std::string("pdf_png_") + k.name + ".png", page);
  }
}

TEST(PdfPng, OtherKindsAndDamagedFilesAreDecodedAsBefore) {
  std::string plain = MakePng(kPlain);
  std::vector<Chunk> idats = Idats(plain);
  ASSERT_GT(idats.size(), 1u);
  const Chunk& first = idats.front();
  const Chunk& last = idats.back();
  std::string bad_crc = plain, cut = plain.substr(0, last.data + last.length / 2), bad_zlib = plain;
  bad_crc[last.data] = char(bad_crc[last.data] ^ 0x55);
  // The zlib header of the rows made wrong, its chunk's CRC made right.
  bad_zlib[first.data + 1] = char(bad_zlib[first.data + 1] ^ 0x01);
  MendCrc(bad_zlib, first);
  // Rows that inflate wrong inside sound chunks, with alpha and without: a filter byte
  // no reader knows, a byte short, a byte too many.
  std::string alpha = MakePng({"", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 0, Alpha::kOpaque});
  std::string plain_rows = InflatedRows(plain), alpha_rows = InflatedRows(alpha);
  ASSERT_FALSE(plain_rows.empty() || alpha_rows.empty());
  std::string plain_filter_5 = plain_rows, alpha_filter_5 = alpha_rows;
  plain_filter_5[plain_rows.size() / kHeight * 3] = 5;
  alpha_filter_5[alpha_rows.size() / kHeight * 3] = 5;
  const struct {
    const char* name;
    std::string png;
  } cases[] = {
      {"interlaced", MakePng({"", PNG_COLOR_TYPE_RGB, 8, true})},
      {"alpha-interlaced", MakePng({"", PNG_COLOR_TYPE_RGB_ALPHA, 8, true})},
      {"alpha-16-bit", MakePng({"", PNG_COLOR_TYPE_RGB_ALPHA, 16})},
      {"rgb-trns", MakePng({"", PNG_COLOR_TYPE_RGB, 8, false, true})},
      {"palette-trns", MakePng({"", PNG_COLOR_TYPE_PALETTE, 8, false, true, 4})},
      {"grey-trns", MakePng({"", PNG_COLOR_TYPE_GRAY, 8, false, true})},
      {"16-bit", MakePng({"", PNG_COLOR_TYPE_RGB, 16})},
      {"grey-4-bit", MakePng({"", PNG_COLOR_TYPE_GRAY, 4})},
      {"bad-crc", bad_crc},
      {"cut-in-rows", cut},
      {"bad-zlib", bad_zlib},
      {"alpha-cut-in-rows", alpha.substr(0, Idats(alpha).back().data + Idats(alpha).back().length / 2)},
      {"filter-5", WithRows(plain, plain_filter_5)},
      {"alpha-filter-5", WithRows(alpha, alpha_filter_5)},
      {"rows-short", WithRows(plain, plain_rows.substr(0, plain_rows.size() - 1))},
      {"alpha-rows-short", WithRows(alpha, alpha_rows.substr(0, alpha_rows.size() - 1))},
      {"rows-long", WithRows(plain, plain_rows + '\0')},
      {"alpha-rows-long", WithRows(alpha, alpha_rows + '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.png.size(), 60u);
    {
      PdfDraw pdf(kA4);
      EXPECT_FALSE(pdf.DrawPng(kBox, c.png));
    }
    // Drawn as a picture file is: decoded where the PDF does not take it.
    PdfDraw pdf(kA4);
    DrawPng(pdf, kBox, c.png);
    std::string file = pdf.Finish();
    EXPECT_EQ(file.find("/Predictor"), std::string::npos);
    Image page = Render(c.name, file), decoded = RenderDecoded(c.name, c.png);
    EXPECT_TRUE(SamePixels(page, decoded))
        << test::SaveImage(std::string("pdf_png_") + c.name + ".png", page);
  }
}

// A recording of a page to print, as printing makes one.
class PrintRecorder : public DrawingDraw {
 public:
  explicit PrintRecorder(Size sz) : DrawingDraw(sz, true) {}
  unsigned GetInfo() const override { return DOTS | PRINTER; }
};

// A page recorded for printing keeps the file whole: a PDF takes its rows (as they are,
// or split from their alpha), a target of pixels decodes it; a recording for the screen
// keeps the pixels.
TEST(PdfPng, ARecordedPageKeepsTheFileForTheTargetItIsReplayedOn) {
  const Kind kinds[] = {
      kPlain, {"alpha-one-clear", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 0, Alpha::kOneClearPixel}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    std::string png = MakePng(k);
    Image pixels = StreamRaster::LoadFromString(png);
    ASSERT_FALSE(pixels.IsEmpty());
    PrintRecorder rec(kA4);
    DrawPng(rec, kBox, png);
    Drawing page = rec.GetResult();
    EXPECT_TRUE(page.GetImages().empty());

    PdfDraw pdf(kA4);
    ReplayDrawing(pdf, Rect(kA4), page);
    std::string file = pdf.Finish();
    EXPECT_NE(file.find(" /Predictor 15 "), std::string::npos);
    const bool has_alpha = k.type & PNG_COLOR_MASK_ALPHA;
    EXPECT_EQ(file.find("stream\n" + IdatBytes(png) + "\nendstream") != std::string::npos, !has_alpha);
    const std::string name = std::string("recorded-") + k.name;
    EXPECT_TRUE(SamePixels(Render(name, file), RenderDecoded(name, png)));

    // Recorded at the picture's size, replayed (from its stored form) onto pixels.
    const Rect whole(0, 0, kWidth, kHeight);
    PrintRecorder small(whole.GetSize());
    DrawPng(small, whole, png);
    ImageDraw screen(whole.GetSize());
    ReplayDrawing(screen, whole, Drawing::Deserialize(small.GetResult().Serialize()));
    // The clear pixel shows what it is drawn over, as when the pixels are drawn.
    ImageDraw drawn(whole.GetSize());
    drawn.DrawImage(0, 0, pixels);
    EXPECT_TRUE(SamePixels(screen.GetImage(), has_alpha ? drawn.GetImage() : pixels));

    DrawingDraw plain(kA4, true);
    DrawPng(plain, kBox, png);
    EXPECT_EQ(plain.GetResult().GetImages().size(), 1u);
  }
}

} // namespace
} // namespace quibo
