/*
 * Wraps a GTK scrollbar but keeps its own position, page, total and line as the values that count.
 * SyncAdjustment writes them into GTK's adjustment, and OnValueChanged feeds the user's moves back
 * through Set(pos); the syncing_ flag keeps a write from SyncAdjustment from being fed back. The
 * position stays within 0..total - page, and each change of it fires WhenScroll. As a frame, the
 * bar takes its measured thickness from the right or bottom edge. With autohide it hides when the
 * page is zero or covers the total.
 */
#include "platform/gui/widgets/scroll_bar.h"

#include "platform/gui/gui_start.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

namespace {
GtkWidget* NewScrollbar() {
  // The GUI is made ready before the first GTK widget is created.
  EnsureGui();
  return gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, nullptr);
}
} // namespace

ScrollBar::ScrollBar() : Ctrl(WRAPPER, NewScrollbar()) {
  adj_ = gtk_range_get_adjustment(GTK_RANGE(GetWidget()));
  // The adjustment is referenced so it outlives the widget's use of it. The destructor disconnects
  // the handler before releasing that reference.
  g_object_ref(adj_);
  g_signal_connect(adj_, "value-changed", G_CALLBACK(OnValueChanged), this);
  SyncAdjustment();
}

ScrollBar::~ScrollBar() {
  g_signal_handlers_disconnect_by_data(adj_, this);
  g_object_unref(adj_);
}

ScrollBar& ScrollBar::Vert() {
  vert_ = true;
  gtk_orientable_set_orientation(GTK_ORIENTABLE(GetWidget()), GTK_ORIENTATION_VERTICAL);
  // Switching orientation moves the bar to the other edge, so the owner lays its frames out again.
  if (GetFrameOwner())
    GetFrameOwner()->RefreshLayout();
  return *this;
}

ScrollBar& ScrollBar::Horz() {
  vert_ = false;
  gtk_orientable_set_orientation(GTK_ORIENTABLE(GetWidget()), GTK_ORIENTATION_HORIZONTAL);
  if (GetFrameOwner())
    GetFrameOwner()->RefreshLayout();
  return *this;
}

// For example, a total of 100 and a page of 30 allow positions 0..70; a page at least as big as
// the total allows only 0.
int ScrollBar::GetMax() const { return std::max(total_ - page_, 0); }

ScrollBar& ScrollBar::SetLine(int line) {
  line_ = std::max(line, 1);
  SyncAdjustment();
  return *this;
}

ScrollBar& ScrollBar::SetPage(int page) {
  Set(pos_, page, total_);
  return *this;
}

ScrollBar& ScrollBar::SetTotal(int total) {
  Set(pos_, page_, total);
  return *this;
}

void ScrollBar::Set(int pos, int page, int total) {
  page = std::max(page, 0);
  total = std::max(total, 0);
  // The editor sets its total after every key: the same values leave GTK's adjustment
  // alone, which would otherwise lay out the window's bars again.
  const bool same = page == page_ && total == total_;
  page_ = page;
  total_ = total;
  UpdateVisibility();
  // Set(pos) clamps against the new maximum and syncs when the position moves. For example,
  // shrinking the total from 100 to 50 with a page of 30 and a position of 60 moves the position
  // to 20 and fires WhenScroll. If the position stays, GTK is told only about a changed page or
  // total.
  if (!Set(pos) && !same)
    SyncAdjustment();
}

bool ScrollBar::Set(int pos) {
  // Returns whether the position changed; an equal position neither syncs nor fires WhenScroll.
  pos = std::clamp(pos, 0, GetMax());
  if (pos == pos_)
    return false;
  pos_ = pos;
  SyncAdjustment();
  if (WhenScroll)
    WhenScroll();
  return true;
}

ScrollBar& ScrollBar::AutoHide(bool b) {
  autohide_ = b;
  UpdateVisibility();
  return *this;
}

void ScrollBar::UpdateVisibility() {
  // With autohide off the bar always shows. With it on, the bar shows only when 0 < page < total.
  bool show = !autohide_ || (page_ > 0 && page_ < total_);
  if (show != IsShown())
    Show(show);
}

int ScrollBar::GetBarSize() const {
  // GTK asks nothing of a hidden widget; measure it while shown and keep the answer.
  int& size = vert_ ? width_ : height_;
  // The thickness is cached separately for each orientation. A hidden bar that was never measured
  // is shown briefly, measured and hidden again; the result is at least 1.
  if (IsShown() || size <= 0) {
    bool hidden = !gtk_widget_get_visible(GetWidget());
    if (hidden)
      gtk_widget_show(GetWidget());
    int min = 0, nat = 0;
    if (vert_)
      gtk_widget_get_preferred_width(GetWidget(), &min, &nat);
    else
      gtk_widget_get_preferred_height(GetWidget(), &min, &nat);
    if (hidden)
      gtk_widget_hide(GetWidget());
    size = std::max(nat, 1);
  }
  return size;
}

void ScrollBar::Wheel(int zdelta, int lines) {
  // One wheel notch is 120. For example, zdelta 120 with 3 lines of 16 pixels moves 48 back; a
  // negative zdelta moves forward. The product is formed in 64 bits so it cannot overflow int.
  Set(pos_ - static_cast<int>(static_cast<int64>(zdelta) * lines * line_ / 120));
}

bool ScrollBar::VertKey(dword key) {
  switch (key) {
    case K_UP: PrevLine(); return true;
    case K_DOWN: NextLine(); return true;
    case K_PAGEUP: PrevPage(); return true;
    case K_PAGEDOWN: NextPage(); return true;
    case K_HOME:
    case K_CTRL | K_HOME: Begin(); return true;
    case K_END:
    case K_CTRL | K_END: End(); return true;
    default: return false;
  }
}

void ScrollBar::ScrollInto(int pos, int size) {
  // This is the smallest move that brings pos..pos + size into view, and the start of the range
  // wins when it is taller than the page. For example, with a page of 100 at position 0, a range
  // starting at 150 and 20 long moves the position to 70.
  int p = pos_;
  if (pos + size > p + page_)
    p = pos + size - page_;
  if (pos < p)
    p = pos;
  Set(p);
}

void ScrollBar::FrameLayout(Rect& r) {
  // A hidden bar takes no room. The bar never extends past the opposite edge of the rectangle.
  if (!IsShown())
    return;
  int w = GetBarSize();
  if (vert_) {
    int left = std::max(r.left, r.right - w);
    SetFrameRect(Rect(left, r.top, r.right, r.bottom));
    r.right = left;
  } else {
    int top = std::max(r.top, r.bottom - w);
    SetFrameRect(Rect(r.left, top, r.right, r.bottom));
    r.bottom = top;
  }
}

void ScrollBar::FrameAddSize(Size& sz) {
  if (!IsShown())
    return;
  if (vert_)
    sz.cx += GetBarSize();
  else
    sz.cy += GetBarSize();
}

void ScrollBar::SyncAdjustment() {
  syncing_ = true;
  // The upper bound is at least the page, so GTK's value range is never negative. The page step is
  // the page minus one line, but never less than one line.
  gtk_adjustment_configure(adj_, pos_, 0, std::max(total_, page_), line_, std::max(page_ - line_, line_),
                           page_);
  syncing_ = false;
}

void ScrollBar::OnValueChanged(GtkAdjustment* adj, void* self) {
  ScrollBar* sb = static_cast<ScrollBar*>(self);
  if (sb->syncing_)
    return;
  // GTK's double value is rounded to the nearest integer before being clamped by Set.
  sb->Set(static_cast<int>(gtk_adjustment_get_value(adj) + 0.5));
}

} // namespace quibo
