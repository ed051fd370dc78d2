#include "platform/gui/work_beside_gui.h"

#include "platform/gui/timer.h"
#include "tests/platform/gui/shown_window.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <functional>
#include <memory>

namespace quibo {
namespace {

using test::ShownWindow;

// Work that waits until the GUI thread has run a few timers, then answers.
TEST(WorkBesideGui, AnswersTheResultWhileTheGuiThreadHandlesEvents) {
  EnsureGui();
  auto go = std::make_shared<std::atomic<bool>>(false);
  int ticks = 0;
  const TimerKey key{&ticks, 1};
  std::function<void()> tick = [&] {
    if (++ticks == 3)
      *go = true;
    else
      SetTimeCallback(1, tick, key);
  };
  SetTimeCallback(1, tick, key);
  std::optional<int> result = RunBesideGui<int>(
      [go] {
        while (!*go)
          g_usleep(1000);
        return 42;
      },
      "Working");
  EXPECT_EQ(result, 42);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(ShownWindow("Working"), nullptr); // done before its progress was due
}

// Long work shows its progress window; closing it answers nothing at once, and the work
// ends on its own later.
TEST(WorkBesideGui, ACancelledProgressAnswersNothing) {
  EnsureGui();
  auto go = std::make_shared<std::atomic<bool>>(false);
  bool shown = false;
  const TimerKey key{&shown, 1};
  std::function<void()> tick = [&] {
    if (GtkWindow* w = ShownWindow("Working long")) {
      shown = true;
      gtk_window_close(w);
    } else {
      SetTimeCallback(5, tick, key);
    }
  };
  SetTimeCallback(5, tick, key);
  std::optional<int> result = RunBesideGui<int>(
      [go] {
        while (!*go)
          g_usleep(1000);
        return 1;
      },
      "Working long", 0);
  *go = true;
  KillTimeCallback(key);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(result);
}

// Work that must not stop halfway (a file being written): Cancel in its progress window
// only tells the work, which ends where it may and is waited for; its answer comes back.
TEST(WorkBesideGui, ACancelOfWorkThatRunsToItsEndTellsItAndWaits) {
  EnsureGui();
  bool shown = false;
  const TimerKey key{&shown, 1};
  std::function<void()> tick = [&] {
    if (GtkWindow* w = ShownWindow("Writing")) {
      shown = true;
      gtk_window_close(w);
    } else {
      SetTimeCallback(5, tick, key);
    }
  };
  SetTimeCallback(5, tick, key);
  const int result = RunBesideGuiToEnd<int>(
      [](const std::atomic<bool>& canceled) {
        // Waits for the Cancel, up to two minutes: a test fails rather than hangs.
        for (int waited = 0; !canceled && waited < 120000; waited++)
          g_usleep(1000);
        return canceled ? 7 : 0;
      },
      "Writing", 0);
  KillTimeCallback(key);
  EXPECT_TRUE(shown);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(ShownWindow("Writing"), nullptr);
}

} // namespace
} // namespace quibo
