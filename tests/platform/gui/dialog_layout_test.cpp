// Dialog building blocks: layout units, OK / Cancel order, the one-line text dialog.
#include "platform/gui/edit_text.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/test_hooks.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets.h"

#include <gtest/gtest.h>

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
