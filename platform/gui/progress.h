// Progress: a small window that shows how far a long step has come (a text and a bar) with
// a Cancel button. While it is open the other windows of the program take no input; it
// opens over the active window on the first SetText or SetPos and repaints at once, so a
// step that blocks the GUI thread between two positions still shows the last one.
#pragma once

#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

namespace quibo {

// The bar alone (a GtkProgressBar): the part pos of total filled.
class ProgressIndicator : public Ctrl {
 public:
  ProgressIndicator();
  void Set(int pos, int total);
  // Moves a block to and fro: work is going on, how far is not known.
  void Pulse();
  double GetFraction() const;
};

class Progress : public TopWindow {
 public:
  explicit Progress(const String& text = String());

  Progress& SetText(const String& text);
  String GetText() const { return label_.GetText(); }
  // pos of total (total <= 0 counts as 1; pos is clamped into 0..total).
  void SetPos(int pos, int total);
  // Shows that work goes on without saying how far it has come.
  void Pulse();
  int GetPos() const { return pos_; }
  int GetTotal() const { return total_; }
  // True once the user pressed Cancel or closed the window.
  bool Canceled() const { return canceled_; }
  // Opens the window (modal, over `owner` or the active window) and shows it.
  void Create(TopWindow* owner = nullptr);

 private:
  void Show();
  Label label_;
  ProgressIndicator bar_;
  Button cancel_;
  int pos_ = 0;
  int total_ = 1;
  bool canceled_ = false;
};

} // namespace quibo
