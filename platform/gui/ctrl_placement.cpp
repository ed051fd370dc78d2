// Where a control sits in its parent (its logical position), its minimal size, and the
// allocation of its box and frames that GTK asks for.
#include "platform/gui/ctrl.h"

#include "platform/gui/ctrl_box.h"
#include "platform/gui/gui_start.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

// ----- placement -----

Ctrl& Ctrl::SetPos(const LogPos& pos) {
  // The new position is stored at once, and only a parent is asked to lay out again; a control
  // with no parent just keeps the position.
  pos_ = pos;
  if (parent_)
    parent_->RefreshLayout();
  return *this;
}

// Each of these setters changes one axis and copies the other from the current position, so a
// chain such as LeftPos(...).TopPos(...) sets both axes.
Ctrl& Ctrl::LeftPos(int a, int size) {
  LogPos p = pos_;
  p.x = {LogPos::LEFT, a, size};
  return SetPos(p);
}

Ctrl& Ctrl::RightPos(int a, int size) {
  LogPos p = pos_;
  p.x = {LogPos::RIGHT, a, size};
  return SetPos(p);
}

Ctrl& Ctrl::TopPos(int a, int size) {
  LogPos p = pos_;
  // The vertical axis reuses LEFT and RIGHT to mean anchored to the top and anchored to the
  // bottom.
  p.y = {LogPos::LEFT, a, size};
  return SetPos(p);
}

Ctrl& Ctrl::BottomPos(int a, int size) {
  LogPos p = pos_;
  p.y = {LogPos::RIGHT, a, size};
  return SetPos(p);
}

Ctrl& Ctrl::HSizePos(int left, int right) {
  LogPos p = pos_;
  p.x = {LogPos::SIZE, left, right};
  return SetPos(p);
}

Ctrl& Ctrl::VSizePos(int top, int bottom) {
  LogPos p = pos_;
  p.y = {LogPos::SIZE, top, bottom};
  return SetPos(p);
}

Ctrl& Ctrl::HCenterPos(int size, int delta) {
  LogPos p = pos_;
  p.x = {LogPos::CENTER, delta, size};
  return SetPos(p);
}

Ctrl& Ctrl::VCenterPos(int size, int delta) {
  LogPos p = pos_;
  p.y = {LogPos::CENTER, delta, size};
  return SetPos(p);
}

Ctrl& Ctrl::LeftPosZ(int a, int size) { return LeftPos(Zx(a), Zx(size)); }
Ctrl& Ctrl::RightPosZ(int a, int size) { return RightPos(Zx(a), Zx(size)); }
Ctrl& Ctrl::TopPosZ(int a, int size) { return TopPos(Zy(a), Zy(size)); }
Ctrl& Ctrl::BottomPosZ(int a, int size) { return BottomPos(Zy(a), Zy(size)); }
Ctrl& Ctrl::HSizePosZ(int left, int right) { return HSizePos(Zx(left), Zx(right)); }
Ctrl& Ctrl::VSizePosZ(int top, int bottom) { return VSizePos(Zy(top), Zy(bottom)); }

// Each axis turns (align, a, b) into an interval of the view. LEFT puts size b at offset a. RIGHT
// puts size b at distance a from the far edge: total 100, a 4, b 64 gives 32..96. SIZE keeps
// margins a and b. CENTER centres size b and shifts it by a: total 100, b 30, a 5 gives 40..70.
Rect Ctrl::ComputeRect(const LogPos& pos, Size view) {
  auto axis = [](const LogPos::Axis& a, int total, int& lo, int& hi) {
    switch (a.align) {
      case LogPos::LEFT:
        lo = a.a;
        hi = a.a + a.b;
        break;
      case LogPos::RIGHT:
        hi = total - a.a;
        lo = hi - a.b;
        break;
      case LogPos::SIZE:
        lo = a.a;
        hi = total - a.b;
        break;
      case LogPos::CENTER:
        lo = (total - a.b) / 2 + a.a;
        hi = lo + a.b;
        break;
    }
    // An interval never gets a negative size: margins wider than the view collapse it to an empty
    // interval at lo.
    hi = std::max(hi, lo);
  };
  Rect r;
  axis(pos.x, view.cx, r.left, r.right);
  axis(pos.y, view.cy, r.top, r.bottom);
  return r;
}

Size Ctrl::GetMinSize() const {
  Size sz;
  // The native widget counts only while it is visible. Each frame then adds its share in order, so
  // a view frame adds 4 x 4.
  if (native_ && gtk_widget_get_visible(native_)) {
    GtkRequisition min;
    gtk_widget_get_preferred_size(native_, &min, nullptr);
    sz = Size(min.width, min.height);
  }
  for (CtrlFrame* f : frames_)
    f->FrameAddSize(sz);
  return sz;
}

void Ctrl::SetOffscreenSize(Size sz) {
  // An off-screen control is laid out by calling BoxAllocate directly, with no GTK allocation.
  offscreen_ = true;
  BoxAllocate(0, 0, sz.cx, sz.cy);
}

void Ctrl::RefreshLayout() {
  // A call made during BoxAllocate, for example from Layout, only asks for another round, so
  // BoxAllocate is not entered again. Off-screen, the last box is allocated again at once;
  // otherwise a GTK resize is queued.
  if (in_allocate_) {
    relayout_again_ = true;
    return;
  }
  if (offscreen_)
    BoxAllocate(box_alloc_.left, box_alloc_.top, box_alloc_.Width(), box_alloc_.Height());
  else
    gtk_widget_queue_resize(widget_);
}

namespace {

// Allocates a widget, never below its minimal size (GTK warns otherwise).
void AllocateWidget(GtkWidget* w, int x, int y, int cx, int cy) {
  GtkRequisition min;
  gtk_widget_get_preferred_size(w, &min, nullptr);
  // A size below the widget's minimum is raised to that minimum, so the widget may reach past the
  // rect it was given.
  GtkAllocation a{x, y, std::max(cx, min.width), std::max(cy, min.height)};
  gtk_widget_size_allocate(w, &a);
}

} // namespace

void Ctrl::BoxAllocate(int x, int y, int cx, int cy) {
  box_alloc_ = Rect(x, y, x + cx, y + cy);
  // Frames first, then Layout when the view's size changed; Layout may show or hide a frame
  // (a scroll bar), so the frames are placed again until they stay. GTK allocations come
  // last: a widget must not learn of changes while it is being allocated.
  in_allocate_ = true;
  Rect r;
  // At most four rounds run, so frames that keep showing and hiding each other cannot loop
  // forever. frame_rects_ keeps the rect each frame received before it trimmed it, and BoxDraw
  // paints each frame there.
  for (int round = 0; round < 4; ++round) {
    relayout_again_ = false;
    r = Rect(0, 0, cx, cy);
    frame_rects_.clear();
    for (CtrlFrame* f : frames_) {
      frame_rects_.push_back(r);
      f->FrameLayout(r);
    }
    view_ = r;
    // Layout runs only when the view's size changed, not on every allocation.
    if (laid_out_size_ != r.GetSize()) {
      laid_out_size_ = r.GetSize();
      Layout();
    }
    if (!relayout_again_)
      break;
  }
  in_allocate_ = false;
  bool gtk = !offscreen_;
  for (CtrlFrame* f : frames_)
    if (Ctrl* fc = f->GetFrameCtrl()) {
      Rect fr = fc->frame_rect_;
      // A hidden frame control gets no allocation.
      if (!fc->shown_)
        continue;
      if (gtk)
        AllocateWidget(fc->widget_, x + fr.left, y + fr.top, fr.Width(), fr.Height());
      else
        fc->OffscreenPlace(fr);
    }
  // The drawing area takes the view exactly, without being raised to a minimal size.
  if (area_ && gtk) {
    GtkAllocation a{x + r.left, y + r.top, r.Width(), r.Height()};
    gtk_widget_size_allocate(area_, &a);
  }
  if (native_ && gtk)
    AllocateWidget(native_, x + r.left, y + r.top, r.Width(), r.Height());
  Size view = r.GetSize();
  for (Ctrl* c : children_) {
    if (!c->shown_)
      continue;
    // The child's rect is computed against the view and moved into box coordinates for allocation
    // (x + cr.left); rect_ keeps it relative to the view.
    Rect cr = ComputeRect(c->pos_, view);
    cr = Rect(cr.left + r.left, cr.top + r.top, cr.right + r.left, cr.bottom + r.top);
    c->rect_ = Rect(cr.left - r.left, cr.top - r.top, cr.right - r.left, cr.bottom - r.top);
    if (gtk)
      AllocateWidget(c->widget_, x + cr.left, y + cr.top, cr.Width(), cr.Height());
    else
      c->OffscreenPlace(cr);
  }
}

// A control placed off-screen lays out its own box from 0, 0 and takes only the size of r.
void Ctrl::OffscreenPlace(const Rect& r) {
  offscreen_ = true;
  BoxAllocate(0, 0, r.Width(), r.Height());
}

void Ctrl::BoxDraw(cairo_t* cr) {
  // Both sizes bound the loop, because a frame added after the last allocation has no recorded
  // rect yet.
  for (size_t i = 0; i < frames_.size() && i < frame_rects_.size(); ++i)
    frames_[i]->FramePaint(cr, frame_rects_[i]);
}

void CtrlBoxAccess::Allocate(Ctrl* c, const GtkAllocation& a) {
  // A GTK allocation puts the control back on-screen, so later RefreshLayout calls go through GTK
  // again.
  c->offscreen_ = false;
  c->BoxAllocate(a.x, a.y, a.width, a.height);
}

void CtrlBoxAccess::Draw(Ctrl* c, cairo_t* cr) { c->BoxDraw(cr); }

void CtrlBoxAccess::MinSize(Ctrl* c, int& cx, int& cy) {
  Size sz = c->GetMinSize();
  cx = sz.cx;
  cy = sz.cy;
}

} // namespace quibo
