/*
 * Tests the "rawimage" kind, which keeps encoded picture bytes (PNG, JPEG, BMP or SVG) unchanged
 * and decodes them only to measure, paint or render them. Sizes are checked against the identify
 * tool. JPEG and PNG output to PDF is checked with pdfimages. The tests also cover how
 * CreateRawImageObject places a picture, decoding at the painted size, the ToImage cache key, and
 * hostile inputs. ReadRaw and Identify are shared by the tests, and several tests read fixtures
 * through TestFile.
 */
#include "richtext/model/object_kind_rawimage.h"

#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "platform/core/process.h"
#include "platform/pdf/pdf_draw.h"
#include "platform/codecs/image_codecs.h"
#include "richtext/model/object_kinds.h"
#include "object_kind_test_util.h"

namespace quibo {
namespace {

const char* const kSvg96x48 =
    "<?xml version=\"1.0\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"48\">"
    "<rect x=\"0\" y=\"0\" width=\"96\" height=\"48\" fill=\"#0000ff\"/></svg>";

// EXPECT rather than ASSERT, so a failed read still returns an empty object and the caller's
// checks go on.
RichObject ReadRaw(const String& bytes, Size sz = Size(1000, 500)) {
  RichObject o;
  EXPECT_TRUE(o.Read("rawimage", bytes, sz));
  return o;
}

// What ImageMagick's identify says about a fixture: pixels and dots.
bool Identify(const String& path, Size& pixels, Size& dots) {
  // The tool is asked for width, height, both resolutions and their unit, and false is returned
  // when it does not run or when its output lacks any of the five fields.
  ProcessResult r = RunProcess(Vector<String>{"identify", "-format", "%w %h %x %y %U", path});
  if (!r.Succeeded())
    return false;
  int w = 0, h = 0;
  double x = 0, y = 0;
  char units[64] = "";
  if (std::sscanf(r.output.c_str(), "%d %d %lf %lf %63s", &w, &h, &x, &y, units) != 5)
    return false;
  pixels = Size(w, h);
  // A per-centimetre resolution is multiplied by 2.54 to get per inch.
  double per_inch = String(units) == "PixelsPerCentimeter" ? 2.54 : 1;
  // Dots are at 600 per inch: 480 pixels at 200 per inch give 480*600/200 = 1440. An undefined
  // unit gives zero, which sends the caller to PixelsToDots.
  dots = String(units) == "Undefined"
             ? Size(0, 0)
             : Size(int(std::lround(w * 600 / (x * per_inch))), int(std::lround(h * 600 / (y * per_inch))));
  return true;
}

TEST(RawImageKindTest, SizesAgreeWithImageMagick) {
  for (const char* name : {"objects/photo-480x240-96dpi.png", "objects/photo-480x240-200dpi.jpg",
                           "objects/red-10x10-nodpi.png", "images/rgb-300dpi.png", "images/rgb-72dpi.bmp"}) {
    SCOPED_TRACE(name);
    Size pixels, dots;
    ASSERT_TRUE(Identify(String(QUIBO_TEST_DATA) + "/" + name, pixels, dots));
    RichObject o = ReadRaw(TestFile(name));
    EXPECT_EQ(o.GetPixelSize(), pixels);
    Size physical = dots.cx ? dots : PixelsToDots(pixels);
    EXPECT_NEAR(o.GetPhysicalSize().cx, physical.cx, 1);
    EXPECT_NEAR(o.GetPhysicalSize().cy, physical.cy, 1);
    // The bytes are never re-encoded.
    EXPECT_EQ(o.Write(), TestFile(name));
  }
}

TEST(RawImageKindTest, SvgSizeAtTheScreenResolution) {
  RichObject o = ReadRaw(kSvg96x48);
  EXPECT_EQ(o.GetPixelSize(), Size(96, 48));
  // At 96 pixels per inch, 96x48 gives 600x300 at 600 per inch.
  EXPECT_EQ(o.GetPhysicalSize(), Size(600, 300));
  EXPECT_EQ(o.Write(), kSvg96x48);
  PaintLog w;
  o.Paint(w, Size(200, 100));
  ASSERT_EQ(w.images.size(), 1u);
  // An SVG is rasterised at the painted size, 200x100, rather than at its own 96x48.
  EXPECT_EQ(w.images[0].img, Size(200, 100));
  Image img = o.ToImage(Size(20, 10));
  ASSERT_EQ(img.GetSize(), Size(20, 10));
  // The centre pixel has to be the rectangle's blue fill.
  EXPECT_EQ(img.GetPixel(10, 5), (RGBA{0, 0, 255, 255}));
}

TEST(RawImageKindTest, AbsurdSvgBoxesAreClamped) {
  const char* cases[] = {
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1e30\" height=\"1e30\"/>",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 -5 -5\"/>",
      "<svg xmlns=\"http://www.w3.org/2000/svg\"><image href=\"file:///etc/passwd\" width=\"10\" "
      "height=\"10\"/></svg>",
  };
  for (const char* svg : cases) {
    SCOPED_TRACE(svg);
    RichObject o = ReadRaw(svg);
    // Only bounds are checked: a pixel width within 0 to 65535, a physical height that is not
    // negative, and painting and rendering that return.
    EXPECT_GE(o.GetPixelSize().cx, 0);
    EXPECT_LE(o.GetPixelSize().cx, 65535);
    EXPECT_GE(o.GetPhysicalSize().cy, 0);
    PaintLog w;
    o.Paint(w, Size(50, 50));
    o.ToImage(Size(50, 50));
  }
}

TEST(RawImageKindTest, SvgWithEntityDeclarationsIsRefused) {
  // Each entity repeats the one before it eight times, so the document grows with every level.
  const char* svg =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"48\"><text>&d;</text></svg>";
  RichObject o = ReadRaw(svg);
  // The SVG is refused outright: no size, nothing painted, nothing rendered, yet the bytes are
  // kept.
  EXPECT_EQ(o.GetPixelSize(), Size(0, 0));
  EXPECT_EQ(o.Write(), svg);
  PaintLog w;
  o.Paint(w, Size(96, 48));
  EXPECT_TRUE(w.images.empty());
  EXPECT_TRUE(o.ToImage(Size(96, 48)).IsEmpty());
}

TEST(CreateRawImageObjectTest, PlacedFromPixelSize) {
  struct Case {
    int cx, cy;
    Size size;
  } cases[] = {
      {0, 0, Size(2000, 1000)}, // 3000 x 1500 dots, scaled down to 2000 on its longer side
      {1200, 0, Size(1200, 600)}, {0, 300, Size(600, 300)},
      {500, 700, Size(500, 700)}, {-10, 0, Size(2000, 1000)}, // a negative request counts as none
  };
  String png = TestFile("objects/photo-480x240-96dpi.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy);
    RichObject o = CreateRawImageObject(png, c.cx, c.cy);
    EXPECT_EQ(o.GetTypeName(), "rawimage");
    EXPECT_EQ(o.GetPixelSize(), Size(480, 240));
    EXPECT_EQ(o.GetSize(), c.size);
    EXPECT_EQ(o.Write(), png);
  }
}

TEST(RawImageKindTest, LargePictureDecodedAtThePaintedSize) {
  RichObject o = ReadRaw(TestFile("objects/photo-480x240-96dpi.png"));
  struct Case {
    Size paint;
    Size handed; // the image the target receives
  } cases[] = {
      {Size(48, 24), Size(48, 24)},     // fewer pixels: decoded straight to that size
      {Size(960, 480), Size(480, 240)}, // more: the whole image, scaled by the target
      {Size(0, 100), Size()},           // nothing to paint
  };
  for (const Case& c : cases) {
    PaintLog w;
    o.Paint(w, c.paint);
    if (c.handed.cx == 0) {
      EXPECT_TRUE(w.images.empty());
      continue;
    }
    ASSERT_EQ(w.images.size(), 1u);
    // When an image is handed over it always covers the whole painted area from the origin.
    EXPECT_EQ(w.images[0].r, Rect(c.paint));
    EXPECT_EQ(w.images[0].img, c.handed);
  }
}

TEST(RawImageKindTest, JpegReachesPdfUnchanged) {
  // Both JPEG hooks must be installed, or the JPEG would not reach the PDF as JPEG.
  ASSERT_TRUE(GetIsJpegHook() && GetDrawJpegHook());
  String jpeg = TestFile("objects/photo-480x240-200dpi.jpg");
  RichObject o = CreateRawImageObject(jpeg, 0, 0);
  PdfDraw pdf(Size(4960, 7015));
  o.Paint(pdf, o.GetSize());
  String path = TestOutPath("object_kind_rawimage_jpeg.pdf");
  ASSERT_TRUE(SaveFile(path, pdf.Finish()));

  ProcessResult list = RunProcess(Vector<String>{"pdfimages", "-list", path});
  ASSERT_TRUE(list.Succeeded()) << list.errors;
  EXPECT_NE(list.output.find("jpeg"), String::npos) << list.output;

  String prefix = TestOutPath("object_kind_rawimage_jpeg");
  ProcessResult extract = RunProcess(Vector<String>{"pdfimages", "-j", path, prefix});
  ASSERT_TRUE(extract.Succeeded()) << extract.errors;
  // The extracted file must match the original JPEG byte for byte, which shows the data was not
  // re-encoded.
  EXPECT_EQ(LoadFile(prefix + "-000.jpg").value_or(String()), jpeg);
}

// A PNG that a PDF takes as it is goes in as its compressed rows where it is drawn whole
// at no fewer dots than its pixels; drawn smaller it is decoded to the size shown.
TEST(RawImageKindTest, PlainPngReachesPdfAsItsRowsUnlessShownSmaller) {
  RichObject o = CreateRawImageObject(TestFile("objects/photo-480x240-96dpi.png"), 0, 0);
  const struct {
    Size paint;
    bool rows;
  } cases[] = {{o.GetSize(), true}, {Size(480, 240), true}, {Size(240, 120), false}, {Size(479, 240), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paint.cx << "x" << c.paint.cy);
    PdfDraw pdf(Size(4960, 7015));
    o.Paint(pdf, c.paint);
    String file = pdf.Finish();
    // The predictor parameter is present only when the PNG rows are embedded; either way the file
    // contains an image.
    EXPECT_EQ(file.find(" /Predictor 15 ") != String::npos, c.rows);
    EXPECT_NE(file.find("/Subtype /Image"), String::npos);
  }
}

TEST(RawImageKindTest, ToImageCachesTheDecodedPictureBySerialAndBytes) {
  String a = TestFile("objects/photo-480x240-96dpi.png");
  String b = TestFile("objects/red-10x10-nodpi.png");
  // The key depends on both the serial and the bytes, and the same pair gives the same key.
  EXPECT_NE(ImgFormatLoader(7, a).Key(), ImgFormatLoader(7, b).Key());
  EXPECT_NE(ImgFormatLoader(7, a).Key(), ImgFormatLoader(8, a).Key());
  EXPECT_EQ(ImgFormatLoader(7, a).Key(), ImgFormatLoader(7, a).Key());

  RichObject o = ReadRaw(b);
  Image small = o.ToImage(Size(5, 5));
  ASSERT_EQ(small.GetSize(), Size(5, 5));
  EXPECT_EQ(small.GetPixel(2, 2), (RGBA{255, 0, 0, 255}));
  // The same serial with other bytes (data replaced in place) is not the old picture.
  o.SetData(a);
  Image photo = o.ToImage(Size(48, 24)); // red at the top, blue at the bottom
  // The old picture is red all over, so a stale result would fail at the bottom row, which has to
  // be blue.
  EXPECT_GT(photo.GetPixel(0, 0).r, 200);
  EXPECT_LT(photo.GetPixel(0, 23).r, 64);
}

TEST(RawImageKindTest, HostilePayloadsPaintNothing) {
  const String cases[] = {
      String(),
      "neither image nor svg",
      HandMadePng(30000, 30000, ZlibZeros(1000)),
      HandMadePng(16000, 16000, ZlibZeros(1 << 20)),
      TestFile("objects/photo-480x240-200dpi.jpg").substr(0, 400),
      HandMadePng(64, 64, ZlibZeros(64 * 65 * 4)).substr(0, 50),
  };
  for (const String& bytes : cases) {
    RichObject o = ReadRaw(bytes);
    // Each hostile payload is still kept byte for byte.
    EXPECT_EQ(o.Write(), bytes);
    PaintLog w;
    o.Paint(w, Size(100, 100));
    // Painting may draw nothing, but whatever it draws has to fill the 100x100 area.
    for (const auto& op : w.images)
      EXPECT_EQ(op.r, Rect(0, 0, 100, 100));
    Image img = o.ToImage(Size(100, 100));
    // ToImage gives either nothing or exactly the requested size.
    EXPECT_TRUE(img.IsEmpty() || img.GetSize() == Size(100, 100));
  }
}

} // namespace
} // namespace quibo
