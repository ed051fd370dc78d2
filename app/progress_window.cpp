/*
 * Shows the progress of a long step with a Cancel button. ProgressBar fills its width in
 * proportion to pos over total. ProgressWindow lays out a label, the bar and the button. The
 * button and the close request only set canceled_, which the caller polls through IsCanceled. Show
 * opens the window over its owner and makes it modal.
 */
#include "app/progress_window.h"

#include "platform/core/translate.h"
#include "platform/draw/draw.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {
constexpr Size kProgressSize = Size(420, 110);
constexpr int kMargin = 10;
constexpr int kLineHeight = 22;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;
} // namespace

void ProgressBar::Set(int pos, int total) {
  pos_ = pos;
  // A total of zero or less becomes 1, so Paint never divides by zero.
  total_ = std::max(total, 1);
  Refresh();
}

void ProgressBar::Paint(Draw& w) {
  Size sz = GetSize();
  w.DrawRect(0, 0, sz.cx, sz.cy, Color(200, 200, 200));
  // A 402-pixel bar has 400 inner pixels, so pos 3 of 4 fills 300. The int64 product cannot
  // overflow, and the clamp keeps the fill inside the frame.
  int done = int(int64(sz.cx - 2) * std::clamp(pos_, 0, total_) / total_);
  w.DrawRect(1, 1, sz.cx - 2, sz.cy - 2, Color(255, 255, 255));
  w.DrawRect(1, 1, done, sz.cy - 2, Color(31, 111, 209));
}

ProgressWindow::ProgressWindow(const String& text) {
  Title(text);
  SetViewSize(kProgressSize);
  label_.SetText(text);
  cancel_.SetLabel(t_("Cancel"));
  cancel_.Cancel();
  cancel_.WhenAction = [this] { canceled_ = true; };
  WhenClose = [this] { canceled_ = true; };
  Add(label_.HSizePos(kMargin, kMargin).TopPos(kMargin, kLineHeight));
  Add(bar_.HSizePos(kMargin, kMargin).TopPos(kMargin + kLineHeight + 4, kLineHeight - 6));
  Add(cancel_.RightPos(kMargin, kButtonWidth).BottomPos(kMargin, kButtonHeight));
}

void ProgressWindow::Show(TopWindow* owner) {
  Open(owner);
  gtk_window_set_modal(GetGtkWindow(), TRUE);
}

void ProgressWindow::SetPos(int pos, int total) {
  pos_ = pos;
  bar_.Set(pos, total);
}

} // namespace quibo
