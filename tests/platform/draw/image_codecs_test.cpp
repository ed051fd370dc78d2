#include "platform/codecs/image_codecs.h"

#include <cstring>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/codecs/built_in_codecs.h"
#include "platform/draw/image_cache.h"
#include "tests/platform/draw/huge_pictures.h"
#include "tests/platform/draw/test_util.h"

namespace quibo {
namespace {

std::string Fixture(const std::string& name) {
  return test::ReadFile(std::string(QUIBO_TEST_DATA) + "/images/" + name);
}

bool Near(RGBA a, RGBA b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// Files made with ImageMagick (see tests/data/images/README).
struct FixtureCase {
  const char* file;
  const char* format;
  Size size;
  Size dots;
  Point probe;
  RGBA color;
  int tolerance;
} const kFixtures[] = {
    {"rgb-300dpi.png", "png", Size(48, 24), Size(96, 48), Point(30, 5), RGBA{0, 0, 255, 255}, 0},
    {"rgb-150dpi.jpg", "jpeg", Size(48, 24), Size(192, 96), Point(5, 5), RGBA{255, 0, 0, 255}, 8},
    {"rgb-72dpi.bmp", "bmp", Size(30, 10), Size(250, 83), Point(20, 5), RGBA{0, 0, 255, 255}, 0},
    {"gray-interlaced-16bit.png", "png", Size(16, 8), Size(), Point(3, 3), RGBA{128, 128, 128, 255}, 1},
    {"palette.png", "png", Size(16, 8), Size(), Point(9, 1), RGBA{0, 0, 255, 255}, 0},
    {"alpha.png", "png", Size(16, 8), Size(), Point(0, 0), RGBA{0, 255, 0, 128}, 1},
    {"gray.jpg", "jpeg", Size(16, 8), Size(), Point(8, 4), RGBA{77, 77, 77, 255}, 4},
    {"cmyk.jpg", "jpeg", Size(16, 8), Size(), Point(8, 4), RGBA{255, 0, 0, 255}, 12},
    {"nodpi.gif", "gif", Size(6, 4), Size(), Point(5, 3), RGBA{0, 0, 255, 255}, 0},
    {"nodpi.tiff", "tiff", Size(12, 6), Size(), Point(0, 0), RGBA{255, 0, 0, 255}, 0},
};

TEST(Raster, FixturesDecodeWithSizeDotsAndPixels) {
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.file);
    std::string data = Fixture(c.file);
    ASSERT_FALSE(data.empty());
    auto raster = StreamRaster::OpenWithAnyDecoder(data);
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->GetFormat(), c.format);
    EXPECT_EQ(raster->GetSize(), c.size);
    EXPECT_EQ(raster->GetDots(), c.dots);
    // The header alone, read in place, is the one the opened file has.
    RasterInfo info;
    ASSERT_TRUE(StreamRaster::ReadInfoWithAnyDecoder(data, info));
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.size, c.size);
    EXPECT_EQ(info.dots, c.dots);
    Image img = raster->GetImage();
    EXPECT_EQ(img.GetSize(), c.size);
    EXPECT_EQ(img.GetDots(), c.dots);
    RGBA p = img.GetPixel(c.probe.x, c.probe.y);
    EXPECT_TRUE(Near(p, c.color, c.tolerance))
        << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a);
    EXPECT_EQ(StreamRaster::LoadFromString(data), img);
    // Through a stream, from its current position.
    StringStream s("xx" + data);
    s.Get8();
    s.Get8();
    auto from_stream = StreamRaster::OpenWithAnyDecoder(s);
    ASSERT_TRUE(from_stream);
    EXPECT_EQ(from_stream->GetSize(), c.size);
  }
}

TEST(Raster, TruncatedFilesGiveEmptyImages) {
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.file);
    std::string data = Fixture(c.file);
    for (std::size_t n = 0; n < data.size(); n++) {
      std::string cut = data.substr(0, n);
      // Reading the header in place refuses what opening refuses, and agrees on the rest.
      RasterInfo info;
      auto raster = StreamRaster::OpenWithAnyDecoder(cut);
      ASSERT_EQ(StreamRaster::ReadInfoWithAnyDecoder(cut, info), bool(raster)) << "cut at " << n;
      if (raster) {
        EXPECT_EQ(info.format, raster->GetFormat()) << "cut at " << n;
        EXPECT_EQ(info.size, raster->GetSize()) << "cut at " << n;
        EXPECT_EQ(info.dots, raster->GetDots()) << "cut at " << n;
      }
      Image img = StreamRaster::LoadFromString(cut);
      // Some formats can end early without losing pixels (trailing chunks); nothing
      // that was cut short inside the pixels may come back as an image.
      if (!img.IsEmpty()) {
        EXPECT_TRUE(img == StreamRaster::LoadFromString(data)) << "cut at " << n;
      }
    }
    EXPECT_TRUE(StreamRaster::LoadFromString(data.substr(0, data.size() / 2)).IsEmpty());
  }
}

TEST(Raster, GarbageAndEmptyInput) {
  EXPECT_FALSE(StreamRaster::OpenWithAnyDecoder(""));
  EXPECT_FALSE(StreamRaster::OpenWithAnyDecoder("not an image at all"));
  RasterInfo info;
  EXPECT_FALSE(StreamRaster::ReadInfoWithAnyDecoder("", info));
  EXPECT_FALSE(StreamRaster::ReadInfoWithAnyDecoder("\x89PNG\r\n\x1a\n", info));
  EXPECT_TRUE(StreamRaster::LoadFromString("BM").IsEmpty());
  EXPECT_TRUE(StreamRaster::LoadFromString("\x89PNG\r\n\x1a\n").IsEmpty());
  EXPECT_TRUE(StreamRaster::LoadFromString("\xFF\xD8\xFF").IsEmpty());
  // Flipped bytes never crash.
  for (const FixtureCase& c : kFixtures) {
    std::string data = Fixture(c.file);
    for (std::size_t i = 0; i < data.size(); i += 7) {
      std::string d = data;
      d[i] = char(d[i] ^ 0xA5);
      StreamRaster::LoadFromString(d);
    }
  }
}

void Put32Be(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = char(v >> 24);
  s[at + 1] = char(v >> 16);
  s[at + 2] = char(v >> 8);
  s[at + 3] = char(v);
}

TEST(Raster, OversizedPicturesAreRefused) {
  // PNG: IHDR says 100000 x 2 (with a correct CRC, so only the size check can refuse it).
  std::string png = Fixture("rgb-300dpi.png");
  Put32Be(png, 16, 100000);
  Put32Be(png, 20, 2);
  Put32Be(png, 29, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  EXPECT_FALSE(StreamRaster::OpenWithAnyDecoder(png));
  EXPECT_TRUE(StreamRaster::LoadFromString(png).IsEmpty());
  // 16384 x 16385 passes the side limit on one side only.
  Put32Be(png, 16, 16384);
  Put32Be(png, 20, 16385);
  Put32Be(png, 29, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  EXPECT_TRUE(StreamRaster::LoadFromString(png).IsEmpty());

  // JPEG: the frame header says 20000 x 20000.
  std::string jpg = Fixture("rgb-150dpi.jpg");
  std::size_t sof = jpg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  jpg[sof + 5] = char(20000 >> 8);
  jpg[sof + 6] = char(20000 & 255);
  jpg[sof + 7] = char(20000 >> 8);
  jpg[sof + 8] = char(20000 & 255);
  EXPECT_FALSE(StreamRaster::OpenWithAnyDecoder(jpg));
  EXPECT_TRUE(StreamRaster::LoadFromString(jpg).IsEmpty());

  // BMP: the info header says 30000 x 30000 (2^29.7 pixels).
  std::string bmp = Fixture("rgb-72dpi.bmp");
  for (std::size_t at : {18, 22}) {
    bmp[at] = char(30000 & 255);
    bmp[at + 1] = char(30000 >> 8);
    bmp[at + 2] = bmp[at + 3] = 0;
  }
  EXPECT_TRUE(StreamRaster::LoadFromString(bmp).IsEmpty());

  // GIF: a 40000 x 40000 logical screen around a small frame.
  std::string gif = Fixture("nodpi.gif");
  for (std::size_t at : {6, 8}) {
    gif[at] = char(40000 & 255);
    gif[at + 1] = char(40000 >> 8);
  }
  EXPECT_TRUE(StreamRaster::LoadFromString(gif).IsEmpty());
}

// Headers that claim far more pixels than the bytes hold: reading the header allocates
// nothing for the pixels (so a caller's own limit refuses the picture before any decoding),
// and where the format bounds the pixels per byte the decoder refuses the picture too.
TEST(Raster, HeadersClaimingMoreThanTheBytesHoldAreReadWithoutDecoding) {
  for (const test::HugePicture& p : test::HugePictures()) {
    SCOPED_TRACE(p.name);
    std::unique_ptr<StreamRaster> raster;
    const std::int64_t grown =
        test::PeakMemoryGrowth([&] { raster = StreamRaster::OpenWithAnyDecoder(p.bytes); });
    if (grown < 0)
      GTEST_SKIP() << "the peak memory cannot be reset here";
    EXPECT_LT(grown, test::kRefusalMemory);
    EXPECT_EQ(!raster, p.decoder_refuses);
    if (raster) {
      EXPECT_EQ(raster->GetSize(), Size(16384, 16384));
    }
    if (p.decoder_refuses) {
      EXPECT_LT(test::PeakMemoryGrowth([&] { EXPECT_TRUE(StreamRaster::LoadFromString(p.bytes).IsEmpty()); }),
                test::kRefusalMemory);
    }
  }
}

// A PNG of a few hundred bytes whose text chunk claims 800 MB is refused for what its
// bytes hold, not read at the length it claims.
TEST(Raster, APngChunkLongerThanItsFileIsRefusedUnread) {
  std::string png = test::ReadTestImage("palette.png");
  ASSERT_GT(png.size(), 33u);
  std::string text(
      "\0\0\0\0tEXtdate:modify\0"
      "2026",
      24);
  test::PutBe32(text, 0, 800u << 20);
  png.insert(33, text); // after the header chunk
  const std::int64_t grown = test::PeakMemoryGrowth([&] {
    EXPECT_FALSE(StreamRaster::OpenWithAnyDecoder(png));
    EXPECT_TRUE(StreamRaster::LoadFromString(png).IsEmpty());
  });
  if (grown >= 0) {
    EXPECT_LT(grown, test::kRefusalMemory);
  }
}

// The length a chunk before the pixels claims, against the bytes that follow its header;
// a pixel chunk is left to libpng however long it claims to be.
TEST(Raster, PngChunksFitTheBytesLeftAfterTheirHeader) {
  constexpr std::size_t kLeft =
      20; // the bytes after the chunk's length and name (zeros: empty chunks after it)
  struct {
    const char* name;
    std::uint32_t length;
    bool fits;
  } const cases[] = {
      {"tEXt", 4, true},          {"tEXt", kLeft, true},     {"tEXt", kLeft + 1, false},
      {"iCCP", kLeft + 8, false}, {"IDAT", kLeft + 8, true}, {"tEXt", 0xffffffffu, false},
  };
  for (const auto& c : cases) {
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(8, '\0') + std::string(kLeft, '\0');
    test::PutBe32(png, 8, c.length);
    png.replace(12, 4, c.name);
    EXPECT_EQ(raster_codecs::PngChunksFit(png), c.fits) << c.name << " " << c.length;
  }
  // A chunk that fits is stepped over (its data and CRC), and the next one judged in turn.
  std::string two = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(8 + 4 + 4 + 8 + 4, '\0');
  test::PutBe32(two, 8, 4);
  std::memcpy(&two[12], "tEXt", 4);
  std::memcpy(&two[28], "zTXt", 4);
  test::PutBe32(two, 24, 5);
  EXPECT_FALSE(raster_codecs::PngChunksFit(two));
  test::PutBe32(two, 24, 4);
  EXPECT_TRUE(raster_codecs::PngChunksFit(two));
}

// A decoder for what our encoder writes (8-bit RGB or RGBA, not interlaced), written
// here from the format's definition so that the check does not share code with libpng.
struct MiniPng {
  Size size;
  std::vector<RGBA> pixels;
  std::uint32_t ppm_x = 0, ppm_y = 0;
  bool ok = false;
};

std::uint32_t Be32(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

MiniPng DecodeMini(const std::string& s) {
  MiniPng m;
  if (s.size() < 8 || s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
    return m;
  std::string idat;
  int color_type = 0;
  for (std::size_t at = 8; at + 12 <= s.size();) {
    std::uint32_t len = Be32(s, at);
    std::string type = s.substr(at + 4, 4);
    std::string body = s.substr(at + 8, len);
    if (crc32(crc32(0, reinterpret_cast<const Bytef*>(s.data() + at + 4), 4),
              reinterpret_cast<const Bytef*>(body.data()), len) != Be32(s, at + 8 + len))
      return m;
    if (type == "IHDR") {
      m.size = Size(int(Be32(body, 0)), int(Be32(body, 4)));
      color_type = body[9];
      if (body[8] != 8 || body[12] != 0)
        return m;
    } else if (type == "IDAT") {
      idat += body;
    } else if (type == "pHYs" && body[8] == 1) {
      m.ppm_x = Be32(body, 0);
      m.ppm_y = Be32(body, 4);
    }
    at += 12 + len;
  }
  int bpp = color_type == 6 ? 4 : color_type == 2 ? 3 : 0;
  if (!bpp)
    return m;
  std::size_t stride = std::size_t(m.size.cx) * bpp;
  std::string raw((stride + 1) * m.size.cy, '\0');
  uLongf raw_len = raw.size();
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &raw_len, reinterpret_cast<const Bytef*>(idat.data()),
                 idat.size()) != Z_OK ||
      raw_len != raw.size())
    return m;
  std::vector<std::uint8_t> prev(stride, 0), cur(stride);
  for (int y = 0; y < m.size.cy; y++) {
    int filter = std::uint8_t(raw[y * (stride + 1)]);
    for (std::size_t i = 0; i < stride; i++) {
      int x = std::uint8_t(raw[y * (stride + 1) + 1 + i]);
      int a = i >= std::size_t(bpp) ? cur[i - bpp] : 0, b = prev[i],
          c = i >= std::size_t(bpp) ? prev[i - bpp] : 0;
      int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      int pred = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paeth : 0;
      cur[i] = std::uint8_t(x + pred);
    }
    for (int x = 0; x < m.size.cx; x++)
      m.pixels.push_back(RGBA{cur[x * bpp], cur[x * bpp + 1], cur[x * bpp + 2],
                              bpp == 4 ? cur[x * bpp + 3] : std::uint8_t(255)});
    prev = cur;
  }
  m.ok = true;
  return m;
}

Image Gradient(int w, int h) {
  ImageBuffer b(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      b[y][x] =
          RGBA{std::uint8_t(x * 7), std::uint8_t(y * 13), std::uint8_t(x * y), std::uint8_t(255 - x - y)};
  b.SetDots(Size(w * 10, h * 10));
  return Image(std::move(b));
}

TEST(PNGEncoder, OutputDecodesElsewhereToTheSamePixels) {
  Image img = Gradient(37, 19);
  String png = PNGEncoder().SaveString(img);
  MiniPng m = DecodeMini(png);
  ASSERT_TRUE(m.ok);
  EXPECT_EQ(m.size, img.GetSize());
  EXPECT_TRUE(std::equal(m.pixels.begin(), m.pixels.end(), img.begin()));
  // 37 pixels over 370 dots: 60 pixels per inch, 2362.2 per metre.
  EXPECT_EQ(m.ppm_x, 2362u);
  // And back through our decoder, dots included.
  Image back = StreamRaster::LoadFromString(png);
  EXPECT_EQ(back.GetSize(), img.GetSize());
  EXPECT_EQ(back.GetDots(), img.GetDots());
  EXPECT_TRUE(std::equal(back.begin(), back.end(), img.begin()));

  MiniPng rgb = DecodeMini(PNGEncoder(24).SaveString(img));
  ASSERT_TRUE(rgb.ok);
  EXPECT_EQ(rgb.pixels[40], (RGBA{img.begin()[40].r, img.begin()[40].g, img.begin()[40].b, 255}));
  EXPECT_EQ(PNGEncoder().SaveString(Image()), "");
  // Written for a person to look at, and checked by ImageMagick's reader too.
  std::string path = test::WriteOutput("encoded.png", png);
  int status = -1;
  std::string info = test::RunProgram({"identify-im6.q16", "-format", "%w %h", path}, &status);
  if (status == 0) {
    EXPECT_EQ(info, "37 19");
  }
}

TEST(Raster, RescaleAndDecodeAtASize) {
  Image img = Gradient(40, 20);
  Image half = Rescale(img, Size(20, 10));
  EXPECT_EQ(half.GetSize(), Size(20, 10));
  EXPECT_EQ(half.GetDots(), img.GetDots());
  EXPECT_TRUE(Rescale(img, Size(0, 10)).IsEmpty());
  EXPECT_TRUE(Rescale(Image(), Size(10, 10)).IsEmpty());
  Image red = CreateImage(Size(8, 8), Color(255, 0, 0));
  EXPECT_EQ(Rescale(red, Size(3, 5)).GetPixel(1, 2), (RGBA{255, 0, 0, 255}));

  auto jpg = StreamRaster::OpenWithAnyDecoder(Fixture("rgb-150dpi.jpg"));
  ASSERT_TRUE(jpg);
  Image small = jpg->GetImage(Size(12, 6));
  EXPECT_EQ(small.GetSize(), Size(12, 6));
  EXPECT_TRUE(Near(small.GetPixel(1, 1), RGBA{255, 0, 0, 255}, 10));
  EXPECT_TRUE(Near(small.GetPixel(10, 4), RGBA{0, 0, 255, 255}, 10));
  EXPECT_TRUE(IsJpeg(Fixture("rgb-150dpi.jpg")));
  EXPECT_FALSE(IsJpeg(Fixture("rgb-300dpi.png")));
}

// Pictures decoded for painting are kept under their bytes: the same bytes give the same
// image (same identity) without decoding again, and other bytes of the same size and
// kind never get the kept image.
TEST(Raster, CachedImagesAreKeptUnderTheirBytes) {
  auto png = [](RGBA color) {
    ImageBuffer b(8, 4);
    b.Fill(color);
    return PNGEncoder().SaveString(Image(std::move(b)));
  };
  String red = png(RGBA{255, 0, 0, 255}), blue = png(RGBA{0, 0, 255, 255});
  ASSERT_EQ(red.size(), blue.size());
  ClearImageCache();
  auto open = [](const String& bytes) { return StreamRaster::OpenWithAnyDecoder(bytes); };
  Image a = open(red)->GetCachedImage();
  Image b = open(red)->GetCachedImage();
  EXPECT_EQ(a.GetSerialId(), b.GetSerialId());
  EXPECT_EQ(GetImageCacheCount(), 1);
  Image c = open(blue)->GetCachedImage();
  EXPECT_NE(c.GetSerialId(), a.GetSerialId());
  EXPECT_EQ(c.GetPixel(2, 2).b, 255);
  EXPECT_EQ(open(red)->GetCachedImage().GetPixel(2, 2).r, 255);
  // At a size: an entry of its own, as GetImage(sz) gives it; refused sizes give nothing.
  Image half = open(red)->GetCachedImage(Size(4, 2));
  EXPECT_EQ(half.GetSize(), Size(4, 2));
  EXPECT_NE(half.GetSerialId(), a.GetSerialId());
  EXPECT_TRUE(open(red)->GetCachedImage(Size(4, 0)).IsEmpty());
  ClearImageCache();
}

} // namespace
} // namespace quibo
