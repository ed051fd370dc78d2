// Key presses as the X server delivers them: through the window, the input method and the
// key table to the focused control.
#include "platform/gui/gui_start.h"
#include "platform/gui/top_window.h"
#include "tests/platform/gui/key_sender.h"
#include "tests/platform/gui/recording_ctrl.h"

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

} // namespace
} // namespace quibo
