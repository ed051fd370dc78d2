/*
 * Tests the free functions that read a length typed in any unit as dots, write dots in a unit, and
 * step typed text up or down. Three tables hold the cases, and CheckReading runs all of them. It
 * runs once plainly and once again under a decimal-comma numeric locale, to show that reading and
 * writing do not follow the C locale. A round-trip test checks that written text reads back to
 * within the rounding of its last digit. The last test checks the per-character filters used while
 * typing.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "editor/formatting/unit_text.h"
#include "platform/core/null.h"

namespace quibo {
namespace {

struct ReadCase {
  const char* text;
  int field_unit;
  bool negative;
  // Expected result of UnitTextToDots; INT_NULL where the text gives no length or the value does
  // not fit an int.
  int dots; // INT_NULL for Null
};

// Worked numbers at 600 dots per inch: "2 cm" is 472.4 dots and gives 472, "12 PT" in a millimetre
// field is 283.46 dots and gives 283, and "-5 pt" is -41.67 dots and gives -42. A minus sign is
// read even when the negative flag is false.
const ReadCase kReadCases[] = {
    {"12,5", UNIT_POINTS, false, 104},
    {"12.5 pt", UNIT_POINTS, false, 104},
    {"2 cm", UNIT_POINTS, false, 472},
    {"1 in", UNIT_POINTS, false, 600},
    {"1 inch", UNIT_MM, false, 600},
    {"1\"", UNIT_DOTS, false, 600},
    {"10 b", UNIT_DOTS, false, 83},
    {"10 b", UNIT_CM, false, 83},
    {"25.4 mm", UNIT_DOTS, false, 600},
    {"100 d", UNIT_CM, false, 100},
    {"12 PT", UNIT_DOTS, false, 12}, // upper case is no unit letter: the field's unit holds
    {"12 PT", UNIT_MM, false, 283},
    {"  7  ", UNIT_DOTS, false, 7},
    {".5", UNIT_INCHES, false, 300},
    {"1e2", UNIT_DOTS, false, 100},
    {"1e", UNIT_DOTS, false, 1}, // an exponent without digits is not one
    {"", UNIT_POINTS, false, INT_NULL},
    {"abc", UNIT_POINTS, false, INT_NULL},
    {".", UNIT_POINTS, false, INT_NULL},
    {"-1.4 dt", UNIT_DOTS, false, -1},
    {"-5 pt", UNIT_POINTS, false, -42},
    {"-5 pt", UNIT_POINTS, true, -42},
    {"--5 pt", UNIT_POINTS, true, -42},
    {" - 5", UNIT_DOTS, true, -5}, // halves round away from zero
    {"1e12 mm", UNIT_POINTS, false, INT_NULL},
    {"1e999", UNIT_DOTS, false, INT_NULL},
    {"3000000000", UNIT_DOTS, false, INT_NULL},
    {"-2147483649", UNIT_DOTS, false, INT_NULL}, // would be the int Null itself
    {"-2147483648", UNIT_DOTS, false, INT_NULL},
};

struct TextCase {
  int unit;
  int dots;
  const char* text;
};

// Points are written to the tenth and centimetres to the hundredth; 1 dot in inches is 0.0017 and
// is written as 0, with no sign.
const TextCase kTextCases[] = {
    {UNIT_POINTS, 100, "12 pt"},
    {UNIT_POINTS, 104, "12.5 pt"},
    {UNIT_INCHES, 300, "0.5 \""},
    {UNIT_MM, 300, "12.7 mm"},
    {UNIT_CM, 600, "2.54 cm"},
    {UNIT_DOTS, 600, "600 dt"},
    {UNIT_POINTS, 0, "0 pt"},
    {UNIT_DOTS, -25, "-25 dt"},
    {UNIT_INCHES, 1, "0 \""},
    {UNIT_INCHES, -1, "0 \""},
    {UNIT_MM, 1000000000, "42333333.3 mm"},
    {UNIT_POINTS, INT_NULL, ""},
};

struct StepCase {
  const char* text;
  int unit;
  bool negative;
  int direction;
  const char* result;
};

// Steps snap to the next mark on the unit's grid rather than adding to the value: 12.3 pt goes up
// to 12.5 and down to 12. Empty text steps to zero either way.
const StepCase kStepCases[] = {
    {"12.3 pt", UNIT_POINTS, false, 1, "12.5 pt"}, {"12.3 pt", UNIT_POINTS, false, -1, "12 pt"},
    {"12.5 pt", UNIT_POINTS, false, 1, "13 pt"},   {"12.5 pt", UNIT_POINTS, false, -1, "12 pt"},
    {"0 pt", UNIT_POINTS, false, -1, "0 pt"},      {"0 pt", UNIT_POINTS, true, -1, "-0.5 pt"},
    {"", UNIT_POINTS, false, 1, "0 pt"},           {"", UNIT_POINTS, false, -1, "0 pt"},
    {"95 dt", UNIT_DOTS, false, 1, "100 dt"},      {"100 dt", UNIT_DOTS, false, 1, "110 dt"},
    {"0.1 cm", UNIT_CM, false, 1, "0.15 cm"},      {"0.15 cm", UNIT_CM, false, 1, "0.2 cm"},
    {"0.15 cm", UNIT_CM, false, -1, "0.1 cm"},     {"0.5 \"", UNIT_INCHES, false, 1, "0.55 \""},
    {"2 cm", UNIT_POINTS, false, 1, "57 pt"}, // 2 cm is 56.69 pt
    {"2 cm", UNIT_POINTS, false, -1, "56.5 pt"},
};

// Shared by the plain run and the decimal-comma run, so both check exactly the same tables.
void CheckReading() {
  for (const ReadCase& c : kReadCases)
    EXPECT_EQ(UnitTextToDots(c.text, c.field_unit, c.negative), c.dots)
        << '"' << c.text << "\" in unit " << c.field_unit;
  for (const TextCase& c : kTextCases)
    EXPECT_EQ(DotsToUnitText(c.unit, c.dots), c.text) << c.dots << " in unit " << c.unit;
  for (const StepCase& c : kStepCases)
    EXPECT_EQ(StepUnitText(c.text, c.unit, c.negative, c.direction), c.result)
        << '"' << c.text << "\" stepped " << c.direction;
}

TEST(UnitTextTest, ReadsWritesAndStepsLengths) { CheckReading(); }

// Every unit is checked against positive and negative dots; the negative flag is true so that
// negative text reads back.
TEST(UnitTextTest, ValuesReadBackToTheirDots) {
  for (int unit = 0; unit < UNIT_COUNT; unit++)
    for (int dots : {0, 1, 7, 100, 104, 599, 600, 12345, -1, -16, -50, -12345}) {
      int back = UnitTextToDots(DotsToUnitText(unit, dots), unit, true);
      // Points are written in tenths and millimetres with one decimal, so a few dots
      // may be lost; never more than half of the last written digit.
      double tolerance = unit == UNIT_POINTS ? 0.05 / 0.12 + 1
                         : unit == UNIT_MM   ? 0.05 / (25.4 / 600) + 1
                                             : 4;
      EXPECT_NEAR(back, dots, tolerance) << dots << " in unit " << unit;
    }
  // Dots are written as whole numbers, so that unit reads back exactly.
  EXPECT_EQ(UnitTextToDots(DotsToUnitText(UNIT_DOTS, 12345), UNIT_DOTS, false), 12345);
  // Negative lengths read as the mirror of positive ones.
  EXPECT_EQ(UnitTextToDots("-16 dt", UNIT_DOTS, true), -16);
  EXPECT_EQ(UnitTextToDots("-6 pt", UNIT_POINTS, true), -50);
  EXPECT_EQ(UnitTextToDots("6 pt", UNIT_POINTS, true), 50);
}

TEST(UnitTextTest, LocaleWithDecimalCommaChangesNothing) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because the string setlocale returns may be overwritten by the next setlocale call.
  std::string saved = old ? old : "C";
  bool found = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "cs_CZ.UTF-8", "ru_RU.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) {
      found = true;
      break;
    }
  if (!found)
    GTEST_SKIP() << "no decimal-comma locale installed";
  CheckReading();
  // Puts the saved locale back so later tests read numbers as before.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(UnitTextTest, TypingFiltersLowerCaseLettersAndRefuseSigns) {
  struct Case {
    // The expected results of UnitCharFilter and of SignedUnitCharFilter for each character; 0
    // means refused. Upper-case letters become lower case. Comma, plus, tab and a non-ASCII code
    // are always refused, and minus passes only the signed filter.
    int c, plain, sign;
  } cases[] = {{'A', 'a', 'a'}, {'Z', 'z', 'z'}, {'p', 'p', 'p'}, {'5', '5', '5'},
               {'.', '.', '.'}, {'"', '"', '"'}, {' ', ' ', ' '}, {',', 0, 0},
               {'+', 0, 0},     {'-', 0, '-'},   {0xE9, 0, 0},    {'\t', 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(UnitCharFilter(c.c), c.plain) << c.c;
    EXPECT_EQ(SignedUnitCharFilter(c.c), c.sign) << c.c;
  }
}

} // namespace
} // namespace quibo
