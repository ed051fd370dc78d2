#include "platform/gui/work_beside_gui.h"

#include "platform/gui/progress.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {
// How often the waiting GUI thread looks at the work, and moves the bar.
constexpr int kPollUs = 2000;
constexpr gint64 kPulseUs = 100000;

// While it lives the program's windows take no input (they still repaint): what the work
// brings would replace what was typed meanwhile. A modal window opened later takes input.
class InputBlock {
 public:
  InputBlock() : widget_(gtk_invisible_new()) { gtk_grab_add(widget_); }
  ~InputBlock() {
    gtk_grab_remove(widget_);
    gtk_widget_destroy(widget_);
  }
  InputBlock(const InputBlock&) = delete;
  InputBlock& operator=(const InputBlock&) = delete;

 private:
  GtkWidget* widget_;
};
} // namespace

bool WaitWithProgress(const std::function<bool()>& done, const String& text, int delay_ms) {
  EnsureGui();
  const InputBlock block;
  const gint64 start = g_get_monotonic_time();
  gint64 last_pulse = 0;
  std::unique_ptr<Progress> progress;
  while (!done()) {
    ProcessEvents();
    if (done())
      break;
    const gint64 now = g_get_monotonic_time();
    if (!progress && now - start >= gint64(delay_ms) * 1000) {
      progress = std::make_unique<Progress>(text);
      progress->SetText(text);
    }
    if (progress) {
      if (progress->Canceled())
        return false;
      if (now - last_pulse >= kPulseUs) {
        progress->Pulse();
        last_pulse = now;
      }
    }
    g_usleep(kPollUs);
  }
  return true;
}

} // namespace quibo
