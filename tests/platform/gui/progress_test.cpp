/*
 * Tests a Progress window and a nested modal run. Progress stays closed until the first SetPos,
 * then opens modal and transient for the open main window, clamps the position, and only flags
 * cancellation on Escape. The second test uses a zero-delay timer that fires inside dialog.Execute
 * to open another window during that run. It checks that a key sent there reaches that window's
 * field and not the dialog's, and then ends the run with Break.
 */
#include "platform/gui/progress.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/input.h"
#include "platform/gui/timer.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "tests/platform/gui/key_sender.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

TEST(Progress, OpensModalOverTheActiveWindowAndFollowsTheSteps) {
  TopWindow main;
  main.Title("main");
  main.SetViewSize(Size(300, 200));
  main.Open();
  {
    Progress progress("Exporting to pdf ");
    EXPECT_FALSE(progress.IsOpen());
    // The first SetPos is what opens the window.
    progress.SetPos(2, 10);
    ASSERT_TRUE(progress.IsOpen());
    EXPECT_TRUE(gtk_window_get_modal(progress.GetGtkWindow()));
    EXPECT_EQ(gtk_window_get_transient_for(progress.GetGtkWindow()), main.GetGtkWindow());
    EXPECT_EQ(progress.GetText(), "Exporting to pdf ");
    EXPECT_EQ(progress.GetTitle(), "Exporting to pdf ");
    // Positions out of range are clamped; a total of 0 counts as 1.
    struct Case {
      int pos, total, want_pos, want_total;
    } cases[] = {{5, 10, 5, 10}, {12, 10, 10, 10}, {-3, 10, 0, 10}, {1, 0, 1, 1}};
    for (const Case& c : cases) {
      progress.SetPos(c.pos, c.total);
      EXPECT_EQ(progress.GetPos(), c.want_pos) << c.pos << "/" << c.total;
      EXPECT_EQ(progress.GetTotal(), c.want_total) << c.pos << "/" << c.total;
    }
    progress.SetText("Importing x ");
    EXPECT_EQ(progress.GetText(), "Importing x ");
    EXPECT_FALSE(progress.Canceled());
    // Escape (the cancel button) asks to cancel; the window stays until the caller closes it.
    InputKey(progress, K_ESCAPE);
    EXPECT_TRUE(progress.Canceled());
    EXPECT_TRUE(progress.IsOpen());
    progress.Close();
    EXPECT_FALSE(progress.IsOpen());
  }
  main.Close();
}

TEST(TopWindowRun, AWindowOpenedDuringAModalRunTakesKeys) {
  TopWindow dialog, finder;
  EditField dialog_field, finder_field;
  dialog.Add(dialog_field.HSizePos(10, 10).TopPos(10, 30));
  finder.Add(finder_field.HSizePos(10, 10).TopPos(10, 30));
  dialog.SetViewSize(Size(300, 100));
  finder.SetViewSize(Size(300, 100));
  bool sent = false;
  SetTimeCallback(0,
                  [&] {
                    // The window opened during the run becomes transient for the running dialog.
                    // The callback waits until it is mapped, so that SendKey finds a GDK window
                    // with a keymap entry for 'a'.
                    finder.Open();
                    EXPECT_EQ(gtk_window_get_transient_for(finder.GetGtkWindow()), dialog.GetGtkWindow());
                    EXPECT_TRUE(ProcessEventsUntil(
                        [&] { return gtk_widget_get_mapped(GTK_WIDGET(finder.GetGtkWindow())); }));
                    finder_field.SetFocus();
                    sent = SendKey(finder, GDK_KEY_a);
                    ProcessEvents();
                    // Break returns IDOK from Execute once the key has been processed.
                    dialog.Break(IDOK);
                  },
                  {&finder, 0});
  dialog_field.SetFocus();
  EXPECT_EQ(dialog.Execute(), IDOK);
  ASSERT_TRUE(sent);
  EXPECT_EQ(finder_field.GetText(), "a");
  EXPECT_EQ(dialog_field.GetText(), "");
  // Closed, the window leaves its own group: a later modal run holds it again.
  finder.Close();
  EXPECT_EQ(gtk_window_get_group(finder.GetGtkWindow()), gtk_window_get_group(dialog.GetGtkWindow()));
}

} // namespace
} // namespace quibo
