/*
 * Carries out the format records' behaviour: restyling a character format, finding a numbering
 * level, sorting tab stops, clamping paragraph geometry, and advancing and rendering numbering
 * counters. RichNumber::Next updates the eight counters once per numbered paragraph, and GetText
 * renders each styled level through the letter or roman formatters between before_number and
 * after_number.
 */
#include "richtext/model/char_para_format.h"

#include <algorithm>

namespace quibo {

RichCharFormat::RichCharFormat() {
  Face(Font::SANSSERIF);
  Height(100);
}

void RichCharFormat::Restyle(const RichCharFormat& old, const RichCharFormat& now) {
  static const int flags[] = {RICH_FONT_BOLD, RICH_FONT_UNDERLINE, RICH_FONT_ITALIC, RICH_FONT_STRIKEOUT,
                              RICH_FONT_FLAG5};
  // A flag is replaced only where this format agrees with old, so a flag the text set itself
  // survives: bold text under a non-bold old and new style stays bold.
  int style = GetStyle();
  for (int f : flags)
    if ((style & f) == (old.GetStyle() & f))
      style = (style & ~f) | (now.GetStyle() & f);
  Style(style);
  if (capitals == old.capitals)
    capitals = now.capitals;
  if (dashed == old.dashed)
    dashed = now.dashed;
  if (script == old.script)
    script = now.script;
  if (GetFace() == old.GetFace())
    Face(now.GetFace());
  if (GetHeight() == old.GetHeight())
    Height(now.GetHeight());
  if (ink == old.ink)
    ink = now.ink;
  if (paper == old.paper)
    paper = now.paper;
}

int RichNumberFormat::GetNumberLevel() const {
  // Scanning from level 8 down returns the deepest styled level even when shallower levels are
  // NUMBER_NONE: only level_style[2] set gives 3.
  for (int i = 8; i >= 1; i--)
    if (level_style[i - 1])
      return i;
  return 0;
}

void RichParaFormat::SortTabs() {
  std::sort(tabs.begin(), tabs.end(), [](const RichTab& a, const RichTab& b) {
    return a.pos != b.pos ? a.pos < b.pos : a.align < b.align;
  });
}

void RichParaFormat::ClampGeometry() {
  for (int* v : {&align, &ruler, &before, &lm, &rm, &after, &tabsize, &bullet, &rulerstyle})
    *v = std::clamp(*v, 0, kGeometryMax);
  // lm is clamped first, so a plain paragraph's hanging indent never reaches left of 0; bulleted
  // or numbered paragraphs keep indent at 0 or more.
  const bool plain = bullet == BULLET_NONE && !IsNumbered();
  indent = std::clamp(indent, plain ? -lm : 0, kGeometryMax);
  linespacing = std::clamp(linespacing, kLineSpacingMin, kLineSpacingMax);
}

void RichNumber::Next(const RichNumberFormat& fmt) {
  int level = fmt.GetNumberLevel();
  // The reset zeroes the counter before the increment, so with level 2 and counters {3,5} the
  // paragraph reads 3.1.
  if (fmt.reset_number)
    n[level ? level - 1 : 0] = 0;
  if (level == 0)
    return;
  n[level - 1]++;
  for (int i = level; i < 8; i++)
    n[i] = 0;
}

String FormatNumberLetters(int n, bool upper) {
  if (n == 0)
    return String();
  String sign;
  // Work in 64 bits so that the most negative int has a magnitude.
  std::int64_t v = n;
  if (v < 0) {
    sign = "-";
    v = -v;
  }
  String s;
  char base = upper ? 'A' : 'a';
  // Bijective base 26 takes one off before each digit and builds digits lowest first, then
  // reverses: 27 gives "aa".
  while (v > 0) {
    v--;
    s += char(base + v % 26);
    v /= 26;
  }
  std::reverse(s.begin(), s.end());
  return sign + s;
}

String FormatNumberRoman(int n, bool upper) {
  // Negative counters get a sign like the letters; from 4000 on, where roman numerals
  // would need an ever longer run of M's, the counter is written in decimal.
  if (n == 0)
    return String();
  if (n >= 4000 || n <= -4000)
    return AsString(n);
  String sign;
  int v = n;
  if (v < 0) {
    sign = "-";
    v = -v;
  }
  String s;
  static const struct {
    int value;
    const char* text;
  } digits[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"},
  };
  // Greedy subtraction from the largest value: 1994 gives m, cm, xc, iv.
  for (const auto& d : digits)
    while (v >= d.value) {
      s += d.text;
      v -= d.value;
    }
  if (upper)
    s = ToUpperAscii(s);
  return sign + s;
}

String RichNumber::GetText(const RichNumberFormat& fmt) const {
  String result;
  for (int i = 0; i < 8; i++) {
    int style = fmt.level_style[i];
    if (style == NUMBER_NONE)
      continue;
    // Only styled levels are joined, so styled levels 1 and 3 with counters 2 and 4 give "2.4".
    if (!result.empty())
      result += '.';
    int v = n[i];
    switch (style) {
      case NUMBER_1: result += AsString(v); break;
      // The subtraction is done in 64 bits, so a counter of INT_MIN cannot overflow.
      case NUMBER_0: result += AsString(std::int64_t(v) - 1); break;
      case NUMBER_a: result += FormatNumberLetters(v, false); break;
      case NUMBER_A: result += FormatNumberLetters(v, true); break;
      case NUMBER_i: result += FormatNumberRoman(v, false); break;
      case NUMBER_I: result += FormatNumberRoman(v, true); break;
      default: result += AsString(v); break; // unknown styles count in decimal
    }
  }
  return fmt.before_number + result + fmt.after_number;
}

} // namespace quibo
