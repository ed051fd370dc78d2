/*
 * Wraps GTK widgets (a push button, a label, a text entry, a number entry, a text combo box and a
 * check button) as Ctrl controls. Each constructor builds its widget through Make, which starts
 * the GUI first, and most connect the widget's change signal to a WidgetSignals handler that calls
 * UpdateAction on the control. Programmatic setters raise setting_ around the GTK call so the
 * handler skips it, while the User* methods change the widget without the flag and so report like
 * a user edit. Values pass in and out as Value through SetData and GetData, and the entries'
 * Accept checks show an Exclamation and take the focus on failure.
 */
#include "platform/gui/widgets.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/prompt.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {

// EnsureGui runs before the widget is created, and because the result is handed to the Ctrl base
// constructor, this happens before any member of the control is set up.
template <class F>
GtkWidget* Make(F make) {
  EnsureGui();
  return make();
}

// Null gives empty text; text values give their string, and any other value gives its ToString
// form.
String ValueText(const Value& v) {
  if (IsNull(v))
    return String();
  return v.IsText() ? v.GetString() : v.ToString();
}

} // namespace

struct WidgetSignals {
  static void Clicked(GtkButton*, gpointer p) {
    Ctrl* c = static_cast<Ctrl*>(p);
    c->UpdateAction();
  }
  // setting_ is true only during the control's own programmatic changes, so a SetData does not
  // count as a user action.
  static void EntryChanged(GtkEditable*, gpointer p) {
    EditField* c = static_cast<EditField*>(p);
    if (c->setting_)
      return;
    c->UpdateAction();
  }
  static void IntChanged(GtkEditable*, gpointer p) {
    EditInt* c = static_cast<EditInt*>(p);
    if (c->setting_)
      return;
    c->UpdateAction();
  }
  static void ComboChanged(GtkComboBox*, gpointer p) {
    DropList* c = static_cast<DropList*>(p);
    if (c->setting_)
      return;
    c->UpdateAction();
  }
  static void Toggled(GtkToggleButton*, gpointer p) {
    Option* c = static_cast<Option*>(p);
    if (c->setting_)
      return;
    c->UpdateAction();
  }
};

// ----- Button -----

Button::Button() : Ctrl(WRAPPER, Make([] { return gtk_button_new(); })) {
  // The pointer is converted to Ctrl* here because Clicked casts the gpointer back to Ctrl*.
  g_signal_connect(GetWidget(), "clicked", G_CALLBACK(WidgetSignals::Clicked), static_cast<Ctrl*>(this));
}

Button& Button::SetLabel(const String& label) {
  gtk_button_set_label(GTK_BUTTON(GetWidget()), label.c_str());
  // With underlines on, an underscore in the label marks the access key, as in "_Save".
  gtk_button_set_use_underline(GTK_BUTTON(GetWidget()), TRUE);
  return *this;
}

String Button::GetLabel() const {
  const char* s = gtk_button_get_label(GTK_BUTTON(GetWidget()));
  return s ? s : "";
}

// A disabled button ignores Push; an enabled one emits clicked, so UpdateAction runs just as for a
// mouse click.
void Button::Push() {
  if (IsEnabled())
    gtk_button_clicked(GTK_BUTTON(GetWidget()));
}

// Returning true reports the key as taken, so TopWindow::HotKey does not go on to cancel the run
// for Escape.
bool Button::HotKey(dword key) {
  if ((ok_ && key == K_ENTER) || (cancel_ && key == K_ESCAPE)) {
    Push();
    return true;
  }
  return false;
}

// ----- Label -----

Label::Label() : Ctrl(WRAPPER, Make([] { return gtk_label_new(""); })) {
  gtk_label_set_xalign(GTK_LABEL(GetWidget()), 0);
}

Label& Label::SetText(const String& text) {
  gtk_label_set_text(GTK_LABEL(GetWidget()), text.c_str());
  return *this;
}

String Label::GetText() const { return gtk_label_get_text(GTK_LABEL(GetWidget())); }

Label& Label::Wrap(int width) {
  gtk_label_set_line_wrap(GTK_LABEL(GetWidget()), TRUE);
  // About 7 pixels per character: width 350 allows 50 characters, and narrow widths get at least
  // 10 (width 35 gives 5, raised to 10).
  gtk_label_set_max_width_chars(GTK_LABEL(GetWidget()), std::max(width / 7, 10));
  // A height of -1 leaves the label's natural height for the wrapped lines.
  gtk_widget_set_size_request(GetWidget(), width, -1);
  return *this;
}

void Label::SetData(const Value& v) { SetText(ValueText(v)); }
Value Label::GetData() const { return GetText(); }

// ----- EditField -----

EditField::EditField() : Ctrl(WRAPPER, Make([] { return gtk_entry_new(); })) {
  g_signal_connect(GetWidget(), "changed", G_CALLBACK(WidgetSignals::EntryChanged), this);
  gtk_entry_set_width_chars(GTK_ENTRY(GetWidget()), 4);
}

void EditField::SetData(const Value& v) {
  setting_ = true;
  gtk_entry_set_text(GTK_ENTRY(GetWidget()), ValueText(v).c_str());
  setting_ = false;
}

String EditField::GetText() const { return gtk_entry_get_text(GTK_ENTRY(GetWidget())); }

// Empty text gives a null Value, matching what SetData turns into empty text.
Value EditField::GetData() const {
  String s = GetText();
  return s.empty() ? Value() : Value(s);
}

void EditField::EditableChanged() { gtk_editable_set_editable(GTK_EDITABLE(GetWidget()), IsEditable()); }

EditField& EditField::MaxChars(int n) {
  gtk_entry_set_max_length(GTK_ENTRY(GetWidget()), std::max(n, 0));
  return *this;
}

// The Validator returns error text, empty meaning valid; it also runs on empty text when the field
// may be empty.
bool EditField::Accept() {
  String s = GetText();
  String error = not_null_ && s.empty() ? String("Empty value is not allowed.") : String();
  if (error.empty() && Validator)
    error = Validator(s);
  if (error.empty())
    return true;
  // The message is escaped so that the validator's text shows literally rather than as markup.
  Exclamation(EscapeQtfText(error));
  SetFocus();
  return false;
}

void EditField::UserInput(const String& text) { gtk_entry_set_text(GTK_ENTRY(GetWidget()), text.c_str()); }

// ----- EditInt -----

EditInt::EditInt() : Ctrl(WRAPPER, Make([] { return gtk_entry_new(); })) {
  g_signal_connect(GetWidget(), "changed", G_CALLBACK(WidgetSignals::IntChanged), this);
  gtk_entry_set_width_chars(GTK_ENTRY(GetWidget()), 4);
  gtk_entry_set_input_purpose(GTK_ENTRY(GetWidget()), GTK_INPUT_PURPOSE_DIGITS);
}

EditInt& EditInt::MinMax(int min, int max) {
  min_ = min;
  // A maximum below the minimum is raised to it: MinMax(10, 5) gives the range 10..10.
  max_ = std::max(min, max);
  return *this;
}

void EditInt::SetData(const Value& v) {
  setting_ = true;
  String s;
  // Only numbers are shown; text or null values leave the entry empty.
  if (!IsNull(v) && v.IsNumber())
    s = AsString(v.GetInt());
  gtk_entry_set_text(GTK_ENTRY(GetWidget()), s.c_str());
  setting_ = false;
}

Value EditInt::GetData() const {
  // Text that does not parse gives a null int, returned as a null Value.
  int n = StrInt(gtk_entry_get_text(GTK_ENTRY(GetWidget())));
  return IsNull(n) ? Value() : Value(n);
}

bool EditInt::Accept() {
  String s = gtk_entry_get_text(GTK_ENTRY(GetWidget()));
  int n = StrInt(s);
  String error;
  // Empty text passes unless not_null_ is set; other text must parse and lie in min..max
  // inclusive: with 1..100, "0" and "abc" fail and "100" passes.
  if (s.empty()) {
    if (not_null_)
      error = "Empty value is not allowed.";
  } else if (IsNull(n) || n < min_ || n > max_) {
    error = "Number must be between " + AsString(min_) + " and " + AsString(max_) + ".";
  }
  if (error.empty())
    return true;
  Exclamation(EscapeQtfText(error));
  SetFocus();
  return false;
}

void EditInt::UserInput(const String& text) { gtk_entry_set_text(GTK_ENTRY(GetWidget()), text.c_str()); }

// ----- DropList -----

DropList::DropList() : Ctrl(WRAPPER, Make([] { return gtk_combo_box_text_new(); })) {
  g_signal_connect(GetWidget(), "changed", G_CALLBACK(WidgetSignals::ComboChanged), this);
}

// keys_ and texts_ stay parallel to the combo rows, so index i names row i in all three; the
// append is wrapped in setting_ in case GTK emits changed.
DropList& DropList::Add(const Value& key, const String& text) {
  keys_.push_back(key);
  texts_.push_back(text);
  setting_ = true;
  gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(GetWidget()), text.c_str());
  setting_ = false;
  return *this;
}

void DropList::ClearList() {
  setting_ = true;
  gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(GetWidget()));
  setting_ = false;
  keys_.clear();
  texts_.clear();
}

int DropList::GetIndex() const { return gtk_combo_box_get_active(GTK_COMBO_BOX(GetWidget())); }

void DropList::SetIndex(int i) {
  setting_ = true;
  // Any out-of-range index, including -1 from FindKey for an unknown key, clears the selection.
  gtk_combo_box_set_active(GTK_COMBO_BOX(GetWidget()), i >= 0 && i < GetCount() ? i : -1);
  setting_ = false;
}

int DropList::FindKey(const Value& key) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key)
      return static_cast<int>(i);
  return -1;
}

void DropList::SetData(const Value& key) { SetIndex(FindKey(key)); }

Value DropList::GetData() const {
  int i = GetIndex();
  // With no row selected GTK reports -1, which gives a null Value.
  return i >= 0 && i < GetCount() ? keys_[i] : Value();
}

// Unlike SetIndex this runs without setting_, so the changed signal reaches UpdateAction; an
// out-of-range index leaves the selection as it is.
void DropList::UserSelect(int i) {
  if (i >= 0 && i < GetCount())
    gtk_combo_box_set_active(GTK_COMBO_BOX(GetWidget()), i);
}

// ----- Option -----

Option::Option() : Ctrl(WRAPPER, Make([] { return gtk_check_button_new(); })) {
  g_signal_connect(GetWidget(), "toggled", G_CALLBACK(WidgetSignals::Toggled), this);
}

Option& Option::SetLabel(const String& label) {
  gtk_button_set_label(GTK_BUTTON(GetWidget()), label.c_str());
  return *this;
}

void Option::Set(bool b) {
  setting_ = true;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GetWidget()), b);
  setting_ = false;
}

bool Option::Get() const { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetWidget())); }

void Option::SetData(const Value& v) {
  // Null is false, numbers are true when nonzero, text is true when not empty, and any other value
  // is true.
  Set(!IsNull(v) && (v.IsNumber() ? v.GetInt() != 0 : !v.IsText() || !v.GetString().empty()));
}

Value Option::GetData() const { return Get() ? 1 : 0; }

// Flipped without setting_, so the toggled signal reports it as a user change.
void Option::UserToggle() { gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GetWidget()), !Get()); }

} // namespace quibo
