/*
 * Checks the editor's icon set: how many icons there are, their names and order by index, lookup
 * by name, their sizes, the doubled large forms, the hot spots of the ruler markers, and their
 * registration as a named image list once the editor is initialised. A last test draws every icon
 * at both sizes onto one sheet and saves it as a PNG for a person to inspect.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/editor_init.h"
#include "editor/rich_edit_icons.h"
#include "platform/core/file.h"
#include "platform/draw/image_draw.h"
#include "platform/draw/image_list.h"
#include "platform/codecs/image_codecs.h"

namespace quibo {
namespace {

// A pixel counts as drawn only when its alpha is over 128, so faint antialiasing alone does not
// pass the check below.
int OpaquePixels(const Image& img) {
  int n = 0;
  for (const RGBA& p : img)
    n += p.a > 128;
  return n;
}

TEST(RichEditImgTest, SixtyEightIconsInIndexOrderAtToolBarSize) {
  ASSERT_EQ(RichEditImg::GetCount(), 68);
  EXPECT_STREQ(RichEditImg::GetName(0), "RightTab");
  EXPECT_STREQ(RichEditImg::GetName(41), "ManageStyles");
  EXPECT_STREQ(RichEditImg::GetName(42), "AdjustUnits");
  EXPECT_STREQ(RichEditImg::GetName(53), "GoTo");
  EXPECT_STREQ(RichEditImg::GetName(67), "sss");
  EXPECT_EQ(RichEditImg::Get(41), RichEditImg::ManageStyles());
  EXPECT_EQ(RichEditImg::Get(42), RichEditImg::AdjustUnits());
  EXPECT_EQ(RichEditImg::Get(53), RichEditImg::GoTo());
  for (int i = 0; i < RichEditImg::GetCount(); i++) {
    const Image& img = RichEditImg::Get(i);
    const char* name = RichEditImg::GetName(i);
    EXPECT_EQ(RichEditImg::Find(name), i);
    ASSERT_FALSE(img.IsEmpty()) << name;
    EXPECT_LE(img.GetWidth(), RichEditImg::kIconSize) << name;
    EXPECT_LE(img.GetHeight(), RichEditImg::kIconSize) << name;
    // Icons from BOLD on must fill the full square; those before it, the ruler markers among them,
    // may be narrower or shorter.
    if (i >= RichEditImg::BOLD) {
      EXPECT_EQ(img.GetSize(), Size(RichEditImg::kIconSize, RichEditImg::kIconSize)) << name;
    }
    EXPECT_GT(OpaquePixels(img), 3) << name; // something is drawn
    // Each large form is exactly twice the small one on both sides, whatever the small one's size.
    EXPECT_EQ(RichEditImg::GetLarge(i).GetSize(), Size(img.GetWidth() * 2, img.GetHeight() * 2)) << name;
  }
  // Indices past either end yield an empty image rather than failing; 68 is one past the last
  // icon.
  EXPECT_TRUE(RichEditImg::Get(68).IsEmpty());
  EXPECT_TRUE(RichEditImg::Get(-1).IsEmpty());
  EXPECT_EQ(RichEditImg::Find("Nothing"), -1);
  // The Mixed forms differ from their uniform ones.
  EXPECT_FALSE(RichEditImg::Bold() == RichEditImg::BoldMixed());
  EXPECT_FALSE(RichEditImg::LeftTab() == RichEditImg::LeftTabTrack());
}

TEST(RichEditImgTest, RulerMarkersPointWithTheirHotSpots) {
  struct Case {
    int id;
    bool on_bottom; // sits on the ruler's lower edge
  } cases[] = {{RichEditImg::RIGHT_TAB, true},    {RichEditImg::LEFT_TAB, true},
               {RichEditImg::CENTER_TAB, true},   {RichEditImg::MARGIN, true},
               {RichEditImg::MARGIN_TRACK, true}, {RichEditImg::INDENT, false},
               {RichEditImg::INDENT_MIXED, false}};
  // Both sizes are checked: the hot spot sits on the bottom row for tabs and margins and on the
  // top row for indents, and the pixel under it must be opaque.
  for (const Case& c : cases)
    for (const Image& img : {RichEditImg::Get(c.id), RichEditImg::GetLarge(c.id)}) {
      Point h = img.GetHotSpot();
      EXPECT_EQ(h.y, c.on_bottom ? img.GetHeight() - 1 : 0) << RichEditImg::GetName(c.id);
      EXPECT_GT(img.GetPixel(h.x, h.y).a, 128) << RichEditImg::GetName(c.id); // on the marker itself
    }
  // A left tab's stem is at its left, a right tab's at its right.
  EXPECT_LT(RichEditImg::LeftTab().GetHotSpot().x, RichEditImg::CenterTab().GetHotSpot().x);
  EXPECT_GT(RichEditImg::RightTab().GetHotSpot().x, RichEditImg::CenterTab().GetHotSpot().x);
}

TEST(RichEditImgTest, RegisteredByNameAtStartUp) {
  // The hook must run first, since it is what registers the list under kListName.
  EditorInitHook();
  const ImageList* list = GetImageList(RichEditImg::kListName);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), RichEditImg::GetCount());
  for (int i = 0; i < list->GetCount(); i++)
    EXPECT_EQ(list->GetName(i), RichEditImg::GetName(i));
  // A lookup by "List:Name" must give the same image as the direct accessor.
  EXPECT_EQ(FindImlImage("RichEditImg:GoTo"), RichEditImg::GoTo());
  EXPECT_EQ(FindImlImage("RichEditImg:AdjustUnits"), RichEditImg::AdjustUnits());
  EXPECT_TRUE(FindImlImage("RichEditImg:Nothing").IsEmpty());
}

// All icons on one sheet at both sizes, for a person to look at.
TEST(RichEditImgTest, ContactSheet) {
  constexpr int kCell = 40, kColumns = 12;
  // Rows are rounded up: 68 icons in 12 columns give (68 + 11) / 12 = 6 rows.
  int rows = (RichEditImg::GetCount() + kColumns - 1) / kColumns;
  ImageDraw w(kColumns * kCell, rows * kCell);
  w.DrawRect(0, 0, kColumns * kCell, rows * kCell, White());
  for (int i = 0; i < RichEditImg::GetCount(); i++) {
    int x = i % kColumns * kCell, y = i / kColumns * kCell;
    w.DrawImage(x + 2, y + 2, RichEditImg::Get(i));
    w.DrawImage(x + 2, y + 20, RichEditImg::GetLarge(i));
  }
  // The output folder is created first so that the save has a directory to write into.
  std::filesystem::create_directories(QUIBO_TEST_OUT);
  EXPECT_TRUE(SaveFile(String(QUIBO_TEST_OUT) + "/rich_edit_img.png", PNGEncoder().SaveString(w.GetImage())));
}

} // namespace
} // namespace quibo
