// The code tables of QTF shared by its writer and its parser: the characters that text
// carries without an escape, the digit colours, the colour letters and the font-size
// digits. All of them are constant, so readers on any thread may use them freely.
#pragma once

#include "platform/core/text.h"

#include <array>

namespace quibo {

// The escape character: before any byte it makes that byte literal text.
constexpr char kQtfEscape = '`';

// Red, green and blue of a colour as QTF names it.
struct QtfRgb {
  byte r = 0, g = 0, b = 0;
  friend bool operator==(const QtfRgb&, const QtfRgb&) = default;
};

// The 128 ASCII characters that paragraph text carries without an escape.
using QtfPlainCharTable = std::array<bool, 128>;
const QtfPlainCharTable& InitQtfPlainChars();
inline bool IsQtfPlainChar(int c) { return c >= 0 && c < 128 && InitQtfPlainChars()[c]; }

// The ten digit colours ("0" black ... "9" yellow).
extern const std::array<QtfRgb, 10> kQtfDigitColors;
// The digit of the first digit colour equal to c, or -1.
int QtfDigitOfColor(QtfRgb c);
// The colour a letter stands for in a colour code; letters without an entry are white.
QtfRgb QtfColorLetter(char c, bool& is_null);

// The ten font heights in dots that a digit code stands for.
extern const std::array<int, 10> kQtfFontSizeDigits;
// The digit standing for a height, or -1.
int QtfDigitOfHeight(int height);

} // namespace quibo

namespace quibo {

// Languages as QTF writes them: "%%" English (US), "%-" none, otherwise "%" and the
// five characters "XX-YY" of the language's two letter pairs. The code packs five bits
// a letter; bits 20 and up (a charset) are not part of a language in QTF.
constexpr int kQtfLanguageEnUs = 178867;
constexpr int kQtfLanguageMask = 0xFFFFF;
String QtfLanguageText(int language);
// Reads up to five characters (a shorter text reads as if padded); case is ignored.
int QtfLanguageFromText(const char* text);

} // namespace quibo
