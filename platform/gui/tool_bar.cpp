#include "platform/gui/tool_bar.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/image_gtk.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {

GtkWidget* NewRows() {
  EnsureGui();
  return gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
}

struct ToolAction {
  std::weak_ptr<bool> alive;
  std::function<void()> action;
};

void OnToolClicked(GtkButton*, gpointer p) {
  ToolAction* t = static_cast<ToolAction*>(p);
  if (!t->alive.expired() && t->action) {
    std::function<void()> a = t->action; // the action may rebuild the bar
    a();
  }
}

struct ToolHelp {
  std::function<void(const String&)>* help;
  String text;
};

gboolean OnToolEnter(GtkWidget*, GdkEvent*, gpointer p) {
  ToolHelp* h = static_cast<ToolHelp*>(p);
  if (*h->help)
    (*h->help)(h->text);
  return FALSE;
}

gboolean OnToolLeave(GtkWidget*, GdkEvent*, gpointer p) {
  ToolHelp* h = static_cast<ToolHelp*>(p);
  if (*h->help)
    (*h->help)(String());
  return FALSE;
}

} // namespace

ToolBar::ToolBar() : Ctrl(WRAPPER, NewRows()), alive_(std::make_shared<bool>(true)) {}

ToolBar::~ToolBar() {
  *alive_ = false;
  Clear();
}

void ToolBar::Clear() {
  // Embedded controls stay their owners'; take them out before the rows go.
  // (A reference of ours keeps each widget valid, also when its control went away.)
  for (GtkWidget* w : embedded_) {
    if (GtkWidget* p = gtk_widget_get_parent(w))
      gtk_container_remove(GTK_CONTAINER(p), w);
    g_object_unref(w);
  }
  embedded_.clear();
  GList* rows = gtk_container_get_children(GTK_CONTAINER(GetWidget()));
  for (GList* l = rows; l; l = l->next)
    gtk_widget_destroy(GTK_WIDGET(l->data));
  g_list_free(rows);
  rows_ = 0;
}

void ToolBar::Set(std::function<void(Bar&)> proc) {
  proc_ = std::move(proc);
  Clear();
  ClearEntries();
  if (proc_)
    proc_(*this);
  GtkWidget* row = nullptr;
  auto new_row = [&] {
    row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_widget_set_margin_start(row, 2);
    gtk_widget_set_margin_top(row, 1);
    gtk_widget_set_margin_bottom(row, 1);
    gtk_box_pack_start(GTK_BOX(GetWidget()), row, FALSE, FALSE, 0);
    gtk_widget_show(row);
    ++rows_;
  };
  for (const Entry& e : GetEntries()) {
    if (!row || e.kind == Entry::BREAK) {
      new_row();
      if (e.kind == Entry::BREAK)
        continue;
    }
    GtkWidget* w = nullptr;
    switch (e.kind) {
      case Entry::ITEM:
      case Entry::SUB: {
        w = e.check >= 0 ? gtk_toggle_button_new() : gtk_button_new();
        gtk_button_set_relief(GTK_BUTTON(w), GTK_RELIEF_NONE);
        gtk_widget_set_can_focus(w, FALSE);
        if (GdkPixbuf* pb = ImageToPixbuf(e.image)) {
          gtk_button_set_image(GTK_BUTTON(w), gtk_image_new_from_pixbuf(pb));
          g_object_unref(pb);
        } else {
          gtk_button_set_label(GTK_BUTTON(w), e.text.c_str());
        }
        if (e.check >= 0)
          gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), e.check > 0);
        String tip = e.tip.empty() ? e.text : e.tip;
        if (e.key)
          tip += " (" + GetKeyDesc(e.key) + ")";
        gtk_widget_set_tooltip_text(w, tip.c_str());
        gtk_widget_set_sensitive(w, e.enabled);
        if (e.action)
          g_signal_connect_data(
              w, "clicked", G_CALLBACK(OnToolClicked), new ToolAction{alive_, e.action},
              [](gpointer p, GClosure*) { delete static_cast<ToolAction*>(p); }, GConnectFlags(0));
        if (!e.help.empty()) {
          auto* h = new ToolHelp{&WhenHelp, e.help};
          g_signal_connect_data(
              w, "enter-notify-event", G_CALLBACK(OnToolEnter), h,
              [](gpointer p, GClosure*) { delete static_cast<ToolHelp*>(p); }, GConnectFlags(0));
          g_signal_connect(w, "leave-notify-event", G_CALLBACK(OnToolLeave), h);
        }
        break;
      }
      case Entry::SEPARATOR:
        w = gtk_separator_new(GTK_ORIENTATION_VERTICAL);
        gtk_widget_set_margin_start(w, 3);
        gtk_widget_set_margin_end(w, 3);
        break;
      case Entry::GAP:
        w = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
        gtk_widget_set_size_request(w, e.ctrl_size.cx, -1);
        break;
      case Entry::CONTROL:
        if (e.ctrl) {
          GtkWidget* cw = e.ctrl->GetWidget();
          if (GtkWidget* p = gtk_widget_get_parent(cw))
            gtk_container_remove(GTK_CONTAINER(p), cw);
          gtk_widget_set_size_request(cw, e.ctrl_size.cx, e.ctrl_size.cy > 0 ? e.ctrl_size.cy : -1);
          gtk_box_pack_start(GTK_BOX(row), cw, FALSE, FALSE, 0);
          embedded_.push_back(GTK_WIDGET(g_object_ref(cw)));
        }
        continue;
      case Entry::BREAK: continue;
    }
    gtk_widget_show_all(w);
    gtk_box_pack_start(GTK_BOX(row), w, FALSE, FALSE, 0);
  }
  if (GetFrameOwner())
    GetFrameOwner()->RefreshLayout();
}

bool ToolBar::HotKey(dword key) { return proc_ && Bar::Scan(proc_, key); }

bool ToolBar::Activate(const String& text) {
  for (const Entry& e : GetEntries())
    if (e.enabled && e.kind == Entry::ITEM && e.text == text && e.action) {
      std::function<void()> a = e.action;
      a();
      return true;
    }
  return false;
}

int ToolBar::Height() const {
  if (rows_ == 0)
    return 0;
  int min = 0, nat = 0;
  gtk_widget_get_preferred_height(GetWidget(), &min, &nat);
  return nat;
}

void ToolBar::FrameLayout(Rect& r) {
  int h = std::min(Height(), r.Height());
  SetFrameRect(Rect(r.left, r.top, r.right, r.top + h));
  r.top += h;
}

void ToolBar::FrameAddSize(Size& sz) { sz.cy += Height(); }

} // namespace quibo
