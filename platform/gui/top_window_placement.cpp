// Placement of top-level windows in screen coordinates: rectangle, work area, maximised and
// minimised states, and their stream form for settings files.
#include "platform/core/stream.h"
#include "platform/gui/top_window.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

namespace {

// Every coordinate stored or applied stays within plus or minus this limit, so a width or height
// computed from two of them is at most 20000 and cannot overflow an int.
constexpr int kPlacementLimit = 10000;
constexpr int kPlacementVersion = 0;
constexpr int kStateMinimized = 0x80;
constexpr int kStateMaximized = 0x40;
constexpr Size kFallbackSize{400, 300}; // a window that never got a size

int ClampPlacement(int v) { return std::clamp(v, -kPlacementLimit, kPlacementLimit); }

// Every coordinate in range, so that sizes computed from it cannot overflow.
Rect ClampPlacement(const Rect& r) {
  // Each edge is clamped on its own, so a rectangle can lose its size: left 15000 and right 20000
  // both become 10000, giving width zero, which ApplyRect treats as move-only and
  // SerializePlacement replaces with the default rectangle.
  return Rect(ClampPlacement(r.left), ClampPlacement(r.top), ClampPlacement(r.right),
              ClampPlacement(r.bottom));
}

// A null monitor gives an empty rectangle at the origin, so callers that centre or fit against it
// still get numbers.
Rect MonitorWorkArea(GdkMonitor* m) {
  if (!m)
    return Rect(0, 0, 0, 0);
  GdkRectangle a;
  gdk_monitor_get_workarea(m, &a);
  return Rect(a.x, a.y, a.x + a.width, a.y + a.height);
}

// Falls back to the first monitor when the display names no primary one; null only when the
// display has no monitors.
GdkMonitor* PrimaryMonitor(GdkDisplay* d) {
  GdkMonitor* m = gdk_display_get_primary_monitor(d);
  if (!m && gdk_display_get_n_monitors(d) > 0)
    m = gdk_display_get_monitor(d, 0);
  return m;
}

// One function both reads and writes, chosen by the stream's direction, so stored and loaded data
// keep the same field order.
void SerializeRect(Stream& s, Rect& r) {
  if (s.IsLoading()) {
    r.left = s.Get32();
    r.top = s.Get32();
    r.right = s.Get32();
    r.bottom = s.Get32();
  } else {
    s.Put32(r.left);
    s.Put32(r.top);
    s.Put32(r.right);
    s.Put32(r.bottom);
  }
}

} // namespace

// The size is cut to the area first, then the origin is clamped so the rectangle ends inside: r
// (900,0,1300,200) in area (0,0,1000,800) keeps width 400 and moves left to 600, giving
// (600,0,1000,200).
Rect FitIntoArea(Rect r, const Rect& area) {
  int cx = std::min(r.Width(), area.Width());
  int cy = std::min(r.Height(), area.Height());
  int left = std::clamp(r.left, area.left, area.right - cx);
  int top = std::clamp(r.top, area.top, area.bottom - cy);
  return Rect(left, top, left + cx, top + cy);
}

// The clamped rectangle is kept for ApplyRect, which runs again in Open; the normal rectangle
// follows only while the window is neither maximised nor minimised.
TopWindow& TopWindow::SetRect(const Rect& r) {
  Rect c = ClampPlacement(r);
  rect_set_ = c;
  current_rect_ = c;
  if (!maximized_ && !minimized_)
    normal_rect_ = c;
  ApplyRect();
  return *this;
}

void TopWindow::ApplyRect() {
  if (IsNull(rect_set_))
    return;
  // GTK's own centring is switched off first, or it would move the window again when it is shown.
  gtk_window_set_position(window_, GTK_WIN_POS_NONE);
  gtk_window_move(window_, rect_set_.left, rect_set_.top);
  if (rect_set_.Width() > 0 && rect_set_.Height() > 0)
    gtk_window_resize(window_, rect_set_.Width(), rect_set_.Height());
}

// The last known rectangle (from SetRect or a configure event) comes first, then GTK's live
// geometry while open, else where the window would open centred.
Rect TopWindow::GetRect() const {
  if (!IsNull(current_rect_))
    return current_rect_;
  if (open_) {
    int x = 0, y = 0, cx = 0, cy = 0;
    gtk_window_get_position(window_, &x, &y);
    gtk_window_get_size(window_, &cx, &cy);
    return Rect(x, y, x + cx, y + cy);
  }
  return GetDefaultRect();
}

Rect TopWindow::GetNormalRect() const { return IsNull(normal_rect_) ? GetRect() : normal_rect_; }

Rect TopWindow::GetWorkArea() const {
  GdkDisplay* d = gdk_display_get_default();
  if (!d)
    return Rect(0, 0, 0, 0);
  GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkMonitor* m = w && open_ ? gdk_display_get_monitor_at_window(d, w) : nullptr;
  return MonitorWorkArea(m ? m : PrimaryMonitor(d));
}

Rect TopWindow::GetDefaultRect() const {
  // Without a view size, the minimal size (frames included) is raised to 400x300; otherwise the
  // frames are added. A 400x300 window in work area (0,0,1920,1080) gets left 760, top 390.
  Size sz = view_size_;
  if (sz.cx <= 0 || sz.cy <= 0) {
    Size min = GetMinSize();
    sz = Size(std::max(min.cx, kFallbackSize.cx), std::max(min.cy, kFallbackSize.cy));
  } else {
    for (int i = 0; i < GetFrameCount(); ++i)
      GetFrame(i).FrameAddSize(sz);
  }
  GdkDisplay* d = gdk_display_get_default();
  Rect area = d ? MonitorWorkArea(PrimaryMonitor(d)) : Rect(0, 0, 0, 0);
  int left = area.left + (area.Width() - sz.cx) / 2;
  int top = area.top + (area.Height() - sz.cy) / 2;
  return Rect(left, top, left + sz.cx, top + sz.cy);
}

TopWindow& TopWindow::Maximize(bool b) {
  // The normal rectangle is taken only from the normal state, so maximising a minimised window
  // keeps the one recorded earlier.
  if (b && !maximized_ && !minimized_)
    normal_rect_ = GetRect();
  maximized_ = b;
  if (b)
    gtk_window_maximize(window_);
  else
    gtk_window_unmaximize(window_);
  return *this;
}

TopWindow& TopWindow::Minimize(bool b) {
  if (b && !maximized_ && !minimized_)
    normal_rect_ = GetRect();
  minimized_ = b;
  if (b)
    gtk_window_iconify(window_);
  else
    gtk_window_deiconify(window_);
  return *this;
}

TopWindow& TopWindow::NoCenter() {
  no_center_ = true;
  gtk_window_set_position(window_, GTK_WIN_POS_NONE);
  return *this;
}

void TopWindow::SerializePlacement(Stream& s) {
  int version = kPlacementVersion;
  s.Pack(version);
  Rect normal = GetNormalRect();
  Rect current = GetRect();
  SerializeRect(s, normal);
  SerializeRect(s, current);
  // When loading, this value is replaced by the byte read below; it matters only for storing.
  int state = (minimized_ ? kStateMinimized : 0) | (maximized_ ? kStateMaximized : 0);
  if (s.IsStoring()) {
    s.Put8(state);
    return;
  }
  state = s.Get8();
  // The rectangles were read into locals only, so a failed read, a negative state or an unknown
  // version leaves the window as it was.
  if (s.IsError() || state < 0 || version != kPlacementVersion)
    return;
  // A minimised or maximised window comes back at its normal rectangle.
  Rect r = ClampPlacement(state & (kStateMinimized | kStateMaximized) ? normal : current);
  r = r.Width() > 0 && r.Height() > 0 ? FitIntoArea(r, GetWorkArea()) : GetDefaultRect();
  // The flags are cleared before SetRect because SetRect records the normal rectangle only in the
  // normal state.
  if (minimized_)
    Minimize(false);
  if (maximized_)
    Maximize(false);
  SetRect(r);
  // Maximising after SetRect makes r the rectangle that unmaximising returns to.
  if (state & kStateMaximized)
    Maximize();
}

} // namespace quibo
