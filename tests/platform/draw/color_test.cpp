/*
 * Checks Color's packed word, the Null colour, the special marker colours, the system colour table
 * with its defaults and overrides, the dark-theme mapping that inverts lightness while keeping
 * hue, and Color held in a Value.
 */
#include "platform/draw/color.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(Color, WordLayoutAndNull) {
  Color c(1, 2, 3);
  // The word holds red in the low byte, then green, then blue, so (1, 2, 3) packs to 0x030201.
  EXPECT_EQ(c.GetRaw(), 0x030201u);
  EXPECT_EQ(c.GetR(), 1);
  EXPECT_EQ(c.GetG(), 2);
  EXPECT_EQ(c.GetB(), 3);
  EXPECT_FALSE(IsNull(c));
  EXPECT_TRUE(IsNull(Color()));
  EXPECT_EQ(Color(Null).GetRaw(), 0xFFFFFFFFu);
  EXPECT_EQ(Color(Null), Color::FromRaw(0xFFFFFFFF));
  // Black is a colour, not Null.
  EXPECT_FALSE(IsNull(Color(0, 0, 0)));
}

TEST(Color, SpecialValuesAreDistinct) {
  EXPECT_EQ(VoidColor().GetRaw(), 0x800000DFu);
  EXPECT_EQ(InvertColor().GetRaw(), 0x800000FFu);
  // Special colours are neither Null nor plain colours: IsSpecial is false for white and for Null.
  EXPECT_NE(VoidColor(), Color(Null));
  EXPECT_FALSE(IsNull(VoidColor()));
  EXPECT_TRUE(VoidColor().IsSpecial());
  EXPECT_TRUE(InvertColor().IsSpecial());
  EXPECT_TRUE(DefaultInk().IsSpecial());
  EXPECT_FALSE(Color(255, 255, 255).IsSpecial());
  EXPECT_FALSE(Color(Null).IsSpecial());
}

TEST(Color, SystemColoursHaveDefaultsAndCanBeSet) {
  EXPECT_EQ(STextColor(), Color(0, 0, 0));
  EXPECT_EQ(SPaperColor(), Color(255, 255, 255));
  EXPECT_EQ(SYellow(), Color(255, 255, 0));
  SetSystemColor(SystemColor::Text, Color(10, 20, 30));
  EXPECT_EQ(STextColor(), Color(10, 20, 30));
  // Setting a system colour to Null restores its default, here black text.
  SetSystemColor(SystemColor::Text, Null);
  EXPECT_EQ(STextColor(), Color(0, 0, 0));
  EXPECT_FALSE(IsDarkTheme());
  SetDarkTheme(true);
  EXPECT_TRUE(IsDarkTheme());
  // The flag is reset so later tests see the light theme again.
  SetDarkTheme(false);
}

TEST(Color, DarkThemeColorInvertsLightnessKeepingHue) {
  struct Case {
    Color in, out;
  } cases[] = {
      {Color(0, 0, 0), Color(255, 255, 255)},
      {Color(255, 255, 255), Color(0, 0, 0)},
      {Color(128, 128, 128), Color(127, 127, 127)},
      {Color(0, 0, 128), Color(127, 127, 255)}, // dark blue -> light blue
      {Color(255, 255, 0), Color(255, 255, 0)}, // lightness 50 %: unchanged
      {Color(255, 0, 0), Color(255, 0, 0)},
  };
  // With lightness inverted, black and white swap and grey 128 maps to 127. Colours at half
  // lightness, such as pure yellow or red, stay unchanged.
  for (const Case& c : cases)
    EXPECT_EQ(DarkThemeColor(c.in), c.out) << std::hex << c.in.GetRaw();
  // Null and special colours pass through the mapping unchanged.
  EXPECT_EQ(DarkThemeColor(Null), Color(Null));
  EXPECT_EQ(DarkThemeColor(VoidColor()), VoidColor());
  // Applying twice gives the colour back.
  for (Color c : {Color(12, 200, 99), Color(1, 2, 3), Color(250, 128, 7)})
    EXPECT_EQ(DarkThemeColor(DarkThemeColor(c)), c);
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

TEST(Color, InValues) {
  Value v = Color(1, 2, 3);
  EXPECT_TRUE(v.Is<Color>());
  EXPECT_EQ(v.To<Color>(), Color(1, 2, 3));
  // Inside a Value, a Color has the text form Color(r, g, b), and a Null colour makes the Value
  // Null.
  EXPECT_EQ(v.ToString(), "Color(1, 2, 3)");
  EXPECT_TRUE(IsNull(Value(Color(Null))));
  EXPECT_NE(Value(Color(1, 2, 3)), Value(Color(1, 2, 4)));
}

} // namespace
} // namespace quibo
