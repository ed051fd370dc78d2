/*
 * Turns the entries that a Bar builder produces into GTK widgets, packed in horizontal rows inside
 * the bar's vertical box, and keeps them current. Set runs the builder and drops menu-only
 * entries. When the result has the same structure as the entries shown, only each button's image,
 * check state, tip and sensitivity are updated in place; otherwise Clear destroys the rows and
 * everything is built again. Each button has a ToolButtonState owned by states_; its address goes
 * to the button's signal handlers and also owns the button's repeat timers. Embedded controls keep
 * a reference while they sit in the bar.
 */
#include "platform/gui/tool_bar.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/image_gtk.h"
#include "platform/gui/timer.h"
#include "platform/gui/widgets.h"

#include <gtk/gtk.h>

namespace quibo {

// The state of one tool button, shared with its signals; updated in place by Set.
struct ToolButtonState {
  // RunAction runs nothing once the bar's shared flag has expired.
  std::weak_ptr<bool> alive;
  std::function<void()> action;
  bool repeat = false;
  bool updating = false; // the bar sets the check state: no action
  // Points at the bar's WhenHelp; entering or leaving a button calls it only when it is set and
  // the entry has a help text.
  std::function<void(const String&)>* help = nullptr;
  String help_text;
};

namespace {

GtkWidget* NewRows() {
  EnsureGui();
  return gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
}

void RunAction(ToolButtonState* t) {
  // gtk_toggle_button_set_active emits clicked, and UpdateButton sets updating around that call,
  // so setting the check state never runs the action.
  if (!t->alive.expired() && t->action && !t->updating) {
    std::function<void()> a = t->action; // the action may rebuild the bar
    a();
  }
}

void OnToolClicked(GtkButton*, gpointer p) {
  auto* t = static_cast<ToolButtonState*>(p);
  // A repeating button runs from pressed and its timer, so clicked (on release) would run it one
  // time too many.
  if (!t->repeat)
    RunAction(t);
}

// The next run is set before the action, which may rebuild the bar (Clear kills it then).
void RepeatTick(ToolButtonState* t) {
  // The key {t, 0} is owned by t, so OnToolReleased's KillTimeCallbacks(t) ends the chain: held,
  // the action runs on the press, after kRepeatDelay, then every kRepeatPeriod.
  SetTimeCallback(ToolBar::kRepeatPeriod, [t] { RepeatTick(t); }, {t, 0});
  RunAction(t);
}

// A repeating button runs on the press, again after a delay and then periodically while held.
void OnToolPressed(GtkButton*, gpointer p) {
  auto* t = static_cast<ToolButtonState*>(p);
  if (!t->repeat)
    return;
  SetTimeCallback(ToolBar::kRepeatDelay, [t] { RepeatTick(t); }, {t, 0});
  RunAction(t);
}

// Removes every timer of this state; a non-repeating button has none, so this does nothing for it.
void OnToolReleased(GtkButton*, gpointer p) { KillTimeCallbacks(p); }

gboolean OnToolEnter(GtkWidget*, GdkEvent*, gpointer p) {
  auto* t = static_cast<ToolButtonState*>(p);
  if (t->help && *t->help && !t->help_text.empty())
    (*t->help)(t->help_text);
  return FALSE;
}

gboolean OnToolLeave(GtkWidget*, GdkEvent*, gpointer p) {
  auto* t = static_cast<ToolButtonState*>(p);
  if (t->help && *t->help && !t->help_text.empty())
    (*t->help)(String());
  return FALSE;
}

// What makes widgets differ: kinds, check items, images or texts, embedded controls.
bool SameStructure(const std::vector<Bar::Entry>& a, const std::vector<Bar::Entry>& b) {
  // Two image entries that differ only in their image keep their widgets (UpdateButton swaps the
  // image), but two text-only entries with different texts force a rebuild, because a label is set
  // only on a fresh button.
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const Bar::Entry &x = a[i], &y = b[i];
    if (x.kind != y.kind || (x.check >= 0) != (y.check >= 0) || x.ctrl != y.ctrl ||
        x.ctrl_size != y.ctrl_size || x.repeat != y.repeat ||
        x.image.GetSize().IsEmpty() != y.image.GetSize().IsEmpty() ||
        (x.image.GetSize().IsEmpty() && x.text != y.text))
      return false;
  }
  return true;
}

String TipOf(const Bar::Entry& e) {
  String tip = e.tip.empty() ? e.text : e.tip;
  // For example, tip "Save" with a key gives "Save (" followed by the key's description and ")".
  if (e.key)
    tip += " (" + GetKeyDesc(e.key) + ")";
  return tip;
}

} // namespace

// The bar's widget is a vertical box, and each row is a horizontal box inside it.
ToolBar::ToolBar() : Ctrl(WRAPPER, NewRows()), alive_(std::make_shared<bool>(true)) {}

ToolBar::~ToolBar() {
  *alive_ = false;
  Clear();
}

void ToolBar::Clear() {
  // Embedded controls stay their owners'; take them out before the rows go.
  // (A reference of ours keeps each widget valid, also when its control went away.)
  for (GtkWidget* w : embedded_) {
    // Removing the control first keeps the destruction of its row from destroying a widget its
    // owner still uses.
    if (GtkWidget* p = gtk_widget_get_parent(w))
      gtk_container_remove(GTK_CONTAINER(p), w);
    g_object_unref(w);
  }
  embedded_.clear();
  GList* rows = gtk_container_get_children(GTK_CONTAINER(GetWidget()));
  for (GList* l = rows; l; l = l->next)
    gtk_widget_destroy(GTK_WIDGET(l->data));
  g_list_free(rows);
  // States own the repeat timers; killing them before the states are freed keeps a pending
  // RepeatTick from reaching a freed state.
  for (auto& s : states_)
    KillTimeCallbacks(s.get());
  states_.clear();
  buttons_.clear();
  shown_.clear();
  rows_ = 0;
}

ToolBar& ToolBar::MinButtonSize(Size sz) {
  min_button_ = sz;
  return *this;
}

void ToolBar::UpdateButton(size_t i, const Entry& e, bool fresh) {
  GtkWidget* w = buttons_[i];
  ToolButtonState* s = states_[i].get();
  s->action = e.action;
  s->help_text = e.help;
  if (fresh || !(e.image == shown_[i].image)) {
    if (GdkPixbuf* pb = ImageToPixbuf(e.image)) {
      gtk_button_set_image(GTK_BUTTON(w), gtk_image_new_from_pixbuf(pb));
      g_object_unref(pb);
    } else if (fresh) {
      // The text is shown only when the image gives no pixbuf, and only on a fresh button.
      gtk_button_set_label(GTK_BUTTON(w), e.text.c_str());
    }
  }
  if (e.check >= 0 && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w)) != (e.check > 0)) {
    s->updating = true;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), e.check > 0);
    s->updating = false;
  }
  String tip = TipOf(e);
  if (fresh || TipOf(shown_[i]) != tip)
    gtk_widget_set_tooltip_text(w, tip.c_str());
  if (fresh || gtk_widget_get_sensitive(w) != e.enabled)
    gtk_widget_set_sensitive(w, e.enabled);
}

void ToolBar::Set(std::function<void(Bar&)> proc) {
  proc_ = std::move(proc);
  ClearEntries();
  if (proc_)
    proc_(*this);
  std::erase_if(entries_, [](const Entry& e) { return e.menu_only; });
  // rows_ is 0 before the first build, so the first Set always builds.
  if (rows_ > 0 && SameStructure(shown_, entries_)) {
    // Only states changed: the widgets stay (an open list or a focused field is untouched).
    for (size_t i = 0; i < entries_.size(); ++i)
      if (buttons_[i])
        UpdateButton(i, entries_[i], false);
    shown_ = entries_;
    return;
  }
  Clear();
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
  shown_ = entries_;
  buttons_.assign(entries_.size(), nullptr);
  // Clear emptied states_, so every slot starts null and only buttons get a state.
  states_.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    // The first entry opens a row, and a break opens one without making a widget: with the entries
    // [BREAK, ITEM], the break opens the only row and the item goes into it.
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
        gtk_widget_set_size_request(w, min_button_.cx, min_button_.cy);
        buttons_[i] = w;
        states_[i] = std::make_unique<ToolButtonState>();
        ToolButtonState* s = states_[i].get();
        s->alive = alive_;
        s->repeat = e.repeat;
        s->help = &WhenHelp;
        UpdateButton(i, e, true);
        g_signal_connect(w, "clicked", G_CALLBACK(OnToolClicked), s);
        g_signal_connect(w, "pressed", G_CALLBACK(OnToolPressed), s);
        g_signal_connect(w, "released", G_CALLBACK(OnToolReleased), s);
        g_signal_connect(w, "enter-notify-event", G_CALLBACK(OnToolEnter), s);
        g_signal_connect(w, "leave-notify-event", G_CALLBACK(OnToolLeave), s);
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
          // A height of 0 or less asks for the control's natural height.
          gtk_widget_set_size_request(cw, e.ctrl_size.cx, e.ctrl_size.cy > 0 ? e.ctrl_size.cy : -1);
          gtk_box_pack_start(GTK_BOX(row), cw, FALSE, FALSE, 0);
          // This reference keeps the widget valid until Clear removes it from its row.
          embedded_.push_back(GTK_WIDGET(g_object_ref(cw)));
        }
        // No show_all here, so the control keeps its own visibility.
        continue;
      case Entry::BREAK: continue;
    }
    gtk_widget_show_all(w);
    gtk_box_pack_start(GTK_BOX(row), w, FALSE, FALSE, 0);
  }
  // The row count and so the height may have changed.
  if (GetFrameOwner())
    GetFrameOwner()->RefreshLayout();
}

GtkWidget* ToolBar::GetButtonWidget(int i) const {
  return i >= 0 && i < static_cast<int>(buttons_.size()) ? buttons_[i] : nullptr;
}

bool ToolBar::HotKey(dword key) { return proc_ && Bar::Scan(proc_, key); }

bool ToolBar::Activate(const String& text) {
  for (const Entry& e : GetEntries())
    if (e.enabled && e.kind == Entry::ITEM && (e.text == text || StripAccessKeys(e.text) == text) &&
        e.action) {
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
  // The bar never takes more than the height left in the frame.
  int h = std::min(Height(), r.Height());
  SetFrameRect(Rect(r.left, r.top, r.right, r.top + h));
  r.top += h;
}

void ToolBar::FrameAddSize(Size& sz) { sz.cy += Height(); }

} // namespace quibo
