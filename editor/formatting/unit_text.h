// Lengths as the formatting dialogs show them: a number of dots (1/600 inch, the
// document unit) written and read as a number in one of five display units, with the
// unit's label after it. No GUI here: UnitEdit is the field over these functions.
#pragma once

#include <string_view>

#include "platform/core/text.h"

namespace quibo {

// The display units, in the order of the editor's unit setting.
enum DisplayUnit { UNIT_DOTS, UNIT_POINTS, UNIT_INCHES, UNIT_MM, UNIT_CM, UNIT_COUNT };

struct UnitInfo {
  const char* label; // written after the number
  double factor;     // a value in the unit is dots x factor
  double step;       // the Up/Down step in the unit
  int decimals;      // most decimal places written
};

// The unit's row of the table; units out of range are taken as dots.
const UnitInfo& GetUnitInfo(int unit);

// The text of a value in a unit: the number with at most the unit's decimals (points
// rounded to tenths first), trailing zeros dropped, '.' as the separator whatever the
// locale, a blank and the label ("12.5 pt"). Empty for a Null or non-finite value.
String UnitValueText(int unit, double value);
// The text of a dot count shown in a unit; empty for the int Null.
String DotsToUnitText(int unit, int dots);

// What a typed text says: a number (Null when there is none) and the unit it is in,
// the unit letter after the number or else field_unit.
struct ParsedUnitText {
  double number;
  int unit;
};
// Reads an optional sign, a number with '.' or ',' as separator and an optional
// exponent, then after blanks the first character as the unit: '"' or 'i' inches,
// 'm' millimetres, 'p' or 'b' points, 'c' centimetres, 'd' dots (lower case only).
// With allow_negative, blanks and '-' before the number are skipped together and any
// '-' among them makes the number negative.
ParsedUnitText ParseUnitText(std::string_view text, int field_unit, bool allow_negative);
// The dot count of a text; the int Null for a text without a number or one whose dot
// count does not fit an int.
int UnitTextToDots(std::string_view text, int field_unit, bool allow_negative);
// The text after one Up (direction +1) or Down (-1) step: the number, taken in the
// field's unit, moves to the next multiple of the unit's step above or below it; an
// empty text steps to 0. Without allow_negative the result is at least 0.
String StepUnitText(std::string_view text, int field_unit, bool allow_negative, int direction);

// Typing filters of the field: 0 refuses the character. Letters come back in lower
// case; digits, '.', '"' and the blank as they are. The signed filter also takes '-'.
int UnitCharFilter(int c);
int SignedUnitCharFilter(int c);

} // namespace quibo
