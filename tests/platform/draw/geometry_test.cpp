/*
 * Checks that Rect treats right and bottom as exclusive edges when testing containment, overlap,
 * union and normalising, and how GetRatioSize and GetFitSize scale a size while keeping its
 * aspect.
 */
#include "platform/draw/geometry.h"

#include <climits>

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(Rect, RightAndBottomAreExclusive) {
  Rect r(0, 0, 10, 5);
  EXPECT_EQ(r.Width(), 10);
  EXPECT_EQ(r.GetSize(), Size(10, 5));
  EXPECT_TRUE(r.Contains(Point(9, 4)));
  EXPECT_FALSE(r.Contains(Point(10, 4)));
  EXPECT_FALSE(r.Contains(Point(9, 5)));
  EXPECT_FALSE(r.Intersects(Rect(10, 0, 20, 5))); // touching edges do not overlap
  EXPECT_TRUE(r.Intersects(Rect(9, 4, 20, 5)));
  EXPECT_TRUE((r & Rect(10, 0, 20, 5)).IsEmpty());
  EXPECT_EQ(RectC(3, 4, 5, 6), Rect(3, 4, 8, 10));
  EXPECT_EQ(r | Rect(), r);
  EXPECT_EQ(Rect(0, 0, 1, 1) | Rect(5, 5, 6, 7), Rect(0, 0, 6, 7));
  EXPECT_TRUE(Rect(5, 5, 2, 2).IsEmpty());
  EXPECT_EQ(Rect(5, 6, 2, 1).Normalize(), Rect(2, 1, 5, 6));
}

TEST(Geometry, GetRatioSize) {
  struct Case {
    Size s;
    int cx, cy;
    Size out;
  } cases[] = {
      {Size(3000, 1500), 1200, 0, Size(1200, 600)},
      {Size(3000, 1500), 0, 300, Size(600, 300)},
      {Size(3000, 1500), 7, 9, Size(7, 9)},
      {Size(3000, 1500), 0, 0, Size(3000, 1500)}, // nothing asked: the size itself
      {Size(), 0, 0, Size()},
      {Size(0, 1500), 1200, 0, Size(0, 0)}, // zero divisor
      {Size(3000, 0), 0, 10, Size(0, 0)},
      {Size(1, 1000000), 1000000, 0, Size(1000000, INT_MAX)}, // 64-bit product, clamped
  };
  // For example, 3000 x 1500 asked for width 1200 gives height 1500 * 1200 / 3000 = 600. A zero
  // source side gives 0 x 0 instead of dividing by zero. 1 x 1000000 at width 1000000 gives 10^12,
  // which is clamped to INT_MAX.
  for (const Case& c : cases)
    EXPECT_EQ(GetRatioSize(c.s, c.cx, c.cy), c.out) << c.s.cx << "x" << c.s.cy << " " << c.cx << "," << c.cy;
  // 200 x 100 fitted into 50 x 50 is bound by its width, so it becomes 50 x 25.
  EXPECT_EQ(GetFitSize(Size(200, 100), Size(50, 50)), Size(50, 25));
  EXPECT_EQ(GetFitSize(Size(100, 200), Size(50, 50)), Size(25, 50));
  EXPECT_EQ(GetFitSize(Size(), Size(50, 50)), Size());
}

} // namespace
} // namespace quibo
