// Dialog building blocks: layout units, OK / Cancel order, labels' access keys, the
// one-line text dialog.
#include "platform/gui/edit_text.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/static_ctrls.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "tests/platform/gui/key_sender.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

// A small layout (a field from 50 to 4 before the right edge, a field anchored at the
// bottom, a button at the bottom right) at several GUI zooms, before and after a resize.
// Units round to the nearest pixel: at 1.25, 50 units are 63 pixels and 19 units 24.
TEST(DialogLayout, LayoutUnitsScaleWithTheGuiZoomAndAnchorsFollowAResize) {
  struct Case {
    double zx, zy;
    Size layout; // the window's view and minimal size from LayoutSize(200, 100)
    Rect find;   // HSizePosZ(50, 4), TopPosZ(4, 19) in a view of 300 x 120
    Rect left;   // LeftPosZ(4, 40), BottomPosZ(4, 19)
    Rect ok;     // RightPosZ(4, 64), BottomPosZ(4, 24)
  };
  const Case cases[] = {
      {1, 1, Size(200, 100), Rect(50, 4, 296, 23), Rect(4, 97, 44, 116), Rect(232, 92, 296, 116)},
      {1.25, 1.25, Size(250, 125), Rect(63, 5, 295, 29), Rect(5, 91, 55, 115), Rect(215, 85, 295, 115)},
      {1.25, 1, Size(250, 100), Rect(63, 4, 295, 23), Rect(5, 97, 55, 116), Rect(215, 92, 295, 116)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zx << " x " << c.zy);
    GuiZoomForTests zoom(c.zx, c.zy);
    TopWindow win;
    EditField find, left;
    Button ok("OK");
    win.Add(find.HSizePosZ(50, 4).TopPosZ(4, 19));
    win.Add(left.LeftPosZ(4, 40).BottomPosZ(4, 19));
    win.Add(ok.RightPosZ(4, 64).BottomPosZ(4, 24));
    win.LayoutSize(Size(200, 100));
    EXPECT_EQ(win.GetMinSize(), c.layout);
    win.SetOffscreenSize(Size(300, 120));
    EXPECT_EQ(find.GetRect(), c.find);
    EXPECT_EQ(left.GetRect(), c.left);
    EXPECT_EQ(ok.GetRect(), c.ok);
    win.SetOffscreenSize(Size(400, 200)); // the right and bottom anchors follow
    EXPECT_EQ(find.GetRect(), Rect(c.find.left, c.find.top, c.find.right + 100, c.find.bottom));
    EXPECT_EQ(left.GetRect(), c.left.Offseted(0, 80));
    EXPECT_EQ(ok.GetRect(), c.ok.Offseted(100, 80));
  }
}

TEST(DialogLayout, OkAndCancelChangePlaces) {
  Button ok("OK"), cancel("Cancel");
  ok.LeftPos(10, 60);
  cancel.LeftPos(80, 60);
  ArrangeOKCancel(ok, cancel);
  EXPECT_EQ(ok.GetPos().x.a, 80);
  EXPECT_EQ(cancel.GetPos().x.a, 10);
}

// Alt+letter of a label focuses the control it labels: the next one that takes the focus
// (past other labels, group boxes and disabled controls), or the one it is bound to.
TEST(AccessKeys, ALabelsKeyFocusesTheControlItLabels) {
  TopWindow win;
  Label width("&Width (%):"), height("H&eight:"), descent("&Descent:"), style("&Style:");
  EditDouble widthfield; // its entry lies inside a box beside the spin buttons
  EditField heightfield, descentfield;
  LabelBox group;
  Option off("Off");
  DropList list;
  widthfield.WithSpin();
  off.Disable();
  int y = 4;
  for (Ctrl* c : std::initializer_list<Ctrl*>{&descentfield, &width, &widthfield, &height, &heightfield,
                                              &descent, &style, &group, &off, &list}) {
    win.Add(c->LeftPos(4, 120).TopPos(y, 22));
    y += 24;
  }
  descent.SetLabelFor(descentfield); // placed before its label
  win.SetViewSize(Size(200, y));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(win.GetGtkWindow())); }));
  struct Case {
    guint key;
    Ctrl* focused;
    GtkWidget* gtk_focus;
  };
  for (const Case& c :
       {Case{GDK_KEY_w, &widthfield, widthfield.GetEntry()},
        Case{GDK_KEY_e, &heightfield, heightfield.GetEntry()},
        Case{GDK_KEY_d, &descentfield, descentfield.GetEntry()}, Case{GDK_KEY_s, &list, nullptr},
        Case{GDK_KEY_w, &widthfield, widthfield.GetEntry()}}) {
    ASSERT_TRUE(SendKey(win, c.key, GDK_MOD1_MASK));
    ProcessEvents();
    EXPECT_TRUE(c.focused->HasFocus()) << gdk_keyval_name(c.key);
    if (c.gtk_focus) {
      EXPECT_TRUE(gtk_widget_is_focus(c.gtk_focus)) << gdk_keyval_name(c.key);
    }
  }
  win.Close();
}

TEST(EditTextDialog, AnswersThroughTheModalHook) {
  String seen;
  SetModalHook([&](TopWindow& dlg) {
    seen = dlg.FindById("text")->GetData().ToString();
    static_cast<EditField*>(dlg.FindById("text"))->UserInput("New Label");
    EXPECT_NE(dlg.FindById("ok"), nullptr);
    EXPECT_NE(dlg.FindById("cancel"), nullptr);
    return IDOK;
  });
  String text = "old";
  EXPECT_TRUE(EditText(
      text, "Paragraph label", "Label", [](int c) { return c == ' ' ? '_' : c; }, 1000));
  EXPECT_EQ(seen, "old");
  EXPECT_EQ(text, "New_Label");
  SetModalHook([](TopWindow&) { return IDCANCEL; });
  EXPECT_FALSE(EditText(text, "Hyperlink", "Hyperlink"));
  EXPECT_EQ(text, "New_Label");
  SetModalHook(nullptr);
}

} // namespace
} // namespace quibo
