// ScrollBar: a GTK scroll bar as a control and as a frame of another control (at the right
// edge when vertical, at the bottom when horizontal). Position, page, total and line are in
// the units of the control that owns it (pixels, or dots for the rich-text views). The
// position always lies in [0, max(total - page, 0)]. WhenScroll fires on every change of
// the position, whether the user or the program moved it.
//
// An auto-hiding bar shows itself only while the page is positive and smaller than the
// total; while hidden it takes no room.
#pragma once

#include "platform/gui/ctrl.h"

typedef struct _GtkAdjustment GtkAdjustment;

namespace quibo {

class ScrollBar : public Ctrl, public CtrlFrame {
 public:
  ScrollBar();
  ~ScrollBar() override;

  ScrollBar& Vert();
  ScrollBar& Horz();
  bool IsVert() const { return vert_; }

  ScrollBar& SetLine(int line);
  ScrollBar& SetPage(int page);
  ScrollBar& SetTotal(int total);
  // Sets the position (clamped); true when it changed.
  bool Set(int pos);
  void Set(int pos, int page, int total);
  int Get() const { return pos_; }
  operator int() const { return pos_; }
  int GetLine() const { return line_; }
  int GetPage() const { return page_; }
  int GetTotal() const { return total_; }
  int GetMax() const;

  ScrollBar& AutoHide(bool b = true);
  bool IsAutoHide() const { return autohide_; }
  // Shown now (an auto-hiding bar hides while everything fits).
  bool IsVisible() const { return IsShown(); }
  // Width of a vertical bar (height of a horizontal one), also while hidden.
  int GetBarSize() const;

  void PrevLine() { Set(pos_ - line_); }
  void NextLine() { Set(pos_ + line_); }
  void PrevPage() { Set(pos_ - std::max(page_ - line_, line_)); }
  void NextPage() { Set(pos_ + std::max(page_ - line_, line_)); }
  void Begin() { Set(0); }
  void End() { Set(GetMax()); }
  // Wheel scrolling: `lines` lines per 120 of zdelta, away from the user scrolls back.
  void Wheel(int zdelta, int lines = 3);
  // Scrolling keys of a vertical bar: Up, Down, Page Up, Page Down, Ctrl+Home, Ctrl+End
  // (and Home, End); true when used.
  bool VertKey(dword key);
  // Scrolls just enough to show [pos, pos + size).
  void ScrollInto(int pos, int size = 1);

  std::function<void()> WhenScroll;

  // CtrlFrame
  void FrameLayout(Rect& r) override;
  void FrameAddSize(Size& sz) override;
  Ctrl* GetFrameCtrl() override { return this; }

 private:
  void SyncAdjustment();
  void UpdateVisibility();
  static void OnValueChanged(GtkAdjustment* adj, void* self);
  GtkAdjustment* adj_ = nullptr;
  int pos_ = 0, page_ = 0, total_ = 0, line_ = 1;
  bool vert_ = true;
  bool autohide_ = false;
  bool syncing_ = false;
  mutable int width_ = 0, height_ = 0;
};

} // namespace quibo
