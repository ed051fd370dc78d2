/*
 * Holds the constant code tables that the QTF writer and parser share, and packs a language into
 * its five-character text and back. The plain-character table is built at compile time; colour and
 * height digits are found by a linear search. No function keeps mutable state.
 */
#include "formats/qtf_tables.h"

namespace quibo {

namespace {

// Letters, digits and the listed punctuation are marked; every other entry stays false from the
// value-initialised table.
constexpr QtfPlainCharTable MakePlainChars() {
  QtfPlainCharTable t{};
  for (int c = 'A'; c <= 'Z'; c++)
    t[c] = true;
  for (int c = 'a'; c <= 'z'; c++)
    t[c] = true;
  for (int c = '0'; c <= '9'; c++)
    t[c] = true;
  for (char c : {' ', '!', '#', '%', '(', ')', ',', '.', '/', ';', '<', '>', '?'})
    t[static_cast<unsigned char>(c)] = true;
  return t;
}

constexpr QtfPlainCharTable kPlainChars = MakePlainChars();

} // namespace

// Built at compile time: nothing to lock, and every thread sees the same table.
const QtfPlainCharTable& InitQtfPlainChars() { return kPlainChars; }

const std::array<QtfRgb, 10> kQtfDigitColors = {{
    {0, 0, 0},
    {192, 192, 192},
    {255, 255, 255},
    {128, 0, 0},
    {0, 128, 0},
    {0, 0, 128},
    {255, 0, 0},
    {224, 224, 224},
    {0, 255, 255},
    {255, 255, 0},
}};

// The first equal entry wins, so an unlisted colour such as (1,2,3) gives -1.
int QtfDigitOfColor(QtfRgb c) {
  for (int i = 0; i < 10; i++)
    if (kQtfDigitColors[i] == c)
      return i;
  return -1;
}

// 'n' and 'N' set is_null yet return white, so only is_null tells them from real white.
QtfRgb QtfColorLetter(char c, bool& is_null) {
  is_null = false;
  switch (c) {
    case 'b': return {0, 0, 128};
    case 'B': return {0, 0, 255};
    case 'c': return {0, 128, 128};
    case 'C': return {0, 255, 255};
    case 'g': return {0, 128, 0};
    case 'G': return {0, 255, 0};
    case 'k': return {0, 0, 0};
    case 'K': return {128, 128, 128};
    case 'l': return {192, 192, 192};
    case 'L': return {224, 224, 224};
    case 'm': return {128, 0, 255};
    case 'M': return {255, 0, 255};
    case 'n':
    case 'N': is_null = true; return {255, 255, 255};
    case 'o':
    case 'O': return {128, 128, 0};
    case 'r': return {128, 0, 0};
    case 'R': return {255, 0, 0};
    case 'w': return {224, 224, 224};
    case 'Y': return {255, 255, 192};
    case 'y': return {255, 255, 0};
    default: return {255, 255, 255};
  }
}

const std::array<int, 10> kQtfFontSizeDigits = {50, 67, 84, 100, 134, 167, 200, 234, 300, 400};

int QtfDigitOfHeight(int height) {
  for (int i = 0; i < 10; i++)
    if (kQtfFontSizeDigits[i] == height)
      return i;
  return -1;
}

} // namespace quibo

namespace quibo {

// Value 1 is 'A', five bits a letter, e.g. (1<<15)|(2<<10)|(3<<5)|4 gives "AB-CD".
String QtfLanguageText(int language) {
  auto letter = [&](int shift) { return char('A' - 1 + ((language >> shift) & 31)); };
  String s;
  s += letter(15);
  s += letter(10);
  s += '-';
  s += letter(5);
  s += letter(0);
  return s;
}

// Position 2, the dash, is skipped; "AB" alone gives (1<<15)|(2<<10), leaving the low ten bits
// zero.
int QtfLanguageFromText(const char* text) {
  auto value = [](char c) {
    if (c >= 'a' && c <= 'z')
      c = char(c - 32);
    return (c - 'A' + 1) & 31;
  };
  int length = 0;
  while (length < 5 && text[length])
    length++;
  const int positions[4] = {0, 1, 3, 4};
  const int shifts[4] = {15, 10, 5, 0};
  int lang = 0;
  for (int i = 0; i < 4 && positions[i] < length; i++)
    lang |= value(text[positions[i]]) << shifts[i];
  return lang;
}

} // namespace quibo
