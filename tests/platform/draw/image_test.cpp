/*
 * Checks Image as a value: moving empties the source, copies share a serial id, ToBuffer gives an
 * independent buffer and a new Image from it a new id. Also checks the per-side limit of 16384 and
 * refusal of zero, negative and overflowing sizes, Crop clipping to the image, and
 * MakeColorTransparent touching only an exact colour match.
 */
#include "platform/draw/image.h"
#include "platform/draw/image_ops.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(Image, ValueSemantics) {
  ImageBuffer b(3, 2);
  b[1][2] = RGBA{1, 2, 3, 4};
  b.SetHotSpot(Point(1, 1));
  b.SetDots(Size(30, 20));
  Image a(std::move(b));
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(a.GetSize(), Size(3, 2));
  EXPECT_EQ(a.GetPixel(2, 1), (RGBA{1, 2, 3, 4}));
  EXPECT_EQ(a.GetPixel(3, 1), RGBA{}); // outside
  EXPECT_EQ(a.GetHotSpot(), Point(1, 1));
  EXPECT_EQ(a.GetDots(), Size(30, 20));

  Image c = a;
  EXPECT_EQ(c, a);
  EXPECT_EQ(c.GetSerialId(), a.GetSerialId());
  ImageBuffer d = c.ToBuffer();
  d[0][0].r = 9;
  EXPECT_EQ(c.GetPixel(0, 0).r, 0); // deep copy
  Image e(std::move(d));
  EXPECT_NE(e.GetSerialId(), a.GetSerialId());

  Image m = std::move(c);
  EXPECT_TRUE(c.IsEmpty());
  EXPECT_EQ(c.GetSize(), Size());
  EXPECT_EQ(m, a);
}

TEST(Image, SizeLimits) {
  EXPECT_TRUE(IsImageSizeAllowed(16384, 16384));
  EXPECT_FALSE(IsImageSizeAllowed(16385, 1));
  EXPECT_FALSE(IsImageSizeAllowed(0, 10));
  EXPECT_FALSE(IsImageSizeAllowed(-1, -1));
  EXPECT_FALSE(IsImageSizeAllowed(INT64_MAX, INT64_MAX)); // no overflow
  // Buffers over the limits or of negative size come out empty rather than failing.
  EXPECT_TRUE(ImageBuffer(100000, 100000).IsEmpty());
  EXPECT_TRUE(ImageBuffer(-5, 10).IsEmpty());
  EXPECT_TRUE(Image(ImageBuffer(0, 0)).IsEmpty());
}

TEST(Image, CreateAndCrop) {
  Image a = CreateImage(Size(4, 4), Color(10, 20, 30));
  EXPECT_EQ(a.GetPixel(3, 3), (RGBA{10, 20, 30, 255}));
  Image c = Crop(a, Rect(2, 2, 10, 10));
  EXPECT_EQ(c.GetSize(), Size(2, 2));
  EXPECT_TRUE(Crop(a, Rect(5, 5, 10, 10)).IsEmpty());
}

TEST(Image, MakeColorTransparentClearsOnlyThatColour) {
  ImageBuffer b(2, 1);
  b[0][0] = ToRGBA(Color(255, 0, 255));
  // Differs by one in blue and is half transparent; it must pass through unchanged.
  b[0][1] = ToRGBA(Color(255, 0, 254), 128);
  Image img = MakeColorTransparent(Image(std::move(b)), Color(255, 0, 255));
  EXPECT_EQ(img.GetPixel(0, 0).a, 0);
  EXPECT_EQ(img.GetPixel(1, 0), ToRGBA(Color(255, 0, 254), 128));
  EXPECT_TRUE(MakeColorTransparent(Image(), Black()).IsEmpty());
}

} // namespace
} // namespace quibo
