/*
 * Drives TopWindow's event loops with real GTK windows. It covers Run and Execute, nested runs and
 * the order in which they end, cancelling by the close button and by Escape, focus handed back
 * after a dialog, and the modal and prompt hooks that stand in for a user. It also covers layout,
 * painting through to a captured image, and real clicks and typing through xdotool. Each test
 * queues its actions with SetTimeCallback before calling Run or Execute, because those calls
 * return only once something inside the loop breaks it.
 */
#include "platform/gui/top_window.h"

#include "platform/draw/draw.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "tests/platform/gui/recording_ctrl.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

// Accept answers with ok, so a test can make AcceptBreak refuse or agree.
class RefusingCtrl : public Ctrl {
 public:
  bool ok = false;
  bool Accept() override { return ok; }
};

TEST(TopWindowRun, BreakEndsTheRunWithItsCodeAndRunsNest) {
  TopWindow outer, inner;
  outer.Title("outer");
  std::vector<int> codes;
  // The callback fires inside outer's loop. From there inner.Run() starts a nested loop, which
  // returns 7 before outer.Break ends the outer one, so codes reads 7 and then IDOK.
  SetTimeCallback(0,
                  [&] {
                    SetTimeCallback(0, [&] { inner.Break(7); }, {&inner, 0});
                    codes.push_back(inner.Run());
                    EXPECT_TRUE(outer.InLoop());
                    outer.Break(IDOK);
                  },
                  {&outer, 0});
  outer.Open();
  codes.push_back(outer.Run());
  EXPECT_EQ(codes, (std::vector<int>{7, IDOK}));
  // Both loops have ended, so the nesting level is back to zero.
  EXPECT_EQ(GetEventLoopLevel(), 0);
  outer.Close();
  inner.Close();
  EXPECT_FALSE(outer.IsOpen());
}

TEST(TopWindowRun, AcceptBreakRunsTheAcceptanceCheck) {
  TopWindow dlg;
  RefusingCtrl field;
  dlg.Add(field);
  // AcceptBreak returns false while the field refuses.
  EXPECT_FALSE(dlg.AcceptBreak(IDOK));
  field.ok = true;
  // Now Accept agrees, so this break inside Execute ends it with IDOK, and the dialog is closed
  // when Execute returns.
  SetTimeCallback(0, [&] { dlg.AcceptBreak(IDOK); }, {&dlg, 0});
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_FALSE(dlg.IsOpen());
}

TEST(TopWindowRun, CloseButtonAndEscapeCancel) {
  TopWindow dlg;
  RecordingCtrl view;
  dlg.Add(view.SizePos());
  // Hands a GDK delete event for the dialog's window to GTK from inside Execute's loop, the event
  // a window's close button produces.
  SetTimeCallback(0,
                  [&] {
                    GdkEvent* e = gdk_event_new(GDK_DELETE);
                    e->any.window =
                        GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(dlg.GetGtkWindow()))));
                    gtk_main_do_event(e);
                    gdk_event_free(e);
                  },
                  {&dlg, 0});
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  // Escape reaches the view first, which logs one Key entry and leaves the key unused because
  // used_key stays 0; the dialog then cancels.
  SetTimeCallback(0, [&] { InputKey(view, K_ESCAPE); }, {&dlg, 0});
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  EXPECT_EQ(view.Only("Key").size(), 1u); // the view saw Escape first
}

TEST(TopWindowRun, EscapeLeavesAMainWindowsLoopRunning) {
  TopWindow win;
  RecordingCtrl view;
  win.Add(view);
  win.Open();
  // -1 shows that the callback never ran; 1 means Escape left the main window's Run going.
  int in_loop_after_escape = -1;
  SetTimeCallback(0,
                  [&] {
                    InputKey(view, K_ESCAPE);
                    in_loop_after_escape = win.InLoop();
                    win.Break(IDOK);
                  },
                  {&win, 0});
  EXPECT_EQ(win.Run(), IDOK);
  EXPECT_EQ(in_loop_after_escape, 1);
  win.Close();
}

TEST(TopWindowRun, AClosedDialogGivesTheFocusBackToItsOwner) {
  TopWindow main, dlg;
  RecordingCtrl view, field;
  main.Add(view);
  main.ActiveFocus(view);
  dlg.Add(field);
  main.Open();
  view.SetFocus();
  Ctrl* focus_in_dialog = nullptr;
  SetTimeCallback(0,
                  [&] {
                    field.SetFocus();
                    // Records the focus while the dialog still runs, to prove it had moved into
                    // the dialog before the dialog closed.
                    focus_in_dialog = Ctrl::GetFocusCtrl();
                    dlg.Break(IDOK);
                  },
                  {&dlg, 0});
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_EQ(focus_in_dialog, &field);
  // Once Execute returns, the focus is back on the owner window's view.
  EXPECT_EQ(Ctrl::GetFocusCtrl(), &view);
  main.Close();
}

TEST(TopWindowRun, TheModalHookIsAskedAgainAfterARefusedOk) {
  TopWindow dlg;
  EditInt field;
  field.MinMax(0, 100).LayoutId("field");
  dlg.Add(field);
  // A person who types 200, reads the message and then types 50.
  std::vector<String> typed = {"200", "50"};
  int asked = 0, prompts = 0;
  // Answers 1 to every message and counts how many are shown.
  SetPromptHook([&](const PromptCall&) { return ++prompts, 1; });
  // Acts as the user each time the dialog runs: it types the next string and presses OK. 200 is
  // above the MinMax limit of 100, so the first OK is refused and the message is shown once. The
  // hook is then asked again, and 50 is accepted.
  SetModalHook([&](TopWindow& w) {
    EXPECT_EQ(w.FindById<Option>("field"), nullptr); // the id names an EditInt
    w.FindById<EditInt>("field")->UserInput(typed[asked++]);
    return IDOK;
  });
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(field.GetData(), Value(50));
  EXPECT_FALSE(dlg.IsOpen());

  // One who never corrects it gives up: Cancel after the limit.
  asked = 0;
  SetModalHook([&](TopWindow& w) {
    ++asked;
    w.FindById<EditInt>("field")->UserInput("200");
    return IDOK;
  });
  // Each OK carries 200 and is refused, so after kModalHookTries calls Execute gives up with
  // IDCANCEL.
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  EXPECT_EQ(asked, kModalHookTries);
  // Both hooks are global, so they are cleared before later tests call Execute.
  SetModalHook(nullptr);
  SetPromptHook(nullptr);
}

TEST(TopWindowLayout, AnOpenWindowLaysOutItsControls) {
  TopWindow win;
  RecordingCtrl view;
  // Margins of 10 left and right and 20 top and bottom in a 320x240 view give a 300x200 control at
  // (10,20)-(310,220).
  win.Add(view.HSizePos(10, 10).VSizePos(20, 20));
  win.SetViewSize(Size(320, 240));
  win.Open();
  // The size is checked only after the event loop has run, because it comes with GTK's allocation
  // rather than straight after Open.
  EXPECT_TRUE(ProcessEventsUntil([&] { return view.GetSize() == Size(300, 200); }));
  EXPECT_EQ(view.GetSize(), Size(300, 200));
  EXPECT_EQ(view.GetRect(), Rect(10, 20, 310, 220));
  EXPECT_GE(view.layouts, 1);
  EXPECT_TRUE(view.IsOpen());
  EXPECT_EQ(TopWindow::GetActiveWindow(), &win);
  view.Refresh();
  EXPECT_TRUE(ProcessEventsUntil([&] { return view.GetPaintCount() > 0; }));
  win.Close();
  // Closing the only window leaves no active window.
  EXPECT_EQ(TopWindow::GetActiveWindow(), nullptr);
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

class RedSquare : public Ctrl {
 public:
  void Paint(Draw& w) override {
    w.DrawRect(0, 0, GetSize().cx, GetSize().cy, White());
    // The red square covers x 10 to 50 and y 10 to 40 in the control's coordinates.
    w.DrawRect(10, 10, 40, 30, Red());
  }
};

TEST(CtrlPaint, PaintReachesTheScreenThroughTheCairoTarget) {
  TopWindow win;
  RedSquare sq;
  win.Add(sq.LeftPos(20, 100).TopPos(30, 80));
  win.SetViewSize(Size(200, 150));
  win.Open();
  Image img;
  EXPECT_TRUE(ProcessEventsUntil([&] {
    if (sq.GetPaintCount() == 0)
      return false;
    img = win.CaptureImage();
    // img is indexed [y][x]. The capture is retried until the square shows, because the first
    // capture after a paint may not contain it yet.
    return !img.GetSize().IsEmpty() && ToColor(img[45][35]) == Red();
  }));
  ASSERT_FALSE(img.GetSize().IsEmpty());
  // The control sits at (20,30), so row 45, column 35 of the window is control point (15,15),
  // inside the square.
  EXPECT_EQ(ToColor(img[45][35]), Red());    // inside the square: (20 + 15, 30 + 15)
  // Row 75, column 100 is control point (80,45): inside the 100x80 control but outside the square.
  EXPECT_EQ(ToColor(img[75][100]), White()); // the control's paper beside it
  EXPECT_NE(ToColor(img[5][5]), Red());      // the window outside the control
  std::string out = std::string(QUIBO_TEST_OUT) + "/paint_test.png";
  g_mkdir_with_parents(QUIBO_TEST_OUT, 0755);
  EXPECT_TRUE(win.SaveScreenshotPng(out));
}

class Filled : public Ctrl {
 public:
  explicit Filled(Color c) : color_(c) {}
  void Paint(Draw& w) override { w.DrawRect(0, 0, GetSize().cx, GetSize().cy, color_); }

 private:
  Color color_;
};

// A painted control placed on a painted one (a button on a ruler) shows over it.
TEST(CtrlPaint, APaintedChildShowsOverItsPaintedParent) {
  TopWindow win;
  Filled strip(White()), button(Red());
  win.Add(strip.LeftPos(0, 100).TopPos(0, 40));
  // button is a child of strip at (60,10), so window row 20, column 70 falls on the button, and
  // column 30 falls only on the strip.
  strip.Add(button.LeftPos(60, 20).TopPos(10, 20));
  win.SetViewSize(Size(200, 150));
  win.Open();
  Image img;
  EXPECT_TRUE(ProcessEventsUntil([&] {
    if (button.GetPaintCount() == 0 || strip.GetPaintCount() == 0)
      return false;
    img = win.CaptureImage();
    // Waits until both have painted and red shows at the button, so a child painted under its
    // parent fails the check.
    return !img.GetSize().IsEmpty() && ToColor(img[20][70]) == Red();
  }));
  ASSERT_FALSE(img.GetSize().IsEmpty());
  EXPECT_EQ(ToColor(img[20][70]), Red());
  EXPECT_EQ(ToColor(img[20][30]), White());
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

TEST(TopWindowRun, AWindowDestroyedDuringItsRunEndsTheRun) {
  auto* dlg = new TopWindow;
  // The window is deleted from inside its own run. Run must still return IDCANCEL and leave no
  // loop level behind.
  SetTimeCallback(0, [dlg] { delete dlg; }, {dlg, 1});
  EXPECT_EQ(dlg->Run(), IDCANCEL);
  EXPECT_EQ(GetEventLoopLevel(), 0);
}

TEST(TopWindowRun, BreakOfAnOuterRunWaitsForTheInnerOne) {
  TopWindow outer, inner;
  std::vector<std::string> order;
  SetTimeCallback(0,
                  [&] {
                    SetTimeCallback(0,
                                    [&] {
                                      // The outer break comes first, but outer's Run returns only
                                      // after the inner run, broken next, has ended. So order
                                      // reads "outer broken", "inner 6", "outer 5".
                                      outer.Break(5); // the outer loop cannot end before the inner one
                                      order.push_back("outer broken");
                                      inner.Break(6);
                                    },
                                    {&inner, 0});
                    order.push_back("inner " + std::to_string(inner.Run()));
                  },
                  {&outer, 0});
  order.push_back("outer " + std::to_string(outer.Run()));
  EXPECT_EQ(order, (std::vector<std::string>{"outer broken", "inner 6", "outer 5"}));
  outer.Close();
  inner.Close();
}

// Three modal dialogs, each executed from inside the one before; the innermost breaks all
// three, outermost first: each run still ends in nesting order with its own code, and each
// dialog is closed when its Execute returns.
TEST(TopWindowRun, ThreeNestedModalDialogsEndInOrder) {
  TopWindow outer, middle, inner;
  std::vector<std::string> order;
  SetTimeCallback(0,
                  [&] {
                    SetTimeCallback(0,
                                    [&] {
                                      SetTimeCallback(0,
                                                      [&] {
                                                        // Breaking outermost first checks that each pending
                                                        // break waits for the runs nested inside it.
                                                        outer.Break(1);
                                                        middle.Break(2);
                                                        inner.Break(3);
                                                      },
                                                      {&inner, 0});
                                      order.push_back("inner " + std::to_string(inner.Execute()));
                                      // Each Execute closes its own dialog on return, while the
                                      // dialog around it stays open.
                                      EXPECT_FALSE(inner.IsOpen());
                                      EXPECT_TRUE(middle.IsOpen());
                                    },
                                    {&middle, 0});
                    order.push_back("middle " + std::to_string(middle.Execute()));
                    EXPECT_FALSE(middle.IsOpen());
                    EXPECT_TRUE(outer.IsOpen());
                  },
                  {&outer, 0});
  order.push_back("outer " + std::to_string(outer.Execute()));
  EXPECT_EQ(order, (std::vector<std::string>{"inner 3", "middle 2", "outer 1"}));
  EXPECT_FALSE(outer.IsOpen());
  EXPECT_EQ(GetEventLoopLevel(), 0);
}

// A field's action ends the run with 6 (as the find window's fields do); the window stays
// open, runs again, and the focus is still in the field the user clicked last.
TEST(TopWindowRun, AFieldsActionBreaksTheWindowRunsAgainWithTheFocusKept) {
  TopWindow win;
  EditField first, second;
  win.Add(first.LeftPos(10, 150).TopPos(10, 24));
  win.Add(second.LeftPos(10, 150).TopPos(50, 24));
  win.SetRect(Rect(60, 60, 260, 160));
  // The second field's action breaks the run with 6 but does not close the window.
  second.WhenAction = [&] { win.Break(6); };
  win.Open();
  // Waits until the field's widget is mapped, so its screen rectangle is real before xdotool
  // clicks at its centre.
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_mapped(second.GetWidget()); }));
  first.SetFocus();
  Point at = second.GetScreenRect().CenterPoint();
  bool typed = false;
  SetTimeCallback(
      0,
      [&] {
        // Clicks the second field, waits until it has the focus, and then types one character,
        // which fires its action and breaks the run. The steps run from a timer inside Run.
        typed = RunXdotoolSteps({{{"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"},
                                  [&] { return second.HasFocus(); }},
                                 {{"type", "x"}, nullptr}});
      },
      {&win, 1});
  EXPECT_EQ(win.Run(), 6);
  EXPECT_TRUE(typed);
  EXPECT_TRUE(win.IsOpen());
  bool focused = false;
  // In the second run, after 100 ms, checks both the Ctrl focus and GTK's focus widget (the
  // field's widget or one inside it), then ends the run.
  SetTimeCallback(100,
                  [&] {
                    GtkWidget* f = gtk_window_get_focus(win.GetGtkWindow());
                    focused = second.HasFocus() && f &&
                              (f == second.GetWidget() || gtk_widget_is_ancestor(f, second.GetWidget()));
                    win.Break(IDOK);
                  },
                  {&win, 2});
  EXPECT_EQ(win.Run(), IDOK);
  EXPECT_TRUE(focused);
  win.Close();
}

} // namespace
} // namespace quibo
