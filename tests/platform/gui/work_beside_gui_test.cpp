#include "platform/gui/work_beside_gui.h"

#include "platform/gui/timer.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <functional>
#include <memory>

namespace quibo {
namespace {

// The mapped window of the program with this title, if any.
GtkWindow* ShownWindow(const char* title) {
  GList* all = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* w = all; w && !found; w = w->next) {
    const char* t = gtk_window_get_title(GTK_WINDOW(w->data));
    if (gtk_widget_get_mapped(GTK_WIDGET(w->data)) && t && String(t) == title)
      found = GTK_WINDOW(w->data);
  }
  g_list_free(all);
  return found;
}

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

} // namespace
} // namespace quibo
