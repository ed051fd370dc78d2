// Controls over GTK widgets carry frames and children as painted controls do: the wrapped
// widget takes the view inside the frames, the frames and children lie where their
// rectangles say, and all of them take real clicks and keys.
#include "platform/gui/widgets/push_ctrls.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "tests/platform/gui/key_sender.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

Rect AllocationOf(GtkWidget* w) {
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  return RectC(a.x, a.y, a.width, a.height);
}

Rect ScreenRectOf(GtkWidget* w) {
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(w), &x, &y);
  return AllocationOf(w).Offseted(Point(x, y));
}

bool ClickAt(Point p) {
  bool ok =
      RunXdotoolSteps({{{"mousemove", AsString(p.x), AsString(p.y)}, nullptr}, {{"click", "1"}, nullptr}});
  ProcessEvents();
  return ok;
}

constexpr int kChildSize = 16;
constexpr int kChildInset = 2;

TEST(WrapperFrames, TheWidgetTakesTheViewAndFramesAndChildrenTakeClicks) {
  const Image img = CreateImage(Size(12, 12), Color(0, 120, 0));
  TopWindow win;
  // A field with a view edge and a button at its right.
  EditField field;
  ToolButton go;
  go.SetImage(img);
  field.SetFrame(ViewFrame()).AddFrame(go);
  // A number field with its spin buttons.
  EditInt count;
  count.MinMax(0, 100).WithSpin();
  // A field holding a button as a child control at its right end.
  EditField host;
  ToolButton inside;
  inside.SetImage(img);
  host.Add(inside.RightPos(kChildInset, kChildSize).VSizePos(kChildInset, kChildInset));
  int go_pushes = 0, inside_pushes = 0;
  go.WhenAction = [&] { ++go_pushes; };
  inside.WhenAction = [&] { ++inside_pushes; };
  win.Add(field.LeftPos(10, 160).TopPos(10, 30));
  win.Add(count.LeftPos(10, 160).TopPos(50, 30));
  win.Add(host.LeftPos(10, 160).TopPos(90, 30));
  win.SetRect(Rect(80, 80, 280, 220));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return gtk_widget_get_mapped(GTK_WIDGET(win.GetGtkWindow())) && host.GetScreenRect().Height() == 30 &&
           inside.GetScreenRect().Width() == kChildSize;
  }));

  // The frames' rectangles and the views inside them.
  const Size size(160, 30);
  ASSERT_EQ(count.GetFrameCount(), 1);
  SpinButtons& spin = dynamic_cast<SpinButtons&>(*count.GetFrame(0).GetFrameCtrl());
  const int spin_width = spin.GetFrameRect().Width();
  ASSERT_GT(spin_width, 0);
  EXPECT_EQ(field.GetView(), Rect(2, 2, size.cx - 2 - go.GetStdSize().cx, size.cy - 2));
  EXPECT_EQ(go.GetFrameRect(), Rect(size.cx - 2 - go.GetStdSize().cx, 2, size.cx - 2, size.cy - 2));
  EXPECT_EQ(count.GetView(), Rect(0, 0, size.cx - spin_width, size.cy));
  EXPECT_EQ(host.GetView(), Rect(size));
  EXPECT_EQ(inside.GetRect(), Rect(size.cx - kChildInset - kChildSize, kChildInset, size.cx - kChildInset,
                                   size.cy - kChildInset));

  struct Case {
    const char* name;
    EditField& ctrl;
    Ctrl& part;   // a frame's or child's control
    bool frame;   // part is a frame (else a child of the view)
    Point click;  // where a click pushes the part (screen)
    guint key;    // typed into the entry after a click into it
    String typed; // the text then
    std::function<bool()> pushed;
  };
  const Case cases[] = {
      {"field with a view edge and a button", field, go, true, go.GetScreenRect().CenterPoint(), GDK_KEY_x,
       "x", [&] { return go_pushes == 1; }},
      {"number field with spin buttons", count, spin, true, ScreenRectOf(spin.GetButton(1)).CenterPoint(),
       GDK_KEY_7, "7", [&] { return count.GetData() == Value(8); }},
      {"field with a child button", host, inside, false, inside.GetScreenRect().CenterPoint(), GDK_KEY_y, "y",
       [&] { return inside_pushes == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GTK placed the wrapped widget on the view, the part where its rectangle says.
    const Rect box = ScreenRectOf(c.ctrl.GetBox());
    EXPECT_EQ(box, c.ctrl.GetScreenRect());
    EXPECT_EQ(ScreenRectOf(c.ctrl.GetWidget()), c.ctrl.GetView().Offseted(box.TopLeft()));
    const Rect part = c.frame ? c.part.GetFrameRect().Offseted(box.TopLeft())
                              : c.part.GetRect().Offseted(c.ctrl.GetScreenView().TopLeft());
    EXPECT_EQ(ScreenRectOf(c.part.GetBox()), part);
    // The box asks for the widget's size plus the frames'.
    int min_box = 0, min_widget = 0;
    gtk_widget_get_preferred_width(c.ctrl.GetBox(), &min_box, nullptr);
    gtk_widget_get_preferred_width(c.ctrl.GetWidget(), &min_widget, nullptr);
    EXPECT_EQ(min_box - min_widget, size.cx - c.ctrl.GetView().Width());

    // A click into the entry gives it the focus and the keys.
    ASSERT_TRUE(ClickAt(c.ctrl.GetScreenView().TopLeft() + Point(4, c.ctrl.GetView().Height() / 2)));
    EXPECT_TRUE(c.ctrl.HasFocus());
    EXPECT_EQ(gtk_window_get_focus(win.GetGtkWindow()), c.ctrl.GetEntry());
    ASSERT_TRUE(SendKey(win, c.key));
    EXPECT_EQ(c.ctrl.GetText(), c.typed);
    // A click on the frame's or child's button pushes it.
    ASSERT_TRUE(ClickAt(c.click));
    EXPECT_TRUE(c.pushed());
  }

  // Tab goes from entry to entry in layout order, past the frames' and the child's buttons.
  field.SetFocus();
  ProcessEvents();
  for (EditField* next : std::initializer_list<EditField*>{&count, &host}) {
    ASSERT_TRUE(SendKey(win, GDK_KEY_Tab));
    ProcessEvents();
    EXPECT_EQ(gtk_window_get_focus(win.GetGtkWindow()), next->GetEntry());
    EXPECT_TRUE(next->HasFocus());
  }

  // Without its spin buttons the number field's entry takes the whole control again.
  count.WithSpin(false);
  ASSERT_TRUE(ProcessEventsUntil([&] { return count.GetView() == Rect(size); }));
  ProcessEvents();
  EXPECT_EQ(ScreenRectOf(count.GetWidget()), count.GetScreenRect());
  win.Close();
}

} // namespace
} // namespace quibo
