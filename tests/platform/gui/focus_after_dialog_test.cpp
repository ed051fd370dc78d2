// After a modal dialog closes, text typed through the X server reaches the control that had
// the focus before it, also with no window manager to activate the owner again (the tests
// run under a bare Xvfb); while it runs, its keys reach its own focused control whichever of
// the program's windows the X server made active.
#include "platform/gui/gui_start.h"
#include "platform/gui/prompt.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "tests/platform/gui/recording_ctrl.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace quibo {
namespace {

bool Mapped(TopWindow& w) { return gtk_widget_get_mapped(GTK_WIDGET(w.GetGtkWindow())); }

// Whether the X server stacks a over b: with no window manager the windows are the root's
// own children, listed from the bottom up.
bool StackedAbove(TopWindow& a, TopWindow& b) {
  auto xid = [](TopWindow& w) {
    return gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(w.GetGtkWindow())));
  };
  ::Display* display = gdk_x11_get_default_xdisplay();
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return false;
  int ia = -1, ib = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == xid(a))
      ia = int(i);
    if (children[i] == xid(b))
      ib = int(i);
  }
  XFree(children);
  return ia >= 0 && ib >= 0 && ia > ib;
}

// Opens the main window with the view filling it and holding the focus, the window mapped
// and active, and the pointer resting over it, off the dialogs (centred on it).
bool OpenWithFocusedView(TopWindow& win, RecordingCtrl& view) {
  view.WantFocus();
  win.Add(view.SizePos());
  win.SetRect(40, 40, 500, 400);
  win.Open();
  if (!ProcessEventsUntil([&] { return Mapped(win) && gtk_widget_get_realized(view.GetArea()); }))
    return false;
  view.SetFocus();
  return ProcessEventsUntil([&] { return gtk_window_is_active(win.GetGtkWindow()); }) &&
         RunXdotool({"mousemove", "60", "60"});
}

TEST(FocusAfterADialog, TypedTextReachesTheControlThatHadTheFocus) {
  struct Case {
    const char* name;
    bool with_field; // a field of the dialog takes the focus; Enter pushes its OK button
    const char* closing_key;
  };
  for (const Case& k :
       {Case{"empty dialog, Escape", false, "Escape"}, Case{"field, Enter", true, "Return"}}) {
    SCOPED_TRACE(k.name);
    TopWindow win;
    RecordingCtrl view;
    ASSERT_TRUE(OpenWithFocusedView(win, view));

    TopWindow dlg;
    EditField field;
    Button ok;
    if (k.with_field) {
      dlg.Add(field.LeftPos(4, 120).TopPos(4, 24));
      dlg.Add(ok.SetLabel("OK").LeftPos(4, 60).TopPos(34, 24));
      ok.Ok().WhenAction = dlg.Acceptor(IDOK);
    }
    dlg.SetViewSize(Size(140, 70));
    bool key_sent = false;
    SetTimeCallback(0,
                    [&] {
                      if (!ProcessEventsUntil([&] { return Mapped(dlg); }))
                        return;
                      if (k.with_field)
                        field.SetFocus();
                      // Without a window manager the dialog is not made active: the key
                      // reaches it through its modal grab, at the field that has the focus.
                      if (ProcessEventsUntil([&] {
                            return gtk_grab_get_current() == GTK_WIDGET(dlg.GetGtkWindow()) &&
                                   (!k.with_field || field.HasFocus());
                          }))
                        key_sent = RunXdotool({"key", k.closing_key});
                    },
                    {&dlg, 0});
    // A key that went astray ends the dialog as a failure rather than a hang.
    SetTimeCallback(120000, [&] { dlg.Break(-1); }, {&dlg, 1});
    EXPECT_EQ(dlg.Execute(), k.with_field ? IDOK : IDCANCEL);
    KillTimeCallback({&dlg, 1});
    ASSERT_TRUE(key_sent);

    view.log.clear();
    ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_window_is_active(win.GetGtkWindow()); }));
    ASSERT_TRUE(RunXdotool({"type", "--delay", "60", "abc"}));
    ASSERT_TRUE(RunXdotool({"key", "Right"}));
    EXPECT_TRUE(ProcessEventsUntil([&] { return view.Only("Key").size() >= 4; }));
    SettleEvents();
    EXPECT_TRUE(view.HasFocus());
    EXPECT_EQ(view.Only("Key"), (std::vector<std::string>{"Key 97x1", "Key 98x1", "Key 99x1",
                                                          "Key " + std::to_string(K_RIGHT) + "x1"}));
    win.Close();
  }
}

// A dialog opened from a dialog (the header and footer editor from the paragraph format
// dialog) belongs to that dialog: when it closes, the first dialog is still the one on top
// and typed text reaches its field, though the main window was the window system's active
// one all along (no window manager moves activation to a dialog).
TEST(FocusAfterADialog, ADialogOpenedFromADialogGivesItTheFocusBack) {
  TopWindow win;
  RecordingCtrl view;
  ASSERT_TRUE(OpenWithFocusedView(win, view));

  TopWindow outer, inner;
  EditField field, inner_field;
  outer.Add(field.LeftPos(4, 120).TopPos(4, 24));
  inner.Add(inner_field.LeftPos(4, 90).TopPos(4, 24));
  outer.SetViewSize(Size(140, 40));
  inner.SetViewSize(Size(100, 40));
  GtkWindow* inner_owner = nullptr;
  bool typed = false, outer_on_top = false;
  SetTimeCallback(0,
                  [&] {
                    if (!ProcessEventsUntil([&] { return Mapped(outer); }))
                      return;
                    field.SetFocus();
                    // Escape, once the inner dialog holds the grab, closes it.
                    SetTimeCallback(0,
                                    [&] {
                                      if (!ProcessEventsUntil([&] { return Mapped(inner); }))
                                        return;
                                      inner_owner = gtk_window_get_transient_for(inner.GetGtkWindow());
                                      inner_field.SetFocus();
                                      if (ProcessEventsUntil([&] {
                                            return gtk_grab_get_current() == GTK_WIDGET(inner.GetGtkWindow());
                                          }))
                                        RunXdotool({"key", "Escape"});
                                    },
                                    {&inner, 0});
                    EXPECT_EQ(inner.Execute(), IDCANCEL);
                    SettleEvents();
                    outer_on_top = StackedAbove(outer, win);
                    if (ProcessEventsUntil([&] {
                          return gtk_grab_get_current() == GTK_WIDGET(outer.GetGtkWindow()) &&
                                 field.HasFocus();
                        }))
                      typed = RunXdotool({"type", "--delay", "60", "abc"});
                    EXPECT_TRUE(typed && ProcessEventsUntil([&] { return field.GetText() == "abc"; }));
                    outer.Break(IDOK);
                  },
                  {&outer, 0});
  SetTimeCallback(120000, [&] { outer.Break(-1); }, {&outer, 1});
  EXPECT_EQ(outer.Execute(), IDOK);
  KillTimeCallback({&outer, 1});
  EXPECT_EQ(inner_owner, outer.GetGtkWindow());
  EXPECT_TRUE(outer_on_top);
  EXPECT_TRUE(typed);
  EXPECT_EQ(field.GetText(), "abc");
  win.Close();
}

// The X window of an open window.
::Window Xid(TopWindow& w) {
  return gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(w.GetGtkWindow())));
}

bool Active(TopWindow& w) { return gtk_window_is_active(w.GetGtkWindow()); }

// A question with its middle answer focused stays the one that takes the keys when the user
// activates the main window behind it (a click with the X server's focus following the
// pointer, or a focus set from outside as scripts do), having been in the question first:
// the question takes the activation back, Return answers with the focused button, Tab moves
// the focus to the next button, Escape cancels.
TEST(FocusInADialog, KeysReachTheFocusedButtonAfterTheMainWindowIsActivated) {
  struct Case {
    const char* name;
    bool by_click; // else by a focus set on the main window
    std::vector<String> keys;
    int answer; // 1 Yes, 0 No, -1 Cancel
  } cases[] = {
      {"click, Return", true, {"Return"}, 0},
      {"focus set, Return", false, {"Return"}, 0},
      {"focus set, Tab, Return", false, {"Tab", "Return"}, 1},
      {"click, Tab, Return", true, {"Tab", "Return"}, 1},
      {"click, Escape", true, {"Escape"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopWindow win;
    RecordingCtrl view;
    win.ActiveFocus(view);
    ASSERT_TRUE(OpenWithFocusedView(win, view));
    ::Display* display = gdk_x11_get_default_xdisplay();
    bool main_activated = false, in_question = false, question_active = false, keys_sent = false;
    g_signal_connect(win.GetGtkWindow(), "notify::is-active",
                     G_CALLBACK(+[](GObject* w, GParamSpec*, gpointer activated) {
                       *static_cast<bool*>(activated) |= gtk_window_is_active(GTK_WINDOW(w));
                     }),
                     &main_activated);
    SetTimeCallback(0,
                    [&] {
                      TopWindow* box = TopWindow::GetOpenWindows().back();
                      if (box == &win || !ProcessEventsUntil([&] { return Mapped(*box); }))
                        return;
                      // The user is in the question first: the X server's focus follows the
                      // pointer, which rests over it (set there first: over the main window
                      // it would activate that one).
                      const Rect r = box->GetRect();
                      const Point mid((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                      in_question = RunXdotool({"mousemove", AsString(mid.x), AsString(mid.y)});
                      XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
                      in_question =
                          in_question && ProcessEventsUntil([&] { return Active(*box) && !Active(win); });
                      if (!in_question)
                        return;
                      main_activated = false;
                      // No --sync: the program may take the focus back before xdotool looks.
                      if (c.by_click)
                        RunXdotool({"mousemove", "60", "60", "click", "1"});
                      else
                        RunXdotool({"windowfocus", AsString(int64(Xid(win)))});
                      question_active = ProcessEventsUntil([&] { return main_activated; }) &&
                                        ProcessEventsUntil([&] { return Active(*box) && !Active(win); });
                      keys_sent = main_activated;
                      for (const String& k : c.keys)
                        keys_sent = keys_sent && RunXdotool({"key", k});
                    },
                    {&win, 0});
    // Keys that went astray end the question as a failure rather than a hang.
    SetTimeCallback(120000, [] { TopWindow::GetOpenWindows().back()->Break(-2); }, {&win, 1});
    const int answer = Prompt(String(), PromptIcon::Question, "Replace it?", "Yes", "No", "Cancel", 1);
    KillTimeCallbacks(&win);
    g_signal_handlers_disconnect_by_data(win.GetGtkWindow(), &main_activated);
    ASSERT_TRUE(in_question);
    EXPECT_TRUE(main_activated);
    EXPECT_TRUE(question_active);
    EXPECT_TRUE(keys_sent);
    EXPECT_EQ(answer, c.answer);
    win.Close();
  }
}

} // namespace
} // namespace quibo
