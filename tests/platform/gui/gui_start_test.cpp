#include "platform/gui/gui_start.h"

#include "platform/draw/color.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(GuiStart, ScreenZoomReachesTheHookAndThemeColoursAreRead) {
  ASSERT_TRUE(GuiInit());
  int num = 0, den = 0;
  SetStdScreenZoomHook([&](int n, int d) {
    num = n;
    den = d;
  });
  EXPECT_EQ(den, 600); // the GUI runs already: the hook hears it at once
  EXPECT_EQ(num, 96);  // Xvfb's screen: 96 dots per inch
  SetStdScreenZoomHook(nullptr);
  EXPECT_GT(GetGuiZoom(), 0.5);
  EXPECT_LT(GetGuiZoom(), 3.0);
  EXPECT_EQ(Zx(0), 0);
  EXPECT_FALSE(IsNull(STextColor()));
  EXPECT_NE(STextColor(), SPaperColor());
  EXPECT_FALSE(IsDarkTheme()); // the default GTK theme is light
}

} // namespace
} // namespace quibo
