/*
 * Checks that Font packs face, style flags, height and width into one 64-bit word, that height and
 * width stay signed 16-bit values, and that face numbers map to generic face names.
 */
#include "platform/draw/font.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(FontWord, FieldsSitInTheirBits) {
  Font f(2, 100);
  // Face 2 sits in the lowest 16 bits and height 100 (0x64) in bits 32 to 47.
  EXPECT_EQ(f.AsInt64(), 0x0000006400000002ull);
  f.Bold().Italic().Underline().Strikeout().Extra().Width(7);
  EXPECT_EQ(f.GetStyle(), 0xF800);
  // Style 0xF800 lands in bits 16 to 31 and width 7 in the top 16 bits.
  EXPECT_EQ(f.AsInt64(), 0x00070064F8000002ull);
  EXPECT_TRUE(f.IsBold() && f.IsItalic() && f.IsUnderline() && f.IsStrikeout() && f.IsExtra());
  EXPECT_EQ(f.GetFace(), 2);
  EXPECT_EQ(f.GetHeight(), 100);
  EXPECT_EQ(f.GetWidth(), 7);
  f.NoBold().Extra(false);
  EXPECT_EQ(f.GetStyle(), 0x7000);
  EXPECT_EQ(Font::FromInt64(f.AsInt64()), f);
  EXPECT_NE(Font(2, 100), Font(2, 100).Italic());
}

TEST(FontWord, HeightIsSignedAndClamped) {
  EXPECT_EQ(Font(0, -90).GetHeight(), -90);
  // 100000 does not fit a signed 16-bit field, so it clamps to 32767.
  EXPECT_EQ(Font(0, 100000).GetHeight(), 32767);
  EXPECT_EQ(Font(0, 10).Width(-5).GetWidth(), -5);
  EXPECT_EQ(Font(0, 10).Height(200).GetHeight(), 200);
  EXPECT_EQ(SansSerif(100), Font(Font::SANSSERIF, 100));
  // The standard font holds a real height (no marker).
  EXPECT_GT(StandardFont().GetHeight(), 0);
  EXPECT_EQ(StandardFont().GetFace(), Font::STDFONT);
}

TEST(FontWord, GenericFaceNames) {
  EXPECT_EQ(Font::GetFaceName(0), "STDFONT");
  EXPECT_EQ(Font::GetFaceName(1), "serif");
  EXPECT_EQ(Font::GetFaceName(2), "sans-serif");
  EXPECT_EQ(Font::GetFaceName(3), "monospace");
  EXPECT_EQ(Font::GetFaceName(-1), "");
  EXPECT_EQ(Font::GetFaceName(1 << 20), "");
  // Lookup by name ignores case.
  EXPECT_EQ(Font::FindFaceNameIndex("Sans-Serif"), 2);
  EXPECT_EQ(Font::FindFaceNameIndex("no such face at all"), -1);
  EXPECT_TRUE(Font::GetFaceInfo(3) & Font::FIXEDPITCH);
}

} // namespace
} // namespace quibo
