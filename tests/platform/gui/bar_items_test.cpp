// Bar items: several keys, menu-only items, repeating tool buttons, tool bars updated in
// place.
#include "platform/draw/image_list.h"
#include "platform/gui/ctrl_icons.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/widgets/tool_bar.h"
#include "platform/gui/timer.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(BarItems, AnItemRunsFromAnyOfItsKeysAndMenusShowTheFirst) {
  int copies = 0;
  auto proc = [&](Bar& bar) { bar.Add("Copy", [&] { ++copies; }).Key(K_CTRL_C).Key(K_CTRL_INSERT); };
  EXPECT_TRUE(Bar::Scan(proc, K_CTRL_C));
  EXPECT_TRUE(Bar::Scan(proc, K_CTRL_INSERT));
  EXPECT_FALSE(Bar::Scan(proc, K_CTRL_V));
  EXPECT_EQ(copies, 2);
  CollectingBar bar;
  proc(bar);
  EXPECT_EQ(bar.GetEntries()[0].key, K_CTRL_C);
}

TEST(BarItems, MenuOnlyItemsAreLeftOutOfToolBars) {
  auto proc = [](Bar& bar) {
    bar.Add("Undo", [] {});
    bar.AddMenu("Paste special", [] {});
  };
  CollectingBar menu, tools(true);
  proc(menu);
  proc(tools);
  EXPECT_TRUE(tools.IsToolBar());
  EXPECT_FALSE(menu.IsEmpty());
  ToolBar tb;
  tb.Set(proc);
  ASSERT_EQ(tb.GetEntries().size(), 1u);
  EXPECT_EQ(tb.GetEntries()[0].text, "Undo");
  EXPECT_EQ(menu.GetEntries().size(), 2u);
  EXPECT_TRUE(CollectingBar().IsEmpty());
}

TEST(BarItems, AHeldRepeatingButtonRunsAgainOnTheGuiClock) {
  ManualClock clock;
  SetGuiClock(&clock);
  int runs = 0;
  ToolBar tb;
  tb.Set([&](Bar& bar) { bar.Add("Left", [&] { ++runs; }).Repeat(); });
  GtkWidget* b = tb.GetButtonWidget(0);
  ASSERT_NE(b, nullptr);
  g_signal_emit_by_name(b, "pressed");
  EXPECT_EQ(runs, 1);
  clock.Advance(399);
  RunDueTimers();
  EXPECT_EQ(runs, 1);
  clock.Advance(1);
  RunDueTimers();
  EXPECT_EQ(runs, 2);
  clock.Advance(100);
  RunDueTimers();
  EXPECT_EQ(runs, 3);
  g_signal_emit_by_name(b, "released");
  g_signal_emit_by_name(b, "clicked"); // the click that ends the press runs nothing more
  clock.Advance(500);
  RunDueTimers();
  EXPECT_EQ(runs, 3);
  SetGuiClock(nullptr);
}

TEST(BarItems, SettingTheSameStructureUpdatesTheWidgetsInPlace) {
  EditField field;
  bool enabled = false, bold = false;
  int actions = 0;
  auto proc = [&](Bar& bar) {
    bar.Add(enabled, "Cut", [&] { ++actions; });
    bar.Add("Bold", [&] { ++actions; }).Check(bold);
    bar.AddCtrl(field, 80);
  };
  ToolBar tb;
  tb.Set(proc);
  GtkWidget* cut = tb.GetButtonWidget(0);
  GtkWidget* check = tb.GetButtonWidget(1);
  GtkWidget* row = gtk_widget_get_parent(field.GetBox());
  EXPECT_FALSE(gtk_widget_get_sensitive(cut));
  enabled = bold = true;
  tb.Set(proc);
  EXPECT_EQ(tb.GetButtonWidget(0), cut);
  EXPECT_EQ(tb.GetButtonWidget(1), check);
  EXPECT_EQ(gtk_widget_get_parent(field.GetBox()), row); // never taken out of its row
  EXPECT_TRUE(gtk_widget_get_sensitive(cut));
  EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check)));
  EXPECT_EQ(actions, 0);                              // showing the check ran no action
  tb.Set([&](Bar& bar) { bar.Add("Other", [] {}); }); // another structure: made anew
  EXPECT_EQ(tb.GetEntries().size(), 1u);
  EXPECT_EQ(gtk_widget_get_parent(field.GetBox()), nullptr);
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

TEST(CtrlImg, StockImagesByIdNameAndIconList) {
  EnsureGui();
  for (int i = 0; i < CtrlImg::COUNT; ++i) {
    const Image& img = CtrlImg::Get(i);
    EXPECT_EQ(img.GetSize(), Size(16, 16)) << CtrlImg::GetName(i);
    EXPECT_EQ(&CtrlImg::Get(CtrlImg::GetName(i)), &img);
    EXPECT_EQ(FindImlImage(String("CtrlImg:") + CtrlImg::GetName(i)).GetSize(), Size(16, 16));
  }
  EXPECT_EQ(&CtrlImg::undo(), &CtrlImg::Get("undo"));
  EXPECT_TRUE(CtrlImg::Get("nothing").IsEmpty());
  EXPECT_TRUE(CtrlImg::Get(CtrlImg::COUNT).IsEmpty());
  // Each image draws something (no source failed to render).
  for (int i = 0; i < CtrlImg::COUNT; ++i) {
    const Image& img = CtrlImg::Get(i);
    int opaque = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
      for (int x = 0; x < img.GetWidth(); ++x)
        opaque += img[y][x].a > 0;
    EXPECT_GT(opaque, 10) << CtrlImg::GetName(i);
  }
}

} // namespace
} // namespace quibo
