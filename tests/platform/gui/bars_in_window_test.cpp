/*
 * Tests status bars, tool bars, menu bars and pop-up menus in real windows. Timed behaviour is
 * driven through the manual GUI clock and RunDueTimers, and pointer and key input through xdotool
 * events sent to the X server. Each window test opens a TopWindow and waits with
 * ProcessEventsUntil until GTK has mapped and sized its widgets, then compares GTK allocations
 * with the bar's own layout. The helpers turn a widget's centre into a screen point, build
 * mousemove steps, run a check while a menu is open and then close it, and count the mapped
 * pop-ups. Every test that installs a manual clock sets it back to null at the end.
 */
#include "platform/gui/gui_start.h"
#include "platform/gui/input.h"
#include "platform/gui/widgets/status_bar.h"
#include "platform/gui/timer.h"
#include "platform/gui/widgets/tool_bar.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "tests/platform/gui/recording_ctrl.h"
#include "tests/platform/gui/shown_menu.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

// Priority traced: help text shows over the temporary message, and the temporary message shows
// over the set text. Empty help gives the temporary message back, and after 2000 ms on the clock
// it expires and "Ready" returns.
TEST(StatusBar, TemporaryMessagesAndHelpGiveWayToTheText) {
  ManualClock clock;
  SetGuiClock(&clock);
  StatusBar sb;
  sb.Set("Ready");
  sb.Temporary("File a.rtf was saved.", 2000);
  EXPECT_EQ(sb.GetText(), "File a.rtf was saved.");
  sb.ShowHelp("Copies the selection");
  EXPECT_EQ(sb.GetText(), "Copies the selection");
  sb.ShowHelp("");
  EXPECT_EQ(sb.GetText(), "File a.rtf was saved.");
  clock.Advance(2000);
  RunDueTimers();
  EXPECT_EQ(sb.GetText(), "Ready");
  SetGuiClock(nullptr);
}

// Break splits the items into two rows. Ctrl+B sent to the view reaches the tool bar item through
// its key. Activate refuses the disabled Undo and runs Bold. Once the window is open, the drop
// list is placed above the view.
TEST(ToolBar, RowsButtonsAndEmbeddedControlsInAWindow) {
  TopWindow win;
  MenuBar menu;
  ToolBar tools;
  StatusBar status;
  RecordingCtrl view;
  DropList face;
  face.Add(1, "Serif").Add(2, "Sans");
  int bold = 0;
  bool rebuilt = false;
  auto build = [&](Bar& bar) {
    bar.Add("Bold",
            [&] {
              ++bold;
              rebuilt = true;
            })
        .Key(K_CTRL | KeyLetter('B'))
        .Check(bold % 2);
    bar.Separator();
    bar.AddCtrl(face, 120);
    bar.Break();
    bar.Add(false, "Undo", [&] {});
  };
  win.AddFrame(menu).AddFrame(tools).AddFrame(status);
  menu.Set([](Bar& b) { b.Sub("File", [](Bar&) {}); });
  tools.Set(build);
  win.Add(view.SizePos());
  // Two rows: Bold, the separator and the list before the Break, and Undo after it.
  EXPECT_EQ(tools.GetRowCount(), 2);
  EXPECT_TRUE(InputKey(view, K_CTRL | KeyLetter('B')));
  EXPECT_EQ(bold, 1);
  tools.Set(build); // rebuilt with the state shown: the embedded list survives
  // Undo is built disabled, so activating it by name fails.
  EXPECT_FALSE(tools.Activate("Undo"));
  EXPECT_TRUE(tools.Activate("Bold"));
  EXPECT_EQ(bold, 2);
  EXPECT_TRUE(rebuilt);
  // The window is sized by its view, leaving the frames to add their own height around it.
  win.SetViewSize(Size(300, 200));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.GetSize().cx == 300; }));
  GtkAllocation list, viewa;
  ASSERT_TRUE(ProcessEventsUntil([&] {
    gtk_widget_get_allocation(face.GetWidget(), &list);
    return gtk_widget_get_mapped(face.GetWidget()) && list.width >= 120;
  }));
  gtk_widget_get_allocation(view.GetArea(), &viewa);
  EXPECT_LT(list.y + list.height, viewa.y + 1); // the tool bar lies above the view
  // UserSelect(1) picks the second item, whose key is 2.
  face.UserSelect(1);
  EXPECT_EQ(face.GetData(), Value(2));
  win.Close();
}

// Eight buttons, a separator after the fourth and a 120 wide field cannot fit in a 200 wide bar,
// so the bar wraps into several rows. Every item must lie inside the bar, and GTK must put each
// widget exactly at the rectangle GetItemRect reports. In a 900 wide window all items fit on one
// row, the bar gets shorter, and the view keeps its height of 150.
TEST(ToolBar, ItemsWrapToTheBarsWidthAndReWrapOnResize) {
  TopWindow win;
  ToolBar tools;
  RecordingCtrl view;
  EditField field;
  constexpr int kButtons = 8, kField = 120;
  tools.Set([&](Bar& bar) {
    for (int i = 0; i < kButtons; ++i) {
      bar.Add("Tool" + std::to_string(i), [] {});
      if (i == 3)
        bar.Separator();
    }
    bar.AddCtrl(field, kField);
  });
  // Counts the separator as an entry, so the field is the last index, count - 1.
  const int count = static_cast<int>(tools.GetEntries().size());
  win.AddFrame(tools);
  win.Add(view.SizePos());
  win.SetViewSize(Size(200, 150));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return view.GetSize().cx == 200 && gtk_widget_get_mapped(field.GetWidget()); }));
  ProcessEvents();
  EXPECT_GE(tools.GetRowCount(), 2);
  GtkAllocation bar, item;
  gtk_widget_get_allocation(tools.GetWidget(), &bar);
  EXPECT_EQ(bar.width, 200);
  int lowest = 0;
  for (int i = 0; i < count; ++i) {
    Rect r = tools.GetItemRect(i);
    if (tools.GetEntries()[i].kind == Bar::Entry::SEPARATOR && r.IsEmpty())
      continue; // a separator where the row wraps is not shown
    ASSERT_FALSE(r.IsEmpty()) << i;
    EXPECT_GE(r.left, 0) << i;
    EXPECT_LE(r.right, 200) << i;
    EXPECT_LE(r.bottom, bar.height) << i;
    lowest = std::max(lowest, r.top);
    // For the field, the widget placed in the bar is its box. A null widget is skipped, so only
    // items that have a widget are checked against GTK's allocation.
    GtkWidget* w = i == count - 1 ? field.GetBox() : tools.GetButtonWidget(i);
    if (!w)
      continue;
    ASSERT_TRUE(gtk_widget_get_child_visible(w)) << i;
    gtk_widget_get_allocation(w, &item); // GTK placed it where the layout says
    EXPECT_EQ(item.x - bar.x, r.left) << i;
    EXPECT_EQ(item.y - bar.y, r.top) << i;
    EXPECT_LE(item.x + item.width, bar.x + bar.width) << i;
  }
  EXPECT_GT(lowest, tools.GetItemRect(0).bottom); // something lies on a lower row
  EXPECT_EQ(view.GetSize().cy, 150);              // the window made room for the rows
  // A wide window takes everything in one row; the view gets the height back.
  int tall = bar.height;
  win.SetViewSize(Size(900, 150));
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.GetSize().cx == 900; }));
  ProcessEvents();
  EXPECT_EQ(tools.GetRowCount(), 1);
  gtk_widget_get_allocation(tools.GetWidget(), &bar);
  EXPECT_LT(bar.height, tall);
  EXPECT_EQ(view.GetSize().cy, 150);
  win.Close();
}

// The screen point at the middle of a widget.
Point ScreenCenter(GtkWidget* w) {
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  int x = 0, y = 0;
  // Translates the widget's centre into its toplevel's coordinates, then adds the toplevel
  // window's origin on the screen, which gives the absolute point that xdotool's mousemove
  // expects.
  gtk_widget_translate_coordinates(w, gtk_widget_get_toplevel(w), a.width / 2, a.height / 2, &x, &y);
  int ox = 0, oy = 0;
  gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(w)), &ox, &oy);
  return Point(ox + x, oy + y);
}

// Builds one xdotool mousemove step to the given screen point.
std::vector<String> At(Point p) { return {"mousemove", std::to_string(p.x), std::to_string(p.y)}; }

// A repeating button held with the real pointer runs on the GUI clock; once its action
// disables it, it runs no more although the button is still held.
TEST(ToolBar, AHeldRepeatingButtonStopsWhenItsActionDisablesIt) {
  // The action itself calls Set again, so the enabled condition runs < 3 is evaluated afresh after
  // every run. Traced: the press gives 1 run, kRepeatDelay gives 2, and one kRepeatPeriod gives 3.
  // At that point the button is insensitive, and neither three more periods nor the release
  // followed by 1000 ms add a run.
  ManualClock clock;
  SetGuiClock(&clock);
  TopWindow win;
  ToolBar tools;
  RecordingCtrl view;
  int runs = 0;
  // Uses a std::function rather than auto so that the lambda can name build inside its own body.
  std::function<void(Bar&)> build = [&](Bar& bar) {
    bar.Add(runs < 3, "Next",
            [&] {
              ++runs;
              tools.Set(build);
            })
        .Repeat();
  };
  tools.Set(build);
  win.AddFrame(tools);
  win.Add(view.SizePos());
  win.SetViewSize(Size(200, 100));
  win.Open();
  GtkWidget* b = tools.GetButtonWidget(0);
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_mapped(b) && view.GetSize().cx == 200; }));
  // mousedown without a mouseup keeps the button held by the real pointer until the mouseup
  // further down.
  ASSERT_TRUE(RunXdotoolSteps({{At(ScreenCenter(b)), nullptr}, {{"mousedown", "1"}, nullptr}}));
  ASSERT_TRUE(ProcessEventsUntil([&] { return runs == 1; }));
  clock.Advance(ToolBar::kRepeatDelay);
  RunDueTimers();
  EXPECT_EQ(runs, 2);
  clock.Advance(ToolBar::kRepeatPeriod);
  RunDueTimers();
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(gtk_widget_get_sensitive(b));
  for (int i = 0; i < 3; ++i) {
    clock.Advance(ToolBar::kRepeatPeriod);
    RunDueTimers();
  }
  EXPECT_EQ(runs, 3);
  ASSERT_TRUE(RunXdotool({"mouseup", "1"}));
  clock.Advance(1000);
  RunDueTimers();
  EXPECT_EQ(runs, 3);
  win.Close();
  SetGuiClock(nullptr);
}

using test::ShownMenu;

// Runs `check` a little after `open` started showing a menu, then closes the menu.
void WhileAMenuIsOpen(const std::function<void()>& open, std::function<void()> check) {
  struct Job {
    std::function<void()> check;
    int tries = 0;
  } job{std::move(check)};
  // Polls every 50 ms for up to 60 tries for a shown menu, then runs check even if none has
  // appeared. It then sets tries to -1 and cancels any menu still shown, which lets the blocking
  // open return. job lives on this function's stack.
  guint id = g_timeout_add(
      50,
      [](gpointer p) -> gboolean {
        auto* j = static_cast<Job*>(p);
        GtkWidget* menu = ShownMenu();
        if (!menu && ++j->tries < 60)
          return G_SOURCE_CONTINUE;
        j->check();
        j->tries = -1;
        if (GtkWidget* m = ShownMenu())
          gtk_menu_shell_cancel(GTK_MENU_SHELL(m));
        return G_SOURCE_REMOVE;
      },
      &job);
  open();
  // If tries is not -1 the callback has not finished, so the source is removed here; otherwise it
  // would keep a pointer to job after this function returns.
  if (job.tries >= 0)
    g_source_remove(id);
  EXPECT_EQ(job.tries, -1) << "the menu never opened";
}

TEST(PopUpMenu, ABreakStartsASecondColumn) {
  TopWindow win;
  RecordingCtrl view;
  win.Add(view.SizePos());
  win.SetRect(Rect(40, 40, 340, 240));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(win.GetGtkWindow())); }));
  // The pointer is placed inside the window before the menu is executed.
  ASSERT_TRUE(RunXdotool({"mousemove", "120", "120"}));
  std::vector<GtkAllocation> items;
  WhileAMenuIsOpen(
      [] {
        MenuBar::Execute([](Bar& bar) {
          bar.Add("Cut", [] {});
          bar.Add("Copy", [] {});
          bar.Break();
          bar.Add("Properties", [] {});
        });
      },
      [&] {
        GtkWidget* menu = ShownMenu();
        ASSERT_NE(menu, nullptr);
        GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
        for (GList* l = children; l; l = l->next) {
          GtkAllocation a;
          gtk_widget_get_allocation(GTK_WIDGET(l->data), &a);
          items.push_back(a);
        }
        g_list_free(children);
      });
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].x, items[1].x); // Cut above Copy
  EXPECT_GT(items[1].y, items[0].y);
  // The item after the Break starts a new column: its left edge is at or past Cut's right edge,
  // and it sits at Cut's top.
  EXPECT_GE(items[2].x, items[0].x + items[0].width); // Properties beside them, at the top
  EXPECT_EQ(items[2].y, items[0].y);
  win.Close();
}

// Set again with the same structure, and with another one: a focused field in the bar keeps
// the focus, and a list in the bar keeps its pop-up open.
TEST(ToolBar, AnEmbeddedControlKeepsItsFocusAndOpenListThroughSet) {
  TopWindow win;
  ToolBar tools;
  RecordingCtrl view;
  EditField field;
  DropList list;
  list.Add(1, "Serif").Add(2, "Sans");
  bool more = false;
  auto build = [&](Bar& bar) {
    bar.Add("Bold", [] {});
    bar.AddCtrl(field, 80);
    bar.AddCtrl(list, 100);
    if (more)
      bar.Add("Italic", [] {});
  };
  tools.Set(build);
  win.AddFrame(tools);
  win.Add(view.SizePos());
  win.SetRect(Rect(40, 40, 440, 240));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_mapped(list.GetWidget()); }));
  // The first round keeps the structure while Set runs; the second adds Italic, so Set has to
  // rebuild the bar. Focus and the open list must survive both cases.
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "another structure" : "the same structure");
    more = changed;
    field.SetFocus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return field.HasFocus(); }));
    tools.Set(build);
    ProcessEvents();
    EXPECT_TRUE(field.HasFocus());
    GtkWidget* focus = gtk_window_get_focus(win.GetGtkWindow());
    EXPECT_TRUE(focus && (focus == field.GetWidget() || gtk_widget_is_ancestor(focus, field.GetWidget())));
    bool open_after_set = false;
    WhileAMenuIsOpen([&] { list.Drop(); },
                     [&] {
                       // In the changed round this flips more, so the Set made while the list is
                       // open sees another structure than the one just set.
                       if (changed)
                         more = !more;
                       tools.Set(build);
                       ProcessEvents();
                       open_after_set = ShownMenu() != nullptr;
                     });
    EXPECT_TRUE(open_after_set);
    // Restores more and sets the bar again, so the next round starts from the same bar.
    more = changed;
    tools.Set(build);
  }
  win.Close();
}

TEST(ToolBar, AControlThatGoesAwayLeavesTheBar) {
  ToolBar tools;
  {
    // b is destroyed at the end of this block while the bar still holds it; the bar is then laid
    // out without it.
    Button b("x");
    tools.Set([&](Bar& bar) { bar.AddCtrl(b, 40); });
  }
  EXPECT_EQ(tools.GetRowCount(), 0);                // laid out without it
  tools.Set([](Bar& bar) { bar.Add("y", [] {}); }); // rebuilding does not touch the dead one
  EXPECT_EQ(tools.GetRowCount(), 1);
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

// Activate matches paths without the & markers, so "File/Open" finds "&File" and "&Open", and an
// unknown item fails. A real click on the top-level About item, which has no submenu, must run it
// exactly once.
TEST(MenuBar, ItemsOfABarFilledBySetRunByPathAndByClick) {
  TopWindow win;
  MenuBar menu;
  RecordingCtrl view;
  std::vector<String> ran;
  menu.Set([&](Bar& b) {
    b.Sub("&File", [&](Bar& s) { s.Add("&Open", [&] { ran.push_back("open"); }); });
    b.Add("&About", [&] { ran.push_back("about"); });
  });
  EXPECT_TRUE(menu.Activate("File/Open"));
  EXPECT_TRUE(menu.Activate("About"));
  EXPECT_FALSE(menu.Activate("File/Save"));
  EXPECT_EQ(ran, (std::vector<String>{"open", "about"}));
  ran.clear();
  win.AddFrame(menu);
  win.Add(view.SizePos());
  win.SetViewSize(Size(300, 200));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.GetSize().cx == 300; }));
  // A real click on the top-level item without a submenu runs it.
  GtkWidget* about = nullptr;
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu.GetWidget()));
  // Only when the bar holds exactly two top-level items is the second one taken to be About.
  if (g_list_length(items) == 2)
    about = GTK_WIDGET(g_list_nth_data(items, 1));
  g_list_free(items);
  ASSERT_NE(about, nullptr);
  GtkAllocation a;
  gtk_widget_get_allocation(about, &a);
  gint wx = 0, wy = 0;
  gdk_window_get_origin(gtk_widget_get_window(about), &wx, &wy);
  ASSERT_TRUE(RunXdotoolSteps(
      {{At(Point(wx + a.x + a.width / 2, wy + a.y + a.height / 2)), nullptr}, {{"click", "1"}, nullptr}}));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !ran.empty(); }));
  SettleEvents(); // a second run would come with what the click caused
  EXPECT_EQ(ran, std::vector<String>{"about"});
  win.Close();
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

// Pop-up GTK windows (menus) that are mapped now.
int MappedPopUps() {
  int n = 0;
  GList* all = gtk_window_list_toplevels();
  // Menus are shown as pop-up type toplevels, so this counts those that are mapped now.
  for (GList* l = all; l; l = l->next)
    if (gtk_window_get_window_type(GTK_WINDOW(l->data)) == GTK_WINDOW_POPUP &&
        gtk_widget_get_mapped(GTK_WIDGET(l->data)))
      ++n;
  g_list_free(all);
  return n;
}

TEST(MenuBar, OpeningAMenuShowsOnlyItsPopUpAndClosingItLeavesNone) {
  TopWindow win;
  MenuBar menu;
  RecordingCtrl view;
  menu.Set([&](Bar& b) {
    b.Sub("&File", [&](Bar& s) {
      s.Add("&Open", [] {});
      s.Add("&Save", [] {});
    });
  });
  win.AddFrame(menu);
  win.Add(view.SizePos());
  win.SetViewSize(Size(300, 200));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.GetSize().cx == 300; }));
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu.GetWidget()));
  ASSERT_EQ(g_list_length(items), 1u);
  GtkWidget* file = GTK_WIDGET(items->data);
  g_list_free(items);
  GtkAllocation a;
  gtk_widget_get_allocation(file, &a);
  gint wx = 0, wy = 0;
  gdk_window_get_origin(gtk_widget_get_window(file), &wx, &wy);
  // Each round clicks File, waits until its submenu is mapped and has the keyboard grab, checks
  // that exactly one pop-up is shown and that it holds two items, then closes it with Escape.
  for (int round = 0; round < 2; ++round) { // the second opening builds the menu anew
    GtkWidget* sub = nullptr;
    // Opened: the submenu shown and holding the keyboard (for the Escape below).
    ASSERT_TRUE(RunXdotoolSteps(
        {{{"mousemove", std::to_string(wx + a.x + a.width / 2), std::to_string(wy + a.y + a.height / 2)},
          nullptr},
         {{"click", "1"}, [&] {
            sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(file));
            return sub && gtk_widget_get_mapped(sub) && test::KeyboardGrabbed();
          }}}));
    // No second pop-up follows, once all that the click caused has been handled.
    SettleEvents();
    // Checked only after SettleEvents, so that a second pop-up caused by the click would already
    // have been mapped.
    EXPECT_EQ(MappedPopUps(), 1) << round;
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(gtk_widget_get_mapped(sub));
    int min_width = 0;
    gtk_widget_get_preferred_width(sub, &min_width, nullptr);
    EXPECT_GE(gtk_widget_get_allocated_width(sub), min_width); // sized for its items
    GList* subitems = gtk_container_get_children(GTK_CONTAINER(sub));
    EXPECT_EQ(g_list_length(subitems), 2u);
    g_list_free(subitems);
    ASSERT_TRUE(RunXdotool({"key", "Escape"}));
    EXPECT_TRUE(ProcessEventsUntil([] { return MappedPopUps() == 0; })) << round;
    SettleEvents();
    EXPECT_EQ(MappedPopUps(), 0) << round;
  }
  win.Close();
}

} // namespace
} // namespace quibo
