// A control's frames (a border, a separator, a ruler or a scroll bar around its view):
// the frames every control may take, and attaching them.
#include "platform/gui/ctrl.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

namespace {
// The view frame takes this many pixels from each side: a 0, 0, 100, 50 rect leaves 2, 2, 98, 48,
// a 96 x 46 view.
constexpr int kViewFrameWidth = 2;
} // namespace

// ----- frames -----

CtrlFrame& NullFrame() {
  static NullFrameClass f;
  return f;
}

CtrlFrame& ViewFrame() {
  static ViewFrameClass f;
  return f;
}

// The far edges never pass the near ones, so a rect 3 pixels wide becomes an empty rect at left 2
// rather than one with a negative width.
void ViewFrameClass::FrameLayout(Rect& r) {
  r.left += kViewFrameWidth;
  r.top += kViewFrameWidth;
  r.right = std::max(r.left, r.right - kViewFrameWidth);
  r.bottom = std::max(r.top, r.bottom - kViewFrameWidth);
}

// Adds the border on both sides of each axis, matching FrameLayout, so the minimal size grows by 4
// x 4.
void ViewFrameClass::FrameAddSize(Size& sz) {
  sz.cx += 2 * kViewFrameWidth;
  sz.cy += 2 * kViewFrameWidth;
}

void ViewFrameClass::FramePaint(cairo_t* cr, const Rect& r) {
  static GtkWidgetPath* path = nullptr;
  static GtkStyleContext* style = nullptr;
  // The style context is built on the first paint and kept for the process; its path names a frame
  // node with a border node inside it.
  if (!style) {
    path = gtk_widget_path_new();
    gtk_widget_path_append_type(path, GTK_TYPE_FRAME);
    gtk_widget_path_iter_set_object_name(path, -1, "frame");
    gtk_widget_path_append_type(path, GTK_TYPE_FRAME);
    gtk_widget_path_iter_set_object_name(path, -1, "border");
    style = gtk_style_context_new();
    gtk_style_context_set_path(style, path);
    gtk_style_context_add_class(style, GTK_STYLE_CLASS_FRAME);
    gtk_style_context_add_class(style, "view");
  }
  // Save and restore keep the colour and line width out of the control's own painting. The
  // half-pixel offset puts the 1-pixel gray line exactly on the rect's outer pixels, and the
  // theme's frame is then drawn over the same rect.
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1);
  cairo_stroke(cr);
  gtk_render_frame(style, cr, r.left, r.top, r.Width(), r.Height());
  cairo_restore(cr);
}

CtrlFrame& SeparatorFrame() {
  static SeparatorFrameClass f;
  return f;
}

// Takes the one pixel row at the top that FramePaint fills; a rect of zero height stays at zero
// height.
void SeparatorFrameClass::FrameLayout(Rect& r) { r.top = std::min(r.top + 1, r.bottom); }

void SeparatorFrameClass::FrameAddSize(Size& sz) { sz.cy += 1; }

void SeparatorFrameClass::FramePaint(cairo_t* cr, const Rect& r) {
  Color c = SGray();
  cairo_save(cr);
  cairo_set_source_rgb(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0);
  cairo_rectangle(cr, r.left, r.top, r.Width(), 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ----- frames -----

Ctrl& Ctrl::SetFrame(int i, CtrlFrame& frame) {
  // A negative index is ignored, and an index at or past the end appends instead of replacing.
  if (i < 0)
    return *this;
  if (i >= GetFrameCount())
    return InsertFrame(GetFrameCount(), frame);
  // The old frame is detached before its slot is overwritten, so its frame control's widget leaves
  // this control's box.
  DetachFrame(*frames_[i]);
  frames_[i] = &frame;
  AttachFrame(frame);
  RefreshLayout();
  return *this;
}

Ctrl& Ctrl::AddFrame(CtrlFrame& frame) { return InsertFrame(GetFrameCount(), frame); }

Ctrl& Ctrl::InsertFrame(int i, CtrlFrame& frame) {
  // An index out of range is clamped, so -1 inserts first and any large value appends.
  i = std::clamp(i, 0, GetFrameCount());
  frames_.insert(frames_.begin() + i, &frame);
  AttachFrame(frame);
  RefreshLayout();
  return *this;
}

void Ctrl::RemoveFrame(CtrlFrame& frame) {
  // Removing a frame that is not in the list does nothing.
  auto it = std::find(frames_.begin(), frames_.end(), &frame);
  if (it == frames_.end())
    return;
  frames_.erase(it);
  DetachFrame(frame);
  RefreshLayout();
}

void Ctrl::AttachFrame(CtrlFrame& frame) {
  // A frame with no control of its own is only painted and needs no widget work. A frame control
  // that another control already owns is taken from that owner first, so it sits in one box at a
  // time.
  Ctrl* fc = frame.GetFrameCtrl();
  if (!fc)
    return;
  if (fc->frame_owner_)
    fc->frame_owner_->RemoveFrame(frame);
  fc->frame_owner_ = this;
  fc->frame_self_ = &frame;
  gtk_container_add(GTK_CONTAINER(widget_), fc->widget_);
}

void Ctrl::DetachFrame(CtrlFrame& frame) {
  Ctrl* fc = frame.GetFrameCtrl();
  // Only the owner detaches; a frame control that now belongs to another control keeps its widget
  // there.
  if (!fc || fc->frame_owner_ != this)
    return;
  fc->frame_owner_ = nullptr;
  fc->frame_self_ = nullptr;
  gtk_container_remove(GTK_CONTAINER(widget_), fc->widget_);
}

} // namespace quibo
