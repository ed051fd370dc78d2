/*
 * Bars are built by running a builder function into a Bar, which only records entries: items,
 * submenus, separators, gaps, breaks and controls. These entries are then turned into GTK menus,
 * searched for a key, or walked along a path. A submenu is stored as its builder and rebuilt each
 * time it is shown, scanned or activated, with nesting cut off at a fixed depth. A pop-up menu
 * records the chosen action and runs it only after the menu is gone and its nested event loop has
 * ended, while menu bar items run their action at once. MenuBar wraps a GTK menu bar whose top
 * items are rebuilt by Set and whose submenus refill each time they show.
 */
#include "platform/gui/widgets/bar.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/image_gtk.h"
#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

// ----- Bar -----

Bar::Item Bar::Add(bool enable, const String& text, const Image& image, std::function<void()> action) {
  // Each Add records one entry and returns an Item holding this bar and the entry's index, so the
  // Item can refer back to that entry.
  Entry e;
  e.kind = Entry::ITEM;
  e.text = text;
  e.image = image;
  e.enabled = enable;
  e.action = std::move(action);
  entries_.push_back(std::move(e));
  return Item(this, static_cast<int>(entries_.size()) - 1);
}

// The short forms fill in true for the enabled state and an empty Image.
Bar::Item Bar::Add(const String& text, std::function<void()> action) {
  return Add(true, text, Image(), std::move(action));
}

Bar::Item Bar::Add(const String& text, const Image& image, std::function<void()> action) {
  return Add(true, text, image, std::move(action));
}

Bar::Item Bar::Add(bool enable, const String& text, std::function<void()> action) {
  return Add(enable, text, Image(), std::move(action));
}

Bar::Item Bar::AddMenu(bool enable, const String& text, const Image& image, std::function<void()> action) {
  Item item = Add(enable, text, image, std::move(action));
  entries_.back().menu_only = true;
  return item;
}

Bar::Item Bar::AddMenu(const String& text, std::function<void()> action) {
  return AddMenu(true, text, Image(), std::move(action));
}

Bar::Item Bar::AddMenu(const String& text, const Image& image, std::function<void()> action) {
  return AddMenu(true, text, image, std::move(action));
}

Bar::Item Bar::Sub(bool enable, const String& text, std::function<void(Bar&)> proc) {
  Entry e;
  e.kind = Entry::SUB;
  e.text = text;
  e.enabled = enable;
  // The submenu's entries are not built here. The builder runs each time the submenu is needed.
  e.sub = std::move(proc);
  entries_.push_back(std::move(e));
  return Item(this, static_cast<int>(entries_.size()) - 1);
}

Bar::Item Bar::Sub(const String& text, std::function<void(Bar&)> proc) {
  return Sub(true, text, std::move(proc));
}

void Bar::Separator() {
  Entry e;
  e.kind = Entry::SEPARATOR;
  entries_.push_back(std::move(e));
}

void Bar::Gap(int size) {
  Entry e;
  e.kind = Entry::GAP;
  e.ctrl_size = Size(size, 0);
  entries_.push_back(std::move(e));
}

void Bar::Break() {
  Entry e;
  e.kind = Entry::BREAK;
  entries_.push_back(std::move(e));
}

void Bar::AddCtrl(Ctrl& ctrl, int cx, int cy) {
  Entry e;
  e.kind = Entry::CONTROL;
  // The control is held by pointer, and the bar does not own it.
  e.ctrl = &ctrl;
  e.ctrl_size = Size(cx, cy);
  entries_.push_back(std::move(e));
}

namespace {

// The entry's action found by key in a built bar, with submenus, depth-limited against
// builders that nest themselves.
std::function<void()> FindKey(const Bar& bar, dword key, int depth) {
  for (const Bar::Entry& e : bar.GetEntries()) {
    // Disabled entries are skipped, and so is everything under a disabled submenu.
    if (!e.enabled)
      continue;
    // An item matches when any of its keys equals the code, and the first match in entry order
    // wins.
    if (e.kind == Bar::Entry::ITEM && e.action &&
        std::find(e.keys.begin(), e.keys.end(), key) != e.keys.end())
      return e.action;
    if (e.kind == Bar::Entry::SUB && e.sub && depth < 8) {
      // Each submenu is built fresh into a CollectingBar and searched one level deeper.
      CollectingBar sub;
      e.sub(sub);
      if (auto a = FindKey(sub, key, depth + 1))
        return a;
    }
  }
  return nullptr;
}

} // namespace

bool Bar::Scan(const std::function<void(Bar&)>& proc, dword key) {
  // A missing builder or a zero key matches nothing.
  if (!proc || !key)
    return false;
  CollectingBar bar;
  proc(bar);
  // The found action comes back as a copy of the entry's function.
  std::function<void()> action = FindKey(bar, key, 0);
  if (!action)
    return false;
  action();
  return true;
}

// ----- GTK menus -----

namespace {

struct MenuRun {
  // chosen holds the action picked in a pop-up, and done ends the nested event loop.
  std::function<void()> chosen;
  bool done = false;
};

// Key code back to a GDK key value and modifiers, for the shown accelerator.
void KeyToAccel(dword key, guint& keyval, GdkModifierType& mods) {
  // Each modifier bit maps onto one GDK mask, with Alt as GDK's first modifier.
  int m = 0;
  if (key & K_SHIFT)
    m |= GDK_SHIFT_MASK;
  if (key & K_CTRL)
    m |= GDK_CONTROL_MASK;
  if (key & K_ALT)
    m |= GDK_MOD1_MASK;
  mods = GdkModifierType(m);
  dword code = key & K_KEYMASK;
  // A few keys have GDK names of their own. Codes at or above K_DELTA become the GDK key value
  // code - K_DELTA, and smaller codes are characters converted by gdk_unicode_to_keyval.
  switch (code) {
    case K_BACKSPACE: keyval = GDK_KEY_BackSpace; return;
    case K_TAB: keyval = GDK_KEY_Tab; return;
    case K_ENTER: keyval = GDK_KEY_Return; return;
    case K_ESCAPE: keyval = GDK_KEY_Escape; return;
    default: break;
  }
  keyval = code >= K_DELTA ? code - K_DELTA : gdk_unicode_to_keyval(code);
}

using ChooseFn = std::function<void(const std::function<void()>&)>;

void OnItemActivate(GtkMenuItem*, gpointer data) {
  // data pairs the menu's choose function with the item's action. choose decides whether the
  // action runs now or after the menu closes.
  auto* pair = static_cast<std::pair<ChooseFn, std::function<void()>>*>(data);
  pair->first(pair->second);
}

void OnHelp(GtkMenuItem* item, gpointer data) {
  // The help text stored on the item goes to WhenHelp when the item is highlighted, and an empty
  // text follows when the item is left.
  auto* help = static_cast<std::function<void(const String&)>*>(data);
  if (*help)
    (*help)(static_cast<const char*>(g_object_get_data(G_OBJECT(item), "quibo-help")));
}

void OnHelpEnd(GtkMenuItem*, gpointer data) {
  auto* help = static_cast<std::function<void(const String&)>*>(data);
  if (*help)
    (*help)(String());
}

GtkWidget* MakeMenu(const Bar& bar, const ChooseFn& choose, std::function<void(const String&)>* help,
                    int depth);

GtkWidget* MakeItem(const Bar::Entry& e, const ChooseFn& choose, std::function<void(const String&)>* help,
                    int depth) {
  // check is negative for plain items. Otherwise the item is a check or radio item, active when
  // check is above zero.
  GtkWidget* item = e.check >= 0 ? gtk_check_menu_item_new() : gtk_menu_item_new();
  if (e.check >= 0) {
    gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(item), e.radio);
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), e.check > 0);
  }
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  // An image is shown only when it has a size. The pixbuf's own reference is dropped once the
  // GtkImage has taken one.
  if (!e.image.GetSize().IsEmpty())
    if (GdkPixbuf* pb = ImageToPixbuf(e.image)) {
      gtk_container_add(GTK_CONTAINER(box), gtk_image_new_from_pixbuf(pb));
      g_object_unref(pb);
    }
  // The accel label only displays the key. No accelerator is registered here.
  GtkWidget* label = gtk_accel_label_new(MnemonicText(e.text).c_str());
  gtk_label_set_use_underline(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_widget_set_hexpand(label, TRUE);
  if (e.key) {
    guint keyval = 0;
    GdkModifierType mods;
    KeyToAccel(e.key, keyval, mods);
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), keyval, mods);
  }
  gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(item), box);
  gtk_widget_set_sensitive(item, e.enabled);
  if (!e.tip.empty())
    gtk_widget_set_tooltip_text(item, e.tip.c_str());
  if (help) {
    // The help text is copied onto the item and freed together with it.
    g_object_set_data_full(G_OBJECT(item), "quibo-help", g_strdup(e.help.c_str()), g_free);
    g_signal_connect(item, "select", G_CALLBACK(OnHelp), help);
    g_signal_connect(item, "deselect", G_CALLBACK(OnHelpEnd), help);
  }
  if (e.kind == Bar::Entry::SUB) {
    // A submenu is built right here, along with its parent. Past the depth limit an item gets no
    // submenu.
    if (e.sub && depth < 8) {
      CollectingBar sub;
      e.sub(sub);
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), MakeMenu(sub, choose, help, depth + 1));
    }
  } else if (e.action) {
    // Each connection owns a heap copy of choose and the action. The destroy notifier deletes it
    // when the handler is disconnected, which happens at the latest when the item is destroyed.
    auto* pair = new std::pair<ChooseFn, std::function<void()>>(choose, e.action);
    g_signal_connect_data(
        item, "activate", G_CALLBACK(OnItemActivate), pair,
        [](gpointer p, GClosure*) { delete static_cast<std::pair<ChooseFn, std::function<void()>>*>(p); },
        GConnectFlags(0));
  }
  gtk_widget_show_all(item);
  return item;
}

// Puts the bar's items into an empty menu.
void FillMenu(GtkWidget* menu, const Bar& bar, const ChooseFn& choose,
              std::function<void(const String&)>* help, int depth) {
  // Break starts a new column: the items are then placed in a grid of columns.
  bool columns = std::any_of(bar.GetEntries().begin(), bar.GetEntries().end(),
                             [](const Bar::Entry& e) { return e.kind == Bar::Entry::BREAK; });
  // Without a Break, items are appended in one column. With one, each item is attached to a grid
  // cell. Example: A, B, Break, C puts A and B in column 0 at rows 0 and 1, and C in column 1 at
  // row 0.
  guint column = 0, row = 0;
  auto put = [&](GtkWidget* item) {
    if (columns)
      gtk_menu_attach(GTK_MENU(menu), item, column, column + 1, row, row + 1);
    else
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    ++row;
  };
  bool last_separator = true; // no separator at the top
  for (const Bar::Entry& e : bar.GetEntries()) {
    if (e.kind == Bar::Entry::BREAK) {
      // A Break on an empty column opens no new one, so two Breaks in a row give a single new
      // column.
      if (row > 0)
        ++column;
      row = 0;
      last_separator = true;
      continue;
    }
    if (e.kind == Bar::Entry::SEPARATOR) {
      // A separator is dropped at the top of a column and right after another separator.
      if (!last_separator) {
        GtkWidget* sep = gtk_separator_menu_item_new();
        gtk_widget_show(sep);
        put(sep);
        last_separator = true;
      }
      continue;
    }
    // Gaps and controls have no menu form and are left out.
    if (e.kind != Bar::Entry::ITEM && e.kind != Bar::Entry::SUB)
      continue;
    put(MakeItem(e, choose, help, depth));
    last_separator = false;
  }
}

GtkWidget* MakeMenu(const Bar& bar, const ChooseFn& choose, std::function<void(const String&)>* help,
                    int depth) {
  GtkWidget* menu = gtk_menu_new();
  FillMenu(menu, bar, choose, help, depth);
  return menu;
}

bool ActivatePath(const Bar& bar, const String& path, int depth) {
  // The path is split at the first slash. "File/Open" looks for an entry "File" and then for
  // "Open" in its submenu. A name matches either the text or the text with its access keys
  // removed.
  size_t slash = path.find('/');
  String head = path.substr(0, slash);
  for (const Bar::Entry& e : bar.GetEntries()) {
    if (!e.enabled || (e.text != head && StripAccessKeys(e.text) != head))
      continue;
    // The last part of the path must name an item with an action. The action is copied before it
    // runs.
    if (slash == String::npos && e.kind == Bar::Entry::ITEM && e.action) {
      std::function<void()> a = e.action;
      a();
      return true;
    }
    if (slash != String::npos && e.kind == Bar::Entry::SUB && e.sub && depth < 8) {
      CollectingBar sub;
      e.sub(sub);
      // Only the first matching submenu is tried, and its result is returned even when it fails.
      return ActivatePath(sub, path.substr(slash + 1), depth + 1);
    }
  }
  return false;
}

struct SubData {
  // Holds copies of the builder and choose, plus the menu bar whose WhenHelp the items report to.
  // It is freed together with the show handler.
  std::function<void(Bar&)> proc;
  ChooseFn choose;
  MenuBar* bar;
};

// A menu of the menu bar is built as it shows, before GTK sizes and places it, into the
// item's one submenu (a submenu put in its place while GTK pops the old one up would leave
// the old one's pop-up window on the screen).
void OnSubShow(GtkWidget* menu, gpointer p) {
  SubData* d = static_cast<SubData*>(p);
  // The previous content is destroyed first, so each show reflects the builder's current state.
  GList* old = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* l = old; l; l = l->next)
    gtk_widget_destroy(GTK_WIDGET(l->data));
  g_list_free(old);
  CollectingBar sub;
  d->proc(sub);
  // The new items report their help text to the bar's WhenHelp.
  FillMenu(menu, sub, d->choose, &d->bar->WhenHelp, 1);
}

void OnPopUpDeactivate(GtkMenuShell*, gpointer p) {
  *static_cast<bool*>(p) = true;
  WakeEventLoop();
}

using ItemAction = std::pair<ChooseFn, std::function<void()>>;

// GTK runs a menu bar's top-level item without submenu only when the button is held longer
// than its click-to-open time; a plain click must run it too.
gboolean OnMenuBarRelease(GtkWidget* bar, GdkEventButton* e, gpointer) {
  // Only the left button is handled here. Other buttons go on to GTK.
  if (e->button != 1)
    return FALSE;
  // A menu item takes the pointer in an input window of its own.
  gpointer owner = nullptr;
  gdk_window_get_user_data(e->window, &owner);
  // The release must fall on an enabled item of this bar and inside that item's window. Otherwise
  // GTK handles it.
  if (!owner || !GTK_IS_MENU_ITEM(owner) || gtk_widget_get_parent(GTK_WIDGET(owner)) != bar ||
      !gtk_widget_is_sensitive(GTK_WIDGET(owner)) || e->x < 0 || e->y < 0 ||
      e->x >= gdk_window_get_width(e->window) || e->y >= gdk_window_get_height(e->window))
    return FALSE;
  // Only top items with an action and no submenu carry this data, which MenuBar::Set attaches.
  auto* hit = static_cast<ItemAction*>(g_object_get_data(G_OBJECT(owner), "quibo-top-action"));
  if (!hit)
    return FALSE;
  ItemAction run = *hit; // the action may rebuild the bar
  // The bar's menu mode ends before the action runs.
  gtk_menu_shell_deactivate(GTK_MENU_SHELL(bar));
  run.first(run.second);
  // TRUE keeps GTK from handling the same release again.
  return TRUE;
}

GtkWidget* NewMenuBarWidget() {
  EnsureGui();
  GtkWidget* bar = gtk_menu_bar_new();
  g_signal_connect(bar, "button-release-event", G_CALLBACK(OnMenuBarRelease), nullptr);
  return bar;
}

} // namespace

// alive_ is shared with the choose functions through a weak pointer, so actions held in GTK
// closures can tell whether the bar still exists.
MenuBar::MenuBar() : Ctrl(WRAPPER, NewMenuBarWidget()), alive_(std::make_shared<bool>(true)) {}

MenuBar::~MenuBar() { *alive_ = false; }

void MenuBar::Set(std::function<void(Bar&)> proc) {
  // The builder is kept for HotKey and Activate. All old top items are destroyed, which also frees
  // their stored data through the destroy notifiers.
  proc_ = std::move(proc);
  GtkWidget* bar = GetWidget();
  GList* children = gtk_container_get_children(GTK_CONTAINER(bar));
  for (GList* l = children; l; l = l->next)
    gtk_widget_destroy(GTK_WIDGET(l->data));
  g_list_free(children);
  CollectingBar top;
  if (proc_)
    proc_(top);
  std::weak_ptr<bool> alive = alive_;
  ChooseFn choose = [alive](const std::function<void()>& action) {
    // Menu bar items run at once: the menu is already closing.
    if (!alive.expired() && action)
      action();
  };
  for (const Entry& e : top.GetEntries()) {
    if (e.kind != Entry::SUB && e.kind != Entry::ITEM)
      continue;
    // Top entries get only a mnemonic label. Images, keys and check states are not shown at this
    // level.
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(MnemonicText(e.text).c_str());
    gtk_widget_set_sensitive(item, e.enabled);
    if (e.kind == Entry::SUB && e.sub) {
      // Built when it opens: the menu is refilled each time it shows.
      GtkWidget* menu = gtk_menu_new();
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
      // The SubData is freed when the show handler goes away along with the menu.
      auto* data = new SubData{e.sub, choose, this};
      g_signal_connect_data(
          menu, "show", G_CALLBACK(OnSubShow), data,
          [](gpointer p, GClosure*) { delete static_cast<SubData*>(p); }, GConnectFlags(0));
    } else if (e.action) {
      auto* pair = new ItemAction(choose, e.action);
      g_signal_connect_data(
          item, "activate", G_CALLBACK(OnItemActivate), pair,
          [](gpointer p, GClosure*) { delete static_cast<ItemAction*>(p); }, GConnectFlags(0));
      // The release handler shares this same pair and runs it on a plain click. The pair lives as
      // long as the activate connection.
      g_object_set_data(G_OBJECT(item), "quibo-top-action", pair);
    }
    gtk_widget_show(item);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
  }
  // The frame owner lays out again because the bar's height may change with its items.
  if (GetFrameOwner())
    GetFrameOwner()->RefreshLayout();
}

// Keys are matched against a bar freshly built from the stored builder. Without a builder nothing
// matches.
bool MenuBar::HotKey(dword key) { return proc_ && Bar::Scan(proc_, key); }

void MenuBar::Execute() { Popup(nullptr); }

void MenuBar::ExecuteAt(const Rect& at) { Popup(&at); }

void MenuBar::Popup(const Rect* at) {
  // The opener's mouse mode ends (a capture taken by RightDown never outlives the menu).
  CancelMouseMode();
  // When a menu hook is set, it receives the menu instead of GTK showing it.
  if (const MenuHook& hook = GetMenuHook()) {
    hook(*this);
    return;
  }
  // run is shared with choose, which only records the action, so the chosen action outlives the
  // GTK closures.
  auto run = std::make_shared<MenuRun>();
  ChooseFn choose = [run](const std::function<void()>& action) { run->chosen = action; };
  GtkWidget* menu = MakeMenu(*this, choose, &WhenHelp, 0);
  // Sinking the floating reference lets this function destroy and release the menu itself.
  g_object_ref_sink(menu);
  g_signal_connect(menu, "deactivate", G_CALLBACK(OnPopUpDeactivate), &run->done);
  GdkEvent* current = gtk_get_current_event();
  // The menu is placed relative to the active top window. Without one, only the current event can
  // place it.
  TopWindow* owner = TopWindow::GetActiveWindow();
  GdkWindow* gw = owner ? gtk_widget_get_window(GTK_WIDGET(owner->GetGtkWindow())) : nullptr;
  if (at && gw) {
    gint ox = 0, oy = 0;
    gdk_window_get_origin(gw, &ox, &oy);
    // The screen rectangle becomes window-relative by subtracting the window's origin, and zero
    // sizes are raised to 1. Example: (300, 200) with the window at (100, 50) gives (200, 150).
    GdkRectangle r{at->left - ox, at->top - oy, std::max(at->Width(), 1), std::max(at->Height(), 1)};
    // GTK takes the grab's device and time from the event that opened the menu (the key).
    GdkEvent* trigger = current ? current : gdk_event_new(GDK_KEY_PRESS);
    // A made-up key press on the keyboard device stands in when no event is current.
    // gdk_event_free releases the window reference it takes.
    if (!current) {
      trigger->key.window = GDK_WINDOW(g_object_ref(gw));
      trigger->key.time = GDK_CURRENT_TIME;
      gdk_event_set_device(trigger,
                           gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(gw))));
    }
    // The menu's top-left corner goes to the rectangle's bottom-left, so the menu opens below it.
    gtk_menu_popup_at_rect(GTK_MENU(menu), gw, &r, GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
  } else if (current) {
    // When opened from a click, the menu appears at the pointer.
    gtk_menu_popup_at_pointer(GTK_MENU(menu), current);
    gdk_event_free(current);
  } else if (gw) {
    gint x = 0, y = 0;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gw));
    gdk_window_get_device_position(gw, gdk_seat_get_pointer(seat), &x, &y, nullptr);
    GdkRectangle r{x, y, 1, 1};
    // GTK wants an event that opened the menu; a press at the pointer stands for it.
    GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
    trigger->button.window = GDK_WINDOW(g_object_ref(gw));
    trigger->button.x = x;
    trigger->button.y = y;
    trigger->button.button = 3;
    trigger->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(trigger, gdk_seat_get_pointer(seat));
    // Without a current event, the pointer's position in the active window places the menu below
    // and to the right of the pointer.
    gtk_menu_popup_at_rect(GTK_MENU(menu), gw, &r, GDK_GRAVITY_SOUTH_EAST, GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
  } else {
    // With no window and no event, nothing is shown and the loop below ends at once.
    run->done = true;
  }
  // A menu that did not show would never deactivate, so the run is marked done at once.
  if (!gtk_widget_get_visible(menu))
    run->done = true;
  // A nested event loop runs until deactivate marks the run done.
  RunEventLoop([run] { return run->done; });
  // The handler is disconnected before the menu is destroyed, so destroying the menu signals
  // nothing more into the run.
  g_signal_handlers_disconnect_by_data(menu, &run->done);
  gtk_widget_destroy(menu);
  g_object_unref(menu);
  // The action runs once the menu is gone, so it may open dialogs of its own.
  if (run->chosen)
    run->chosen();
}

void MenuBar::Execute(const std::function<void(Bar&)>& proc) {
  // A throwaway MenuBar collects the builder's entries as its own and pops them up. It is
  // destroyed once the menu is done.
  MenuBar menu;
  if (proc)
    proc(menu);
  menu.Execute();
}

bool MenuBar::Activate(const String& path) {
  // Without a builder, the bar's own entries, as filled in Execute, are searched.
  if (!proc_)
    return ActivatePath(*this, path, 0);
  CollectingBar top; // a menu-bar frame filled by Set keeps its proc, not entries
  proc_(top);
  return ActivatePath(top, path, 0);
}

int MenuBar::BarHeight() const {
  int min = 0, nat = 0;
  // Uses the bar's natural height, as GTK would lay it out.
  gtk_widget_get_preferred_height(GetWidget(), &min, &nat);
  return nat;
}

void MenuBar::FrameLayout(Rect& r) {
  // The bar takes a strip at the top of the frame area, no taller than the area, and the rest of
  // the area stays below it.
  int h = std::min(BarHeight(), r.Height());
  SetFrameRect(Rect(r.left, r.top, r.right, r.top + h));
  r.top += h;
}

// The bar's height is added on top of the inner size.
void MenuBar::FrameAddSize(Size& sz) { sz.cy += BarHeight(); }

} // namespace quibo
