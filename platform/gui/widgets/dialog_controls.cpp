/*
 * Implements the GTK-backed dialog controls: push buttons, labels, single-line edit fields with
 * number variants, and check boxes. Each wraps one GTK widget and connects its signals to static
 * handlers in WidgetSignals, which turn GTK events into Action or UpdateAction calls on the
 * control. A setting_ flag on fields and options marks changes made by the program, so the
 * handlers skip them and only user edits fire actions or pass the typing filter. Number fields
 * format and parse their text, validate it against a range in Accept, and step through spin
 * buttons, arrow keys or the wheel.
 */
#include "platform/gui/widgets/dialog_controls.h"

#include "platform/gui/gui_start.h"
#include "platform/core/keys.h"
#include "platform/gui/prompt.h"
#include "platform/gui/timer.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string_view>

namespace quibo {

namespace {

// Starts the GUI before the widget factory runs, as each constructor creates its widget in the
// Ctrl base initializer.
template <class F>
GtkWidget* Make(F make) {
  EnsureGui();
  return make();
}

// The text without the blanks and tabs around it.
std::string_view TrimBlanks(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos)
    return {};
  // For "  12 ", a is 2 and the last non-blank is at 3, so the length is 3 + 1 - 2 = 2, giving
  // "12"; all blanks give an empty view.
  return s.substr(a, s.find_last_not_of(" \t") + 1 - a);
}

// One notch of the wheel, as Ctrl::MouseWheel counts it.
constexpr int kWheelStep = 120;

// The width the entry asks for, in characters: alone, and beside spin buttons.
constexpr int kEntryWidthChars = 4;
constexpr int kSpinEntryWidthChars = 1;

// Null becomes empty text; text values keep their string and other values use ToString.
String ValueText(const Value& v) {
  if (IsNull(v))
    return String();
  return v.IsText() ? v.GetString() : v.ToString();
}

} // namespace

// Static GTK callbacks with access to the controls' private flags; p is the control passed at
// connect time.
struct WidgetSignals {
  static void Clicked(GtkButton*, gpointer p) {
    Ctrl* c = static_cast<Ctrl*>(p);
    c->UpdateAction();
  }
  static void EntryChanged(GtkEditable*, gpointer p) {
    EditField* c = static_cast<EditField*>(p);
    if (c->setting_)
      return;
    // Without commit mode every edit fires the action at once. With it the field is only marked
    // modified and Update runs, and the action waits for Commit on Enter or focus loss. Changes
    // made through SetText are skipped.
    if (!c->action_on_commit_) {
      c->UpdateAction();
      return;
    }
    c->uncommitted_ = true;
    c->SetModify();
    c->Update();
  }
  // The typing filter: the inserted text is replaced by its filtered form.
  static void InsertText(GtkEditable* e, gchar* text, gint len, gint* pos, gpointer p) {
    EditField* c = static_cast<EditField*>(p);
    if (!c->filter_ || c->setting_) // the program's text is not filtered
      return;
    String in(text, len < 0 ? strlen(text) : size_t(len));
    String out = c->FilterText(in);
    // Unchanged text passes through untouched. Otherwise blocking the handler keeps the
    // replacement insert from being filtered again, and stopping the emission cancels the original
    // insertion, so only out is inserted at *pos.
    if (out == in)
      return;
    g_signal_handlers_block_by_func(e, reinterpret_cast<gpointer>(InsertText), p);
    gtk_editable_insert_text(e, out.c_str(), static_cast<gint>(out.size()), pos);
    g_signal_handlers_unblock_by_func(e, reinterpret_cast<gpointer>(InsertText), p);
    g_signal_stop_emission_by_name(e, "insert-text");
  }
  // The wheel goes to fields with spin buttons; others leave it to their parents.
  static gboolean Scroll(GtkWidget*, GdkEventScroll* e, gpointer p) {
    EditField* c = static_cast<EditField*>(p);
    if (!c->spin_)
      return FALSE;
    // Up and down steps, and smooth scrolls by the sign of their vertical delta, become one notch
    // of 120. Horizontal scrolls are swallowed with no step, and the pointer is passed relative to
    // the field's screen view.
    int zdelta = e->direction == GDK_SCROLL_UP     ? kWheelStep
                 : e->direction == GDK_SCROLL_DOWN ? -kWheelStep
                 : e->direction == GDK_SCROLL_SMOOTH && e->delta_y != 0
                     ? (e->delta_y < 0 ? kWheelStep : -kWheelStep)
                     : 0;
    if (zdelta == 0)
      return TRUE;
    Point p0 = c->GetScreenView().TopLeft();
    c->MouseWheel(Point(int(e->x_root) - p0.x, int(e->y_root) - p0.y), zdelta, 0);
    return TRUE;
  }
  static void Toggled(GtkToggleButton*, gpointer p) {
    Option* c = static_cast<Option*>(p);
    if (c->setting_)
      return;
    // Three-state options cycle Null to 1, 1 to 0 and 0 to Null, whatever GTK shows, and ShowState
    // resyncs the widget; two-state options take GTK's active flag.
    if (c->three_state_)
      c->state_ = IsNull(c->state_) ? 1 : c->state_ ? 0 : int(Null);
    else
      c->state_ = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c->GetWidget()));
    c->ShowState();
    c->UpdateAction();
  }
};

// Converts access-key marks to GTK mnemonics. '_' is doubled so it stays literal, "&&" becomes a
// literal '&', and '&' before another character becomes '_'; a trailing '&' stays. "&Save_As"
// gives "_Save__As".
String MnemonicText(const String& text) {
  String r;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '_')
      r += "__";
    else if (c == '&' && i + 1 < text.size() && text[i + 1] == '&')
      r += '&', ++i;
    else if (c == '&' && i + 1 < text.size())
      r += '_';
    else
      r += c;
  }
  return r;
}

// Drops each '&' that has a following character and keeps that character, so "&&" gives "&" and
// "&File" gives "File"; a final '&' stays.
String StripAccessKeys(const String& text) {
  String r;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size())
      ++i;
    r += text[i];
  }
  return r;
}

// ----- Button -----

Button::Button() : Ctrl(WRAPPER, Make([] { return gtk_button_new(); })) {
  // Passes the Ctrl* base pointer, since Clicked casts p back to Ctrl*.
  g_signal_connect(GetWidget(), "clicked", G_CALLBACK(WidgetSignals::Clicked), static_cast<Ctrl*>(this));
}

Button& Button::SetLabel(const String& label) {
  // GetLabel returns the '&' form, while GTK gets the mnemonic form.
  label_ = label;
  gtk_button_set_label(GTK_BUTTON(GetWidget()), MnemonicText(label).c_str());
  gtk_button_set_use_underline(GTK_BUTTON(GetWidget()), TRUE);
  return *this;
}

String Button::GetLabel() const { return label_; }

// Goes through GTK's clicked, so the connected handler fires the action; a disabled button ignores
// Push.
void Button::Push() {
  if (IsEnabled())
    gtk_button_clicked(GTK_BUTTON(GetWidget()));
}

bool Button::Key(dword key, int) {
  // Enter pushes only the focused button; other keys are not taken.
  if (key != K_ENTER || !HasFocus())
    return false;
  Push();
  return true;
}

bool Button::HotKey(dword key) {
  // A button with ok_ takes Enter and one with cancel_ takes Escape when offered them as hot keys.
  if ((ok_ && key == K_ENTER) || (cancel_ && key == K_ESCAPE)) {
    Push();
    return true;
  }
  return false;
}

void ArrangeOKCancel(Button& ok, Button& cancel) {
  LogPos a = ok.GetPos(), b = cancel.GetPos();
  // Only when OK comes first (left, or above in a column).
  if (a.x.align == b.x.align && a.x.a < b.x.a && a.x.align == LogPos::LEFT) {
    ok.SetPos(b);
    cancel.SetPos(a);
  } else if (a.x.align == b.x.align && a.x.a > b.x.a && a.x.align == LogPos::RIGHT) {
    ok.SetPos(b);
    cancel.SetPos(a);
  }
}

// ----- Label -----

Label::Label() : Ctrl(WRAPPER, Make([] { return gtk_label_new(""); })) {
  // Text is aligned to the left.
  gtk_label_set_xalign(GTK_LABEL(GetWidget()), 0);
  // GTK's own handling would look for a focusable parent of the label only.
  g_signal_connect(GetWidget(), "mnemonic-activate",
                   G_CALLBACK(+[](GtkWidget*, gboolean, gpointer p) -> gboolean {
                     return static_cast<Label*>(p)->ActivateAccessKey();
                   }),
                   this);
}

// An explicit target wins. Otherwise the target is the first sibling after this label, in the
// parent's child order, that is shown, enabled and not a label, and that wants focus or has no
// GetArea. Null when none follows.
Ctrl* Label::GetLabelFor() const {
  if (label_for_)
    return label_for_;
  const Ctrl* parent = GetParent();
  if (!parent)
    return nullptr;
  const std::vector<Ctrl*>& cc = parent->GetChildren();
  auto it = std::find(cc.begin(), cc.end(), this);
  for (; it != cc.end(); ++it) {
    Ctrl* c = *it;
    if (c == this || dynamic_cast<Label*>(c) || !c->IsShown() || !c->IsEnabled())
      continue;
    // Painted controls say whether they take the focus; GTK widgets (fields, buttons) do.
    if (c->IsWantFocus() || !c->GetArea())
      return c;
  }
  return nullptr;
}

bool Label::ActivateAccessKey() {
  Ctrl* c = GetLabelFor();
  // Returns false with no enabled target. An EditField's entry is given GTK focus directly, and
  // the result is that of SetFocus.
  if (!c || !c->IsEnabled())
    return false;
  if (auto* field = dynamic_cast<EditField*>(c)) // its entry may lie inside another widget
    gtk_widget_grab_focus(field->GetEntry());
  return c->SetFocus();
}

namespace {

// True for "&&", or for '&' before a letter or digit; "A & B" has none, so such text is shown as
// it is, without mnemonic parsing.
bool HasAccessKey(const String& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '&' && (text[i + 1] == '&' || std::isalnum(static_cast<unsigned char>(text[i + 1]))))
      return true;
  return false;
}

} // namespace

Label& Label::SetText(const String& text) {
  text_ = text;
  if (HasAccessKey(text))
    gtk_label_set_text_with_mnemonic(GTK_LABEL(GetWidget()), MnemonicText(text).c_str());
  else
    gtk_label_set_text(GTK_LABEL(GetWidget()), text.c_str());
  return *this;
}

// Width is in pixels, and the character limit reckons 7 pixels per character with a minimum of 10,
// so width 280 gives 40.
Label& Label::Wrap(int width) {
  gtk_label_set_line_wrap(GTK_LABEL(GetWidget()), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(GetWidget()), std::max(width / 7, 10));
  gtk_widget_set_size_request(GetWidget(), width, -1);
  return *this;
}

// Values are shown literally, without mnemonic parsing.
void Label::SetData(const Value& v) {
  text_ = ValueText(v);
  gtk_label_set_text(GTK_LABEL(GetWidget()), text_.c_str());
}
Value Label::GetData() const { return GetText(); }

// ----- EditField -----

Value Convert::Format(const Value& v) const { return Value(ValueText(v)); }

EditField::EditField() : Ctrl(WRAPPER, Make([] { return gtk_entry_new(); })) {
  entry_ = GetWidget();
  g_signal_connect(entry_, "changed", G_CALLBACK(WidgetSignals::EntryChanged), this);
  g_signal_connect(entry_, "insert-text", G_CALLBACK(WidgetSignals::InsertText), this);
  // The entry's window takes wheel events; unused, they reach the box (and over the spin
  // buttons, from them).
  gtk_widget_add_events(entry_, GDK_SCROLL_MASK);
  // Wheel handling sits on the box, not the entry, so steps also work over the spin buttons.
  g_signal_connect(GetBox(), "scroll-event", G_CALLBACK(WidgetSignals::Scroll), this);
  gtk_entry_set_width_chars(GTK_ENTRY(entry_), kEntryWidthChars);
}

// Removes the spin frame before the field goes.
EditField::~EditField() { ShowSpinButtons(nullptr); }

// Replaces any existing spin buttons, and a null step removes them; the buttons are enabled only
// while the field is editable.
void EditField::ShowSpinButtons(std::function<void(int)> step) {
  if (spin_)
    RemoveFrame(*spin_);
  spin_.reset();
  // The layouts give number fields little room: the entry yields it to the buttons.
  gtk_entry_set_width_chars(GTK_ENTRY(entry_), step ? kSpinEntryWidthChars : kEntryWidthChars);
  if (!step)
    return;
  spin_ = std::make_unique<SpinButtons>(std::move(step));
  spin_->Enable(IsEditable());
  AddFrame(*spin_);
}

GtkWidget* EditField::GetSpinButton(int direction) const {
  return spin_ ? spin_->GetButton(direction) : nullptr;
}

bool EditField::Key(dword key, int count) {
  // Up and Down step only with spin buttons, and Enter commits pending typing in commit mode;
  // other keys get default handling.
  if (spin_ && (key == K_UP || key == K_DOWN)) {
    spin_->Step(key == K_UP ? 1 : -1);
    return true;
  }
  if (key == K_ENTER && uncommitted_) {
    Commit();
    return true;
  }
  return Ctrl::Key(key, count);
}

void EditField::LostFocus() {
  if (uncommitted_)
    Commit();
}

void EditField::Commit() {
  // Reached from Enter or focus loss while input is pending; the flag is cleared before Action
  // fires.
  uncommitted_ = false;
  Action();
}

void EditField::MouseWheel(Point p, int zdelta, dword keyflags) {
  // With spin buttons one notch steps once, downward as -1; otherwise the base class handles the
  // wheel.
  if (spin_)
    spin_->Step(zdelta < 0 ? -1 : 1);
  else
    Ctrl::MouseWheel(p, zdelta, keyflags);
}

// Decodes UTF-8 and keeps the mapped code of each character that the filter maps to a positive
// value, dropping those mapped to 0 or less, then re-encodes.
String EditField::FilterText(const String& text) const {
  if (!filter_)
    return text;
  WString out;
  for (char32_t ch : FromUtf8(text))
    if (int r = filter_(static_cast<int>(ch)); r > 0)
      out += static_cast<char32_t>(r);
  return ToUtf8(out);
}

void EditField::SetText(const String& text) {
  // Program text: pending input is discarded, and setting_ keeps the changed and insert-text
  // handlers from acting.
  uncommitted_ = false;
  setting_ = true;
  gtk_entry_set_text(GTK_ENTRY(entry_), text.c_str());
  setting_ = false;
}

void EditField::SetData(const Value& v) { SetText(ValueText(v)); }

void EditField::SelectAll() { gtk_editable_select_region(GTK_EDITABLE(entry_), 0, -1); }

bool EditField::GetSelection(int& lo, int& hi) const {
  // lo and hi are GTK character positions; the result tells whether any text is selected.
  gint a = 0, b = 0;
  const bool any = gtk_editable_get_selection_bounds(GTK_EDITABLE(entry_), &a, &b);
  lo = a;
  hi = b;
  return any;
}

String EditField::GetText() const { return gtk_entry_get_text(GTK_ENTRY(entry_)); }

// Empty text reads as Null.
Value EditField::GetData() const {
  String s = GetText();
  return s.empty() ? Value() : Value(s);
}

// Keeps the entry and the spin buttons in line with the control's editable state.
void EditField::EditableChanged() {
  gtk_editable_set_editable(GTK_EDITABLE(entry_), IsEditable());
  if (spin_)
    spin_->Enable(IsEditable());
}

EditField& EditField::MaxChars(int n) {
  // Negative counts become 0, which GTK takes as no limit.
  gtk_entry_set_max_length(GTK_ENTRY(entry_), std::max(n, 0));
  return *this;
}

// Checks empty text under not_null_ first, then the Validator's message; on failure it shows the
// message, focuses the field and returns false.
bool EditField::Accept() {
  String s = GetText();
  String error = not_null_ && s.empty() ? String("Empty value is not allowed.") : String();
  if (error.empty() && Validator)
    error = Validator(s);
  if (error.empty())
    return true;
  Exclamation(EscapeQtfText(error));
  SetFocus();
  return false;
}

void EditField::UserInput(const String& text) {
  // As typed: the text is replaced through the entry's editing, so the filter applies.
  GtkEditable* e = GTK_EDITABLE(entry_);
  // The deletion is marked as the program's, so it is neither filtered nor reported, and the
  // insertion then runs as typing. When the insertion changes nothing (empty text, or everything
  // filtered out), changed never fires for the user, so EntryChanged is called directly to report
  // the cleared text.
  setting_ = true;
  gtk_editable_delete_text(e, 0, -1);
  setting_ = false;
  gint pos = 0;
  gtk_editable_insert_text(e, text.c_str(), static_cast<gint>(text.size()), &pos);
  if (text.empty() || GetText().empty())
    WidgetSignals::EntryChanged(e, this);
}

// ----- EditDouble -----

namespace {

// Digits, '.', ',' and '-' pass; any other character maps to 0 and is dropped.
int NumberChar(int ch) { return (ch >= '0' && ch <= '9') || ch == '.' || ch == ',' || ch == '-' ? ch : 0; }

} // namespace

EditDouble::EditDouble() {
  SetFilter(NumberChar);
  gtk_entry_set_input_purpose(GTK_ENTRY(GetEntry()), GTK_INPUT_PURPOSE_NUMBER);
}

EditDouble& EditDouble::MinMax(double min, double max) {
  min_ = min;
  // A max below min is raised to min.
  max_ = std::max(min, max);
  return *this;
}

EditDouble& EditDouble::WithSpin(bool b) {
  // Acts only when the state changes; the buttons call Step.
  if (b != HasSpinButtons())
    ShowSpinButtons(b ? std::function<void(int)>([this](int dir) { Step(dir); }) : nullptr);
  return *this;
}

Value EditDouble::Format(const Value& v) const {
  // Null and non-numbers give empty text; otherwise format_ is used as a printf pattern for the
  // double.
  if (IsNull(v) || !v.IsNumber())
    return Value(String());
  // Written with '.' whatever the process locale (GTK's start sets it from the user's).
  static const locale_t c_numbers = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  // uselocale switches only this thread and is restored right after.
  locale_t before = uselocale(c_numbers);
  char buf[64];
  snprintf(buf, sizeof buf, format_.c_str(), v.GetDouble());
  uselocale(before);
  return Value(String(buf));
}

void EditDouble::SetData(const Value& v) { SetText(Format(v).GetString()); }

Value EditDouble::GetData() const {
  // The whole text is the number, with '.' or ',' as the decimal separator.
  String s(TrimBlanks(GetText()));
  // " 3,5 " trims to "3,5", becomes "3.5" and parses fully to 3.5; "3.5x", empty text and
  // infinities give Null.
  for (char& c : s)
    if (c == ',')
      c = '.';
  double d = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, d);
  if (s.empty() || ec != std::errc() || p != end || !std::isfinite(d))
    return Value();
  return Value(d);
}

bool EditDouble::Accept() {
  if (!IsModified() || !IsEnabled())
    return true; // what the program set stands
  Value v = GetData();
  String error;
  // In a modified, enabled field, empty text passes unless the field is not-null; other unparsable
  // text is invalid, and numbers must lie within min_ to max_.
  if (IsNull(v)) {
    if (IsNotNull() || !GetText().empty())
      error = GetText().empty() ? "Empty value is not allowed." : "Invalid number.";
  } else if (v.GetDouble() < min_ || v.GetDouble() > max_) {
    error = "Number must be between " + AsString(min_) + " and " + AsString(max_) + ".";
  }
  if (error.empty())
    return true;
  Exclamation(EscapeQtfText(error));
  SetFocus();
  return false;
}

void EditDouble::Step(int direction) {
  if (!IsEditable() || !IsEnabled())
    return;
  Value v = GetData();
  // Empty text starts at 0, or at min_ when min_ is positive; otherwise the value moves one step_
  // in the given direction, and both cases are then clamped.
  double d = IsNull(v) ? std::max(0.0, min_) : v.GetDouble() + direction * step_;
  d = std::clamp(d, min_, max_);
  String before = GetText();
  SetData(d);
  if (GetText() != before) // a step held at an end of the range changes nothing
    UpdateAction();
}

// ----- EditInt -----

namespace {

// The whole text as an int (blanks around it allowed); Null when it is no int in range.
int ParseInt(const String& text) {
  std::string_view t = TrimBlanks(text);
  long long v = 0;
  const char* end = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), end, v);
  // INT_MIN, the int Null, is refused along with anything beyond int: " -5 " gives -5, while
  // "2147483648" and "5a" give INT_NULL.
  if (t.empty() || ec != std::errc() || p != end || v < INT_MIN + 1LL || v > INT_MAX)
    return INT_NULL;
  return static_cast<int>(v);
}

} // namespace

EditInt::EditInt() {
  // '-' passes only while min_ is negative; the lambda reads min_ at each keystroke, so later
  // MinMax calls take effect.
  SetFilter([this](int ch) { return (ch >= '0' && ch <= '9') || (ch == '-' && min_ < 0) ? ch : 0; });
  gtk_entry_set_input_purpose(GTK_ENTRY(GetEntry()), GTK_INPUT_PURPOSE_DIGITS);
}

EditInt& EditInt::MinMax(int min, int max) {
  min_ = std::max(min, INT_MIN + 1); // INT_MIN is the int Null
  // A max below the adjusted min is raised to it.
  max_ = std::max(min_, max);
  return *this;
}

EditInt& EditInt::WithSpin(bool b) {
  if (b != HasSpinButtons())
    ShowSpinButtons(b ? std::function<void(int)>([this](int dir) { Step(dir); }) : nullptr);
  return *this;
}

Value EditInt::Format(const Value& v) const {
  if (IsNull(v) || !v.IsNumber())
    return Value(String());
  return Value(AsString(v.GetInt()));
}

void EditInt::SetData(const Value& v) { SetText(Format(v).GetString()); }

Value EditInt::GetData() const {
  int n = ParseInt(GetText());
  return IsNull(n) ? Value() : Value(n);
}

bool EditInt::Accept() {
  if (!IsModified() || !IsEnabled())
    return true; // a value set by the program stands, also outside the range
  String s = GetText();
  int n = ParseInt(s);
  String error;
  // Blank text fails only in a not-null field; text that does not parse, or parses outside min_ to
  // max_, gets the range message.
  if (TrimBlanks(s).empty()) {
    if (IsNotNull())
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

void EditInt::Step(int direction) {
  if (!IsEditable() || !IsEnabled())
    return;
  Value v = GetData();
  // int64 keeps the value plus direction from overflowing at INT_MAX. Empty text starts at 0
  // before clamping, so with range 5 to 10 an empty field steps to 5.
  int64 n = IsNull(v) ? 0 : int64(v.GetInt()) + direction;
  String before = GetText();
  SetData(int(std::clamp<int64>(n, min_, max_)));
  if (GetText() != before) // a step held at an end of the range changes nothing
    UpdateAction();
}

// ----- Option -----

Option::Option() : Ctrl(WRAPPER, Make([] { return gtk_check_button_new(); })) {
  g_signal_connect(GetWidget(), "toggled", G_CALLBACK(WidgetSignals::Toggled), this);
}

Option& Option::SetLabel(const String& label) {
  gtk_button_set_label(GTK_BUTTON(GetWidget()), MnemonicText(label).c_str());
  gtk_button_set_use_underline(GTK_BUTTON(GetWidget()), TRUE);
  return *this;
}

Option& Option::ThreeState(bool b) {
  three_state_ = b;
  // Leaving three-state mode turns a Null state into 0.
  if (!b && IsNull(state_))
    state_ = 0;
  ShowState();
  return *this;
}

void Option::ShowState() {
  // setting_ keeps the toggled signal that set_active can emit from counting as user input; Null
  // is shown as inconsistent.
  setting_ = true;
  GtkToggleButton* t = GTK_TOGGLE_BUTTON(GetWidget());
  gtk_toggle_button_set_inconsistent(t, IsNull(state_));
  gtk_toggle_button_set_active(t, state_ == 1);
  setting_ = false;
}

void Option::Set(bool b) {
  state_ = b;
  ShowState();
}

bool Option::Get() const { return state_ == 1; }

void Option::SetData(const Value& v) {
  // Null stays Null only in three-state mode and is 0 otherwise; numbers count as true when
  // nonzero, text when non-empty, and any other value as true.
  if (IsNull(v))
    state_ = three_state_ ? int(Null) : 0;
  else
    state_ = v.IsNumber() ? v.GetInt() != 0 : !v.IsText() || !v.GetString().empty();
  ShowState();
}

// A Null state reads as an empty Value, otherwise as 0 or 1.
Value Option::GetData() const { return IsNull(state_) ? Value() : Value(state_); }

// Behaves as a user click: clicked toggles the check button, and the toggled handler advances the
// state and fires the action.
void Option::UserToggle() { gtk_button_clicked(GTK_BUTTON(GetWidget())); }

} // namespace quibo
