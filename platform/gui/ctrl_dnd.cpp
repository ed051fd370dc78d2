// Drag and drop of painted controls through GTK's drag API.
#include "platform/gui/clipboard.h"
#include "platform/gui/ctrl_events.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/image_gtk.h"
#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"

#include <algorithm>

namespace quibo {

namespace {

const int kDragRepeatTimer = 2;
const int kDragRepeatPeriod = 100;

// Our format names for a GTK target list.
std::vector<String> FormatsOf(GdkDragContext* context) {
  std::vector<String> r;
  auto add = [&](const String& f) {
    if (std::find(r.begin(), r.end(), f) == r.end())
      r.push_back(f);
  };
  bool text = false;
  for (GList* l = gdk_drag_context_list_targets(context); l; l = l->next) {
    gchar* name = gdk_atom_name(GDK_POINTER_TO_ATOM(l->data));
    String n = name;
    g_free(name);
    if (n == "UTF8_STRING" || n == "text/plain;charset=utf-8" || n == "text/plain" || n == "STRING" ||
        n == "TEXT")
      text = true;
    else if (n == "text/uri-list")
      add("files");
    else if (n == "image/png")
      add("image");
    add(n);
  }
  if (text)
    r.insert(r.begin(), "text");
  return r;
}

// Whether the drag offers a target of this name.
bool Offers(GdkDragContext* context, const char* target) {
  GdkAtom atom = gdk_atom_intern(target, FALSE);
  for (GList* l = gdk_drag_context_list_targets(context); l; l = l->next)
    if (GDK_POINTER_TO_ATOM(l->data) == atom)
      return true;
  return false;
}

// Text is asked for under the best text target the source offers.
const char* const kTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING"};

String TargetOf(GdkDragContext* context, const String& format) {
  if (format == "text") {
    for (const char* t : kTextTargets)
      if (Offers(context, t))
        return t;
    return "UTF8_STRING";
  }
  if (format == "files")
    return "text/uri-list";
  if (format == "image")
    return "image/png";
  return format;
}

int ToAction(GdkDragAction a) {
  return a & GDK_ACTION_MOVE ? DND_MOVE : a & GDK_ACTION_COPY ? DND_COPY : DND_NONE;
}

GdkDragAction FromActions(int a) {
  int r = 0;
  if (a & DND_COPY)
    r |= GDK_ACTION_COPY;
  if (a & DND_MOVE)
    r |= GDK_ACTION_MOVE;
  return GdkDragAction(r);
}

// The data of a drop, fetched while the drop handler waits.
struct Received {
  bool done = false;
  String data;
};
Received* receiving = nullptr;

void OnDataReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* sd, guint, guint, gpointer) {
  if (!receiving)
    return;
  gint len = 0;
  const guchar* d = gtk_selection_data_get_data_with_length(sd, &len);
  receiving->data = d && len > 0 ? String(reinterpret_cast<const char*>(d), len) : String();
  receiving->done = true;
  WakeEventLoop();
}

String FetchDropData(GtkWidget* area, GdkDragContext* context, guint time, const String& format) {
  Received r;
  Received* outer = receiving;
  receiving = &r;
  String target = TargetOf(context, format);
  gtk_drag_get_data(area, context, gdk_atom_intern(target.c_str(), FALSE), time);
  gint64 end = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  while (!r.done && g_get_monotonic_time() < end)
    if (!g_main_context_iteration(nullptr, FALSE))
      g_usleep(1000);
  receiving = outer;
  if (target == "STRING") { // Latin-1: handed over as UTF-8
    gchar* utf8 =
        g_convert(r.data.data(), gssize(r.data.size()), "UTF-8", "ISO-8859-1", nullptr, nullptr, nullptr);
    String out = utf8 ? utf8 : "";
    g_free(utf8);
    return out;
  }
  return r.data;
}

// The data a drag over our controls has given so far. A control may read formats while the
// drag only hovers (the paths of "files", to see whether it can take them); each format is
// fetched from the source once per drag, and the drop uses what the hover fetched.
struct DragData {
  GdkDragContext* context = nullptr; // held by a reference until the next drag
  std::vector<std::pair<String, String>> formats;
};
DragData drag_data;

void ForgetDragData() {
  if (drag_data.context)
    g_object_unref(drag_data.context);
  drag_data = DragData();
}

String ReadDragData(GtkWidget* w, GdkDragContext* context, guint time, const String& format) {
  if (drag_data.context != context) {
    ForgetDragData();
    drag_data.context = GDK_DRAG_CONTEXT(g_object_ref(context));
  }
  for (const auto& f : drag_data.formats)
    if (f.first == format)
      return f.second;
  String data = FetchDropData(w, context, time, format);
  if (drag_data.context == context) // still the same drag after the wait
    drag_data.formats.push_back({format, data});
  return data;
}

// The pointer's latest place over the control a drag hovers over.
Point drag_point;

void Repeat(Ctrl* c) {
  c->DragRepeat(drag_point);
  c->SetTimeCallback(
      kDragRepeatPeriod, [c] { Repeat(c); }, -kDragRepeatTimer);
}

// The running drag of a control of ours.
struct DragRun {
  bool done = false;
  bool failed = false;
  bool deleted = false; // the target took the data away (a move)
  int action = DND_NONE;
};
DragRun* drag_run = nullptr;

// A drag from a control of ours: a plain drag is a move when the source allows it (Ctrl
// copies), whatever GTK suggests.
void OwnDragAction(PasteClip& clip, GdkDragContext* context) {
  if (!drag_run || !(clip.GetAllowedActions() & DND_MOVE))
    return;
  GdkKeymap* map =
      gdk_keymap_get_for_display(gdk_window_get_display(gdk_drag_context_get_source_window(context)));
  bool ctrl = gdk_keymap_get_modifier_state(map) & GDK_CONTROL_MASK;
  clip.SetAction(ctrl && (clip.GetAllowedActions() & DND_COPY) ? DND_COPY : DND_MOVE);
}

// A drop reaches a painted control's area, or a window's box: its view (in view
// coordinates) or, outside the view, its frames (in window coordinates).
void Deliver(Ctrl* c, GtkWidget* w, Point p, PasteClip& clip) {
  if (w == c->GetArea()) {
    c->DragAndDrop(p, clip);
    return;
  }
  Rect view = c->GetView();
  if (view.Contains(p))
    c->DragAndDrop(p - view.TopLeft(), clip);
  else if (TopWindow* win = dynamic_cast<TopWindow*>(c))
    win->FrameDragAndDrop(p, clip);
}

// The status of the last motion, repeated to a motion that arrives while a hover read waits.
GdkDragAction last_status = GdkDragAction(0);

gboolean OnDragMotion(GtkWidget* w, GdkDragContext* context, gint x, gint y, guint time, gpointer) {
  Ctrl* c = Ctrl::FromWidget(w);
  if (!c)
    return FALSE;
  if (receiving) {
    gdk_drag_status(context, last_status, time);
    return TRUE;
  }
  PasteClip clip(
      FormatsOf(context), [w, context, time](const String& f) { return ReadDragData(w, context, time, f); },
      true);
  GdkDragAction allowed = gdk_drag_context_get_actions(context);
  clip.SetAllowedActions((allowed & GDK_ACTION_COPY ? DND_COPY : 0) |
                         (allowed & GDK_ACTION_MOVE ? DND_MOVE : 0));
  clip.SetAction(ToAction(gdk_drag_context_get_suggested_action(context)));
  OwnDragAction(clip, context);
  Point p(x, y);
  drag_point = w == c->GetArea() ? p : p - c->GetView().TopLeft();
  Deliver(c, w, p, clip);
  last_status = clip.IsAccepted() ? FromActions(clip.GetAction()) : GdkDragAction(0);
  gdk_drag_status(context, last_status, time);
  if (!c->ExistsTimeCallback(-kDragRepeatTimer))
    c->SetTimeCallback(
        kDragRepeatPeriod, [c] { Repeat(c); }, -kDragRepeatTimer);
  return TRUE;
}

void OnDragLeave(GtkWidget* w, GdkDragContext*, guint, gpointer) {
  if (Ctrl* c = Ctrl::FromWidget(w)) {
    c->KillTimeCallback(-kDragRepeatTimer);
    c->DragLeave();
  }
}

gboolean OnDragDrop(GtkWidget* w, GdkDragContext* context, gint x, gint y, guint time, gpointer) {
  Ctrl* c = Ctrl::FromWidget(w);
  if (!c)
    return FALSE;
  c->KillTimeCallback(-kDragRepeatTimer);
  PasteClip clip(
      FormatsOf(context), [w, context, time](const String& f) { return ReadDragData(w, context, time, f); },
      false);
  clip.SetAction(ToAction(gdk_drag_context_get_selected_action(context)));
  Deliver(c, w, Point(x, y), clip);
  bool ok = clip.IsAccepted();
  gtk_drag_finish(context, ok, ok && clip.GetAction() == DND_MOVE, time);
  ForgetDragData();
  return TRUE;
}

void OnDragDataGet(GtkWidget* w, GdkDragContext*, GtkSelectionData* sd, guint, guint, gpointer) {
  Ctrl* c = Ctrl::FromWidget(w);
  if (!c)
    return;
  gchar* name = gdk_atom_name(gtk_selection_data_get_target(sd));
  String target = name;
  g_free(name);
  GtkTargetList* text = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_text_targets(text, 0);
  bool is_text = gtk_target_list_find(text, gtk_selection_data_get_target(sd), nullptr);
  gtk_target_list_unref(text);
  String data = c->GetSelectionData(is_text ? String("text") : target);
  if (is_text)
    gtk_selection_data_set_text(sd, data.c_str(), static_cast<gint>(data.size()));
  else
    gtk_selection_data_set(sd, gtk_selection_data_get_target(sd), 8,
                           reinterpret_cast<const guchar*>(data.data()), static_cast<gint>(data.size()));
}

void OnDragDataDelete(GtkWidget*, GdkDragContext*, gpointer) {
  if (drag_run)
    drag_run->deleted = true;
}

// Move only when the target deleted the data (a target of ours that set copy does not);
// copy when the drop succeeded otherwise.
void OnDragEnd(GtkWidget*, GdkDragContext* context, gpointer) {
  if (!drag_run)
    return;
  if (!drag_run->failed)
    drag_run->action = drag_run->deleted                           ? DND_MOVE
                       : gdk_drag_context_get_dest_window(context) ? DND_COPY
                                                                   : DND_NONE;
  drag_run->done = true;
  WakeEventLoop();
}

gboolean OnDragFailed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer) {
  if (drag_run) {
    drag_run->failed = true;
    drag_run->action = DND_NONE;
    drag_run->done = true;
    WakeEventLoop();
  }
  return FALSE;
}

} // namespace

namespace {

void ConnectDropTarget(GtkWidget* a, Ctrl* c) {
  gtk_drag_dest_set(a, GtkDestDefaults(0), nullptr, 0, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
  g_signal_connect(a, "drag-motion", G_CALLBACK(OnDragMotion), c);
  g_signal_connect(a, "drag-leave", G_CALLBACK(OnDragLeave), c);
  g_signal_connect(a, "drag-drop", G_CALLBACK(OnDragDrop), c);
  g_signal_connect(a, "drag-data-received", G_CALLBACK(OnDataReceived), c);
}

} // namespace

void ConnectWindowDragAndDrop(TopWindow* w) { ConnectDropTarget(w->GetWidget(), w); }

void ConnectDragAndDrop(Ctrl* c) {
  GtkWidget* a = CtrlEvents::Area(c);
  ConnectDropTarget(a, c);
  g_signal_connect(a, "drag-data-get", G_CALLBACK(OnDragDataGet), c);
  g_signal_connect(a, "drag-end", G_CALLBACK(OnDragEnd), c);
  g_signal_connect(a, "drag-data-delete", G_CALLBACK(OnDragDataDelete), c);
  g_signal_connect(a, "drag-failed", G_CALLBACK(OnDragFailed), c);
}

namespace {

// The test seam's drag: the target is asked, then takes the drop with the source's data.
int ScriptedDrag(Ctrl& source, Ctrl& target, Point p, const String& formats, int actions) {
  auto read = [&source](const String& f) { return source.GetSelectionData(f); };
  std::vector<String> list = SplitFormatList(formats);
  const int suggested = actions & DND_MOVE ? DND_MOVE : DND_COPY;
  PasteClip query(list, read, true);
  query.SetAllowedActions(actions);
  query.SetAction(suggested);
  target.DragAndDrop(p, query);
  int action = DND_NONE;
  if (query.IsAccepted()) {
    PasteClip drop(list, read, false);
    drop.SetAllowedActions(actions);
    drop.SetAction(suggested);
    target.DragAndDrop(p, drop);
    action = drop.IsAccepted() ? drop.GetAction() : DND_NONE;
  }
  target.DragLeave();
  return action;
}

} // namespace

int GetDragScroll(const Ctrl& ctrl, Point p, int max) {
  const int cy = ctrl.GetSize().cy;
  if (p.y < kDragScrollBand)
    return -std::min(kDragScrollBand - p.y, max);
  if (p.y >= cy - kDragScrollBand)
    return std::min(p.y - (cy - kDragScrollBand) + 1, max);
  return 0;
}

int Ctrl::DoDragAndDrop(const String& formats, const Image& sample, int actions) {
  if (drag_run)
    return DND_NONE;
  if (Ctrl* target = GetDragAndDropTarget()) {
    Ctrl* outer = drag_source;
    drag_source = this;
    int action = ScriptedDrag(*this, *target, GetDragAndDropTargetPoint(), formats, actions);
    drag_source = outer;
    return action;
  }
  if (!area_)
    return DND_NONE;
  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  for (const String& f : SplitFormatList(formats))
    if (f == ClipboardTextFormat)
      gtk_target_list_add_text_targets(targets, 0);
    else
      gtk_target_list_add(targets, gdk_atom_intern(f.c_str(), FALSE), 0, 0);
  GdkEvent* event = gtk_get_current_event();
  GdkDragContext* context =
      gtk_drag_begin_with_coordinates(area_, targets, FromActions(actions), 1, event, -1, -1);
  if (event)
    gdk_event_free(event);
  gtk_target_list_unref(targets);
  // The drag owns the pointer now: the release never reaches the control.
  ForgetMouseButtons();
  if (!context)
    return DND_NONE;
  if (GdkPixbuf* pb = ImageToPixbuf(sample)) {
    gtk_drag_set_icon_pixbuf(context, pb, 0, 0);
    g_object_unref(pb);
  }
  DragRun run;
  drag_run = &run;
  drag_source = this;
  RunEventLoop([&run] { return run.done; });
  drag_run = nullptr;
  if (drag_source == this)
    drag_source = nullptr;
  return run.action;
}

} // namespace quibo
