// The editor in a real window under Xvfb, typed into by xdotool through GTK's own input
// method: a dead key composing a letter, Ctrl+Shift+U entry of a code point with the
// composition shown next to the caret until it is committed, and the keypad's navigation
// keys with Num Lock off moving the caret.
#include "editor/rich_edit.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/input_method.h"
#include "platform/gui/top_window.h"
#include "tests/editor/screen_pixels.h"
#include "tests/editor/x11_child.h"
#include "tests/platform/gui/xdotool.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

// Last: Xlib's macros (None, Bool) would break the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace quibo {
namespace {

class InputMethodX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveProgram("xdotool"))
      GTEST_SKIP() << "xdotool is not installed";
    win.Title("quibo input method").Sizeable();
    win.Add(edit.SizePos());
    win.SetViewSize(Size(500, 300));
    edit.SetQTF("[ alpha beta]&[ second]");
    edit.EndSizeTracking();
    win.Open();
    edit.SetFocus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return edit.GetPaintCount() > 0 && edit.HasFocus(); }));
    SettleEvents();
  }
  void TearDown() override { win.Close(); }

  // The keys one after another; every event they make is handled before this returns.
  void Keys(std::vector<String> keys) {
    keys.insert(keys.begin(), {"key", "--delay", "60"});
    EXPECT_TRUE(RunXdotool(keys));
  }
  std::u32string Plain() const { return edit.Get().GetPlainText(); }

  // Dark pixels of the window as the screen shows it, in a rectangle of the editor's view.
  int DarkPixelsOnScreen(const Rect& r) {
    return test::CountScreenPixels(edit, r,
                                   [](int red, int green, int blue) { return red + green + blue < 3 * 100; });
  }

  TopWindow win;
  RichEdit edit;
};

// The display's keyboard gets a dead key on a free key code while it lives, so that
// xdotool presses a key the keymap has (for a missing one it remaps a key code just for the
// press, which GTK may read after the mapping was taken back).
class DeadKeyOnKeyboard {
 public:
  explicit DeadKeyOnKeyboard(KeySym sym) {
    display_ = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    int min = 0, max = 0, per = 0;
    XDisplayKeycodes(display_, &min, &max);
    KeySym* map = XGetKeyboardMapping(display_, KeyCode(min), max - min + 1, &per);
    for (int code = max; code >= min && !code_; --code) {
      bool free = true;
      for (int i = 0; i < per; ++i)
        free = free && map[(code - min) * per + i] == NoSymbol;
      if (free)
        code_ = code;
    }
    XFree(map);
    if (!code_)
      return;
    KeySym syms[2] = {sym, sym};
    XChangeKeyboardMapping(display_, code_, 2, syms, 1);
    XSync(display_, False);
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    ready_ = ProcessEventsUntil([&] {
      GdkKeymapKey* keys = nullptr;
      gint n = 0;
      bool found = gdk_keymap_get_entries_for_keyval(keymap, guint(sym), &keys, &n);
      g_free(keys);
      return found;
    });
  }
  ~DeadKeyOnKeyboard() {
    if (!code_)
      return;
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display_, code_, 2, none, 1);
    XSync(display_, False);
  }
  bool IsReady() const { return ready_; }

 private:
  ::Display* display_ = nullptr;
  int code_ = 0;
  bool ready_ = false;
};

TEST_F(InputMethodX11, DeadKeyComposesTheLetter) {
  DeadKeyOnKeyboard dead(XK_dead_acute);
  ASSERT_TRUE(dead.IsReady());
  edit.Move(5); // after "alpha"
  Keys({"dead_acute", "e"});
  EXPECT_EQ(Plain().substr(0, 7), U"alpha\u00e9 ");
  EXPECT_EQ(edit.GetCursor(), 6);
  EXPECT_TRUE(GetPreeditText().empty());
}

TEST_F(InputMethodX11, CodePointEntryShowsTheCompositionUntilCommitted) {
  edit.Move(10); // after "beta"
  const Point at = edit.GetPreedit();
  const Rect band = RectC(at.x + 1, at.y, 60, edit.GetCaretRect().Height());
  const int dark_before = DarkPixelsOnScreen(band);
  Keys({"ctrl+shift+u", "4", "e", "2", "d"});
  // The composition is the editor's, drawn next to the caret, and nothing is typed yet.
  EXPECT_EQ(GetPreeditCtrl(), &edit);
  EXPECT_NE(GetPreeditText().find("4e2d"), std::string::npos) << GetPreeditText();
  EXPECT_EQ(Plain(), U"alpha beta\nsecond");
  EXPECT_GT(DarkPixelsOnScreen(band), dark_before + 20);
  Keys({"space"});
  EXPECT_EQ(Plain(), U"alpha beta\u4e2d\nsecond");
  EXPECT_EQ(edit.GetCursor(), 11);
  EXPECT_TRUE(GetPreeditText().empty());
  EXPECT_EQ(GetPreeditCtrl(), nullptr);
  // One Undo takes the committed character back.
  edit.Undo();
  EXPECT_EQ(Plain(), U"alpha beta\nsecond");
}

TEST_F(InputMethodX11, AMoveOrAFocusChangeCancelsTheComposition) {
  edit.Move(3);
  Keys({"ctrl+shift+u", "4", "e"});
  ASSERT_FALSE(GetPreeditText().empty());
  edit.Move(0);
  EXPECT_TRUE(GetPreeditText().empty());
  Keys({"x"});
  EXPECT_EQ(Plain(), U"xalpha beta\nsecond");
  // Another control taking the focus ends it too; the input method follows the focus back.
  RichEdit other;
  win.Add(other.LeftPos(0, 40).TopPos(0, 20));
  Keys({"ctrl+shift+u", "4", "e"});
  ASSERT_EQ(GetPreeditCtrl(), &edit);
  other.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return other.HasFocus(); }));
  EXPECT_TRUE(GetPreeditText().empty());
  edit.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return edit.HasFocus(); }));
  SettleEvents();
  Keys({"y"});
  EXPECT_EQ(Plain(), U"xyalpha beta\nsecond");
  EXPECT_TRUE(other.Get().GetPlainText().empty());
  // Taken out of its window while composing: the composition ends with it.
  Keys({"ctrl+shift+u", "4", "e"});
  ASSERT_EQ(GetPreeditCtrl(), &edit);
  edit.Ctrl::Remove();
  EXPECT_EQ(GetPreeditCtrl(), nullptr);
  other.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return other.HasFocus(); }));
  Keys({"z"});
  EXPECT_EQ(ToUtf8(other.Get().GetPlainText()), "z");
}

TEST_F(InputMethodX11, KeypadWithoutNumLockMovesTheCaret) {
  edit.Move(3);
  Keys({"KP_Left"});
  EXPECT_EQ(edit.GetCursor(), 2);
  Keys({"KP_End"});
  EXPECT_EQ(edit.GetCursor(), 10);
  Keys({"KP_Down"});
  EXPECT_GT(edit.GetCursor(), 10);
  Keys({"KP_Up", "KP_Home"});
  EXPECT_EQ(edit.GetCursor(), 0);
  Keys({"KP_Delete"});
  EXPECT_EQ(Plain(), U"lpha beta\nsecond");
}

} // namespace
} // namespace quibo
