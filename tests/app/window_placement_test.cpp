/*
 * Checks how a window rectangle read from settings is placed in a 1280×1024 work area: cut to the
 * area, given default sizes, centred, or kept where it is.
 */
#include "app/window_placement.h"

#include "platform/core/null.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

const Rect kWork = RectC(0, 0, 1280, 1024);

TEST(WindowPlacement, TheSettingsRectangleIsPlacedInTheWorkArea) {
  struct Case {
    const char* what;
    int left, top, width, height;
    Rect expected;
  } cases[] = {
      {"oversized at 0, 0 is cut to the area", 0, 0, 3000, 2000, RectC(0, 0, 1280, 1024)},
      {"at 0, 0 is centred", 0, 0, 694, 554, RectC(293, 235, 694, 554)},
      {"width 0 takes the default", 10, 10, 0, 554, RectC(293, 235, 694, 554)},
      {"width not a number takes the default", 10, 10, Null, 554, RectC(293, 235, 694, 554)},
      {"left not a number is centred", Null, 5, 800, 600, RectC(240, 212, 800, 600)},
      {"far off is centred", 20000, 20000, 800, 600, RectC(240, 212, 800, 600)},
      {"in range is kept", 100, 50, 800, 600, RectC(100, 50, 800, 600)},
      {"partly off but meeting the area is kept", -100, 900, 800, 600, RectC(-100, 900, 800, 600)},
  };
  // Centring halves the spare room: 694×554 gives (1280−694)/2 = 293 and (1024−554)/2 = 235. In
  // the last check the spare 99 and 89 halve to 49 and 44 after rounding down, placed at −50+49 =
  // −1 and 30+44 = 74.
  for (const Case& c : cases)
    EXPECT_EQ(PlaceFromIni(IniWindowRect(c.left, c.top, c.width, c.height), kWork), c.expected) << c.what;
  // Centring rounds down, also in a work area that does not start at 0.
  EXPECT_EQ(CenteredWindowRect(RectC(0, 0, 101, 11), RectC(-50, 30, 200, 100)), RectC(-1, 74, 101, 11));
}

} // namespace
} // namespace quibo
