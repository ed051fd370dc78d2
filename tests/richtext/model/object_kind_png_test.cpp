/*
 * Tests three paths for PNG data. The "PING" kind keeps encoded bytes as they are and decodes them
 * to paint. CreatePNGObject encodes an Image into a "PING" object. The "PNG" kind decodes its
 * bytes on reading and becomes an "image" object when decoding succeeds. Each path is checked for
 * its sizes, its painting and its stored bytes, and the tests also cover bytes that do not decode
 * and hand-made hostile files. One test needs the external pngcheck tool.
 */
#include "richtext/model/object_kind_png.h"

#include <gtest/gtest.h>

#include "platform/core/process.h"
#include "platform/draw/image_string.h"
#include "platform/codecs/image_codecs.h"
#include "richtext/model/object_kinds.h"
#include "object_kind_test_util.h"

namespace quibo {
namespace {

// The left half is opaque red and the right half is half-transparent blue, so a round trip has to
// keep alpha as well as colour.
Image TwoColourImage(Size sz, Size dots = Size()) {
  ImageBuffer b(sz);
  for (int y = 0; y < sz.cy; y++)
    for (int x = 0; x < sz.cx; x++)
      b[y][x] = x < sz.cx / 2 ? RGBA{255, 0, 0, 255} : RGBA{0, 0, 255, 128};
  b.SetDots(dots);
  return Image(std::move(b));
}

TEST(PingKindTest, UndecodableDataPaintsRedAndHasNoSize) {
  // The second case has the PNG signature but is cut off right after it.
  for (const char* bytes : {"not an image", "\x89PNG\r\n\x1a\n truncated"}) {
    SCOPED_TRACE(bytes);
    RichObject o;
    // The bytes are kept as they are, but neither size is known, and painting is a single red
    // rectangle over the whole area.
    ASSERT_TRUE(o.Read("PING", bytes, Size(300, 200)));
    EXPECT_EQ(o.GetPixelSize(), Size(0, 0));
    EXPECT_EQ(o.GetPhysicalSize(), Size(0, 0));
    EXPECT_EQ(o.Write(), bytes);
    PaintLog w;
    o.Paint(w, Size(300, 200));
    ASSERT_EQ(w.rects.size(), 1u);
    EXPECT_EQ(w.rects[0].r, Rect(0, 0, 300, 200));
    EXPECT_EQ(w.rects[0].color, Color(255, 0, 0));
    EXPECT_TRUE(w.images.empty());
  }
}

TEST(PingKindTest, DecodablePaintsWhiteThenWholeImageScaled) {
  // A Null size asks for the default size. Painting is a white fill, then the 20x10 image
  // stretched to the full 400x100 without keeping its shape.
  RichObject o = CreatePNGObject(TwoColourImage(Size(20, 10)), Size(Null, Null));
  PaintLog w;
  o.Paint(w, Size(400, 100));
  ASSERT_EQ(w.rects.size(), 1u);
  EXPECT_EQ(w.rects[0].color, White());
  ASSERT_EQ(w.images.size(), 1u);
  EXPECT_EQ(w.images[0].r, Rect(0, 0, 400, 100));
  EXPECT_EQ(w.images[0].img, Size(20, 10));
}

TEST(CreatePNGObjectTest, SizesFromTheEncodedImage) {
  struct Case {
    Size pixels;
    Size dots;
    Size given;
    Size physical;
    // Without a resolution, 96x48 pixels give 600x300 physical, that is 600 per inch. 1000x100
    // gives 6250x625; 6250 is over 3967, and the default size comes out at half, 3125x312.
    Size size;
  } cases[] = {
      // No resolution: pixels at 96 per inch; the default size fits within 3967 dots.
      {Size(96, 48), Size(), Size(Null, Null), Size(600, 300), Size(600, 300)},
      {Size(1000, 100), Size(), Size(Null, Null), Size(6250, 625), Size(3125, 312)},
      // Dots recorded by the encoder come back from the decoder (within a rounding step).
      {Size(300, 150), Size(600, 300), Size(Null, Null), Size(600, 300), Size(600, 300)},
      // A given size wins.
      {Size(96, 48), Size(), Size(123, 45), Size(600, 300), Size(123, 45)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels.cx << "x" << c.pixels.cy);
    RichObject o = CreatePNGObject(TwoColourImage(c.pixels, c.dots), c.given);
    EXPECT_EQ(o.GetTypeName(), "PING");
    EXPECT_EQ(o.GetPixelSize(), c.pixels);
    EXPECT_NEAR(o.GetPhysicalSize().cx, c.physical.cx, 1);
    EXPECT_NEAR(o.GetPhysicalSize().cy, c.physical.cy, 1);
    EXPECT_NEAR(o.GetSize().cx, c.size.cx, 1);
    EXPECT_NEAR(o.GetSize().cy, c.size.cy, 1);
    // The 3967 limit is checked only for default sizes; a given size is not bounded.
    EXPECT_LE(o.GetSize().cx, IsNull(c.given.cx) ? 3967 : INT_MAX);
  }
}

// An empty image gives null data, not an encoded empty picture.
TEST(CreatePNGObjectTest, EmptyImageGivesNullData) {
  RichObject o = CreatePNGObject(Image(), Size(100, 100));
  EXPECT_TRUE(IsNull(o.GetData()));
}

TEST(CreatePNGObjectTest, WrittenPngPassesPngcheckAndKeepsPixels) {
  Image img = TwoColourImage(Size(33, 17), Size(200, 100));
  RichObject o = CreatePNGObject(img, Size(Null, Null));
  String png = o.Write();
  String path = TestOutPath("object_kind_ping.png");
  ASSERT_TRUE(SaveFile(path, png));
  ProcessResult r = RunProcess(Vector<String>{"pngcheck", path});
  // The test stops, and does not pass, when the tool cannot be started.
  ASSERT_TRUE(r.started) << "pngcheck is not installed";
  EXPECT_EQ(r.exit_code, 0) << r.output << r.errors;
  Image back = StreamRaster::LoadFromString(png);
  ASSERT_EQ(back.GetSize(), img.GetSize());
  // A pixel-exact comparison, so the half-transparent blue has to survive encoding.
  EXPECT_TRUE(std::equal(back.begin(), back.end(), img.begin()));
}

TEST(PngKindTest, BytesThatAreNoImageAreKeptAndShownAsMissing) {
  // The explicit length keeps the bytes as written.
  String bytes("\x01\x02not an image\xff", 16);
  RichObject o;
  ASSERT_TRUE(o.Read("PNG", bytes, Size(500, 300)));
  EXPECT_EQ(o.GetTypeName(), "PNG");
  // A "PNG" object that cannot decode keeps its name and its bytes. It paints a face-coloured box
  // with a message, and ToImage still returns the requested size.
  EXPECT_EQ(o.Write(), bytes);
  EXPECT_EQ(o.GetPixelSize(), Size(0, 0));
  PaintLog w;
  o.Paint(w, Size(500, 300));
  ASSERT_FALSE(w.rects.empty());
  EXPECT_EQ(w.rects[0].r, Rect(0, 0, 500, 300));
  EXPECT_EQ(w.rects[0].color, SFaceColor());
  ASSERT_EQ(w.texts.size(), 1u);
  EXPECT_EQ(w.texts[0], U"plugin/png missing!");
  Image shown = o.ToImage(Size(50, 30));
  EXPECT_EQ(shown.GetSize(), Size(50, 30));
}

TEST(PngKindTest, DecodedImageIsWrittenBackAsImageString) {
  Image img = TwoColourImage(Size(12, 6));
  RichObject o;
  ASSERT_TRUE(o.Read("PNG", PNGEncoder(32).SaveString(img), Size(100, 50)));
  // Decoding turns the object into the "image" kind, so Write gives an image string, not PNG
  // bytes.
  EXPECT_EQ(o.GetTypeName(), "image");
  String stored = o.Write();
  EXPECT_EQ(GetImageStringSize(stored), Size(12, 6));
  Image back = LoadImageFromString(stored);
  ASSERT_EQ(back.GetSize(), img.GetSize());
  EXPECT_TRUE(std::equal(back.begin(), back.end(), img.begin()));
  // Read back under the name it was written with, it is the same picture.
  RichObject again;
  ASSERT_TRUE(again.Read(o.GetTypeName(), stored, Size(100, 50)));
  EXPECT_EQ(again.GetPixelSize(), Size(12, 6));
}

// Each side is limited to four times its pixels on its own, and the shown area starts at the
// top-left. 10x10 in 100x30 gives width 40 and keeps height 30. 5x50 in 1000x1000 gives 20x200.
TEST(PngKindTest, NeverShownLargerThanFourTimesItsPixels) {
  struct Case {
    Size pixels;
    Size paint;
    Rect drawn;
  } cases[] = {
      {Size(10, 10), Size(100, 30), Rect(0, 0, 40, 30)},
      {Size(10, 10), Size(20, 20), Rect(0, 0, 20, 20)},
      {Size(5, 50), Size(1000, 1000), Rect(0, 0, 20, 200)},
  };
  for (const Case& c : cases) {
    RichObject o;
    ASSERT_TRUE(o.Read("PNG", PNGEncoder(32).SaveString(TwoColourImage(c.pixels)), c.paint));
    PaintLog w;
    o.Paint(w, c.paint);
    ASSERT_EQ(w.images.size(), 1u);
    EXPECT_EQ(w.images[0].r, c.drawn);
    EXPECT_EQ(o.ToImage(c.paint).GetSize(), c.drawn.GetSize());
  }
}

TEST(PngKindTest, SizesOfImagesWithAndWithoutResolution) {
  RichObject o;
  // Without a recorded resolution the picture keeps a visible size: 96 pixels per inch.
  ASSERT_TRUE(o.Read("PNG", TestFile("objects/red-10x10-nodpi.png"), Size(100, 100)));
  EXPECT_EQ(o.GetPixelSize(), Size(10, 10));
  // 10 pixels at 6.25 dots each is 62.5, reported as 62.
  EXPECT_EQ(o.GetPhysicalSize(), Size(62, 62));
  ASSERT_TRUE(o.Read("PNG", TestFile("images/rgb-300dpi.png"), Size(100, 100)));
  EXPECT_EQ(o.GetPixelSize(), Size(48, 24));
  // 48 pixels at 300 per inch is 0.16 inch, which is 96 at 600 per inch.
  EXPECT_NEAR(o.GetPhysicalSize().cx, 96, 1);
  EXPECT_NEAR(o.GetPhysicalSize().cy, 48, 1);
}

TEST(PngKindTest, HostilePayloadsGiveThePlaceholder) {
  struct Case {
    String bytes;
    Size pixels; // what the header alone tells
  } cases[] = {
      {HandMadePng(30000, 30000, ZlibZeros(1000)), Size(0, 0)},
      // Under the decoders' own limit, but a small file must not decode to a gigabyte.
      {HandMadePng(16000, 16000, ZlibZeros(1 << 20)), Size(0, 0)},
      // Truncated in the pixel data: the header is whole.
      {HandMadePng(64, 64, ZlibZeros(64 * 65 * 4)).substr(0, 50), Size(64, 64)},
  };
  // A hostile file stays a "PNG" object with its bytes, not an image. As "PING" it reports the
  // header's size only when that size is small enough, here only for the truncated 64x64 file, and
  // it paints red.
  for (const auto& [bytes, pixels] : cases) {
    RichObject png, ping;
    ASSERT_TRUE(png.Read("PNG", bytes, Size(100, 100)));
    EXPECT_EQ(png.GetTypeName(), "PNG");
    EXPECT_EQ(png.Write(), bytes);
    ASSERT_TRUE(ping.Read("PING", bytes, Size(100, 100)));
    EXPECT_EQ(ping.GetPixelSize(), pixels);
    PaintLog w;
    ping.Paint(w, Size(100, 100));
    ASSERT_EQ(w.rects.size(), 1u);
    EXPECT_EQ(w.rects[0].color, Red());
  }
}

} // namespace
} // namespace quibo
