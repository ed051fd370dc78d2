/*
 * Puts the unit_text functions behind an EditField. Values go in and out as dots, converted with
 * the field's unit and sign setting, and typed characters pass the unit filter. Every step route
 * (keys, wheel, spin buttons) ends in Step, which rewrites the text.
 */
#include "editor/formatting/unit_edit.h"

#include "platform/core/null.h"
#include "platform/core/keys.h"

namespace quibo {

UnitEdit::UnitEdit() {
  // Reads negative_ on each character, so AllowNegative needs no new filter.
  SetFilter([this](int c) { return FilterChar(c); });
  ShowSpinButtons([this](int direction) { Step(direction); });
}

UnitEdit& UnitEdit::SetUnit(int unit) {
  // An out-of-range unit falls back to dots rather than selecting a row past the unit table.
  unit_ = unit >= 0 && unit < UNIT_COUNT ? unit : UNIT_DOTS;
  return *this;
}

UnitEdit& UnitEdit::SetUnitAndValue(int unit, int dots) {
  SetUnit(unit);
  SetData(dots);
  return *this;
}

UnitEdit& UnitEdit::AllowNegative(bool b) {
  negative_ = b;
  return *this;
}

void UnitEdit::SetData(const Value& v) { EditField::SetData(Format(v)); }

Value UnitEdit::GetData() const { return UnitTextToDots(GetText(), unit_, negative_); }

Value UnitEdit::Format(const Value& v) const {
  if (IsNull(v))
    return String();
  return DotsToUnitText(unit_, v.GetInt());
}

ParsedUnitText UnitEdit::ParseText() const { return ParseUnitText(GetText(), unit_, negative_); }

bool UnitEdit::Key(dword key, int count) {
  if (key == K_UP || key == K_DOWN) {
    Step(key == K_UP ? 1 : -1);
    return true;
  }
  return EditField::Key(key, count);
}

// A zero delta steps up.
void UnitEdit::MouseWheel(Point, int zdelta, dword) { Step(zdelta < 0 ? -1 : 1); }

void UnitEdit::Step(int direction) {
  if (!IsEditable() || !IsEnabled())
    return;
  // The stepped text is already formatted, so it goes to the base SetData; this class's SetData
  // expects dots.
  EditField::SetData(StepUnitText(GetText(), unit_, negative_, direction));
  // The dialogs react to stepping as to typing.
  UpdateAction();
}

} // namespace quibo
