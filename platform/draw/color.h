// Color: one 32-bit word, red in the lowest byte, then green and blue. The top byte
// is 0 for a plain colour; a few words with the top bit set are special values that
// the drawing targets and the dialogs understand (see below). Null has all bits set.
#pragma once

#include <cstdint>

#include "platform/core/null.h"
#include "platform/core/value.h"

namespace quibo {

class Color {
 public:
  constexpr Color() : raw_(0xFFFFFFFFu) {}
  constexpr Color(NullType) : raw_(0xFFFFFFFFu) {}
  constexpr Color(int r, int g, int b)
      : raw_(std::uint32_t(r & 255) | (std::uint32_t(g & 255) << 8) | (std::uint32_t(b & 255) << 16)) {}

  static constexpr Color FromRaw(std::uint32_t raw) {
    Color c;
    c.raw_ = raw;
    return c;
  }
  constexpr std::uint32_t GetRaw() const { return raw_; }

  constexpr int GetR() const { return int(raw_ & 255); }
  constexpr int GetG() const { return int((raw_ >> 8) & 255); }
  constexpr int GetB() const { return int((raw_ >> 16) & 255); }

  constexpr bool IsNullInstance() const { return raw_ == 0xFFFFFFFFu; }
  // A special value (void, inverting, default ink): not a colour to paint as such.
  constexpr bool IsSpecial() const { return !IsNullInstance() && (raw_ & 0x80000000u) != 0; }

  constexpr bool operator==(const Color&) const = default;
  std::size_t GetHashValue() const { return raw_; }
  // "Color(r, g, b)", "Null" or the special value in hexadecimal.
  String ToString() const;

 private:
  std::uint32_t raw_;
};

inline bool IsNull(Color c) { return c.IsNullInstance(); }
QUIBO_VALUE_TYPE(Color, "Color")

// "No change": marks a colour that differs across a selection; distinct from Null.
constexpr Color VoidColor() { return Color::FromRaw(0x800000DFu); }
// Painted by the screen target as an inversion of what lies under it; other targets
// paint it as a light grey so that a selection stays visible.
constexpr Color InvertColor() { return Color::FromRaw(0x800000FFu); }
// The ink that every target replaces by its own default text colour.
constexpr Color DefaultInk() { return Color::FromRaw(0x800000FEu); }

constexpr Color Black() { return Color(0, 0, 0); }
constexpr Color White() { return Color(255, 255, 255); }
constexpr Color Red() { return Color(255, 0, 0); }
constexpr Color Green() { return Color(0, 128, 0); }
constexpr Color Blue() { return Color(0, 0, 128); }
constexpr Color Gray() { return Color(128, 128, 128); }
constexpr Color LtGray() { return Color(192, 192, 192); }
constexpr Color Yellow() { return Color(255, 255, 0); }
constexpr Color LtBlue() { return Color(0, 0, 255); }
constexpr Color LtGreen() { return Color(0, 255, 0); }
constexpr Color LtRed() { return Color(255, 0, 0); }

// The system colours. Until the GUI installs the theme's colours they have the
// fixed defaults of a light theme, so that images and PDFs look the same everywhere.
Color STextColor();     // text on paper
Color SFaceColor();     // face of controls and placeholders
Color SPaperColor();    // background of documents and edit fields
Color SMarkColor();     // hyperlinks and marks
Color SLtGreen();       // index-entry marks
Color SYellow();        // highlighted paragraphs
Color SGray();          // disabled text, guides
Color SLtGray();        // light frames
Color SHighlight();     // selection background
Color SHighlightText(); // text on the selection

enum class SystemColor {
  Text,
  Face,
  Paper,
  Mark,
  LtGreen,
  Yellow,
  Gray,
  LtGray,
  Highlight,
  HighlightText,
  Count
};
// Installed by the GUI from the theme; Null restores the fixed default. Thread-safe.
void SetSystemColor(SystemColor which, Color c);
// True when the theme is dark (text lighter than paper); set by the GUI.
bool IsDarkTheme();
void SetDarkTheme(bool dark);

// The colour adapted to a dark background: lightness inverted, hue and saturation
// kept (black becomes white, dark blue becomes light blue, mid grey stays grey).
// Null and special values are returned unchanged.
Color DarkThemeColor(Color c);
// The colour that a white background becomes under the current theme.
inline Color AdjustIfDark(Color c) { return IsDarkTheme() ? DarkThemeColor(c) : c; }

// Lightness as a weighted sum of the channels, 0..255.
int Grayscale(Color c);
// a and b mixed: alpha 0 gives a, 255 gives b.
Color Blend(Color a, Color b, int alpha = 128);

} // namespace quibo
