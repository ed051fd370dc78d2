/*
 * Gives an entry field a drop-down history of values. Attach adds a down-arrow icon to a GTK
 * entry, and pressing the icon runs DropPush. DropPush turns the values into row texts and offers
 * them either to the pop-up hook or in a GTK menu under the field. The chosen row goes into the
 * field through UserChoose. AddHistory keeps the list most recent first, without duplicates, and
 * SerializeList stores or loads it.
 */
#include "platform/gui/drop_choice.h"

#include "platform/core/value_stream.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/test_hooks.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

namespace {

// Longest list a stored history may claim (a damaged count must not allocate).
constexpr int kMaxStoredEntries = 10000;

// Format wins when it is set. Otherwise a null value shows as empty text, a text value as its own
// string and any other value through ToString.
String EntryText(const DropChoice& dc, const Value& v) {
  if (dc.Format)
    return dc.Format(v);
  if (IsNull(v))
    return String();
  return v.IsText() ? v.GetString() : v.ToString();
}

void OnIconPress(GtkEntry*, GtkEntryIconPosition pos, GdkEvent*, gpointer data) {
  if (pos == GTK_ENTRY_ICON_SECONDARY)
    static_cast<DropChoice*>(data)->DropPush();
}

// The state of one open list, shared with its items' signals.
struct ChoiceRun {
  // done ends the nested event loop; chosen stays -1 when the menu closes without an item being
  // activated.
  bool done = false;
  int chosen = -1;
};

void OnItemActivate(GtkMenuItem* item, gpointer data) {
  // Reads the row index that was stored on the item when the menu was built.
  static_cast<ChoiceRun*>(data)->chosen = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "quibo-row"));
}

void OnListDeactivate(GtkMenuShell*, gpointer data) { static_cast<ChoiceRun*>(data)->done = true; }

} // namespace

void DropChoice::Attach(Ctrl& field) {
  field_ = &field;
  GtkWidget* w = field.GetWidget();
  // A widget that is not an entry keeps the field link but gets no icon, so the list opens only
  // when DropPush is called directly.
  if (!GTK_IS_ENTRY(w))
    return;
  gtk_entry_set_icon_from_icon_name(GTK_ENTRY(w), GTK_ENTRY_ICON_SECONDARY, "pan-down-symbolic");
  gtk_entry_set_icon_activatable(GTK_ENTRY(w), GTK_ENTRY_ICON_SECONDARY, TRUE);
  g_signal_connect(w, "icon-press", G_CALLBACK(OnIconPress), this);
}

void DropChoice::AddHistory(const Value& v, int max) {
  if (IsNull(v))
    return;
  // An equal value already in the list moves to the front: with the list a, b, c, adding b under
  // max 2 gives b, a. A negative max empties the list, and a null value is ignored.
  std::erase(list_, v);
  list_.insert(list_.begin(), v);
  if (static_cast<int>(list_.size()) > std::max(max, 0))
    list_.resize(std::max(max, 0));
}

void DropChoice::SerializeList(Stream& s) {
  // Version and count are packed in both directions; when loading, the stream's values overwrite
  // them. A wrong version, or a count outside 0..kMaxStoredEntries, marks the stream failed and
  // leaves the list empty. A failure partway through keeps the values read before it.
  int version = 0;
  s.Pack(version);
  int count = static_cast<int>(list_.size());
  s.Pack(count);
  if (s.IsStoring()) {
    for (Value& v : list_)
      s % v;
    return;
  }
  list_.clear();
  if (version != 0 || count < 0 || count > kMaxStoredEntries) {
    s.SetError();
    return;
  }
  for (int i = 0; i < count && !s.IsError(); ++i) {
    Value v;
    s % v;
    if (!s.IsError())
      list_.push_back(v);
  }
}

void DropChoice::UserChoose(int i) {
  // An index out of range, including -1 for a dismissed list, changes nothing.
  if (!field_ || i < 0 || i >= GetCount())
    return;
  field_->SetData(list_[i]);
  field_->UpdateAction();
}

void DropChoice::DropPush() {
  // A disabled or read-only field, or an empty list, opens nothing.
  if (!field_ || list_.empty() || !field_->IsEnabled() || !field_->IsEditable())
    return;
  std::vector<String> rows;
  for (const Value& v : list_)
    rows.push_back(EntryText(*this, v));
  if (const PopUpHook& hook = GetPopUpHook()) {
    // The hook sees the rows with no row marked, and its answer is applied just like a choice from
    // the menu.
    UserChoose(hook(PopUpCall{field_, rows}));
    return;
  }
  // The state is shared so that the loop's predicate and the signal handlers point at one object
  // that lives until this function returns.
  auto run = std::make_shared<ChoiceRun>();
  GtkWidget* menu = gtk_menu_new();
  for (size_t i = 0; i < rows.size(); ++i) {
    GtkWidget* item = gtk_menu_item_new_with_label(rows[i].c_str());
    g_object_set_data(G_OBJECT(item), "quibo-row", GINT_TO_POINTER(static_cast<int>(i)));
    g_signal_connect(item, "activate", G_CALLBACK(OnItemActivate), run.get());
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    gtk_widget_show(item);
  }
  GtkWidget* w = field_->GetWidget();
  // The menu is made at least as wide as the field.
  gtk_widget_set_size_request(menu, std::max(gtk_widget_get_allocated_width(w), 1), -1);
  // Taking the floating reference keeps the menu alive until the explicit unref after it is
  // destroyed.
  g_object_ref_sink(menu);
  g_signal_connect(menu, "deactivate", G_CALLBACK(OnListDeactivate), run.get());
  gtk_menu_popup_at_widget(GTK_MENU(menu), w, GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
  // A menu that did not show would never emit deactivate; marking the run done stops the loop from
  // waiting forever.
  if (!gtk_widget_get_visible(menu))
    run->done = true;
  RunEventLoop([run] { return run->done; });
  // The handlers are removed before the menu is destroyed, so no signal sent during teardown
  // writes into run.
  g_signal_handlers_disconnect_by_data(menu, run.get());
  gtk_widget_destroy(menu);
  g_object_unref(menu);
  UserChoose(run->chosen); // after the list is gone
}

} // namespace quibo
