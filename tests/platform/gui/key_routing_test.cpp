// The order in which keys reach controls over GTK widgets, their focus, and the end of
// mouse modes.
#include "platform/gui/widgets/bar.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "tests/platform/gui/key_sender.h"
#include "tests/platform/gui/recording_ctrl.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

// The Key override records each code it receives and returns false, so the key stays unhandled and
// the GTK entry still edits.
class KeyLoggingField : public EditField {
 public:
  std::vector<dword> keys;
  bool Key(dword key, int) override {
    keys.push_back(key);
    return false;
  }
};

// SetUp waits until the field's widget is realized, so SendKey can find the window's GDK window
// and keymap.
class FieldWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    win.Add(field.LeftPos(4, 120).TopPos(4, 24));
    win.Add(second.LeftPos(4, 120).TopPos(32, 24));
    win.Add(ok.SetLabel("OK").LeftPos(4, 60).TopPos(60, 24));
    win.Add(cancel.SetLabel("Cancel").LeftPos(70, 60).TopPos(60, 24));
    // Ok() and Cancel() mark the buttons that Enter and Escape press, and pushed logs the order of
    // their actions.
    ok.Ok().WhenAction = [&] { pushed.push_back("ok"); };
    cancel.Cancel().WhenAction = [&] { pushed.push_back("cancel"); };
    win.SetViewSize(Size(200, 100));
    win.Open();
    ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_realized(field.GetWidget()); }));
  }
  TopWindow win;
  KeyLoggingField field;
  EditField second;
  Button ok, cancel;
  std::vector<String> pushed;
};

TEST_F(FieldWindow, TheFieldsKeySeesEveryKeyBeforeTheEntryEdits) {
  field.SetData("abc");
  field.SetFocus();
  // Position -1 puts the cursor at the end, so Backspace removes the 'c'.
  gtk_editable_set_position(GTK_EDITABLE(field.GetWidget()), -1);
  SendKey(win, GDK_KEY_Up);
  SendKey(win, GDK_KEY_Return);
  SendKey(win, GDK_KEY_BackSpace);
  EXPECT_EQ(field.keys, (std::vector<dword>{K_UP, K_ENTER, K_BACKSPACE}));
  EXPECT_EQ(field.GetText(), "ab"); // Backspace, unused by Key, still edits
}

TEST_F(FieldWindow, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
  field.SetFocus();
  SendKey(win, GDK_KEY_Return);
  SendKey(win, GDK_KEY_Escape);
  EXPECT_EQ(pushed, (std::vector<String>{"ok", "cancel"}));
}

TEST_F(FieldWindow, HasFocusFollowsTheRealFocus) {
  field.SetFocus();
  EXPECT_TRUE(field.HasFocus());
  gtk_widget_grab_focus(second.GetWidget()); // as a click or Tab moves it
  EXPECT_TRUE(second.HasFocus());
  EXPECT_FALSE(field.HasFocus());
  // Removing the focused control leaves no focus control.
  second.Remove(); // GTK drops the window's focus widget with it
  EXPECT_FALSE(second.HasFocus());
  EXPECT_EQ(Ctrl::GetFocusCtrl(), nullptr);
}

// The right press calls LeftDown, which takes the capture, and then runs a menu. The test expects
// CancelMode to be called exactly once and the capture to be released.
TEST(MouseMode, APopUpMenuEndsTheCaptureOfItsOpener) {
  class Opener : public RecordingCtrl {
   public:
    int cancels = 0;
    void RightDown(Point p, dword flags) override {
      LeftDown(p, flags); // takes the capture; no left release follows
      MenuBar::Execute([](Bar& bar) { bar.Add("Item", [] {}); });
    }
    void CancelMode() override { ++cancels; }
  } c;
  c.capture_on_left_down = true;
  // The empty hook stands in for the menu, so Execute needs no user choice. It is removed before
  // the checks.
  SetMenuHook([](MenuBar&) {});
  InputMousePress(c, 3, Point(5, 5), 0, 100);
  SetMenuHook(nullptr);
  EXPECT_EQ(c.cancels, 1);
  EXPECT_EQ(Ctrl::GetCaptureCtrl(), nullptr);
  // The release closes the right-button press with the K_MOUSERIGHT flag after the capture is
  // already gone.
  InputMouseRelease(c, 3, Point(5, 5), K_MOUSERIGHT);
}

} // namespace
} // namespace quibo
