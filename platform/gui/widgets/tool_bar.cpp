#include "platform/gui/widgets/tool_bar.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/image_gtk.h"
#include "platform/gui/keys.h"
#include "platform/gui/timer.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

// The state of one tool button, shared with its signals; updated in place by Set.
struct ToolButtonState {
  std::weak_ptr<bool> alive;
  std::function<void()> action;
  bool repeat = false;
  bool updating = false; // the bar sets the check state: no action
  std::function<void(const String&)>* help = nullptr;
  String help_text;
};

namespace {

// Room around and between the items (pixels).
constexpr int kMargin = 2;         // left and right of each row
constexpr int kSpacing = 2;        // between two items of a row
constexpr int kRowPadding = 1;     // above and below each row
constexpr int kSeparatorSpace = 3; // left and right of a separator line

// Entries in a tool bar get narrow side padding: the callers size them for their text
// (a font height in 50 pixels), which the theme's padding and a drop arrow would clip.
constexpr const char* kToolBarCss = "#quibo-toolbar entry { padding-left: 3px; padding-right: 3px; }";

// The items lie where the bar's layout puts them (ToolBar::OnAllocate).
GtkWidget* NewItemArea() {
  EnsureGui();
  static bool styled = false;
  if (!styled) {
    styled = true;
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, kToolBarCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
  }
  GtkWidget* area = gtk_fixed_new();
  gtk_widget_set_name(area, "quibo-toolbar");
  return area;
}

bool IsSpacer(const Bar::Entry& e) { return e.kind == Bar::Entry::SEPARATOR || e.kind == Bar::Entry::GAP; }

void RunAction(ToolButtonState* t) {
  if (!t->alive.expired() && t->action && !t->updating) {
    std::function<void()> a = t->action; // the action may rebuild the bar
    a();
  }
}

void OnToolClicked(GtkButton*, gpointer p) {
  auto* t = static_cast<ToolButtonState*>(p);
  if (!t->repeat)
    RunAction(t);
}

// The next run is set before the action, which may rebuild the bar (Clear kills it then).
void RepeatTick(ToolButtonState* t) {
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
  if (e.key)
    tip += " (" + GetKeyDesc(e.key) + ")";
  return tip;
}

} // namespace

ToolBar::ToolBar() : Ctrl(WRAPPER, NewItemArea()), alive_(std::make_shared<bool>(true)) {
  g_signal_connect_after(GetWidget(), "size-allocate", G_CALLBACK(OnAllocate), this);
}

ToolBar::~ToolBar() {
  *alive_ = false;
  g_signal_handlers_disconnect_by_data(GetWidget(), this);
  Clear();
}

void ToolBar::Clear(const std::vector<GtkWidget*>& keep) {
  // Embedded controls stay their owners'; take them out before the rows go, except those
  // that stay in the bar: taken out, a focused field would lose the focus.
  // (A reference of ours keeps each widget valid, also when its control went away.)
  std::vector<GtkWidget*> kept;
  for (GtkWidget* w : embedded_) {
    GtkWidget* p = gtk_widget_get_parent(w);
    if (p == GetWidget() && std::find(keep.begin(), keep.end(), w) != keep.end()) {
      kept.push_back(w);
      continue;
    }
    if (p)
      gtk_container_remove(GTK_CONTAINER(p), w);
    g_object_unref(w);
  }
  embedded_ = std::move(kept);
  GList* items = gtk_container_get_children(GTK_CONTAINER(GetWidget()));
  for (GList* l = items; l; l = l->next)
    if (std::find(embedded_.begin(), embedded_.end(), GTK_WIDGET(l->data)) == embedded_.end())
      gtk_widget_destroy(GTK_WIDGET(l->data));
  g_list_free(items);
  for (auto& s : states_)
    KillTimeCallbacks(s.get());
  states_.clear();
  buttons_.clear();
  items_.clear();
  shown_.clear();
  placement_ = Placement();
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
  // GTK gives a button made insensitive while held no "released": its repeat ends here.
  if (!e.enabled)
    KillTimeCallbacks(s);
}

void ToolBar::Set(std::function<void(Bar&)> proc) {
  proc_ = std::move(proc);
  ClearEntries();
  if (proc_)
    proc_(*this);
  std::erase_if(entries_, [](const Entry& e) { return e.menu_only; });
  if (!shown_.empty() && SameStructure(shown_, entries_)) {
    // Only states changed: the widgets stay (an open list or a focused field is untouched).
    for (size_t i = 0; i < entries_.size(); ++i)
      if (buttons_[i])
        UpdateButton(i, entries_[i], false);
    bool resized = false; // an image of another size moves the items
    for (size_t i = 0; i < entries_.size(); ++i)
      resized = resized || entries_[i].image.GetSize() != shown_[i].image.GetSize();
    shown_ = entries_;
    if (resized) {
      placement_ = Placement();
      if (GetFrameOwner())
        GetFrameOwner()->RefreshLayout();
    }
    return;
  }
  std::vector<GtkWidget*> keep;
  for (const Entry& e : entries_)
    if (e.kind == Entry::CONTROL && e.ctrl)
      keep.push_back(e.ctrl->GetBox());
  Clear(keep);
  shown_ = entries_;
  buttons_.assign(entries_.size(), nullptr);
  items_.assign(entries_.size(), nullptr);
  states_.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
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
        gtk_widget_set_margin_start(w, kSeparatorSpace);
        gtk_widget_set_margin_end(w, kSeparatorSpace);
        break;
      case Entry::GAP:
        w = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
        gtk_widget_set_size_request(w, e.ctrl_size.cx, -1);
        break;
      case Entry::CONTROL:
        if (e.ctrl) {
          GtkWidget* cw = e.ctrl->GetBox();
          if (std::find(embedded_.begin(), embedded_.end(), cw) == embedded_.end()) { // not kept
            if (GtkWidget* p = gtk_widget_get_parent(cw))
              gtk_container_remove(GTK_CONTAINER(p), cw);
            gtk_fixed_put(GTK_FIXED(GetWidget()), cw, 0, 0);
            embedded_.push_back(GTK_WIDGET(g_object_ref(cw)));
          }
          gtk_widget_set_size_request(cw, e.ctrl_size.cx, e.ctrl_size.cy > 0 ? e.ctrl_size.cy : -1);
          items_[i] = cw;
        }
        continue;
      case Entry::BREAK: continue;
    }
    gtk_widget_show_all(w);
    gtk_fixed_put(GTK_FIXED(GetWidget()), w, 0, 0);
    items_[i] = w;
  }
  if (GetFrameOwner())
    GetFrameOwner()->RefreshLayout();
}

// Items run from left to right and wrap to a new row where the next one would pass the
// width; Break always starts one. A separator or gap is not shown at a row's start or end.
// Buttons and separators take the row's height; other items are centred in it.
const ToolBar::Placement& ToolBar::Place(int width) const {
  if (placement_.width == width)
    return placement_;
  Placement p;
  p.width = width;
  p.items.assign(items_.size(), Rect(0, 0, 0, 0));
  std::vector<int> row_of(items_.size(), -1);
  std::vector<int> row_height;
  std::vector<Size> sizes(items_.size());
  int row = 0, x = kMargin, last = -1; // last: the row's last shown item
  auto end_row = [&] {
    if (last >= 0 && IsSpacer(shown_[last]))
      row_of[last] = -1;
    if (last >= 0)
      ++row;
    x = kMargin;
    last = -1;
  };
  for (size_t i = 0; i < items_.size(); ++i) {
    const Entry& e = shown_[i];
    if (e.kind == Entry::BREAK) {
      end_row();
      continue;
    }
    GtkWidget* w = items_[i];
    if (!w || gtk_widget_get_parent(w) != GetWidget()) // an embedded control that went away
      continue;
    GtkRequisition min, nat;
    gtk_widget_get_preferred_size(w, &min, &nat);
    Size sz(nat.width, nat.height);
    if (e.kind == Entry::CONTROL) {
      sz.cx = std::max(min.width, e.ctrl_size.cx);
      if (e.ctrl_size.cy > 0)
        sz.cy = std::max(min.height, e.ctrl_size.cy);
    }
    sizes[i] = sz;
    bool spacer = IsSpacer(e);
    if (last < 0 && spacer)
      continue;
    if (width > 0 && last >= 0 && x + sz.cx > width - kMargin) {
      end_row();
      if (spacer)
        continue;
    }
    row_of[i] = row;
    p.items[i] = Rect(x, 0, x + sz.cx, 0);
    x += sz.cx + kSpacing;
    last = static_cast<int>(i);
  }
  end_row();
  p.rows = row;
  row_height.assign(p.rows, 0);
  for (size_t i = 0; i < items_.size(); ++i)
    if (row_of[i] >= 0)
      row_height[row_of[i]] = std::max(row_height[row_of[i]], sizes[i].cy);
  std::vector<int> row_top(p.rows, 0);
  int y = 0;
  for (int r = 0; r < p.rows; ++r) {
    row_top[r] = y + kRowPadding;
    y += row_height[r] + 2 * kRowPadding;
  }
  p.height = y;
  for (size_t i = 0; i < items_.size(); ++i) {
    Rect& rc = p.items[i];
    if (row_of[i] < 0) {
      rc = Rect(0, 0, 0, 0);
      continue;
    }
    int top = row_top[row_of[i]], h = row_height[row_of[i]];
    if (buttons_[i] || shown_[i].kind == Entry::SEPARATOR) {
      rc.top = top;
      rc.bottom = top + h;
    } else {
      rc.top = top + (h - sizes[i].cy) / 2;
      rc.bottom = rc.top + sizes[i].cy;
    }
  }
  placement_ = std::move(p);
  return placement_;
}

// A container's part: each item goes where the layout at the bar's width puts it.
void ToolBar::OnAllocate(GtkWidget*, void* allocation, void* self) {
  auto* a = static_cast<GtkAllocation*>(allocation);
  auto* bar = static_cast<ToolBar*>(self);
  const Placement& p = bar->Place(bar->laid_width_ > 0 ? bar->laid_width_ : a->width);
  for (size_t i = 0; i < bar->items_.size(); ++i) {
    GtkWidget* w = bar->items_[i];
    if (!w || gtk_widget_get_parent(w) != bar->GetWidget())
      continue;
    const Rect& r = p.items[i];
    bool shown = !r.IsEmpty();
    gtk_widget_set_child_visible(w, shown);
    if (shown) {
      GtkAllocation ca{a->x + r.left, a->y + r.top, r.Width(), r.Height()};
      gtk_widget_size_allocate(w, &ca);
    }
  }
}

int ToolBar::GetRowCount() const { return Place(laid_width_).rows; }

Rect ToolBar::GetItemRect(int i) const {
  const Placement& p = Place(laid_width_);
  return i >= 0 && i < static_cast<int>(p.items.size()) ? p.items[i] : Rect(0, 0, 0, 0);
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

int ToolBar::Height(int width) const { return Place(width).height; }

void ToolBar::FrameLayout(Rect& r) {
  laid_width_ = r.Width();
  placement_ = Placement(); // the items' sizes may have changed since
  int h = std::min(Height(laid_width_), r.Height());
  SetFrameRect(Rect(r.left, r.top, r.right, r.top + h));
  r.top += h;
}

// The items wrap at the width asked for; without one, at the width of the last layout.
void ToolBar::FrameAddSize(Size& sz) { sz.cy += Height(sz.cx > 0 ? sz.cx : laid_width_); }

} // namespace quibo
