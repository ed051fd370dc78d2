/*
 * Tracks the main window's place on the screen over GTK. Signal handlers in WindowScreenSignals
 * keep normal_ current on configure events, give the focus to a chosen control when the window
 * becomes active, and pass a dropped URI list to the window's DragAndDrop as a PasteClip. Until
 * the window is mapped, GetRect and IsMaximized answer from requested_ and maximized_, which
 * SetRect and Maximize record; once it is mapped, they ask GTK. SetPlacement runs a stored
 * placement through PlacementToRestore with the work area, then applies the rectangle, the normal
 * rectangle and the maximised state in that order.
 */
#include "app/window_screen.h"

#include "platform/gui/paste_clip.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {

bool IsMapped(const TopWindow& w) {
  return w.IsOpen() && gtk_widget_get_mapped(GTK_WIDGET(w.GetGtkWindow()));
}

// A window with no GdkWindow yet reports no state flags, so IsMinimized reads false for it.
GdkWindowState StateOf(const TopWindow& w) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.GetGtkWindow()));
  return gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
}

} // namespace

struct WindowScreenSignals {
  // Every move or resize in the normal state is the new normal rectangle.
  static gboolean Configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto* self = static_cast<WindowScreen*>(data);
    // Only normal-state geometry is recorded, so maximising or iconifying does not overwrite the
    // rectangle to restore to.
    if (!self->IsMaximized() && !self->IsMinimized())
      self->normal_ = self->GetRect();
    // FALSE lets GTK's own configure handling run as well.
    return FALSE;
  }
  static void Active(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<WindowScreen*>(data);
    // Acts only when a focus control was set and the window is now active, not when it loses
    // activation.
    if (!self->active_focus_ || !gtk_window_is_active(self->window_.GetGtkWindow()))
      return;
    Ctrl* focus = Ctrl::GetFocusCtrl();
    // The chosen control takes the focus when nothing has it or a control of another window has
    // it; a control of this window keeps the focus.
    if (!focus || focus->GetTopWindow() != &self->window_)
      self->active_focus_->SetFocus();
  }
  static gboolean Motion(GtkWidget*, GdkDragContext* context, int, int, guint time, gpointer) {
    // Every drag is offered a copy, without checking its targets.
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    return TRUE;
  }
  static gboolean Drop(GtkWidget* widget, GdkDragContext* context, int, int, guint time, gpointer) {
    // Only the URI list is requested; it arrives in Received.
    gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
    return TRUE;
  }
  static void Received(GtkWidget*, GdkDragContext* context, int x, int y, GtkSelectionData* data, guint,
                       guint time, gpointer user) {
    auto* self = static_cast<WindowScreen*>(user);
    const guchar* bytes = gtk_selection_data_get_data(data);
    int length = gtk_selection_data_get_length(data);
    bool ok = bytes && length > 0;
    // The drag is finished in every case so the source is not left waiting; empty data counts as a
    // failed drop.
    gtk_drag_finish(context, ok, FALSE, time);
    if (!ok)
      return;
    PasteClip clip = PasteClip::FromData({{"files", String(reinterpret_cast<const char*>(bytes), length)}});
    self->window_.DragAndDrop(Point(x, y), clip);
  }
};

WindowScreen::WindowScreen(TopWindow& window) : window_(window) {
  GtkWindow* w = window_.GetGtkWindow();
  g_signal_connect(w, "configure-event", G_CALLBACK(WindowScreenSignals::Configure), this);
  g_signal_connect(w, "notify::is-active", G_CALLBACK(WindowScreenSignals::Active), this);
}

// Removes every handler connected with this as data, the drop handlers included.
WindowScreen::~WindowScreen() { g_signal_handlers_disconnect_by_data(window_.GetGtkWindow(), this); }

void WindowScreen::AcceptFileDrops() {
  GtkWidget* w = GTK_WIDGET(window_.GetGtkWindow());
  GtkTargetEntry uri = {const_cast<gchar*>("text/uri-list"), 0, 0};
  // No default behaviours are set, so the three handlers below answer the drag themselves.
  gtk_drag_dest_set(w, GtkDestDefaults(0), &uri, 1, GDK_ACTION_COPY);
  g_signal_connect(w, "drag-motion", G_CALLBACK(WindowScreenSignals::Motion), this);
  g_signal_connect(w, "drag-drop", G_CALLBACK(WindowScreenSignals::Drop), this);
  g_signal_connect(w, "drag-data-received", G_CALLBACK(WindowScreenSignals::Received), this);
}

Rect WindowScreen::GetWorkArea() const {
  GdkDisplay* display = gdk_display_get_default();
  // Without a display, the work area is the default window size at the origin.
  if (!display)
    return RectC(0, 0, kDefaultWindowSize.cx, kDefaultWindowSize.cy);
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_.GetGtkWindow()));
  // The monitor is looked up in order: the window's own monitor, then the primary one, then the
  // first one.
  GdkMonitor* monitor = gdk ? gdk_display_get_monitor_at_window(display, gdk) : nullptr;
  if (!monitor)
    monitor = gdk_display_get_primary_monitor(display);
  if (!monitor)
    monitor = gdk_display_get_monitor(display, 0);
  if (!monitor)
    return RectC(0, 0, kDefaultWindowSize.cx, kDefaultWindowSize.cy);
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  return RectC(area.x, area.y, area.width, area.height);
}

Rect WindowScreen::GetRect() const {
  // Before mapping, the rectangle last given to SetRect answers.
  if (!IsMapped(window_))
    return requested_;
  int x = 0, y = 0, cx = 0, cy = 0;
  gtk_window_get_position(window_.GetGtkWindow(), &x, &y);
  gtk_window_get_size(window_.GetGtkWindow(), &cx, &cy);
  return RectC(x, y, cx, cy);
}

void WindowScreen::SetRect(const Rect& r) {
  requested_ = normal_ = r;
  GtkWindow* w = window_.GetGtkWindow();
  // Our own position wins over the window's centring when it opens.
  gtk_window_set_position(w, GTK_WIN_POS_NONE);
  // Each side is at least 1, so an empty rectangle still gives GTK a positive size. The default
  // size applies before mapping, and the resize applies after it.
  gtk_window_set_default_size(w, std::max(r.Width(), 1), std::max(r.Height(), 1));
  gtk_window_resize(w, std::max(r.Width(), 1), std::max(r.Height(), 1));
  gtk_window_move(w, r.left, r.top);
}

Rect WindowScreen::GetNormalRect() const {
  // While the window is maximised or minimised, or while no normal rectangle is known, normal_
  // answers (even when empty); otherwise the live rectangle does.
  return IsMaximized() || IsMinimized() || normal_.IsEmpty() ? normal_ : GetRect();
}

bool WindowScreen::IsMaximized() const {
  return IsMapped(window_) ? gtk_window_is_maximized(window_.GetGtkWindow()) : maximized_;
}

bool WindowScreen::IsMinimized() const {
  return IsMapped(window_) && (StateOf(window_) & GDK_WINDOW_STATE_ICONIFIED);
}

void WindowScreen::Maximize(bool b) {
  // Remembered so that IsMaximized reports the request before the window maps.
  maximized_ = b;
  if (b)
    gtk_window_maximize(window_.GetGtkWindow());
  else
    gtk_window_unmaximize(window_.GetGtkWindow());
}

WindowPlacement WindowScreen::GetPlacement() const {
  return WindowPlacement{GetNormalRect(), GetRect(), IsMinimized(), IsMaximized()};
}

void WindowScreen::SetPlacement(const WindowPlacement& stored) {
  WindowPlacement p = PlacementToRestore(stored, GetWorkArea());
  // A maximised window is placed at its normal rectangle, so unmaximising returns it there.
  SetRect(p.maximized ? p.normal : p.current);
  // SetRect has just set normal_ to the placed rectangle; the stored normal rectangle overrides
  // it.
  normal_ = p.normal;
  Maximize(p.maximized);
}

namespace {
// The groove's two one-pixel lines; FrameLayout and FrameAddSize both reserve this height.
constexpr int kSeparatorHeight = 2;
}

void TopSeparatorFrame::FrameLayout(Rect& r) { r.top += kSeparatorHeight; }

void TopSeparatorFrame::FrameAddSize(Size& sz) { sz.cy += kSeparatorHeight; }

void TopSeparatorFrame::FramePaint(cairo_t* cr, const Rect& r) {
  // A shadow line over a light one, as a sunken groove.
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0.63, 0.63, 0.63);
  // Half-pixel offsets centre each line on a pixel row, so it covers exactly one row.
  cairo_move_to(cr, r.left, r.top + 0.5);
  cairo_line_to(cr, r.right, r.top + 0.5);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, r.left, r.top + 1.5);
  cairo_line_to(cr, r.right, r.top + 1.5);
  cairo_stroke(cr);
}

} // namespace quibo
