// Controls that wrap real GTK widgets, for dialogs: Button, Label, EditField, EditDouble,
// EditInt and Option. Each is a value control: SetData and GetData take and give a Value
// (Null shows as empty), setting a value from the program never fires WhenAction, and user
// input sets the modified flag and fires it.
#pragma once

#include "platform/gui/ctrl.h"
#include "platform/gui/widgets/spin_buttons.h"

#include <functional>
#include <memory>
#include <vector>

namespace quibo {

// A text with '&' access-key marks in GTK's form: "&x" marks x, "&&" is a literal '&',
// '_' shows as itself.
String MnemonicText(const String& text);

// The text without its access-key marks ("&Width" -> "Width", "&&" -> "&").
String StripAccessKeys(const String& text);

class Button : public Ctrl {
 public:
  Button();
  explicit Button(const String& label) : Button() { SetLabel(label); }
  Button& SetLabel(const String& label);
  String GetLabel() const; // as set, with its '&' marks
  // The button answers Enter (Ok) or Escape (Cancel) when no focused control took the key.
  Button& Ok(bool b = true) {
    ok_ = b;
    return *this;
  }
  Button& Cancel(bool b = true) {
    cancel_ = b;
    return *this;
  }
  // As if clicked.
  void Push();
  // Enter pushes the button that has the focus, whichever button answers Enter otherwise.
  bool Key(dword key, int count) override;
  bool HotKey(dword key) override;

 private:
  String label_; // as given, with its '&' marks
  bool ok_ = false, cancel_ = false;
};

// Puts OK and Cancel in the platform's order: the layouts place OK left of Cancel, GTK puts
// the affirmative button last, so the two change places.
void ArrangeOKCancel(Button& ok, Button& cancel);

class Label : public Ctrl {
 public:
  Label();
  explicit Label(const String& text) : Label() { SetText(text); }
  // "&" before a letter or digit marks the access key, shown underlined, and "&&" is one
  // "&"; a lone "&" stays as it is.
  // GetText gives the text as set.
  Label& SetText(const String& text);
  String GetText() const { return text_; }
  // Breaks long lines at the given width (pixels).
  Label& Wrap(int width);
  // Shows the value's text as it stands (no access key).
  void SetData(const Value& v) override;
  Value GetData() const override;
  // The control the access key focuses. Unbound, it is the next control after the label
  // among its parent's children (layout order) that can take the focus.
  Label& SetLabelFor(Ctrl& ctrl) {
    label_for_ = &ctrl;
    return *this;
  }
  Ctrl* GetLabelFor() const;
  // What the access key does: focuses that control; false when there is none.
  bool ActivateAccessKey();

 private:
  String text_;
  Ctrl* label_for_ = nullptr;
};

// Conversion of a value to the text a control shows (an ArrayCtrl column shows values
// through a field's conversion).
class Convert {
 public:
  virtual ~Convert() = default;
  virtual Value Format(const Value& v) const;
};

class EditField : public Ctrl, public Convert {
 public:
  EditField();
  ~EditField() override;
  void SetData(const Value& v) override;
  Value GetData() const override; // the text as a String; Null when empty
  String GetText() const;
  EditField& MaxChars(int n);
  EditField& NotNull(bool b = true) {
    not_null_ = b;
    return *this;
  }
  bool IsNotNull() const { return not_null_; }
  // Selects the whole text (typing then replaces it).
  void SelectAll();
  // The selected characters [lo, hi); false when nothing is selected.
  bool GetSelection(int& lo, int& hi) const;
  // Returns an error text for input that must not be accepted ("" when fine).
  std::function<String(const String&)> Validator;
  bool Accept() override;
  // Types text as a user would (fires the action; the typing filter applies).
  void UserInput(const String& text);
  // The typing filter: each typed or pasted character goes through it; 0 refuses it, any
  // other result is put in its place.
  EditField& SetFilter(std::function<int(int)> filter) {
    filter_ = std::move(filter);
    return *this;
  }
  // The text after the filter.
  String FilterText(const String& text) const;
  GtkWidget* GetEntry() const { return entry_; }
  // A field with spin buttons (a frame at its right) steps with them, with Up and Down and
  // with the wheel.
  bool Key(dword key, int count) override;
  void MouseWheel(Point p, int zdelta, dword keyflags) override;
  // The up (+1) or down (-1) spin button; null without spin buttons.
  GtkWidget* GetSpinButton(int direction) const;
  bool HasSpinButtons() const { return spin_ != nullptr; }
  // Typed text fires the action only when committed: on Enter or when the field loses the
  // focus after a change (a tool-bar field must not apply half a number). Each key still
  // marks the field modified and runs the update hook; a value set by the program commits
  // nothing.
  EditField& ActionOnCommit(bool b = true) {
    action_on_commit_ = b;
    return *this;
  }
  // Text typed since the last commit (ActionOnCommit only).
  bool IsUncommitted() const { return uncommitted_; }
  void LostFocus() override;

 protected:
  // Ends the typed change: the action, for text typed since the last commit.
  virtual void Commit();
  void ClearUncommitted() { uncommitted_ = false; }
  // Shows spin buttons that call step(+1 / -1); an empty function takes them away.
  void ShowSpinButtons(std::function<void(int)> step);
  void EditableChanged() override;
  void SetText(const String& text); // as the program: no action

 private:
  GtkWidget* entry_ = nullptr;
  std::function<int(int)> filter_;
  std::unique_ptr<SpinButtons> spin_;
  bool not_null_ = false;
  bool setting_ = false;
  bool action_on_commit_ = false;
  bool uncommitted_ = false;
  friend struct WidgetSignals;
};

// A number field of doubles: minimum, maximum, NotNull, spin buttons with a step (0.1 by
// default) and a display format ("%.1f" by default). A value set by the program is shown
// even outside the range; the acceptance check refuses an out-of-range or empty (NotNull)
// value only after the user changed the field.
class EditDouble : public EditField {
 public:
  EditDouble();
  EditDouble& MinMax(double min, double max);
  EditDouble& NotNull(bool b = true) {
    EditField::NotNull(b);
    return *this;
  }
  EditDouble& SetStep(double step) {
    step_ = step;
    return *this;
  }
  EditDouble& SetFormat(const char* format) {
    format_ = format;
    return *this;
  }
  // Shows the spin buttons (up and down, repeating while held).
  EditDouble& WithSpin(bool b = true);
  void SetData(const Value& v) override; // a number, Null shows empty
  Value GetData() const override;        // double, Null when empty or not a number
  Value Format(const Value& v) const override;
  bool Accept() override;
  // One step up (+1) or down (-1), clamped to the range, as user input.
  void Step(int direction);
  void UserStep(int direction) { Step(direction); }
  double GetMin() const { return min_; }
  double GetMax() const { return max_; }

 private:
  double min_ = -1e300, max_ = 1e300, step_ = 0.1;
  String format_ = "%.1f";
};

// An edit field whose value is its text.
class EditString : public EditField {};

// A number field of ints: minimum, maximum, NotNull, spin buttons stepping by 1. Typing
// takes digits only, and '-' when the minimum is negative. As with EditDouble, a value set
// by the program is shown even outside the range, and the acceptance check refuses an
// out-of-range, unreadable or empty (NotNull) value only after the user changed the field.
class EditInt : public EditField {
 public:
  EditInt();
  EditInt& MinMax(int min, int max);
  EditInt& NotNull(bool b = true) {
    EditField::NotNull(b);
    return *this;
  }
  // Shows the spin buttons (up and down, repeating while held).
  EditInt& WithSpin(bool b = true);
  void SetData(const Value& v) override; // Null shows empty
  Value GetData() const override;        // int, or Null when empty or not a number
  Value Format(const Value& v) const override;
  bool Accept() override;
  // One step up (+1) or down (-1), clamped to the range, as user input; an empty field
  // steps to 0 (or the nearest end of the range).
  void Step(int direction);
  void UserStep(int direction) { Step(direction); }
  int GetMin() const { return min_; }
  int GetMax() const { return max_; }

 private:
  int min_ = INT_MIN + 1, max_ = INT_MAX;
};

class Option : public Ctrl {
 public:
  Option();
  explicit Option(const String& label) : Option() { SetLabel(label); }
  Option& SetLabel(const String& label);
  void Set(bool b);
  bool Get() const;
  // Three states: Null shows undetermined (a value that differs across a selection); a
  // click goes Null -> ticked -> not ticked -> Null.
  Option& ThreeState(bool b = true);
  bool IsThreeState() const { return three_state_; }
  // Null clears a two-state option and makes a three-state one undetermined.
  void SetData(const Value& v) override;
  Value GetData() const override; // 1 or 0, Null when undetermined
  void UserToggle();

 private:
  void ShowState();
  bool three_state_ = false;
  int state_ = 0; // 1, 0, or Null
  bool setting_ = false;
  friend struct WidgetSignals;
};

} // namespace quibo

#include "platform/gui/widgets/drop_list.h"
