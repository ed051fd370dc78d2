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
  for (const Case& c : cases)
    EXPECT_EQ(PlaceFromIni(IniWindowRect(c.left, c.top, c.width, c.height), kWork), c.expected) << c.what;
  // Centring rounds down, also in a work area that does not start at 0.
  EXPECT_EQ(CenteredWindowRect(RectC(0, 0, 101, 11), RectC(-50, 30, 200, 100)), RectC(-1, 74, 101, 11));
}

TEST(WindowPlacement, TheRecordHasItsBytesAndRoundTrips) {
  WindowPlacement p{RectC(10, 20, 300, 200), RectC(0, 0, 1280, 1024), false, true};
  StringStream out;
  SerializePlacement(out, p);
  String bytes = out.GetResult();
  ASSERT_EQ(bytes.size(), 34u);
  EXPECT_EQ(bytes[0], '\x01'); // packed version 0
  EXPECT_EQ(bytes.substr(1, 8), String("\x0a\0\0\0\x14\0\0\0", 8));
  EXPECT_EQ(bytes[33], '\x40');
  StringStream in(bytes);
  in.SetLoading();
  WindowPlacement back;
  SerializePlacement(in, back);
  EXPECT_EQ(back, p);
  EXPECT_FALSE(in.IsError());
}

TEST(WindowPlacement, ALoadedRecordIsRestoredInsideTheWorkArea) {
  struct Case {
    const char* what;
    WindowPlacement stored;
    Rect current;
    bool maximized;
  } cases[] = {
      {"minimised comes back in its normal rectangle",
       {RectC(100, 100, 400, 300), RectC(0, 0, 10, 10), true, false},
       RectC(100, 100, 400, 300),
       false},
      {"maximised keeps its normal rectangle", {RectC(50, 60, 400, 300), kWork, false, true}, kWork, true},
      {"off screen is moved in",
       {RectC(5000, -400, 400, 300), RectC(5000, -400, 400, 300), false, false},
       RectC(880, 0, 400, 300),
       false},
      {"too large is cut", {RectC(0, 0, 3000, 3000), RectC(0, 0, 3000, 3000), false, false}, kWork, false},
      {"coordinates past any screen are clamped first",
       {Rect(-1291845633, 5, 1162611213, 2000000000), Rect(-1291845633, 5, 1162611213, 2000000000), false,
        false},
       kWork,
       false},
  };
  for (const Case& c : cases) {
    WindowPlacement p = PlacementToRestore(c.stored, kWork);
    EXPECT_EQ(p.current, c.current) << c.what;
    EXPECT_EQ(p.maximized, c.maximized) << c.what;
    EXPECT_FALSE(p.minimized) << c.what;
    EXPECT_TRUE(kWork.Contains(p.normal)) << c.what;
  }
}

} // namespace
} // namespace quibo
