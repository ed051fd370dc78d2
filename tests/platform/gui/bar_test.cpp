/*
 * Tests bars built by a proc that fills a Bar: finding items by key, including items inside
 * submenus, collecting entries with their properties, and running pop-up menus either through a
 * hook or as real GTK menus. Menus keeps the record of actions that ran and the can_paste flag,
 * and its Edit proc is shared by every test, so changing the flag changes what the next building
 * of the bar yields. MenuBar::Execute is expected to block until the menu has closed, and only
 * then to run the chosen action. The menu bar in a window answers accelerators that reach the view
 * without opening any menu.
 */
#include "platform/gui/widgets/bar.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"
#include "tests/platform/gui/recording_ctrl.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

// Each building of the bar reads can_paste afresh, so Paste is enabled only while it is true; ran
// records the action names in the order they ran.
struct Menus {
  std::vector<std::string> ran;
  bool can_paste = false;
  void Edit(Bar& bar) {
    bar.Add("Copy", [this] { ran.push_back("copy"); }).Key(K_CTRL_C).Help("Copies");
    bar.Add(can_paste, "Paste", [this] { ran.push_back("paste"); }).Key(K_CTRL_V);
    bar.Separator();
    bar.Sub("Zoom", [this](Bar& b) {
      b.Add("In", [this] { ran.push_back("zoom in"); }).Key(K_CTRL | K_ADD);
      b.Add("Fit", [this] { ran.push_back("fit"); }).Check(true);
    });
  }
  void Main(Bar& bar) {
    bar.Sub("Edit", [this](Bar& b) { Edit(b); });
  }
};

// Scan rebuilds the bar from proc on every call, which is why setting can_paste between two scans
// takes effect. The recorded order copy, zoom in, paste is the order of the three successful
// scans; the disabled and unknown keys add nothing.
TEST(Bar, KeyScanFindsEnabledItemsInSubmenus) {
  Menus m;
  auto proc = [&](Bar& b) { m.Main(b); };
  EXPECT_TRUE(Bar::Scan(proc, K_CTRL_C));
  EXPECT_FALSE(Bar::Scan(proc, K_CTRL_V)); // disabled
  EXPECT_TRUE(Bar::Scan(proc, K_CTRL | K_ADD));
  EXPECT_FALSE(Bar::Scan(proc, K_CTRL_Z));
  m.can_paste = true;
  EXPECT_TRUE(Bar::Scan(proc, K_CTRL_V));
  EXPECT_EQ(m.ran, (std::vector<std::string>{"copy", "zoom in", "paste"}));
}

// Four entries are expected: Copy, Paste, the separator and the Zoom submenu. The submenu's own
// items are not flattened into this list.
TEST(Bar, CollectsEntriesWithTheirProperties) {
  Menus m;
  CollectingBar bar;
  m.Edit(bar);
  const auto& e = bar.GetEntries();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].text, "Copy");
  EXPECT_EQ(e[0].key, K_CTRL_C);
  EXPECT_EQ(e[0].help, "Copies");
  EXPECT_FALSE(e[1].enabled);
  EXPECT_EQ(e[2].kind, Bar::Entry::SEPARATOR);
  EXPECT_EQ(e[3].kind, Bar::Entry::SUB);
}

// The hook takes the place of showing the menu. Activate takes a slash path, so "Zoom/Fit" reaches
// into the submenu, while the disabled Paste refuses. The separator shows up as an empty text.
TEST(PopUpMenu, TheMenuHookSeesTheItemsAndRunsOne) {
  Menus m;
  std::vector<std::string> seen;
  SetMenuHook([&](MenuBar& menu) {
    for (const auto& e : menu.GetEntries())
      seen.push_back(e.text);
    EXPECT_FALSE(menu.Activate("Paste")); // disabled
    EXPECT_TRUE(menu.Activate("Zoom/Fit"));
  });
  MenuBar::Execute([&](Bar& b) { m.Edit(b); });
  // The hook is cleared so that later tests show real menus.
  SetMenuHook(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"Copy", "Paste", "", "Zoom"}));
  EXPECT_EQ(m.ran, (std::vector<std::string>{"fit"}));
}

// Finds the shown pop-up menu among the toplevels.
GtkMenuShell* ShownPopUp() {
  GtkMenuShell* found = nullptr;
  GList* tops = gtk_window_list_toplevels();
  // Walks every toplevel window; a pop-up menu is the child of a bin window, and if several are
  // visible the last one found is returned.
  for (GList* l = tops; l; l = l->next) {
    GtkWidget* w = GTK_WIDGET(l->data);
    GtkWidget* child = GTK_IS_BIN(w) ? gtk_bin_get_child(GTK_BIN(w)) : nullptr;
    if (child && GTK_IS_MENU(child) && gtk_widget_get_visible(child))
      found = GTK_MENU_SHELL(child);
  }
  // Only the list itself is freed; its windows are not owned by it.
  g_list_free(tops);
  return found;
}

TEST(PopUpMenu, RunsSynchronouslyAndTheChosenActionAfterItCloses) {
  TopWindow win;
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(win.GetGtkWindow())); }));
  Menus m;
  bool menu_gone_when_run = false;
  // Fires 50 ms later, while Execute is still blocking, and activates the first item of the shown
  // menu. The action then finds no menu shown, which is what proves that the action runs only
  // after the menu has closed.
  SetTimeCallback(50,
                  [&] {
                    GtkMenuShell* menu = ShownPopUp();
                    ASSERT_NE(menu, nullptr);
                    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
                    gtk_menu_shell_activate_item(menu, GTK_WIDGET(items->data), TRUE);
                    g_list_free(items);
                  },
                  {&m, 0});
  MenuBar::Execute([&](Bar& b) {
    b.Add("Copy", [&] {
      menu_gone_when_run = ShownPopUp() == nullptr;
      m.ran.push_back("copy");
    });
  });
  EXPECT_EQ(m.ran, (std::vector<std::string>{"copy"}));
  EXPECT_TRUE(menu_gone_when_run);
}

// The accelerators of the window's menu bar act on keys sent to the view. Ctrl+C runs Copy; Ctrl+V
// fails because paste is disabled; 'x' is taken by the view itself, so it never reaches the menu.
TEST(WindowMenuBar, AcceleratorsWorkWithoutOpeningMenus) {
  TopWindow win;
  MenuBar menubar;
  RecordingCtrl view;
  Menus m;
  win.AddFrame(menubar);
  win.Add(view.SizePos());
  menubar.Set([&](Bar& b) { m.Main(b); });
  view.used_key = 'x';
  EXPECT_TRUE(InputKey(view, K_CTRL_C));
  EXPECT_FALSE(InputKey(view, K_CTRL_V));
  EXPECT_TRUE(InputKey(view, 'x')); // the view used it; the menu never saw it
  EXPECT_EQ(m.ran, (std::vector<std::string>{"copy"}));
  // With a 300 by 200 frame, the view keeps the full width but loses some height to the menu bar.
  win.SetOffscreenSize(Size(300, 200));
  EXPECT_LT(view.GetSize().cy, 200); // the menu bar takes the top
  EXPECT_EQ(view.GetSize().cx, 300);
}

} // namespace
} // namespace quibo
