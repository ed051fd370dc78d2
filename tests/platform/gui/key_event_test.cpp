// Key presses as the X server delivers them: through the window, the input method and the
// key table to the focused control.
#include "platform/gui/gui_start.h"
#include "platform/gui/top_window.h"
#include "tests/platform/gui/recording_ctrl.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

// Sends a key press of `keyval` with `state` to the window, as GDK would.
void SendKey(TopWindow& win, guint keyval, guint state) {
  GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(win.GetGtkWindow()));
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  GdkKeymap* map = gdk_keymap_get_for_display(gdk_window_get_display(gw));
  ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(map, keyval, &keys, &n) && n > 0);
  GdkEvent* e = gdk_event_new(GDK_KEY_PRESS);
  e->key.window = GDK_WINDOW(g_object_ref(gw));
  e->key.keyval = keyval;
  e->key.state = state;
  e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  e->key.group = static_cast<guint8>(keys[0].group);
  e->key.time = GDK_CURRENT_TIME;
  gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(gw))));
  g_free(keys);
  gtk_main_do_event(e);
  gdk_event_free(e);
}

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
  SendKey(win, 'a', 0);                       // typed through the input method
  SendKey(win, 'c', GDK_CONTROL_MASK);        // Ctrl+C
  SendKey(win, GDK_KEY_Left, GDK_SHIFT_MASK); // Shift+Left
  SendKey(win, GDK_KEY_Return, 0);
  std::vector<std::string> keys = view.Only("Key");
  EXPECT_EQ(keys, (std::vector<std::string>{"Key 97x1", "Key " + std::to_string(0x600043) + "x1",
                                            "Key " + std::to_string(0xA0FF51) + "x1", "Key 13x1"}));
}

} // namespace
} // namespace quibo
