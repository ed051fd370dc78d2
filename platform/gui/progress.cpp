/*
 * Implements the progress window and its bar. Every SetText, SetPos or Pulse calls Show, which
 * opens the window modally on first use, then runs pending events and repaints. This keeps the
 * window current while the caller blocks the GUI thread. Cancel and closing the window only set a
 * flag that the caller polls.
 */
#include "platform/gui/progress.h"

#include "platform/gui/gui_start.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

namespace {
// Layout units.
constexpr int kWidth = 400;
constexpr int kMargin = 10;
constexpr int kTextHeight = 20;
constexpr int kBarHeight = 14;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;
// How long opening waits for the window manager to show the window.
constexpr int kShowWaitMs = 300;
} // namespace

ProgressIndicator::ProgressIndicator() : Ctrl(WRAPPER, (EnsureGui(), gtk_progress_bar_new())) {}

void ProgressIndicator::Set(int pos, int total) {
  // A total of 0 or less counts as 1, so Set(5, 0) fills the whole bar.
  total = std::max(total, 1);
  pos = std::clamp(pos, 0, total);
  gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(GetWidget()), double(pos) / total);
}

void ProgressIndicator::Pulse() { gtk_progress_bar_pulse(GTK_PROGRESS_BAR(GetWidget())); }

double ProgressIndicator::GetFraction() const {
  return gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(GetWidget()));
}

Progress::Progress(const String& text) {
  Title(text);
  Sizeable(false).MinimizeBox(false).MaximizeBox(false);
  // Height is 3*10 + 20 + 14 + 28 + 10 = 102 units: the margins, text, bar and button.
  LayoutSize(Size(kWidth, 3 * kMargin + kTextHeight + kBarHeight + kButtonHeight + kMargin));
  label_.SetText(text);
  cancel_.SetLabel("Cancel");
  cancel_.Cancel();
  cancel_.LayoutId("cancel");
  cancel_.WhenAction = [this] { canceled_ = true; };
  WhenClose = [this] { canceled_ = true; };
  Add(label_.HSizePosZ(kMargin, kMargin).TopPosZ(kMargin, kTextHeight));
  Add(bar_.HSizePosZ(kMargin, kMargin).TopPosZ(2 * kMargin + kTextHeight, kBarHeight));
  Add(cancel_.RightPosZ(kMargin, kButtonWidth).BottomPosZ(kMargin, kButtonHeight));
}

Progress& Progress::SetText(const String& text) {
  label_.SetText(text);
  Show();
  return *this;
}

void Progress::SetPos(int pos, int total) {
  total_ = std::max(total, 1);
  pos_ = std::clamp(pos, 0, total_);
  bar_.Set(pos_, total_);
  Show();
}

void Progress::Pulse() {
  bar_.Pulse();
  Show();
}

void Progress::Create(TopWindow* owner) {
  if (IsOpen())
    return;
  if (!owner)
    owner = GetActiveWindow();
  gtk_window_set_modal(GetGtkWindow(), TRUE);
  // When the active window is this one, it opens without an owner rather than over itself.
  Open(owner != this ? owner : nullptr);
  // Waits at most kShowWaitMs for the window to be mapped, so that the first paint lands on a
  // visible window.
  ProcessEventsUntil([this] { return gtk_widget_get_mapped(GTK_WIDGET(GetGtkWindow())); }, kShowWaitMs);
}

void Progress::Show() {
  Create();
  // The caller may block the GUI thread until the next position: every window paints now.
  ProcessEvents();
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_process_all_updates();
  G_GNUC_END_IGNORE_DEPRECATIONS
}

} // namespace quibo
