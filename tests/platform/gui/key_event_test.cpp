// Key presses as the X server delivers them: through the window, the input method and the
// key table to the focused control.
#include "platform/gui/widgets/bar.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/top_window.h"
#include "tests/platform/gui/key_sender.h"
#include "tests/platform/gui/shown_menu.h"
#include "tests/platform/gui/recording_ctrl.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

TEST(KeyEvents, ReachTheFocusedControlWithTheirCodes) {
  TopWindow win;
  RecordingCtrl view;
  view.WantFocus();
  win.Add(view.SizePos());
  win.SetViewSize(Size(200, 100));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_realized(view.GetArea()); }));
  view.SetFocus();
  view.log.clear();
  ASSERT_TRUE(SendKey(win, 'a', 0));          // typed through the input method
  SendKey(win, 'c', GDK_CONTROL_MASK);        // Ctrl+C
  SendKey(win, GDK_KEY_Left, GDK_SHIFT_MASK); // Shift+Left
  SendKey(win, GDK_KEY_Return, 0);
  std::vector<std::string> keys = view.Only("Key");
  EXPECT_EQ(keys, (std::vector<std::string>{"Key 97x1", "Key " + std::to_string(0x600043) + "x1",
                                            "Key " + std::to_string(0xA0FF51) + "x1", "Key 13x1"}));
}

// Alt+3 reaches the focused control before the menu bar's access keys ("&3 Numbers"); a key
// the control leaves opens the menu whose '&' mark it is.
TEST(KeyEvents, AltKeysReachTheFocusedControlBeforeTheMenuBarsAccessKeys) {
  TopWindow win;
  MenuBar menu;
  RecordingCtrl view;
  view.WantFocus();
  menu.Set([](Bar& bar) {
    bar.Sub("&3 Numbers", [](Bar& b) { b.Add("One", [] {}); });
    bar.Sub("&Edit", [](Bar& b) { b.Add("Copy", [] {}); });
  });
  win.AddFrame(menu);
  win.Add(view.SizePos());
  win.SetViewSize(Size(200, 100));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_realized(view.GetArea()); }));
  view.SetFocus();
  const dword alt3 = K_ALT | (K_DELTA + '3');
  view.used_key = alt3;
  view.log.clear();
  ASSERT_TRUE(SendKey(win, '3', GDK_MOD1_MASK));
  // The control took the key; a menu opened by it would be shown once what the key caused
  // has been handled.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !view.Only("Key").empty(); }));
  SettleEvents();
  EXPECT_EQ(view.Only("Key"), (std::vector<std::string>{"Key " + std::to_string(alt3) + "x1"}));
  EXPECT_EQ(test::ShownMenu(), nullptr);
  view.used_key = 0;
  ASSERT_TRUE(SendKey(win, 'e', GDK_MOD1_MASK));
  ASSERT_TRUE(ProcessEventsUntil([&] { return test::ShownMenu() != nullptr; }));
  GtkWidget* opener = gtk_menu_get_attach_widget(GTK_MENU(test::ShownMenu()));
  ASSERT_TRUE(opener && GTK_IS_MENU_ITEM(opener));
  EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(opener)), "_Edit");
  gtk_menu_shell_cancel(GTK_MENU_SHELL(menu.GetWidget()));
  EXPECT_TRUE(ProcessEventsUntil([&] { return test::ShownMenu() == nullptr; }));
  win.Close();
}

} // namespace
} // namespace quibo
