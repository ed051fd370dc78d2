#include "platform/gui/ctrl.h"

#include "platform/gui/caret.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/ctrl_box.h"
#include "platform/gui/ctrl_events.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/input.h"
#include "platform/gui/input_method.h"
#include "platform/gui/rect_tracker.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

Ctrl* Ctrl::focus_ctrl = nullptr;
Ctrl* Ctrl::capture_ctrl = nullptr;
Ctrl* Ctrl::drag_source = nullptr;

namespace {
constexpr const char* kCtrlKey = "quibo-ctrl";
constexpr int kViewFrameWidth = 2;

// Tab and Shift+Tab pass over an edit field that takes no focus; a click still focuses it.
gboolean PassOverTabStop(GtkWidget* w, GtkDirectionType, gpointer) {
  const Ctrl* c = static_cast<const Ctrl*>(g_object_get_data(G_OBJECT(w), kCtrlKey));
  if (c && !c->IsWantFocus() && !gtk_widget_has_focus(w))
    g_signal_stop_emission_by_name(w, "focus"); // not grabbed: the traversal goes on
  return FALSE;
}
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

void ViewFrameClass::FrameLayout(Rect& r) {
  r.left += kViewFrameWidth;
  r.top += kViewFrameWidth;
  r.right = std::max(r.left, r.right - kViewFrameWidth);
  r.bottom = std::max(r.top, r.bottom - kViewFrameWidth);
}

void ViewFrameClass::FrameAddSize(Size& sz) {
  sz.cx += 2 * kViewFrameWidth;
  sz.cy += 2 * kViewFrameWidth;
}

void ViewFrameClass::FramePaint(cairo_t* cr, const Rect& r) {
  static GtkWidgetPath* path = nullptr;
  static GtkStyleContext* style = nullptr;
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

// ----- life -----

Ctrl::Ctrl() { Init(PAINTED, nullptr); }

Ctrl::Ctrl(Kind kind, GtkWidget* native) { Init(kind, native); }

void Ctrl::Init(Kind kind, GtkWidget* native) {
  EnsureGui();
  kind_ = kind;
  widget_ = NewCtrlBox(this);
  if (kind == PAINTED) {
    area_ = gtk_drawing_area_new();
    g_object_set_data(G_OBJECT(area_), kCtrlKey, this);
    CtrlEvents::Connect(this);
    gtk_container_add(GTK_CONTAINER(widget_), area_);
    gtk_widget_show(area_);
  } else if (kind == WRAPPER) {
    // The box around the widget carries frames and children as a painted control's does.
    native_ = native;
    g_object_ref_sink(native_);
    g_object_set_data(G_OBJECT(native_), kCtrlKey, this);
    gtk_container_add(GTK_CONTAINER(widget_), native_);
    gtk_widget_show(native_);
  }
  g_object_ref_sink(widget_);
  g_object_set_data(G_OBJECT(widget_), kCtrlKey, this);
  gtk_widget_show(widget_);
}

Ctrl::~Ctrl() {
  KillTimeCallbacks(this);
  ForgetInputCtrl(this);
  ForgetSelectionSource(this);
  ForgetCaretCtrl(this);
  ForgetPreeditCtrl(this);
  if (focus_ctrl == this)
    focus_ctrl = nullptr;
  if (capture_ctrl == this)
    capture_ctrl = nullptr;
  if (drag_source == this)
    drag_source = nullptr;
  if (area_) {
    g_signal_handlers_disconnect_by_data(area_, this);
    g_object_set_data(G_OBJECT(area_), kCtrlKey, nullptr);
  }
  if (native_) {
    g_signal_handlers_disconnect_by_data(native_, this);
    g_object_set_data(G_OBJECT(native_), kCtrlKey, nullptr);
  }
  g_object_set_data(G_OBJECT(widget_), kCtrlKey, nullptr);
  for (Ctrl* c : children_) {
    c->parent_ = nullptr;
    gtk_container_remove(GTK_CONTAINER(widget_), c->widget_);
  }
  children_.clear();
  for (CtrlFrame* f : frames_)
    if (Ctrl* fc = f->GetFrameCtrl()) {
      fc->frame_owner_ = nullptr;
      gtk_container_remove(GTK_CONTAINER(widget_), fc->widget_);
    }
  frames_.clear();
  if (frame_owner_) {
    // The frame part of this object is gone already; find it by the control it placed.
    auto& ff = frame_owner_->frames_;
    for (size_t i = 0; i < ff.size(); ++i)
      if (ff[i] == frame_self_) {
        ff.erase(ff.begin() + i);
        break;
      }
    gtk_container_remove(GTK_CONTAINER(frame_owner_->widget_), widget_);
    frame_owner_->RefreshLayout();
    frame_owner_ = nullptr;
  }
  if (parent_)
    parent_->RemoveChild(*this);
  // A widget placed by GTK code of ours (a tool bar's row) leaves it too, and no signal
  // reaches this object any more.
  g_signal_handlers_disconnect_by_data(widget_, this);
  if (GtkWidget* p = gtk_widget_get_parent(widget_); p && GTK_IS_CONTAINER(p) && !GTK_IS_WINDOW(p))
    gtk_container_remove(GTK_CONTAINER(p), widget_);
  if (native_) {
    gtk_container_remove(GTK_CONTAINER(widget_), native_);
    g_object_unref(native_);
  }
  DetachCtrlBox(widget_);
  g_object_unref(widget_);
}

Ctrl* Ctrl::FromWidget(GtkWidget* w) {
  return w ? static_cast<Ctrl*>(g_object_get_data(G_OBJECT(w), kCtrlKey)) : nullptr;
}

// ----- default handlers -----

void Ctrl::SetData(const Value&) {}
Value Ctrl::GetData() const { return Value(); }
void Ctrl::Paint(Draw&) {}
void Ctrl::LeftDown(Point, dword) {}
void Ctrl::LeftDouble(Point p, dword keyflags) {}
void Ctrl::LeftTriple(Point p, dword keyflags) {}
void Ctrl::LeftRepeat(Point, dword) {}
void Ctrl::LeftDrag(Point, dword) {}
void Ctrl::LeftUp(Point, dword) {}
void Ctrl::RightDown(Point, dword) {}
void Ctrl::RightUp(Point, dword) {}
void Ctrl::MiddleDown(Point, dword) {}
void Ctrl::MiddleUp(Point, dword) {}
void Ctrl::MouseMove(Point, dword) {}
void Ctrl::MouseEnter(Point, dword) {}
void Ctrl::MouseLeave() {}
void Ctrl::MouseWheel(Point, int, dword) {}
Cursor Ctrl::CursorImage(Point, dword) { return Cursor::Arrow(); }
void Ctrl::CancelMode() {}
void Ctrl::DragAndDrop(Point, PasteClip&) {}
void Ctrl::DragRepeat(Point) {}
void Ctrl::DragLeave() {}
bool Ctrl::Key(dword, int) { return false; }
void Ctrl::GotFocus() {}
void Ctrl::LostFocus() {}
void Ctrl::Layout() {}
String Ctrl::GetSelectionData(const String&) const { return String(); }
Point Ctrl::GetPreedit() { return Point(0, GetSize().cy); }
Font Ctrl::GetPreeditFont() { return StdFont(GetStdFontHeight()); }

bool Ctrl::HotKey(dword key) {
  for (CtrlFrame* f : frames_)
    if (Ctrl* fc = f->GetFrameCtrl())
      if (fc->IsShown() && fc->IsEnabled() && fc->HotKey(key))
        return true;
  for (Ctrl* c : children_)
    if (c->IsShown() && c->IsEnabled() && c->HotKey(key))
      return true;
  return false;
}

bool Ctrl::Accept() {
  for (Ctrl* c : children_)
    if (c->IsShown() && c->IsEnabled() && !c->Accept())
      return false;
  return true;
}

void Ctrl::Reject() {
  for (Ctrl* c : children_)
    c->Reject();
}

// ----- children -----

void Ctrl::Add(Ctrl& child) {
  if (&child == this)
    return;
  if (child.parent_)
    child.parent_->RemoveChild(child);
  child.parent_ = this;
  children_.push_back(&child);
  gtk_container_add(GTK_CONTAINER(widget_), child.widget_);
  RefreshLayout();
}

void Ctrl::RemoveChild(Ctrl& child) {
  auto it = std::find(children_.begin(), children_.end(), &child);
  if (it == children_.end())
    return;
  children_.erase(it);
  child.parent_ = nullptr;
  gtk_container_remove(GTK_CONTAINER(widget_), child.widget_);
}

void Ctrl::Remove() {
  if (parent_)
    parent_->RemoveChild(*this);
}

TopWindow* Ctrl::GetTopWindow() const {
  const Ctrl* c = this;
  while (c->parent_ || c->frame_owner_)
    c = c->parent_ ? c->parent_ : c->frame_owner_;
  return dynamic_cast<TopWindow*>(const_cast<Ctrl*>(c));
}

Ctrl* Ctrl::FindById(const String& id) {
  if (layout_id_ == id)
    return this;
  for (Ctrl* c : children_)
    if (Ctrl* q = c->FindById(id))
      return q;
  for (CtrlFrame* f : frames_)
    if (Ctrl* fc = f->GetFrameCtrl())
      if (Ctrl* q = fc->FindById(id))
        return q;
  return nullptr;
}

// ----- placement -----

Ctrl& Ctrl::SetPos(const LogPos& pos) {
  pos_ = pos;
  if (parent_)
    parent_->RefreshLayout();
  return *this;
}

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
    hi = std::max(hi, lo);
  };
  Rect r;
  axis(pos.x, view.cx, r.left, r.right);
  axis(pos.y, view.cy, r.top, r.bottom);
  return r;
}

Size Ctrl::GetMinSize() const {
  Size sz;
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
  offscreen_ = true;
  BoxAllocate(0, 0, sz.cx, sz.cy);
}

void Ctrl::RefreshLayout() {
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
  for (int round = 0; round < 4; ++round) {
    relayout_again_ = false;
    r = Rect(0, 0, cx, cy);
    frame_rects_.clear();
    for (CtrlFrame* f : frames_) {
      frame_rects_.push_back(r);
      f->FrameLayout(r);
    }
    view_ = r;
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
      if (!fc->shown_)
        continue;
      if (gtk)
        AllocateWidget(fc->widget_, x + fr.left, y + fr.top, fr.Width(), fr.Height());
      else
        fc->OffscreenPlace(fr);
    }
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
    Rect cr = ComputeRect(c->pos_, view);
    cr = Rect(cr.left + r.left, cr.top + r.top, cr.right + r.left, cr.bottom + r.top);
    c->rect_ = Rect(cr.left - r.left, cr.top - r.top, cr.right - r.left, cr.bottom - r.top);
    if (gtk)
      AllocateWidget(c->widget_, x + cr.left, y + cr.top, cr.Width(), cr.Height());
    else
      c->OffscreenPlace(cr);
  }
}

void Ctrl::OffscreenPlace(const Rect& r) {
  offscreen_ = true;
  BoxAllocate(0, 0, r.Width(), r.Height());
}

void Ctrl::BoxDraw(cairo_t* cr) {
  for (size_t i = 0; i < frames_.size() && i < frame_rects_.size(); ++i)
    frames_[i]->FramePaint(cr, frame_rects_[i]);
}

// ----- frames -----

Ctrl& Ctrl::SetFrame(int i, CtrlFrame& frame) {
  if (i < 0)
    return *this;
  if (i >= GetFrameCount())
    return InsertFrame(GetFrameCount(), frame);
  DetachFrame(*frames_[i]);
  frames_[i] = &frame;
  AttachFrame(frame);
  RefreshLayout();
  return *this;
}

Ctrl& Ctrl::AddFrame(CtrlFrame& frame) { return InsertFrame(GetFrameCount(), frame); }

Ctrl& Ctrl::InsertFrame(int i, CtrlFrame& frame) {
  i = std::clamp(i, 0, GetFrameCount());
  frames_.insert(frames_.begin() + i, &frame);
  AttachFrame(frame);
  RefreshLayout();
  return *this;
}

void Ctrl::RemoveFrame(CtrlFrame& frame) {
  auto it = std::find(frames_.begin(), frames_.end(), &frame);
  if (it == frames_.end())
    return;
  frames_.erase(it);
  DetachFrame(frame);
  RefreshLayout();
}

void Ctrl::AttachFrame(CtrlFrame& frame) {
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
  if (!fc || fc->frame_owner_ != this)
    return;
  fc->frame_owner_ = nullptr;
  fc->frame_self_ = nullptr;
  gtk_container_remove(GTK_CONTAINER(widget_), fc->widget_);
}

// ----- painting -----

void Ctrl::Refresh() {
  if (const RefreshHook& hook = GetRefreshHook())
    hook(*this, Rect(GetSize()));
  if (area_)
    gtk_widget_queue_draw(area_);
  else
    gtk_widget_queue_draw(widget_);
}

void Ctrl::Refresh(const Rect& r) {
  if (r.IsEmpty())
    return;
  if (const RefreshHook& hook = GetRefreshHook())
    hook(*this, r);
  if (area_)
    gtk_widget_queue_draw_area(area_, r.left, r.top, r.Width(), r.Height());
  else
    Refresh();
}

void Ctrl::ScrollView(const Rect& r, int, int) { Refresh(r); }

void Ctrl::Sync() {
  if (area_)
    if (GdkWindow* w = gtk_widget_get_window(area_)) {
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      gdk_window_process_updates(w, TRUE);
      G_GNUC_END_IGNORE_DEPRECATIONS
    }
}

void Ctrl::AreaDraw(cairo_t* cr) {
  ++paint_count_;
  if (!transparent_) {
    GtkStyleContext* style = gtk_widget_get_style_context(area_);
    gtk_render_background(style, cr, 0, 0, view_.Width(), view_.Height());
  }
  PaintCairo(*this, cr);
}

void Ctrl::PaintView(Draw& w) {
  Paint(w);
  PaintCaret(*this, w);
  PaintPreedit(*this, w);
  RectTracker::PaintOver(*this, w);
}

// ----- state -----

Ctrl& Ctrl::Show(bool b) {
  if (shown_ == b)
    return *this;
  shown_ = b;
  gtk_widget_set_visible(widget_, b);
  if (parent_)
    parent_->RefreshLayout();
  if (frame_owner_)
    frame_owner_->RefreshLayout();
  return *this;
}

Ctrl& Ctrl::Enable(bool b) {
  enabled_ = b;
  gtk_widget_set_sensitive(widget_, b);
  if (native_)
    gtk_widget_set_sensitive(native_, b);
  return *this;
}

bool Ctrl::IsOpen() const {
  TopWindow* w = GetTopWindow();
  return w && w->IsOpen();
}

Ctrl& Ctrl::WantFocus(bool b) {
  want_focus_ = b;
  if (area_) {
    gtk_widget_set_can_focus(area_, b);
  } else if (native_) {
    // No Tab stop and no focus taken by a click (tool-bar lists and buttons leave the focus
    // in the editor); an edit field still takes it while the user types into it.
    gtk_widget_set_focus_on_click(native_, b);
    if (!GTK_IS_ENTRY(native_))
      gtk_widget_set_can_focus(native_, b);
    else if (!g_signal_handler_find(native_, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                    reinterpret_cast<gpointer>(PassOverTabStop), nullptr))
      g_signal_connect(native_, "focus", G_CALLBACK(PassOverTabStop), nullptr);
  }
  return *this;
}

Ctrl& Ctrl::LayoutId(const String& id) {
  layout_id_ = id;
  gtk_widget_set_name(GetWidget(), id.c_str());
  return *this;
}

Ctrl& Ctrl::SetEditable(bool b) {
  if (editable_ != b) {
    editable_ = b;
    EditableChanged();
  }
  return *this;
}

bool Ctrl::IsModifiedDeep() const {
  if (modified_)
    return true;
  for (const Ctrl* c : children_)
    if (c->IsModifiedDeep())
      return true;
  for (CtrlFrame* f : frames_)
    if (Ctrl* fc = f->GetFrameCtrl(); fc && fc->IsModifiedDeep())
      return true;
  return false;
}

void Ctrl::ClearModifyDeep() {
  modified_ = false;
  for (Ctrl* c : children_)
    c->ClearModifyDeep();
  for (CtrlFrame* f : frames_)
    if (Ctrl* fc = f->GetFrameCtrl())
      fc->ClearModifyDeep();
}

void Ctrl::Updated() {}

Point Ctrl::GetMousePos() {
  GdkDisplay* d = gdk_display_get_default();
  if (!d)
    return Point();
  int x = 0, y = 0;
  gdk_device_get_position(gdk_seat_get_pointer(gdk_display_get_default_seat(d)), nullptr, &x, &y);
  return Point(x, y);
}

Rect Ctrl::GetScreenRect() const {
  if (!offscreen_ && gtk_widget_get_realized(widget_)) {
    GtkAllocation a;
    gtk_widget_get_allocation(widget_, &a);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget_), &x, &y);
    return RectC(x + a.x, y + a.y, a.width, a.height);
  }
  // Off the screen: the placed rectangles added up.
  if (parent_)
    return rect_.Offseted(parent_->GetScreenView().TopLeft());
  if (frame_owner_)
    return frame_rect_.Offseted(frame_owner_->GetScreenRect().TopLeft());
  return Rect(box_alloc_.GetSize());
}

Rect Ctrl::GetScreenView() const {
  return Rect(GetScreenRect().TopLeft() + view_.TopLeft(), view_.GetSize());
}

Ctrl& Ctrl::Tip(const String& text) {
  gtk_widget_set_tooltip_text(GetWidget(), text.empty() ? nullptr : text.c_str());
  return *this;
}

// ----- focus and capture -----

void Ctrl::ChangeFocus(Ctrl* c) {
  if (focus_ctrl == c)
    return;
  Ctrl* old = focus_ctrl;
  focus_ctrl = c;
  if (TopWindow* w = c ? c->GetTopWindow() : nullptr)
    w->last_focus_ = c;
  InputMethodFocusChanged(old, c);
  if (old)
    old->LostFocus();
  if (c && focus_ctrl == c)
    c->GotFocus();
  SyncCaret();
}

namespace {

// The widget that takes the focus for a wrapped one: itself, or, for a container (a switch's
// radio buttons), its first focusable descendant.
GtkWidget* FocusTarget(GtkWidget* w) {
  if (gtk_widget_get_can_focus(w) || !GTK_IS_CONTAINER(w))
    return w;
  GList* kids = gtk_container_get_children(GTK_CONTAINER(w));
  GtkWidget* found = w;
  for (GList* k = kids; k && found == w; k = k->next)
    if (GtkWidget* t = FocusTarget(GTK_WIDGET(k->data)); gtk_widget_get_can_focus(t))
      found = t;
  g_list_free(kids);
  return found;
}

} // namespace

bool Ctrl::SetFocus() {
  if (!enabled_)
    return false;
  ChangeFocus(this);
  GtkWidget* target = area_ ? area_ : native_ ? FocusTarget(native_) : widget_;
  if (area_)
    gtk_widget_set_can_focus(area_, TRUE);
  if (gtk_widget_get_can_focus(target))
    gtk_widget_grab_focus(target);
  // A control of another window brings that window to the front.
  if (TopWindow* w = GetTopWindow(); w && w->IsOpen() && !gtk_window_is_active(w->GetGtkWindow()))
    gtk_window_present(w->GetGtkWindow());
  return true;
}

bool Ctrl::SetCapture() {
  if (capture_ctrl && capture_ctrl != this)
    capture_ctrl->CancelMode();
  capture_ctrl = this;
  return true;
}

bool Ctrl::ReleaseCapture() {
  if (capture_ctrl != this)
    return false;
  capture_ctrl = nullptr;
  return true;
}

// ----- timers -----

void Ctrl::SetTimeCallback(int delay_ms, std::function<void()> fn, int id) {
  ::quibo::SetTimeCallback(delay_ms, std::move(fn), {this, id});
}

void Ctrl::KillTimeCallback(int id) { ::quibo::KillTimeCallback({this, id}); }

bool Ctrl::ExistsTimeCallback(int id) const { return ::quibo::ExistsTimeCallback({this, id}); }

} // namespace quibo

namespace quibo {

void CtrlBoxAccess::Allocate(Ctrl* c, const GtkAllocation& a) {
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
