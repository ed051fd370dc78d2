#include "platform/gui/widgets/scroll_bar.h"

#include "tests/platform/gui/recording_ctrl.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

TEST(ScrollBar, PositionStaysInRangeAndEveryChangeIsReported) {
  ScrollBar sb;
  int scrolls = 0;
  sb.WhenScroll = [&] { ++scrolls; };
  sb.SetLine(100);
  sb.Set(0, 1000, 5000);
  EXPECT_EQ(sb.GetMax(), 4000);
  struct Step {
    std::function<void()> act;
    int pos;
  } steps[] = {
      {[&] { sb.NextLine(); }, 100},
      {[&] { sb.NextPage(); }, 1000},
      {[&] { sb.Set(99999); }, 4000},
      {[&] { sb.PrevLine(); }, 3900},
      {[&] { sb.Wheel(120); }, 3600}, // away from the user: back by 3 lines
      {[&] { sb.Wheel(-240); }, 4000},
      {[&] { sb.VertKey(K_CTRL | K_HOME); }, 0},
      {[&] { sb.Set(-5); }, 0},
      {[&] { sb.ScrollInto(2500, 200); }, 1700},
      {[&] { sb.ScrollInto(1800, 10); }, 1700}, // already visible
      {[&] { sb.ScrollInto(100, 10); }, 100},
      {[&] { sb.SetTotal(600); }, 0}, // the total shrank below the page
  };
  int expected_scrolls = 0, last = 0;
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(sb.Get(), s.pos);
    expected_scrolls += s.pos != last;
    last = s.pos;
  }
  EXPECT_EQ(scrolls, expected_scrolls);
  EXPECT_FALSE(sb.VertKey('a'));
}

// The editor sets its total after every key: the same values must leave GTK's adjustment
// alone, whose "changed" signal lays the window's bars out again and repaints them.
TEST(ScrollBar, TheSameValuesLeaveTheAdjustmentAlone) {
  ScrollBar sb;
  sb.Set(0, 1000, 5000);
  int changed = 0;
  g_signal_connect(gtk_range_get_adjustment(GTK_RANGE(sb.GetWidget())), "changed",
                   G_CALLBACK(+[](GtkAdjustment*, gpointer n) { ++*static_cast<int*>(n); }), &changed);
  sb.SetTotal(5000);
  sb.SetPage(1000);
  sb.Set(0, 1000, 5000);
  EXPECT_EQ(changed, 0);
  sb.SetTotal(6000);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(sb.GetMax(), 5000);
}

TEST(ScrollBar, AutoHidingFrameTakesRoomOnlyWhenNeeded) {
  RecordingCtrl view;
  ScrollBar sb;
  sb.AutoHide();
  view.SetFrame(ViewFrame()).AddFrame(sb);
  view.SetOffscreenSize(Size(400, 300));
  EXPECT_FALSE(sb.IsVisible());
  EXPECT_EQ(view.GetSize(), Size(396, 296));
  sb.Set(0, 296, 1000);
  EXPECT_TRUE(sb.IsVisible());
  int w = sb.GetBarSize();
  EXPECT_GT(w, 0);
  EXPECT_EQ(view.GetSize(), Size(396 - w, 296));
  sb.SetTotal(296); // fits: hides again
  EXPECT_FALSE(sb.IsVisible());
  EXPECT_EQ(view.GetSize(), Size(396, 296));
  EXPECT_EQ(sb.GetBarSize(), w); // known while hidden
}

TEST(ScrollBar, FrameGoesAwayWithTheBar) {
  RecordingCtrl view;
  {
    ScrollBar sb;
    view.AddFrame(sb);
    EXPECT_EQ(view.GetFrameCount(), 1);
  }
  EXPECT_EQ(view.GetFrameCount(), 0);
}

} // namespace
} // namespace quibo
