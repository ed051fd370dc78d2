/*
 * Checks the six RichTextImg masks: their names and sizes in list order, that Find maps each name
 * back to its index, and that every pixel is black, with some fully opaque and some fully clear.
 * The second test runs the start-up hook and expects the same images, by name and by index, in the
 * registered list and through the "list:name" lookup.
 */
#include <gtest/gtest.h>

#include "platform/draw/image_list.h"
#include "richtext/layout/rich_text_icons.h"
#include "richtext/model/para.h"

namespace quibo {
namespace {

TEST(RichTextImgTest, SixMasksInListOrderWithTheirSizes) {
  struct Case {
    const char* name;
    int cx, cy;
  } cases[] = {{"Label", 5, 7},   {"HdrFtr", 6, 8},    {"EndParaChar", 5, 8},
               {"TabChar", 6, 5}, {"SpaceChar", 2, 6}, {"HardSpaceChar", 4, 8}};
  ASSERT_EQ(RichTextImg::GetCount(), 6);
  for (int i = 0; i < 6; i++) {
    EXPECT_STREQ(RichTextImg::GetName(i), cases[i].name);
    EXPECT_EQ(RichTextImg::Find(cases[i].name), i);
    const Image& img = RichTextImg::Get(i);
    EXPECT_EQ(img.GetSize(), Size(cases[i].cx, cases[i].cy)) << cases[i].name;
    // An alpha mask: black pixels, some opaque, some transparent.
    int opaque = 0, clear = 0;
    for (const RGBA& p : img) {
      EXPECT_EQ(p.r + p.g + p.b, 0);
      opaque += p.a == 255;
      clear += p.a == 0;
    }
    EXPECT_GT(opaque, 0) << cases[i].name;
    EXPECT_GT(clear, 0) << cases[i].name;
  }
  // One past the last index gives an empty image, and an unknown name gives -1.
  EXPECT_TRUE(RichTextImg::Get(6).IsEmpty());
  EXPECT_EQ(RichTextImg::Find("Nothing"), -1);
}

TEST(RichTextImgTest, RegisteredAsAnIconListAtStartUp) {
  RichTextInitHook();
  const ImageList* list = GetImageList(RichTextImg::kListName);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), RichTextImg::GetCount());
  for (int i = 0; i < RichTextImg::GetCount(); i++) {
    EXPECT_EQ(list->GetName(i), RichTextImg::GetName(i));
    EXPECT_TRUE(list->Get(i) == RichTextImg::Get(i)) << RichTextImg::GetName(i);
  }
  EXPECT_TRUE(FindImlImage("RichTextImg:HdrFtr") == RichTextImg::HdrFtr());
  EXPECT_TRUE(FindImlImage("RichTextImg:Nothing").IsEmpty());
  // A second registration must leave the same list object in place, not a new one.
  RichTextImg::Register(); // again: the same list
  EXPECT_EQ(GetImageList(RichTextImg::kListName), list);
}

} // namespace
} // namespace quibo
