// The page view's arithmetic as tables of numbers, without a display.
#include "editor/page_geometry.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

EditPageGeometry Geometry(Size view, int zoom = 100, Size page = Size(3968, 6074), int border = 16) {
  EditPageGeometry g;
  g.view = view;
  g.zoom = zoom;
  g.pagesize = page;
  g.viewborder = border;
  return g;
}

TEST(PageGeometry, ColumnRectangle) {
  struct Case {
    Size view;
    int zoom;
    Rect column;
  } cases[] = {
      {{79, 300}, 100, Rect(0, 0, 48, 300)}, // narrow view: a fixed column whatever the zoom
      {{79, 300}, 10, Rect(0, 0, 48, 300)},     {{79, 5}, 100, Rect(0, 0, 48, 16)}, // never lower than 16
      {{800, 600}, 100, Rect(16, 0, 784, 600)}, {{800, 600}, 50, Rect(208, 0, 592, 600)},
      {{800, 0}, 100, Rect(16, 0, 784, 16)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Geometry(c.view, c.zoom).GetTextRect(), c.column)
        << c.view.cx << "x" << c.view.cy << " @" << c.zoom;
}

TEST(PageGeometry, PageStrip) {
  // Column 496 wide: 3968 dots at 1/8.
  EditPageGeometry g = Geometry(Size(528, 600));
  ASSERT_EQ(g.GetTextRect().Width(), 496);
  EXPECT_EQ(g.GetPagePitch(), 762);
  EXPECT_EQ(g.GetPosY(PagePos(0, 0)), 2);
  EXPECT_EQ(g.GetPosY(PagePos(1, 0)), 764);
  EXPECT_EQ(g.GetPosY(PagePos(1, 80)), 774);
  EXPECT_EQ(g.GetPageY(764), PagePos(1, 0));
  EXPECT_EQ(g.GetPageY(774), PagePos(1, 80));
  EXPECT_EQ(g.GetDotX(16 + 10), 80);
  EXPECT_EQ(g.GetSnapDotX(16 + 10), 64);
  EXPECT_EQ(g.GetSnapDotX(16 - 10), -64); // toward zero
}

TEST(PageGeometry, EndlessPageHoldsEveryY) {
  EditPageGeometry g = Geometry(Size(528, 600), 100, Size(3968, INT_MAX));
  EXPECT_EQ(g.GetPagePitch(), kEndlessPagePitch);
  for (int y : {0, 2, 1000, 1000000, 1073741825})
    EXPECT_EQ(g.GetPageY(y).page, 0) << y;
  EXPECT_EQ(g.GetPageY(1073741826).page, 1);
  // Far down the endless page the view y saturates instead of wrapping.
  EXPECT_EQ(g.GetPosY(PagePos(2, 0)), INT_MAX);
}

TEST(PageGeometry, ZeroWidthsGiveZero) {
  EditPageGeometry zero_page = Geometry(Size(528, 600), 100, Size(0, 6074));
  EXPECT_EQ(zero_page.ToPixels(1000), 0);
  EXPECT_EQ(zero_page.GetPagePitch(), 3);
  EXPECT_EQ(zero_page.GetPageY(100), PagePos(33, 0));
  EditPageGeometry zero_column = Geometry(Size(100, 600), 100, Size(3968, 6074), 50);
  ASSERT_EQ(zero_column.GetTextRect().Width(), 0);
  EXPECT_EQ(zero_column.ToDots(100), 0);
  EXPECT_EQ(zero_column.GetPageY(50), PagePos(16, 0));
  EXPECT_EQ(zero_column.GetDotX(60), 0);
}

TEST(PageGeometry, CaretRectangle) {
  EditPageGeometry g = Geometry(Size(528, 600)); // 1/8 pixel per dot, column 16..512
  RichCaret c;
  c.left = 80;
  c.right = 160;
  c.top = 800;
  c.lineascent = 120;
  c.caretascent = 96;
  c.caretdescent = 24;
  // Thin caret: 1 pixel, 15 high, at column left + 10, y = 2 + 100 + 3.
  EXPECT_EQ(g.CaretToView(c, false, 0), RectC(26, 105, 1, 15));
  EXPECT_EQ(g.CaretToView(c, false, 5), RectC(26, 100, 1, 15));
  // Covering caret: the character's width.
  EXPECT_EQ(g.CaretToView(c, true, 0), RectC(26, 105, 10, 15));
  // Over 20 pixels high: 2 pixels wide.
  c.caretascent = 200;
  c.lineascent = 200;
  EXPECT_EQ(g.CaretToView(c, false, 0).Width(), 2);
  // At the column's right edge the caret moves left to end there.
  c.left = 3968;
  EXPECT_EQ(g.CaretToView(c, false, 0).right, 512);
  c.right = 3968 + 80;
  EXPECT_EQ(g.CaretToView(c, true, 0), RectC(502, 102, 10, 28));
}

TEST(PageGeometry, ObjectHandles) {
  // Frame 100..200 x 100..160: L 104, T 104, R 196, B 156, Mx 150, My 130.
  ObjectHandles h(Rect(100, 100, 200, 160));
  EXPECT_EQ(h.Bottom(), RectC(147, 149, 8, 8));
  EXPECT_EQ(h.Corner(), RectC(189, 149, 8, 8));
  EXPECT_EQ(h.Right(), RectC(189, 127, 8, 8));
  struct Case {
    Point p;
    int handle;
  } cases[] = {
      {{189, 149}, 0},  {{196, 160}, 0},  {{197, 149}, -1}, // corner and its right edge
      {{147, 149}, 1},  {{158, 160}, 1},  {{146, 149}, -1}, // bottom
      {{189, 127}, 2},  {{200, 134}, 2},  {{201, 130}, -1}, // right
      {{190, 150}, 0},                                      // corner wins over right
      {{150, 130}, -1}, {{147, 161}, -1}, {{189, 126}, -1}, // inside, below, above
  };
  for (const Case& c : cases)
    EXPECT_EQ(h.HitTest(c.p), c.handle) << c.p.x << "," << c.p.y;
}

} // namespace
} // namespace quibo
