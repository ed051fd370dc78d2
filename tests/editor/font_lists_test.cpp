#include <gtest/gtest.h>

#include "editor/font_heights.h"
#include "editor/font_lists.h"
#include "platform/core/null.h"
#include "platform/draw/image_draw.h"
#include "platform/core/keys.h"

namespace quibo {
namespace {

// Ink pixels drawn by a painter in a row of the given size.
int InkPixels(const DisplayFont& d, const Value& face, Size row) {
  ImageDraw w(row);
  d.Paint(w, Rect(Point(0, 0), row), face, Black(), White(), 0);
  Image img = w.GetImage();
  int ink = 0;
  for (const RGBA& p : img) {
    EXPECT_EQ(p.a, 255); // the paper covers the row
    ink += p.r < 128;
  }
  return ink;
}

TEST(FontLists, FaceNamesPaintedInTheirRow) {
  EXPECT_GT(InkPixels(GetDisplayFont(), Font::SERIF, Size(120, 20)), 20);
  EXPECT_GT(InkPixels(GetValueDisplayFont(), Font::MONOSPACE, Size(120, 20)), 20);
  // Each face in its own face, the closed box in the interface font: a taller row draws
  // a bigger name only in the rows.
  EXPECT_GT(InkPixels(GetDisplayFont(), Font::SERIF, Size(300, 40)),
            InkPixels(GetDisplayFont(), Font::SERIF, Size(300, 20)));
  EXPECT_EQ(InkPixels(GetValueDisplayFont(), Font::SERIF, Size(300, 40)),
            InkPixels(GetValueDisplayFont(), Font::SERIF, Size(300, 20)));
  EXPECT_EQ(InkPixels(GetDisplayFont(), Value(), Size(50, 20)), 0);
  // The face list holds names: a name paints as its index does, an unknown one not at all.
  EXPECT_EQ(InkPixels(GetDisplayFont(), Value(Font::GetFaceName(Font::SERIF)), Size(300, 40)),
            InkPixels(GetDisplayFont(), Font::SERIF, Size(300, 40)));
  EXPECT_EQ(InkPixels(GetDisplayFont(), Value(String("no such face")), Size(300, 40)), 0);
}

TEST(FontLists, FaceListShowsNames) {
  DropList list;
  list.Add(Font::SERIF, "1");
  list.Add(Font::MONOSPACE, "3");
  list.SetData(Font::MONOSPACE);
  SetupFaceList(list);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetValueText(0), Font::GetFaceName(Font::SERIF));
  EXPECT_EQ(list.GetKey(1), Value(Font::MONOSPACE));
  EXPECT_EQ(list.GetData(), Value(Font::MONOSPACE));
  // The closed box paints the chosen face's name in the interface font.
  list.SetOffscreenSize(Size(200, 24));
  ImageDraw w(Size(200, 24));
  list.Paint(w);
  const Image img = w.GetImage();
  int ink = 0; // dark pixels left of the arrow, inside the frame
  for (int y = 2; y < 22; y++)
    for (int x = 2; x < list.GetArrowRect().left - 1; x++)
      ink += img[y][x].r < 128;
  EXPECT_GT(ink, 20);
}

TEST(FontLists, HeightEnterAppliesOnlyHeightsInRange) {
  FontHeight height;
  int applied = 0;
  height.WhenAction = [&] { applied++; };
  struct Case {
    const char* text;
    bool applies;
  } cases[] = {{"100", false}, {"11", true}, {"10,5", true}, {"0.5", false}, {"", false},
               {"abc", false}, {"72", true}, {"1", true},    {"960", false}};
  for (const Case& c : cases) {
    height.SetData(String(c.text));
    int before = applied;
    EXPECT_TRUE(height.Key(K_ENTER, 1)) << c.text; // used either way
    EXPECT_EQ(applied - before, c.applies ? 1 : 0) << c.text;
  }
  height.SetData(String("11"));
  EXPECT_EQ(PointsToDots(height.GetPoints()), 92);
  // A height set by the program is shown even beyond the range.
  height.SetData(Value(DotsToPoints(8000)));
  EXPECT_EQ(height.GetPoints(), 960.0);
}

TEST(FontLists, HeightListStepsThroughTheCommonSizes) {
  FontHeight height;
  EXPECT_EQ(height.GetList().size(), CommonFontHeights().size());
  height.SetData(String("12"));
  EXPECT_TRUE(height.Key(K_DOWN, 1));
  EXPECT_EQ(height.GetPoints(), 14.0);
  height.SetData(String("13"));
  EXPECT_TRUE(height.Key(K_UP, 1));
  EXPECT_EQ(height.GetPoints(), 12.0);
  height.SetData(String("72"));
  EXPECT_TRUE(height.Key(K_DOWN, 1)); // no bigger size: stays
  EXPECT_EQ(height.GetPoints(), 72.0);
  // The list's entries and numbers set by the program show in the short form.
  EXPECT_EQ(height.GetMin(), 1.0);
  EXPECT_EQ(height.GetMax(), 72.0);
  height.UserChoose(0);
  EXPECT_EQ(height.GetText(), "6");
  height.SetData(Value(10.5));
  EXPECT_EQ(height.GetText(), "10.5");
}

} // namespace
} // namespace quibo
