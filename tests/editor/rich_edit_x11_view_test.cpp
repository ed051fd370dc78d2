// The editor in a real window under Xvfb, with keys from xdotool: a page header set
// through the paragraph dialog shows on the screen at once and goes again with Undo, and
// the context menu opens from the keyboard (Shift+F10, the Menu key) at the caret.
#include "editor/formatting/header_footer.h"
#include "editor/formatting/para_format_dialog.h"
#include "editor/rich_edit.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"
#include "tests/editor/formatting/table_test_util.h"
#include "tests/editor/screen_pixels.h"
#include "tests/editor/x11_child.h"
#include "tests/platform/gui/shown_menu.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::RunServing;

class RichEditX11View : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveProgram("xdotool"))
      GTEST_SKIP() << "xdotool is not installed";
    win.Title("quibo view").Sizeable();
    win.Add(edit.SizePos());
    win.SetViewSize(Size(500, 300));
    edit.View().SetDefaultPageSize(Size(3968, INT_MAX)); // the main window's endless page
    edit.SetQTF("[ alpha beta gamma]&[ second line]");
    edit.EndSizeTracking();
    win.Open();
    edit.SetFocus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return edit.GetPaintCount() > 0 && edit.HasFocus(); }));
    // The pointer rests on the window, so that the keys reach it however the server
    // gives the focus.
    const Point mid = edit.GetScreenView().CenterPoint();
    RunServing({"xdotool", "mousemove", AsString(mid.x), AsString(mid.y)});
  }
  void TearDown() override { win.Close(); }

  void Keys(const char* keys) { RunServing({"xdotool", "key", "--delay", "60", keys}); }

  // Pixels of the editor as the screen shows them in the header's green.
  int GreenPixelsOnScreen() {
    return test::CountScreenPixels(edit, Rect(edit.GetSize()), [](int red, int green, int blue) {
      return green > 110 && red < 70 && blue < 70;
    });
  }

  TopWindow win;
  RichEdit edit;
};

TEST_F(RichEditX11View, HeaderSetThroughTheDialogShowsAtOnceAndUndoTakesItAway) {
  InstallHeaderFooterDialog();
  ASSERT_EQ(GreenPixelsOnScreen(), 0);
  {
    test::DialogScript script({
        [](TopWindow& w) {
          dynamic_cast<ParaFormatDlg&>(w).para.newhdrftr.UserToggle(); // opens the header dialog
          return IDOK;
        },
        [](TopWindow& w) {
          auto& dlg = dynamic_cast<HeaderFooterDlg&>(w);
          dlg.use_header.UserToggle();
          dlg.header_editor.SetQTF("[@(0.160.0)+200 HEADER]");
          return IDOK;
        },
    });
    edit.OpenParaFormatDialog();
    EXPECT_EQ(script.Runs(), 2);
  }
  SetHeaderFooterRunner(nullptr);
  // At the document's start the dialog sets the document's own header.
  ASSERT_NE(edit.Get().header_qtf.find("HEADER"), String::npos);
  EXPECT_FALSE(edit.Get().GetRichPos(0).format.newhdrftr);
  EXPECT_TRUE(ProcessEventsUntil([&] { return GreenPixelsOnScreen() > 100; }));
  Keys("ctrl+z");
  EXPECT_TRUE(ProcessEventsUntil([&] { return GreenPixelsOnScreen() == 0; }));
  Keys("ctrl+shift+z");
  EXPECT_TRUE(ProcessEventsUntil([&] { return GreenPixelsOnScreen() > 100; }));
}

TEST_F(RichEditX11View, ShiftF10AndTheMenuKeyOpenTheContextMenuAtTheCaret) {
  edit.Move(12); // in "gamma"
  const Rect c = edit.CaretToView(edit.Get().GetCaret(12, edit.GetPageRect()));
  const Point caret = edit.GetScreenView().TopLeft() + Point(c.left, c.bottom);
  for (const char* key : {"shift+F10", "Menu"}) {
    SCOPED_TRACE(key);
    // Each xdotool ends, its key released, before the next starts: a key left down would
    // repeat into the next menu. Where the menu opened is noted once it holds the keyboard
    // (before that, Escape would go to the editor).
    Point menu_at(-1, -1);
    const bool ran = RunXdotoolSteps({
        {{"key", key},
         [&] {
           GtkWidget* menu = test::ShownMenu();
           if (!menu || !test::KeyboardGrabbed())
             return false;
           gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(menu)), &menu_at.x,
                                 &menu_at.y);
           return true;
         }},
        {{"key", "Escape"}, [] { return !test::ShownMenu(); }},
    });
    EXPECT_TRUE(ran);
    // Its top left corner lies just below the caret.
    EXPECT_NEAR(menu_at.x, caret.x, 12);
    EXPECT_NEAR(menu_at.y, caret.y, 12);
    EXPECT_EQ(edit.GetCursor(), 12);
  }
}

} // namespace
} // namespace quibo
