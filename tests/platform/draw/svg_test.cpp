/*
 * Checks the SVG helpers. Text counts as SVG when its root element is svg, even after a
 * declaration, a comment, a doctype or a namespace prefix. The bounding box comes from width and
 * height or from the viewBox. Rendering fits the picture to the requested size and gives an empty
 * image for a zero, huge or non-SVG request. A file named inside the picture is not drawn.
 */
#include "platform/draw/svg.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

// Two 48-unit squares side by side, red then blue, in a 96 by 48 picture, so each half can be
// probed with a single pixel.
const char* const kSvg =
    "<?xml version=\"1.0\"?>\n<!-- a comment -->\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"48\">"
    "<rect x=\"0\" y=\"0\" width=\"48\" height=\"48\" fill=\"#ff0000\"/>"
    "<rect x=\"48\" y=\"0\" width=\"48\" height=\"48\" fill=\"#0000ff\"/></svg>";

TEST(Svg, RecognisesSvgText) {
  struct Case {
    const char* text;
    bool svg;
  } cases[] = {
      {kSvg, true},
      {"<svg/>", true},
      {"\xEF\xBB\xBF  <svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\"/>", true},
      {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x.dtd\" [ <!ENTITY a \">\"> ]><svg/>", true},
      {"<html><svg/></html>", false},
      {"<svgx/>", false},
      {"<?xml version=\"1.0\"?>", false},
      {"<!-- unterminated", false},
      {"hello", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSvgText(c.text), c.svg) << c.text;
}

TEST(Svg, BoundingBoxAndRendering) {
  Rectf box = GetSvgBoundingBox(kSvg);
  EXPECT_EQ(box, (Rectf{0, 0, 96, 48}));
  EXPECT_EQ(GetSvgBoundingBox("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 30 10\"/>"),
            (Rectf{0, 0, 30, 10}));
  // A cut-off document gives the empty box rather than a partial one.
  EXPECT_EQ(GetSvgBoundingBox("<svg><rect"), Rectf());

  // At 20 by 10 the picture scales by 10/48, so red covers x 0 to 10 and blue x 10 to 20; x 2 and
  // x 17 fall one in each.
  Image img = RenderSvgImage(kSvg, Size(20, 10));
  ASSERT_EQ(img.GetSize(), Size(20, 10));
  EXPECT_EQ(img.GetPixel(2, 5), (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(img.GetPixel(17, 5), (RGBA{0, 0, 255, 255}));
  // Another ratio: the picture is centred, the rest stays transparent.
  Image tall = RenderSvgImage(kSvg, Size(20, 30));
  // At 20 by 30 the scale is 20/96, so the picture is 10 tall and sits on rows 10 to 20; row 1 is
  // above it and row 15 inside.
  EXPECT_EQ(tall.GetPixel(10, 1).a, 0);
  EXPECT_EQ(tall.GetPixel(2, 15), (RGBA{255, 0, 0, 255}));
  EXPECT_TRUE(RenderSvgImage(kSvg, Size(0, 10)).IsEmpty());
  EXPECT_TRUE(RenderSvgImage(kSvg, Size(100000, 100000)).IsEmpty());
  EXPECT_TRUE(RenderSvgImage("not svg", Size(10, 10)).IsEmpty());
}

TEST(Svg, OtherFilesAreNotRead) {
  // A picture that names a file on disk renders without it.
  Image img = RenderSvgImage(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"10\" "
      "height=\"10\"><image width=\"10\" height=\"10\" xlink:href=\"file:///" QUIBO_TEST_DATA
      "/images/rgb-300dpi.png\"/></svg>",
      Size(10, 10));
  ASSERT_EQ(img.GetSize(), Size(10, 10));
  // The image element covers the whole picture, so a clear centre pixel shows that the file it
  // names was not drawn.
  EXPECT_EQ(img.GetPixel(5, 5).a, 0);
}

} // namespace
} // namespace quibo
