#include "platform/gui/work_beside_gui.h"

#include "platform/gui/progress.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {
// How often the waiting GUI thread looks at the work, and moves the bar.
constexpr int kPollUs = 2000;
constexpr gint64 kPulseUs = 100000;

// Every wait's grab goes to one invisible widget, made once and kept: a window made and
// destroyed with each wait could vanish under a program walking the window tree.
GtkWidget* GrabWidget() {
  static GtkWidget* widget = GTK_WIDGET(g_object_ref_sink(gtk_invisible_new()));
  return widget;
}
int grab_depth = 0;
} // namespace

WaitProgress::WaitProgress(const String& text, int delay_ms)
    : text_(text), start_us_(g_get_monotonic_time()), delay_us_(gint64(delay_ms) * 1000) {
  EnsureGui();
  if (grab_depth++ == 0)
    gtk_grab_add(GrabWidget());
}

WaitProgress::~WaitProgress() {
  window_.reset();
  if (--grab_depth == 0)
    gtk_grab_remove(GrabWidget());
}

bool WaitProgress::Tick() {
  const gint64 now = g_get_monotonic_time();
  if (!window_ && now - start_us_ >= delay_us_) {
    window_ = std::make_unique<Progress>(text_);
    window_->SetText(text_);
  }
  if (!window_)
    return false;
  if (now - last_pulse_us_ >= kPulseUs) {
    window_->Pulse();
    last_pulse_us_ = now;
  }
  return window_->Canceled();
}

bool WaitWithProgress(const std::function<bool()>& done, WaitProgress& progress,
                      const std::function<void()>& on_cancel) {
  bool canceled = false;
  while (!done()) {
    ProcessEvents();
    if (done())
      break;
    if (progress.Tick() && !canceled) {
      canceled = true;
      if (!on_cancel)
        return false;
      on_cancel();
    }
    g_usleep(kPollUs);
  }
  return !canceled;
}

bool WaitWithProgress(const std::function<bool()>& done, const String& text, int delay_ms) {
  WaitProgress progress(text, delay_ms);
  return WaitWithProgress(done, progress);
}

} // namespace quibo
