// A small window that shows how far a long step has come, with a Cancel button. While it
// is open the window it belongs to takes no input. A stand-in until the platform's
// Progress has a Cancel button.
#pragma once

#include "platform/gui/top_window.h"
#include "platform/gui/widgets.h"

namespace quibo {

class ProgressBar : public Ctrl {
 public:
  void Set(int pos, int total);
  void Paint(Draw& w) override;

 private:
  int pos_ = 0, total_ = 1;
};

class ProgressWindow : public TopWindow {
 public:
  explicit ProgressWindow(const String& text);
  // Shows the window over `owner` (modal to it).
  void Show(TopWindow* owner);
  void SetPos(int pos, int total);
  int GetPos() const { return pos_; }
  bool IsCanceled() const { return canceled_; }

 private:
  Label label_;
  ProgressBar bar_;
  Button cancel_;
  int pos_ = 0;
  bool canceled_ = false;
};

} // namespace quibo
