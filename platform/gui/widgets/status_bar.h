// StatusBar: a line of text along the bottom of a window (a frame of a TopWindow). It shows
// a text, help texts of menu and tool items while the pointer is over them, and temporary
// messages that give way to the text after a time.
#pragma once

#include "platform/gui/ctrl.h"

namespace quibo {

class StatusBar : public Ctrl, public CtrlFrame {
 public:
  StatusBar();
  void Set(const String& text);
  // Shows text for ms milliseconds (on the GUI clock), then the text of Set again.
  void Temporary(const String& text, int ms);
  // A help text while not empty; "" gives back what was shown before.
  void ShowHelp(const String& text);
  // What is shown now.
  String GetText() const;

  void FrameLayout(Rect& r) override;
  void FrameAddSize(Size& sz) override;
  Ctrl* GetFrameCtrl() override { return this; }

 private:
  void ShowText(const String& text);
  int Height() const;
  String text_;
  String temporary_;
  bool help_ = false;
  GtkWidget* label_ = nullptr;
};

} // namespace quibo
