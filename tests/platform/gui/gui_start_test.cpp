#include "platform/gui/gui_start.h"

#include "platform/core/process.h"
#include "platform/draw/color.h"
#include "platform/gui/timer.h"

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
  for (double z : {GetGuiZoomX(), GetGuiZoomY()}) {
    EXPECT_GT(z, 0.5);
    EXPECT_LT(z, 3.0);
  }
  EXPECT_EQ(Zx(0), 0);
  EXPECT_FALSE(IsNull(STextColor()));
  EXPECT_NE(STextColor(), SPaperColor());
  EXPECT_FALSE(IsDarkTheme()); // the default GTK theme is light
}

// A program run with the event loop as its wait (the document converter) leaves the GUI
// going: timers fire while it runs, and its output is all there when it ends.
TEST(GuiStart, TimersRunWhileAProgramWaitsInTheEventLoop) {
  ASSERT_TRUE(GuiInit());
  int ticks = 0;
  const int owner = 0;
  std::function<void()> tick = [&] {
    ++ticks;
    SetTimeCallback(10, tick, {&owner, 1});
  };
  SetTimeCallback(10, tick, {&owner, 1});
  ProcessOptions o;
  o.wait = WaitForEvents;
  ProcessResult r = RunProcess({"sh", "-c", "sleep 0.5; echo done"}, o);
  KillTimeCallbacks(&owner);
  EXPECT_EQ(r.output, "done\n");
  EXPECT_TRUE(r.Succeeded());
  EXPECT_GT(ticks, 2);
}

TEST(GuiStart, TestsSetTheGuiZoomForAScope) {
  ASSERT_TRUE(GuiInit());
  const int x = Zx(100), y = Zy(100);
  {
    GuiZoomForTests zoom(1.25, 1.5);
    EXPECT_EQ(Zx(100), 125);
    EXPECT_EQ(Zy(100), 150);
    {
      GuiZoomForTests unzoomed(1, 1);
      EXPECT_EQ(Zx(48), 48);
    }
    EXPECT_EQ(Zx(48), 60);
  }
  EXPECT_EQ(Zx(100), x);
  EXPECT_EQ(Zy(100), y);
}

} // namespace
} // namespace quibo
