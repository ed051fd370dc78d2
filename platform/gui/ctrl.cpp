/*
 * Implements the base control. Each control gets a box of its own, holding a drawing area
 * (painted), a wrapped widget (wrapper) or nothing (window box). Each of these widgets stores a
 * pointer back to the control, so GTK callbacks and FromWidget can find it. Add, RemoveChild and
 * the frame links keep the control tree and the GTK container tree in step. Focus, capture and the
 * drag source are static pointers shared by every control. The destructor undoes all of this, and
 * the default virtual handlers do nothing, so a subclass overrides only what it uses.
 */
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
// The destructor sets this key back to null, so a lookup that comes after destruction gets null
// instead of a freed object.
constexpr const char* kCtrlKey = "quibo-ctrl";

// Tab and Shift+Tab pass over an edit field that takes no focus; a click still focuses it.
gboolean PassOverTabStop(GtkWidget* w, GtkDirectionType, gpointer) {
  const Ctrl* c = static_cast<const Ctrl*>(g_object_get_data(G_OBJECT(w), kCtrlKey));
  // A field that already has the focus (the user clicked into it) is left to GTK's normal
  // handling, so Tab still moves out of it.
  if (c && !c->IsWantFocus() && !gtk_widget_has_focus(w))
    g_signal_stop_emission_by_name(w, "focus"); // not grabbed: the traversal goes on
  return FALSE;
}
} // namespace

// ----- life -----

Ctrl::Ctrl() { Init(PAINTED, nullptr); }

Ctrl::Ctrl(Kind kind, GtkWidget* native) { Init(kind, native); }

// EnsureGui runs before any widget is made. A WINDOW_BOX takes neither branch and gets only the
// box.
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
    // Sinking the floating reference makes this object own the widget, so it survives being
    // removed from containers. The destructor drops that reference.
    g_object_ref_sink(native_);
    g_object_set_data(G_OBJECT(native_), kCtrlKey, this);
    gtk_container_add(GTK_CONTAINER(widget_), native_);
    gtk_widget_show(native_);
  }
  // The box is owned the same way and is released last in the destructor.
  g_object_ref_sink(widget_);
  g_object_set_data(G_OBJECT(widget_), kCtrlKey, this);
  gtk_widget_show(widget_);
}

// The module registries (timers, input, selection, caret, preedit) and the static pointers are
// cleared first, so nothing in the program can reach this control during the rest of the teardown.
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
  // Disconnecting the handlers bound to this object stops any later GTK signal from calling into
  // freed memory.
  if (area_) {
    g_signal_handlers_disconnect_by_data(area_, this);
    g_object_set_data(G_OBJECT(area_), kCtrlKey, nullptr);
  }
  if (native_) {
    g_signal_handlers_disconnect_by_data(native_, this);
    g_object_set_data(G_OBJECT(native_), kCtrlKey, nullptr);
  }
  g_object_set_data(G_OBJECT(widget_), kCtrlKey, nullptr);
  // Children are unlinked, not deleted. With parent_ null, their own destructors do not call back
  // into this object.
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
    // Only the first matching entry is erased. RefreshLayout then lays out the owner's remaining
    // frames again.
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
  // The wrapped widget leaves the box before its last reference is dropped.
  if (native_) {
    gtk_container_remove(GTK_CONTAINER(widget_), native_);
    g_object_unref(native_);
  }
  DetachCtrlBox(widget_);
  g_object_unref(widget_);
}

// Returns null for a widget that was never tagged, or whose control has been destroyed.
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

// Frame controls are asked before children, and the first control that uses the key stops the
// search. Hidden or disabled controls are passed over, together with their whole subtree.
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

// Stops at the first child that refuses. Hidden or disabled children are not checked, while Reject
// reaches every child.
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
  // Adding a control to itself does nothing. Adding a child that is already in this control moves
  // it to the end of children_, because it is removed first.
  if (&child == this)
    return;
  if (child.parent_)
    child.parent_->RemoveChild(child);
  child.parent_ = this;
  children_.push_back(&child);
  gtk_container_add(GTK_CONTAINER(widget_), child.widget_);
  RefreshLayout();
}

// Asking to remove a control that is not a child does nothing.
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

// Climbs both parent and frame-owner links to the root. Returns null when that root is not a
// TopWindow.
TopWindow* Ctrl::GetTopWindow() const {
  const Ctrl* c = this;
  while (c->parent_ || c->frame_owner_)
    c = c->parent_ ? c->parent_ : c->frame_owner_;
  return dynamic_cast<TopWindow*>(const_cast<Ctrl*>(c));
}

// Searches depth first: this control, then its children in order, then its frame controls. The
// first match wins.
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

// ----- painting -----

void Ctrl::Refresh() {
  if (const RefreshHook& hook = GetRefreshHook())
    hook(*this, Rect(GetSize()));
  if (area_)
    gtk_widget_queue_draw(area_);
  else
    gtk_widget_queue_draw(widget_);
}

// An empty rectangle returns before the refresh hook sees it. A control without a drawing area
// repaints its whole box.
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

// Only a painted control whose area has a GdkWindow (realized) is painted at once. The deprecated
// call is wrapped so that it builds without warnings.
void Ctrl::Sync() {
  if (area_)
    if (GdkWindow* w = gtk_widget_get_window(area_)) {
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      gdk_window_process_updates(w, TRUE);
      G_GNUC_END_IGNORE_DEPRECATIONS
    }
}

// The theme background fills the view size, which comes from the last layout. A transparent
// control leaves whatever lies below showing through.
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
  // An unchanged state returns early, so neither the parent nor the frame owner is laid out again.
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
  // A wrapped widget is set too, so its own look follows the state.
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
    // An entry stays focusable so the user can still type into it. The handler lookup ensures
    // PassOverTabStop is connected only once, however often WantFocus is called.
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
  // Without a display the position is (0, 0).
  if (!d)
    return Point();
  int x = 0, y = 0;
  gdk_device_get_position(gdk_seat_get_pointer(gdk_display_get_default_seat(d)), nullptr, &x, &y);
  return Point(x, y);
}

Rect Ctrl::GetScreenRect() const {
  // When the box has not been realized, or the control is laid out off-screen, the rectangle is
  // built from the layout results. For example, a child at rect_ (10, 20) in a parent whose view
  // starts at screen (100, 50) gives a top left of (110, 70).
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
  // An empty text removes the tooltip.
  gtk_widget_set_tooltip_text(GetWidget(), text.empty() ? nullptr : text.c_str());
  return *this;
}

// ----- focus and capture -----

void Ctrl::ChangeFocus(Ctrl* c) {
  if (focus_ctrl == c)
    return;
  // focus_ctrl changes before LostFocus runs, so the losing control already sees the new focus.
  Ctrl* old = focus_ctrl;
  focus_ctrl = c;
  if (TopWindow* w = c ? c->GetTopWindow() : nullptr)
    w->last_focus_ = c;
  InputMethodFocusChanged(old, c);
  if (old)
    old->LostFocus();
  // LostFocus may have moved the focus elsewhere. In that case c does not get GotFocus.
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
  // Depth first; the loop ends at the first focusable descendant. When none is found, w itself is
  // returned.
  for (GList* k = kids; k && found == w; k = k->next)
    if (GtkWidget* t = FocusTarget(GTK_WIDGET(k->data)); gtk_widget_get_can_focus(t))
      found = t;
  g_list_free(kids);
  return found;
}

} // namespace

bool Ctrl::SetFocus() {
  // A disabled control refuses. WantFocus(false) does not stop the program from setting the focus.
  if (!enabled_)
    return false;
  ChangeFocus(this);
  GtkWidget* target = area_ ? area_ : native_ ? FocusTarget(native_) : widget_;
  // The drawing area is made focusable even after WantFocus(false), so that the grab just below
  // can succeed.
  if (area_)
    gtk_widget_set_can_focus(area_, TRUE);
  if (gtk_widget_get_can_focus(target))
    gtk_widget_grab_focus(target);
  // A control of another window brings that window to the front.
  if (TopWindow* w = GetTopWindow(); w && w->IsOpen() && !gtk_window_is_active(w->GetGtkWindow()))
    gtk_window_present(w->GetGtkWindow());
  // Returns true even when GTK could not grab its widget, because the control's own focus is set
  // either way.
  return true;
}

bool Ctrl::SetCapture() {
  // The control that held the capture is told, through CancelMode, that it lost it.
  if (capture_ctrl && capture_ctrl != this)
    capture_ctrl->CancelMode();
  capture_ctrl = this;
  return true;
}

bool Ctrl::ReleaseCapture() {
  // Only the control holding the capture can release it.
  if (capture_ctrl != this)
    return false;
  capture_ctrl = nullptr;
  return true;
}

// ----- timers -----

void Ctrl::SetTimeCallback(int delay_ms, std::function<void()> fn, int id) {
  ::quibo::SetTimeCallback(delay_ms, std::move(fn), {this, id});
}

// Timers are keyed by this control and id. The destructor kills all of them through
// KillTimeCallbacks.
void Ctrl::KillTimeCallback(int id) { ::quibo::KillTimeCallback({this, id}); }

bool Ctrl::ExistsTimeCallback(int id) const { return ::quibo::ExistsTimeCallback({this, id}); }

} // namespace quibo
