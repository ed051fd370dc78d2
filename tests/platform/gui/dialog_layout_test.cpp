// Dialog building blocks: layout units, OK / Cancel order, labels' access keys, the
// one-line text dialog.
#include "platform/gui/edit_text.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/test_hooks.h"
#include "platform/gui/top_window.h"
#include "platform/gui/static_ctrls.h"
#include "platform/gui/widgets.h"
#include "tests/platform/gui/key_sender.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

TEST(DialogLayout, LayoutUnitsScaleWithTheGuiZoomAndAnchorsFollowAResize) {
  Ctrl view;
  EditField find, left;
  view.Add(find.HSizePosZ(50, 4).TopPosZ(4, 19)); // from 50 to 4 before the right edge
  view.Add(left.LeftPosZ(4, 40).BottomPosZ(4, 19));
  for (Size sz : {Size(300, 120), Size(400, 200)}) {
    view.SetOffscreenSize(sz);
    EXPECT_EQ(find.GetRect(), Rect(Zx(50), Zy(4), sz.cx - Zx(4), Zy(4) + Zy(19)));
    EXPECT_EQ(left.GetRect(), Rect(Zx(4), sz.cy - Zy(4) - Zy(19), Zx(4) + Zx(40), sz.cy - Zy(4)));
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
