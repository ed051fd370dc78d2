// A first smoke program of the GUI floor: a window with a menu bar and a painted, scrolled
// document control, shown under Xvfb; it saves a screenshot for a person to look at
// (test-output/gui_smoke.png in the build folder).
#include "platform/draw/draw.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/input.h"
#include "platform/gui/widgets/scroll_bar.h"
#include "platform/gui/top_window.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

// Forty lines of text in a view with a vertical scroll bar in pixels.
class LinesView : public Ctrl {
 public:
  ScrollBar sb;
  static constexpr int kLine = 20;
  static constexpr int kLines = 40;

  LinesView() {
    SetFrame(ViewFrame()).AddFrame(sb);
    sb.SetLine(kLine);
    sb.WhenScroll = [this] { Refresh(); };
    WantFocus();
  }
  void Layout() override { sb.Set(sb.Get(), GetSize().cy, kLines * kLine); }
  void Paint(Draw& w) override {
    Size sz = GetSize();
    w.DrawRect(0, 0, sz.cx, sz.cy, White());
    for (int i = 0; i < kLines; ++i) {
      int y = i * kLine - sb.Get();
      if (y + kLine < 0 || y > sz.cy)
        continue;
      if (i % 2)
        w.DrawRect(0, y, sz.cx, kLine, Color(235, 240, 250));
      w.DrawText(8, y + 2, "Line " + AsString(i + 1) + ": the quick brown fox jumps over the lazy dog.",
                 SansSerif(14), Black());
    }
  }
  void MouseWheel(Point, int zdelta, dword) override { sb.Wheel(zdelta, GetWheelLines()); }
  bool Key(dword key, int) override { return sb.VertKey(key); }
};

TEST(GuiSmoke, WindowWithMenuAndScrolledViewPaintsAndSavesAScreenshot) {
  TopWindow win;
  MenuBar menu;
  LinesView view;
  bool about = false;
  win.Title("quibo GUI smoke").Sizeable();
  win.AddFrame(menu);
  menu.Set([&](Bar& bar) {
    bar.Sub("File", [&](Bar& b) { b.Add("Exit", [&] { win.Break(); }).Key(K_CTRL_Q); });
    bar.Sub("Help", [&](Bar& b) { b.Add("About", [&] { about = true; }).Key(K_F1); });
  });
  win.Add(view.HSizePos(8, 8).VSizePos(8, 8));
  win.SetViewSize(Size(480, 320));
  win.Open();
  view.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.GetPaintCount() > 0 && view.sb.IsVisible(); }));
  EXPECT_EQ(view.sb.GetTotal(), LinesView::kLines * LinesView::kLine);
  EXPECT_EQ(view.sb.GetPage(), view.GetSize().cy);

  InputMouseWheel(view, Point(10, 10), -120, 0);
  EXPECT_EQ(view.sb.Get(), 3 * LinesView::kLine);
  EXPECT_TRUE(InputKey(view, K_CTRL | K_END));
  EXPECT_EQ(view.sb.Get(), view.sb.GetMax());
  EXPECT_TRUE(InputKey(view, K_F1)); // the menu's accelerator
  EXPECT_TRUE(about);
  int painted = view.GetPaintCount();
  EXPECT_TRUE(ProcessEventsUntil([&] { return view.GetPaintCount() > painted; }));

  GtkAdjustment* adj = gtk_range_get_adjustment(GTK_RANGE(view.sb.GetWidget()));
  EXPECT_EQ(gtk_adjustment_get_value(adj), view.sb.GetMax()); // the GTK bar shows the position
  // The GTK bar shows it too: its slider reaches the end of the trough. (Its range once
  // stayed at the top when the bar was configured during its own allocation.)
  EXPECT_TRUE(ProcessEventsUntil([&] {
    int from = 0, to = 0;
    gtk_range_get_slider_range(GTK_RANGE(view.sb.GetWidget()), &from, &to);
    return from > 0;
  }));
  int from = 0, to = 0;
  gtk_range_get_slider_range(GTK_RANGE(view.sb.GetWidget()), &from, &to);
  GtkAllocation bar;
  gtk_widget_get_allocation(view.sb.GetWidget(), &bar);
  EXPECT_GT(from, 0);
  EXPECT_EQ(to, bar.height);
  g_mkdir_with_parents(QUIBO_TEST_OUT, 0755);
  String png = String(QUIBO_TEST_OUT) + "/gui_smoke.png";
  EXPECT_TRUE(win.SaveScreenshotPng(png));
  EXPECT_TRUE(g_file_test(png.c_str(), G_FILE_TEST_IS_REGULAR));
  Image shot = win.CaptureImage();
  EXPECT_GE(shot.GetSize().cx, 480);
  win.Close();
}

} // namespace
} // namespace quibo
