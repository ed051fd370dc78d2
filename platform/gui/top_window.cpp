#include "platform/gui/top_window.h"

#include "platform/draw/cairo_draw.h"
#include "platform/gui/caret.h"
#include "platform/gui/ctrl_events.h"
#include "platform/gui/input.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/image_gtk.h"
#include "platform/gui/dialog_hooks.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

namespace {

std::vector<TopWindow*> open_windows;

GdkPixbuf* PixbufFromPng(const String& png) {
  if (png.empty())
    return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader)
    return nullptr;
  GdkPixbuf* pb = nullptr;
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    pb = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pb)
      g_object_ref(pb);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return pb;
}

} // namespace

struct TopWindowSignals {
  static gboolean Delete(GtkWidget*, GdkEvent*, gpointer p) {
    static_cast<TopWindow*>(p)->CloseRequest();
    return TRUE; // the window stays; Close hides it
  }
  static gboolean KeyPress(GtkWidget* w, GdkEventKey* e, gpointer) {
    return CtrlEvents::WindowKeyPress(GTK_WINDOW(w), e);
  }
  static gboolean KeyRelease(GtkWidget* w, GdkEventKey* e, gpointer) {
    return CtrlEvents::WindowKeyRelease(GTK_WINDOW(w), e);
  }
  // The focus moved to another widget of the window (a click, Tab, an access key): the
  // control that holds it has the focus now.
  static void SetFocus(GtkWindow*, GtkWidget* w, gpointer p) {
    if (!w) {
      // GTK dropped the window's focus widget (taken out of its parent, hidden): its control,
      // of this window or already out of any window's tree, must not go on answering HasFocus.
      Ctrl* f = Ctrl::GetFocusCtrl();
      TopWindow* in = f ? f->GetTopWindow() : nullptr;
      if (f && (!in || in == static_cast<TopWindow*>(p)))
        CtrlEvents::ChangeFocus(nullptr);
      return;
    }
    Ctrl* c = nullptr;
    for (GtkWidget* q = w; q && !c; q = gtk_widget_get_parent(q))
      c = Ctrl::FromWidget(q);
    if (c && c->GetArea() && c->GetArea() != w)
      c = nullptr; // a child widget of a painted control's box is not the control
    if (c)
      CtrlEvents::ChangeFocus(c);
  }
  static void ActiveChanged(GObject* w, GParamSpec*, gpointer p) {
    TopWindow* win = static_cast<TopWindow*>(p);
    if (!gtk_window_is_active(GTK_WINDOW(w))) {
      // Deactivated: a mouse mode of a control of this window ends.
      Ctrl* c = Ctrl::GetCaptureCtrl();
      if (c && c->GetTopWindow() == win)
        CancelMouseMode();
    } else if (GtkWindow* modal = ModalWindowOver(GTK_WINDOW(w))) {
      // Activated under a modal dialog (a click with no window manager to refuse it, a focus
      // set from outside): the dialog takes the activation back, as a window manager gives it
      // to a modal dialog, so that its keys (Tab, Enter) work at its focused control. The
      // current time: a focus set from outside came after the program's last user event.
      if (gtk_widget_get_mapped(GTK_WIDGET(modal)))
        gdk_window_focus(gtk_widget_get_window(GTK_WIDGET(modal)), GDK_CURRENT_TIME);
    } else if (win->active_focus_ && win->active_focus_->GetTopWindow() == win) {
      win->active_focus_->SetFocus();
    }
    SyncCaret();
  }
  // The window moved or changed size (by the program, the user or the window manager).
  static gboolean Configure(GtkWidget* w, GdkEventConfigure*, gpointer p) {
    TopWindow* win = static_cast<TopWindow*>(p);
    int x = 0, y = 0, cx = 0, cy = 0;
    gtk_window_get_position(GTK_WINDOW(w), &x, &y);
    gtk_window_get_size(GTK_WINDOW(w), &cx, &cy);
    win->current_rect_ = Rect(x, y, x + cx, y + cy);
    if (!win->maximized_ && !win->minimized_)
      win->normal_rect_ = win->current_rect_;
    return FALSE;
  }
  static gboolean State(GtkWidget*, GdkEventWindowState* e, gpointer p) {
    TopWindow* win = static_cast<TopWindow*>(p);
    if (e->changed_mask & GDK_WINDOW_STATE_MAXIMIZED)
      win->maximized_ = e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED;
    if (e->changed_mask & GDK_WINDOW_STATE_ICONIFIED)
      win->minimized_ = e->new_window_state & GDK_WINDOW_STATE_ICONIFIED;
    return FALSE;
  }
};

TopWindow::TopWindow() : Ctrl(WINDOW_BOX, nullptr) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  g_object_set_data(G_OBJECT(window_), "quibo-ctrl", static_cast<Ctrl*>(this));
  gtk_container_add(GTK_CONTAINER(window_), GetWidget());
  g_signal_connect(window_, "delete-event", G_CALLBACK(TopWindowSignals::Delete), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(TopWindowSignals::KeyPress), this);
  g_signal_connect(window_, "key-release-event", G_CALLBACK(TopWindowSignals::KeyRelease), this);
  g_signal_connect_after(window_, "set-focus", G_CALLBACK(TopWindowSignals::SetFocus), this);
  g_signal_connect(window_, "notify::is-active", G_CALLBACK(TopWindowSignals::ActiveChanged), this);
  // Before GTK's own handler: it stops the emission, so a handler connected after never ran.
  g_signal_connect(window_, "configure-event", G_CALLBACK(TopWindowSignals::Configure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(TopWindowSignals::State), this);
  gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  ConnectWindowDragAndDrop(this);
}

void TopWindow::FrameDragAndDrop(Point p, PasteClip& clip) { DragAndDrop(p - GetView().TopLeft(), clip); }

TopWindow::~TopWindow() {
  if (run_) {
    run_->alive = false;
    run_->running = false;
    WakeEventLoop();
  }
  Close();
  g_signal_handlers_disconnect_by_data(window_, this);
  g_object_set_data(G_OBJECT(window_), "quibo-ctrl", nullptr);
  gtk_container_remove(GTK_CONTAINER(window_), GetWidget());
  gtk_widget_destroy(GTK_WIDGET(window_));
}

TopWindow& TopWindow::Title(const String& title) {
  title_ = title;
  gtk_window_set_title(window_, title.c_str());
  return *this;
}

TopWindow& TopWindow::Sizeable(bool b) {
  gtk_window_set_resizable(window_, b);
  return *this;
}

TopWindow& TopWindow::MinimizeBox(bool b) {
  if (b)
    gtk_window_set_type_hint(window_, GDK_WINDOW_TYPE_HINT_NORMAL);
  return *this;
}

TopWindow& TopWindow::MaximizeBox(bool b) {
  if (b)
    gtk_window_set_type_hint(window_, GDK_WINDOW_TYPE_HINT_NORMAL);
  return *this;
}

TopWindow& TopWindow::Icon(const Image& small, const Image& large) {
  GList* list = nullptr;
  if (GdkPixbuf* pb = ImageToPixbuf(small))
    list = g_list_append(list, pb);
  if (GdkPixbuf* pb = ImageToPixbuf(large))
    list = g_list_append(list, pb);
  if (list) {
    gtk_window_set_icon_list(window_, list);
    g_list_free_full(list, g_object_unref);
  }
  return *this;
}

TopWindow& TopWindow::IconPng(const String& png, const String& large_png) {
  GList* list = nullptr;
  if (GdkPixbuf* pb = PixbufFromPng(png))
    list = g_list_append(list, pb);
  if (GdkPixbuf* pb = PixbufFromPng(large_png))
    list = g_list_append(list, pb);
  if (list) {
    gtk_window_set_icon_list(window_, list);
    g_list_free_full(list, g_object_unref);
  }
  return *this;
}

TopWindow& TopWindow::SetViewSize(Size sz) {
  view_size_ = sz;
  Size full = sz;
  for (int i = 0; i < GetFrameCount(); ++i)
    GetFrame(i).FrameAddSize(full);
  gtk_window_resize(window_, std::max(full.cx, 1), std::max(full.cy, 1));
  return *this;
}

TopWindow& TopWindow::LayoutSize(Size sz) {
  Size z(Zx(sz.cx), Zy(sz.cy));
  SetMinViewSize(z);
  return SetViewSize(z);
}

TopWindow& TopWindow::SetMinViewSize(Size sz) {
  min_view_size_ = sz;
  RefreshLayout();
  return *this;
}

Size TopWindow::GetMinSize() const {
  Size sz = min_view_size_;
  for (int i = 0; i < GetFrameCount(); ++i)
    GetFrame(i).FrameAddSize(sz);
  return sz;
}

namespace {

// The innermost window in a modal run (GTK's grab then holds its window group), null when
// none runs.
TopWindow* RunningModalWindow() {
  for (auto it = open_windows.rbegin(); it != open_windows.rend(); ++it)
    if ((*it)->InLoop() && gtk_window_get_modal((*it)->GetGtkWindow()))
      return *it;
  return nullptr;
}

} // namespace

void TopWindow::Open(TopWindow* owner) {
  if (open_)
    return;
  if (TopWindow* modal = RunningModalWindow(); modal && modal != this && !gtk_window_get_modal(window_)) {
    // A window opened from a modal dialog (the find window of a modal editor) takes input:
    // it stays over the dialog, in a window group of its own that the dialog's grab does
    // not hold. A modal window, or a modal run of this one, stays in the common group.
    if (!owner)
      owner = modal;
    own_group_ = gtk_window_group_new();
    gtk_window_group_add_window(own_group_, window_);
  }
  if (owner && owner != this) {
    gtk_window_set_transient_for(window_, owner->window_);
    if (!no_center_ && IsNull(rect_set_))
      gtk_window_set_position(window_, GTK_WIN_POS_CENTER_ON_PARENT);
  }
  ApplyRect();
  if (view_size_.cx <= 0 || view_size_.cy <= 0) {
    Size min = GetMinSize();
    gtk_window_set_default_size(window_, std::max(min.cx, 400), std::max(min.cy, 300));
  }
  gtk_widget_show(GetWidget());
  gtk_widget_show(GTK_WIDGET(window_));
  open_ = true;
  open_windows.push_back(this);
}

void TopWindow::Close() {
  if (!open_)
    return;
  Ctrl* f = GetFocusCtrl();
  TopWindow* owner = nullptr;
  if (GtkWindow* parent = gtk_window_get_transient_for(window_))
    owner = dynamic_cast<TopWindow*>(Ctrl::FromWidget(GTK_WIDGET(parent)));
  // Also when the owner got the window system's focus back while this was open (a progress
  // window that never became active) but none of its controls holds it: keys would go nowhere.
  bool focus_here = (f && f->GetTopWindow() == this) || gtk_window_is_active(window_) ||
                    (!f && owner && owner->IsOpen() && gtk_window_is_active(owner->window_));
  if (f && f->GetTopWindow() == this)
    CtrlEvents::ChangeFocus(nullptr);
  if (Ctrl* c = GetCaptureCtrl(); c && c->GetTopWindow() == this) {
    c->CancelMode();
    c->ReleaseCapture();
  }
  gtk_widget_hide(GTK_WIDGET(window_));
  gtk_window_set_transient_for(window_, nullptr);
  LeaveOwnGroup();
  open_ = false;
  std::erase(open_windows, this);
  // The user was in this window: its owner takes the focus back. A window manager would
  // activate the owner; without one (kiosk sessions, scripts) nothing else does, and typed
  // text (the input method's commits) would go nowhere while keys still reached the owner.
  if (focus_here && owner && owner->IsOpen())
    owner->RestoreFocus();
  if (InLoop())
    Break(exit_code_ ? exit_code_ : IDCANCEL);
}

namespace {

bool HoldsCtrl(const Ctrl& parent, const Ctrl* c) {
  for (const Ctrl* q : parent.GetChildren())
    if (q == c || HoldsCtrl(*q, c))
      return true;
  return false;
}

} // namespace

void TopWindow::RestoreFocus() {
  Ctrl* c = last_focus_ && HoldsCtrl(*this, last_focus_) ? last_focus_ : nullptr;
  if (!c && active_focus_ && HoldsCtrl(*this, active_focus_))
    c = active_focus_;
  if (c && c->IsEnabled() && c->IsShown())
    c->SetFocus(); // our record, GTK's focus widget and the input method; presents the window
  else if (!gtk_window_is_active(window_))
    gtk_window_present(window_);
}

int TopWindow::Run(bool appmodal) {
  if (const ModalHook& hook = GetModalHook()) {
    int code = IDCANCEL;
    for (int i = 0; i < kModalHookTries; ++i) {
      code = hook(*this);
      if (code != IDOK || Accept())
        break;
      code = IDCANCEL;
    }
    exit_code_ = code;
    return code;
  }
  if (!open_)
    Open(GetActiveWindow());
  bool was_modal = gtk_window_get_modal(window_);
  if (appmodal) {
    LeaveOwnGroup(); // the run holds the windows below it
    gtk_window_set_modal(window_, TRUE);
  }
  exit_code_ = 0;
  auto outer = run_;
  auto state = std::make_shared<RunState>();
  run_ = state;
  RunEventLoop([state] { return !state->running; });
  if (!state->alive)
    return IDCANCEL; // the window went away while it ran
  run_ = outer;
  if (appmodal)
    gtk_window_set_modal(window_, was_modal);
  return exit_code_;
}

void TopWindow::LeaveOwnGroup() {
  if (!own_group_)
    return;
  gtk_window_group_remove_window(own_group_, window_);
  g_object_unref(own_group_);
  own_group_ = nullptr;
}

int TopWindow::Execute() {
  if (GetModalHook())
    return Run(true);
  TopWindow* owner = GetActiveWindow();
  Open(owner != this ? owner : nullptr);
  int code = Run(true);
  Close();
  return code;
}

void TopWindow::Break(int code) {
  exit_code_ = code;
  if (run_)
    run_->running = false;
  WakeEventLoop();
}

bool TopWindow::AcceptBreak(int code) {
  if (!Accept())
    return false;
  Break(code);
  return true;
}

void TopWindow::RejectBreak(int code) {
  Reject();
  Break(code);
}

void TopWindow::CloseRequest() {
  if (WhenClose)
    WhenClose();
  else if (InLoop())
    RejectBreak(IDCANCEL);
  else
    Close();
}

bool TopWindow::HotKey(dword key) {
  if (Ctrl::HotKey(key))
    return true;
  // Escape cancels a dialog; a main window's own loop (a plain Run) is ended only by its
  // close request, which may ask about unsaved work.
  if (key == K_ESCAPE && InLoop() && gtk_window_get_modal(window_)) {
    RejectBreak(IDCANCEL);
    return true;
  }
  return false;
}

namespace {

cairo_surface_t* CaptureSurface(GtkWindow* window) {
  GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window));
  if (!w || !gtk_widget_get_mapped(GTK_WIDGET(window)))
    return nullptr;
  int cx = gdk_window_get_width(w), cy = gdk_window_get_height(w);
  if (cx <= 0 || cy <= 0)
    return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cx, cy);
  cairo_t* cr = cairo_create(s);
  gdk_cairo_set_source_window(cr, w, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return s;
}

} // namespace

Image TopWindow::CaptureImage() const {
  cairo_surface_t* s = CaptureSurface(window_);
  if (!s)
    return Image();
  Image img = CairoSurfaceToImage(s);
  cairo_surface_destroy(s);
  return img;
}

bool TopWindow::SaveScreenshotPng(const String& path) const {
  cairo_surface_t* s = CaptureSurface(window_);
  if (!s)
    return false;
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

TopWindow* TopWindow::GetActiveWindow() {
  const auto active = std::find_if(open_windows.begin(), open_windows.end(),
                                   [](TopWindow* w) { return gtk_window_is_active(w->window_); });
  if (active == open_windows.end())
    return open_windows.empty() ? nullptr : open_windows.back();
  // With no window manager the window active before a modal dialog opened stays active,
  // though the dialog's grab takes the input: a window opened now belongs to the dialog.
  TopWindow* modal = RunningModalWindow();
  if (modal && std::find(active, open_windows.end(), modal) != open_windows.end())
    return modal;
  return *active;
}

const std::vector<TopWindow*>& TopWindow::GetOpenWindows() { return open_windows; }

} // namespace quibo
