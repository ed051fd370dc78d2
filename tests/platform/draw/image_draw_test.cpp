#include "platform/draw/image_draw.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/draw/drawing_draw.h"
#include "tests/platform/draw/test_util.h"

namespace quibo {
namespace {

constexpr RGBA kWhite{255, 255, 255, 255};
constexpr RGBA kBlack{0, 0, 0, 255};
constexpr RGBA kRed{255, 0, 0, 255};

// A 4 x 4 icon whose alpha is a diagonal: opaque on it, transparent elsewhere.
Image DiagonalIcon() {
  ImageBuffer b(4, 4);
  for (int i = 0; i < 4; i++)
    b[i][i] = RGBA{0, 0, 255, 255};
  return Image(std::move(b));
}

class ImageDrawTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure())
      ADD_FAILURE() << "image written to " << test::SaveImage(name_ + ".png", image_);
  }
  Image image_;
  std::string name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(ImageDrawTest, RectangleTintedIconAndText) {
  ImageDraw w(120, 80);
  w.DrawRect(0, 0, 120, 80, White());
  w.DrawRect(5, 6, 10, 4, Color(255, 0, 0));
  w.DrawImage(30, 10, DiagonalIcon(), Color(255, 0, 0));
  w.DrawImage(40, 10, 8, 8, DiagonalIcon()); // scaled, own colours
  Font f = SansSerif(40);
  w.DrawText(60, 20, U"H", f, Black());
  image_ = w;

  // The rectangle, with its exclusive right and bottom edges.
  EXPECT_EQ(image_.GetPixel(5, 6), kRed);
  EXPECT_EQ(image_.GetPixel(14, 9), kRed);
  EXPECT_EQ(image_.GetPixel(15, 9), kWhite);
  EXPECT_EQ(image_.GetPixel(14, 10), kWhite);
  // The tinted icon: the mask's opaque pixels in the tint, the rest untouched.
  EXPECT_EQ(image_.GetPixel(30, 10), kRed);
  EXPECT_EQ(image_.GetPixel(33, 13), kRed);
  EXPECT_EQ(image_.GetPixel(31, 10), kWhite);
  // The scaled icon: each source pixel covers 2 x 2.
  EXPECT_EQ(image_.GetPixel(40, 10), (RGBA{0, 0, 255, 255}));
  EXPECT_EQ(image_.GetPixel(47, 17), (RGBA{0, 0, 255, 255}));
  EXPECT_EQ(image_.GetPixel(47, 10), kWhite);
  // The text: an H whose foot stands on the baseline (top + ascent) and whose top is the
  // cap height above it (Liberation Sans: 1409 of 2048 units).
  int baseline = 20 + f.GetAscent();
  Rect ink = test::InkBox(Crop(image_, Rect(55, 0, 120, 80)), kWhite);
  EXPECT_EQ(ink.bottom, baseline);
  EXPECT_NEAR(ink.top, baseline - 28, 1);
  EXPECT_GE(ink.left + 55, 60);
  EXPECT_LE(ink.right + 55, 60 + f.GetWidth('H'));
  EXPECT_EQ(image_.GetPixel(64, baseline - 10), kBlack); // the left stem
}

TEST_F(ImageDrawTest, ClipOffsetAndPaintingArea) {
  ImageDraw w(40, 40);
  w.DrawRect(0, 0, 40, 40, White());
  EXPECT_TRUE(w.IsPainting(Rect(39, 39, 50, 50)));
  EXPECT_FALSE(w.IsPainting(Rect(40, 0, 50, 10)));
  w.Clipoff(10, 10, 10, 10);
  EXPECT_FALSE(w.IsPainting(Rect(10, 10, 20, 20)));
  EXPECT_TRUE(w.IsPainting(Rect(0, 0, 1, 1)));
  w.DrawRect(-5, -5, 100, 100, Color(0, 0, 0)); // clipped to the 10 x 10 box
  w.Offset(2, 3);
  w.DrawRect(0, 0, 1, 1, Color(255, 0, 0));
  w.End();
  w.End();
  w.End(); // an unpaired End is harmless
  w.DrawRect(0, 0, 1, 1, Color(0, 0, 255));
  image_ = w;
  EXPECT_EQ(image_.GetPixel(9, 9), kWhite);
  EXPECT_EQ(image_.GetPixel(10, 10), kBlack);
  EXPECT_EQ(image_.GetPixel(19, 19), kBlack);
  EXPECT_EQ(image_.GetPixel(20, 20), kWhite);
  EXPECT_EQ(image_.GetPixel(12, 13), kRed);
  EXPECT_EQ(image_.GetPixel(0, 0), (RGBA{0, 0, 255, 255}));
}

TEST_F(ImageDrawTest, InvertingColourInverts) {
  ImageDraw w(10, 10);
  w.DrawRect(0, 0, 10, 10, Color(10, 200, 30));
  w.DrawRect(0, 0, 5, 10, InvertColor());
  image_ = w;
  EXPECT_EQ(image_.GetPixel(0, 0), (RGBA{245, 55, 225, 255}));
  EXPECT_EQ(image_.GetPixel(5, 0), (RGBA{10, 200, 30, 255}));
}

TEST_F(ImageDrawTest, StartsTransparentAndKeepsAlpha) {
  ImageDraw w(4, 4);
  Image icon = DiagonalIcon();
  w.DrawImage(0, 0, icon);
  image_ = w;
  EXPECT_EQ(image_, Image(icon.ToBuffer())); // pixels, no dots or hot spot
  EXPECT_TRUE(ImageDraw(0, 5).GetImage().IsEmpty());
  EXPECT_TRUE(ImageDraw(100000, 100000).GetImage().IsEmpty());
}

TEST_F(ImageDrawTest, UnderlineAndEllipse) {
  ImageDraw w(100, 60);
  w.DrawRect(0, 0, 100, 60, White());
  Font f = SansSerif(30).Underline();
  int dx[] = {15, 15, 15};
  w.DrawText(10, 5, U"   ", f, Black(), dx); // only spaces: just the underline
  w.DrawEllipse(Rect(60, 20, 100, 60), Color(0, 0, 255));
  image_ = w;
  Rect line = test::InkBox(Crop(image_, Rect(0, 0, 60, 60)), kWhite);
  EXPECT_EQ(line.left, 10);
  EXPECT_EQ(line.right, 55);
  EXPECT_GT(line.top, 5 + f.GetAscent() - 1);
  EXPECT_EQ(image_.GetPixel(80, 40), (RGBA{0, 0, 255, 255}));
  EXPECT_EQ(image_.GetPixel(61, 21), kWhite); // outside the ellipse's curve
}

TEST_F(ImageDrawTest, DrawingReplaysIntoAnImage) {
  DrawingDraw dw(10, 10);
  dw.DrawRect(0, 0, 5, 5, Color(255, 0, 0));
  Drawing d = dw.GetResult();
  ImageDraw w(20, 20);
  w.DrawDrawing(Rect(0, 0, 20, 20), d);
  image_ = w;
  EXPECT_EQ(image_.GetPixel(9, 9), kRed);
  EXPECT_EQ(image_.GetPixel(10, 10).a, 0);
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

TEST(ImageDrawFallback, MissingCharacterIsDrawnFromTheFallbackFace) {
  // Liberation Sans lacks U+2200; the fallback face draws it within its measured advance.
  Font f = SansSerif(40);
  ImageDraw w(60, 60);
  w.DrawRect(0, 0, 60, 60, White());
  w.DrawText(10, 5, U"\u2200", f, Black());
  Image img = w;
  Rect ink = test::InkBox(img, kWhite);
  EXPECT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + f.GetWidth(0x2200) + 1);
  if (HasFailure())
    test::SaveImage("fallback.png", img);
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

Image TextPicture() {
  ImageAnyDraw w(80, 30);
  w.DrawRect(0, 0, 80, 30, White());
  w.DrawText(2, 2, U"Ab\u2200", Serif(20).Italic(), Black());
  w.DrawText(40, 2, U"Cd", SansSerif(20).Bold().Underline(), Color(0, 0, 255));
  return w;
}

TEST(ImageAnyDraw, DrawsTheSameInOtherThreads) {
  Image here = TextPicture();
  Image there[3];
  std::vector<std::thread> threads;
  for (Image& m : there)
    threads.emplace_back([&m] {
      for (int i = 0; i < 20; i++)
        m = TextPicture();
    });
  for (std::thread& t : threads)
    t.join();
  for (const Image& m : there)
    EXPECT_TRUE(m == here);
}

} // namespace
} // namespace quibo
