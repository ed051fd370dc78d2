// UnitEdit: the one-line field with which the formatting dialogs edit a length. Its value
// is an int number of dots (Null when the field is empty or unreadable); it shows that
// value in one of the display units of unit_text.h and reads any unit letter typed after
// the number. Up and Down, the mouse wheel and the spin buttons step the number.
#pragma once

#include "editor/formatting/unit_text.h"
#include "platform/gui/widgets/dialog_controls.h"

namespace quibo {

class UnitEdit : public EditField {
 public:
  UnitEdit();

  // The display unit (DisplayUnit); the text is not rewritten, so set it before the value.
  UnitEdit& SetUnit(int unit);
  int GetUnit() const { return unit_; }
  UnitEdit& SetUnitAndValue(int unit, int dots);
  // Takes negative lengths (and '-' in typing).
  UnitEdit& AllowNegative(bool b = true);
  bool IsNegativeAllowed() const { return negative_; }

  // An int of dots; Null empties the field. Fires no action.
  void SetData(const Value& v) override;
  // The dots of the text; the int Null when there is no number or it is out of range.
  Value GetData() const override;
  // The text the field would show for a value of dots (for table columns).
  Value Format(const Value& v) const override;

  bool Key(dword key, int count) override;
  void MouseWheel(Point p, int zdelta, dword keyflags) override;
  // One step up (+1) or down (-1), then modified, update and action as after typing; the
  // spin buttons call it too. A read-only field does not step.
  void Step(int direction);

  // The text of a value in a unit ("12.5 pt").
  static String ValueText(int unit, double value) { return UnitValueText(unit, value); }
  ParsedUnitText ParseText() const;
  // The filter typed characters pass: UnitCharFilter, or SignedUnitCharFilter when
  // negatives are allowed.
  int FilterChar(int c) const { return negative_ ? SignedUnitCharFilter(c) : UnitCharFilter(c); }

 private:
  int unit_ = UNIT_DOTS;
  bool negative_ = false;
};

} // namespace quibo
