#include "editor/formatting/unit_text.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/core/null.h"

namespace quibo {

namespace {

constexpr double kDotsPerInch = 600;

// The factors are exactly these quotients, so that a value written in a unit reads back
// to the same dots.
const UnitInfo kUnits[UNIT_COUNT] = {
    {"dt", 1.0, 10, 0},
    {"pt", 72 / kDotsPerInch, 0.5, 2},
    {"\"", 1 / kDotsPerInch, 0.05, 2},
    {"mm", 25.4 / kDotsPerInch, 0.5, 1},
    {"cm", 2.54 / kDotsPerInch, 0.05, 2},
};

// Keeps an Up step from landing on the number it started from when the division comes
// out a hair below a whole multiple.
constexpr double kStepSlack = 0.01;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A number at text[i]: optional white space and sign, digits with '.' or ',' as the
// separator, an optional exponent. Written out in the C form and read with from_chars,
// which ignores the locale. Null when no digit is there or the value is out of range.
double ScanNumber(std::string_view text, std::size_t& i) {
  std::size_t p = i;
  while (p < text.size() && (IsBlank(text[p]) || text[p] == '\n' || text[p] == '\r'))
    p++;
  std::string c;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    if (text[p] == '-')
      c += '-';
    p++;
  }
  bool digits = false;
  while (p < text.size() && IsDigit(text[p])) {
    c += text[p++];
    digits = true;
  }
  if (p < text.size() && (text[p] == '.' || text[p] == ',')) {
    c += '.';
    p++;
    while (p < text.size() && IsDigit(text[p])) {
      c += text[p++];
      digits = true;
    }
  }
  if (!digits)
    return Null;
  if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
    std::size_t q = p + 1;
    std::string e = "e";
    if (q < text.size() && (text[q] == '+' || text[q] == '-'))
      e += text[q++];
    if (q < text.size() && IsDigit(text[q])) {
      while (q < text.size() && IsDigit(text[q]))
        e += text[q++];
      c += e;
      p = q;
    }
  }
  double v = 0;
  auto r = std::from_chars(c.data(), c.data() + c.size(), v);
  if (r.ec != std::errc() || !std::isfinite(v))
    return Null;
  i = p;
  return v;
}

int UnitOfLetter(char c, int field_unit) {
  switch (c) {
    case '"':
    case 'i': return UNIT_INCHES;
    case 'm': return UNIT_MM;
    case 'p':
    case 'b': return UNIT_POINTS;
    case 'c': return UNIT_CM;
    case 'd': return UNIT_DOTS;
    default: return field_unit;
  }
}

} // namespace

const UnitInfo& GetUnitInfo(int unit) { return kUnits[unit >= 0 && unit < UNIT_COUNT ? unit : UNIT_DOTS]; }

String UnitValueText(int unit, double value) {
  if (IsNull(value) || !std::isfinite(value))
    return String();
  const UnitInfo& u = GetUnitInfo(unit);
  if (unit == UNIT_POINTS)
    value = std::floor(value * 10 + 0.5) / 10;
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, u.decimals);
  if (r.ec != std::errc())
    return String();
  String s(buf, r.ptr);
  if (s.find('.') != String::npos) {
    while (s.back() == '0')
      s.pop_back();
    if (s.back() == '.')
      s.pop_back();
  }
  if (s == "-0")
    s = "0";
  return s + ' ' + u.label;
}

String DotsToUnitText(int unit, int dots) {
  return IsNull(dots) ? String() : UnitValueText(unit, dots * GetUnitInfo(unit).factor);
}

ParsedUnitText ParseUnitText(std::string_view text, int field_unit, bool allow_negative) {
  ParsedUnitText r{Null, field_unit};
  std::size_t i = 0;
  double sign = 1;
  while (i < text.size() && (IsBlank(text[i]) || (allow_negative && text[i] == '-'))) {
    if (text[i] == '-')
      sign = -1;
    i++;
  }
  double number = ScanNumber(text, i);
  if (IsNull(number))
    return r;
  r.number = number * sign;
  while (i < text.size() && IsBlank(text[i]))
    i++;
  if (i < text.size())
    r.unit = UnitOfLetter(text[i], field_unit);
  return r;
}

int UnitTextToDots(std::string_view text, int field_unit, bool allow_negative) {
  ParsedUnitText p = ParseUnitText(text, field_unit, allow_negative);
  if (IsNull(p.number))
    return Null;
  // Halves round away from zero, so a negative length reads back to its own dots.
  double dots = std::round(p.number / GetUnitInfo(p.unit).factor);
  // INT_MIN is the Null itself, so it is out of range too.
  if (!(dots > double(INT_MIN) && dots <= double(INT_MAX)))
    return Null;
  return int(dots);
}

String StepUnitText(std::string_view text, int field_unit, bool allow_negative, int direction) {
  const UnitInfo& u = GetUnitInfo(field_unit);
  ParsedUnitText p = ParseUnitText(text, field_unit, allow_negative);
  double value = 0;
  if (!IsNull(p.number)) {
    // A number typed in another unit is stepped in the field's unit.
    double number = p.number;
    if (p.unit != field_unit)
      number = number / GetUnitInfo(p.unit).factor * u.factor;
    double s = (direction < 0 ? -1 : 1) * u.step;
    value = std::ceil(number / s + kStepSlack) * s;
  }
  if (!allow_negative && value < 0)
    value = 0;
  return UnitValueText(field_unit, value);
}

int UnitCharFilter(int c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A' + 'a';
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '"' || c == ' ')
    return c;
  return 0;
}

int SignedUnitCharFilter(int c) { return c == '-' ? c : UnitCharFilter(c); }

} // namespace quibo
