/*
 * Keeps a radio group in a GTK box. Every visible button joins the group of the hidden button
 * none_, so making none_ active clears the visible choice. Select activates a button with setting_
 * raised, and Toggled checks that flag so that only the user's changes call UpdateAction. values_
 * matches buttons_ index by index.
 */
#include "platform/gui/widgets/switch_ctrl.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtk/gtk.h>

namespace quibo {

struct SwitchSignals {
  static void Toggled(GtkToggleButton* b, gpointer p) {
    Switch* s = static_cast<Switch*>(p);
    // Toggled fires for both the button that lets go and the one that becomes active; only the
    // active one runs the action, so each change runs it once.
    if (s->setting_ || !gtk_toggle_button_get_active(b))
      return;
    s->UpdateAction();
  }
};

namespace {

GtkWidget* NewSwitchBox() {
  EnsureGui();
  return gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
}

} // namespace

Switch::Switch() : Ctrl(WRAPPER, NewSwitchBox()) {
  none_ = gtk_radio_button_new(nullptr);
  // none_ is never packed into the box; the sunk reference keeps it alive until the destructor.
  g_object_ref_sink(none_);
}

Switch::~Switch() {
  for (GtkWidget* b : buttons_)
    g_signal_handlers_disconnect_by_data(b, this);
  g_object_unref(none_);
}

Switch& Switch::SetLabel(const String& cases) {
  Clear();
  size_t start = 0;
  // Running while start <= size gives "a\nb" two cases (0 and 1), gives a trailing '\n' an empty
  // last case, and gives an empty text one empty case.
  for (int i = 0; start <= cases.size(); ++i) {
    size_t end = cases.find('\n', start);
    if (end == String::npos)
      end = cases.size();
    Add(i, cases.substr(start, end - start));
    start = end + 1;
  }
  return *this;
}

Switch& Switch::Add(const Value& value, const String& text) {
  GtkWidget* b =
      gtk_radio_button_new_with_mnemonic_from_widget(GTK_RADIO_BUTTON(none_), MnemonicText(text).c_str());
  g_signal_connect(b, "toggled", G_CALLBACK(SwitchSignals::Toggled), this);
  gtk_box_pack_start(GTK_BOX(GetWidget()), b, TRUE, TRUE, 0);
  gtk_widget_show(b);
  buttons_.push_back(b);
  values_.push_back(value);
  return *this;
}

void Switch::Clear() {
  for (GtkWidget* b : buttons_) {
    g_signal_handlers_disconnect_by_data(b, this);
    gtk_widget_destroy(b);
  }
  buttons_.clear();
  values_.clear();
  // With the cases gone, none_ is made active, so no case is chosen.
  Select(-1);
}

Switch& Switch::Horizontal(bool b) {
  gtk_orientable_set_orientation(GTK_ORIENTABLE(GetWidget()),
                                 b ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL);
  gtk_box_set_homogeneous(GTK_BOX(GetWidget()), b);
  return *this;
}

int Switch::GetIndex() const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(buttons_[i])))
      return static_cast<int>(i);
  return -1;
}

void Switch::Select(int i) {
  setting_ = true;
  // An out-of-range index, -1 included, activates none_.
  GtkWidget* b = i >= 0 && i < GetCount() ? buttons_[i] : none_;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(b), TRUE);
  setting_ = false;
}

void Switch::SetData(const Value& v) {
  int index = -1;
  // When values repeat, the last match wins; Null or a value with no match selects no case.
  if (!IsNull(v))
    for (size_t i = 0; i < values_.size(); ++i)
      if (values_[i] == v)
        index = static_cast<int>(i);
  Select(index);
}

Value Switch::GetData() const {
  int i = GetIndex();
  return i >= 0 ? values_[i] : Value();
}

void Switch::UserSelect(int i) {
  // A disabled switch ignores the call; otherwise the click toggles the button as the user would,
  // so Toggled runs the action.
  if (i >= 0 && i < GetCount() && IsEnabled())
    gtk_button_clicked(GTK_BUTTON(buttons_[i]));
}

} // namespace quibo
