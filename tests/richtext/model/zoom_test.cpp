#include "richtext/model/zoom.h"

#include <climits>

#include <gtest/gtest.h>

namespace quibo {
namespace {

struct ScaleCase {
  int m, d, v, scaled, width, height, unscaled;
};

TEST(ZoomTest, ScalesLengthsWidthsAndHeights) {
  const ScaleCase cases[] = {
      // m, d, v: v*m/d, width floor, rounded height, v*d/m
      {2, 1, 10, 20, 20, 20, 5},       {1, 1, 0, 0, 0, 0, 0},
      {96, 600, 100, 16, 16, 16, 625}, {96, 600, 3, 0, 1, 0, 18}, // a thin line stays visible
      {96, 600, -7, -1, 1, 0, -43},                               // truncation toward zero, not toward -inf
      {1, 3, 5, 1, 1, 2, 15},                                     // heights round: (5 + 1) / 3
      {1, 0, 10, 0, 1, 0, 0},                                     // divisor 0: lengths 0, widths 1
      {1, 0, 0, 0, 0, 0, 0},           {0, 5, 10, 0, 1, 0, 0},    // numerator 0: unscale gives 0, no fault
  };
  for (const ScaleCase& c : cases) {
    Zoom z(c.m, c.d);
    SCOPED_TRACE(testing::Message() << c.m << "/" << c.d << " of " << c.v);
    EXPECT_EQ(z.Scale(c.v), c.scaled);
    EXPECT_EQ(c.v * z, c.scaled);
    EXPECT_EQ(z.ScaleWidth(c.v), c.width);
    EXPECT_EQ(z.ScaleHeight(c.v), c.height);
    EXPECT_EQ(z.Unscale(c.v), c.unscaled);
  }
}

TEST(ZoomTest, LargeValuesUse64BitsAndClampToInt) {
  Zoom z(600, 96);
  EXPECT_EQ(z.Scale(1000000), 6250000); // 6e8 would overflow 32 bits in between
  EXPECT_EQ(Zoom(INT_MAX, 1).Scale(INT_MAX), INT_MAX);
  EXPECT_EQ(Zoom(INT_MAX, 1).Scale(-INT_MAX), INT_MIN);
  EXPECT_EQ(Zoom(INT_MAX, 1).ScaleHeight(INT_MAX), INT_MAX);
  EXPECT_EQ(Zoom(INT_MAX, INT_MAX).Scale(INT_MAX), INT_MAX);
}

TEST(ZoomTest, IdentityAndComparison) {
  EXPECT_TRUE(Zoom().IsIdentity());
  EXPECT_TRUE(Zoom(3, 3).IsIdentity());
  EXPECT_FALSE(Zoom(2, 1).IsIdentity());
  EXPECT_EQ(Zoom(1, 2), Zoom(1, 2));
  EXPECT_NE(Zoom(1, 2), Zoom(2, 4)); // a ratio keeps its two numbers
  EXPECT_DOUBLE_EQ(Zoom(96, 600).AsDouble(), 0.16);
  EXPECT_DOUBLE_EQ(Zoom(1, 0).AsDouble(), 0.0);
}

} // namespace
} // namespace quibo
