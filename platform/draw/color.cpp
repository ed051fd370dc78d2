/*
 * Keeps the system colours as atomic raw words that SetSystemColor replaces and the S-prefixed
 * getters read, plus the dark-theme flag, and implements Color's text form and the colour
 * arithmetic declared with it. All loads and stores are relaxed: each word changes whole, but
 * nothing orders one colour's change against another's.
 */
#include "platform/draw/color.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <mutex>

namespace quibo {

namespace {

// Indexed by SystemColor, so the entries must follow its order; they are also what SetSystemColor
// falls back to.
constexpr Color kDefaults[int(SystemColor::Count)] = {
    Color(0, 0, 0),       // Text
    Color(240, 240, 240), // Face
    Color(255, 255, 255), // Paper
    Color(0, 0, 255),     // Mark
    Color(0, 255, 0),     // LtGreen
    Color(255, 255, 0),   // Yellow
    Color(128, 128, 128), // Gray
    Color(192, 192, 192), // LtGray
    Color(51, 153, 255),  // Highlight
    Color(255, 255, 255), // HighlightText
};

// Raw words so that readers need no lock; the GUI sets them once per theme change.
std::atomic<std::uint32_t> g_system[int(SystemColor::Count)] = {
    kDefaults[0].GetRaw(), kDefaults[1].GetRaw(), kDefaults[2].GetRaw(), kDefaults[3].GetRaw(),
    kDefaults[4].GetRaw(), kDefaults[5].GetRaw(), kDefaults[6].GetRaw(), kDefaults[7].GetRaw(),
    kDefaults[8].GetRaw(), kDefaults[9].GetRaw(),
};
std::atomic<bool> g_dark{false};

Color Get(SystemColor which) { return Color::FromRaw(g_system[int(which)].load(std::memory_order_relaxed)); }

} // namespace

Color STextColor() { return Get(SystemColor::Text); }
Color SFaceColor() { return Get(SystemColor::Face); }
Color SPaperColor() { return Get(SystemColor::Paper); }
Color SMarkColor() { return Get(SystemColor::Mark); }
Color SLtGreen() { return Get(SystemColor::LtGreen); }
Color SYellow() { return Get(SystemColor::Yellow); }
Color SGray() { return Get(SystemColor::Gray); }
Color SLtGray() { return Get(SystemColor::LtGray); }
Color SHighlight() { return Get(SystemColor::Highlight); }
Color SHighlightText() { return Get(SystemColor::HighlightText); }

void SetSystemColor(SystemColor which, Color c) {
  int i = int(which);
  // An index outside the enum, Count included, is ignored.
  if (i < 0 || i >= int(SystemColor::Count))
    return;
  // A special value is replaced like Null, so the table only ever holds plain colours.
  if (IsNull(c) || c.IsSpecial())
    c = kDefaults[i];
  g_system[i].store(c.GetRaw(), std::memory_order_relaxed);
}

bool IsDarkTheme() { return g_dark.load(std::memory_order_relaxed); }
void SetDarkTheme(bool dark) { g_dark.store(dark, std::memory_order_relaxed); }

String Color::ToString() const {
  if (IsNullInstance())
    return "Null";
  if (IsSpecial()) {
    char b[32];
    std::snprintf(b, sizeof b, "Color(0x%08X)", unsigned(raw_));
    return b;
  }
  return "Color(" + std::to_string(GetR()) + ", " + std::to_string(GetG()) + ", " + std::to_string(GetB()) +
         ")";
}

Color DarkThemeColor(Color c) {
  if (IsNull(c) || c.IsSpecial())
    return c;
  // HSL lightness inversion: L' = 255 - L, with hue and saturation kept. In RGB this
  // is adding the same amount to each channel: (255 - max - min).
  int r = c.GetR(), g = c.GetG(), b = c.GetB();
  // Example: dark blue (0, 0, 128) has max 128 and min 0, so shift is 127 and the result is (127,
  // 127, 255). Each channel lands between 255 - max and 255 - min, so it stays within 0..255.
  int shift = 255 - std::max({r, g, b}) - std::min({r, g, b});
  return Color(r + shift, g + shift, b + shift);
}

// The weights sum to 256, so the shift keeps the result within 0..255: white gives 256 * 255 >> 8
// = 255.
int Grayscale(Color c) { return (77 * c.GetR() + 151 * c.GetG() + 28 * c.GetB()) >> 8; }

Color Blend(Color a, Color b, int alpha) {
  alpha = std::clamp(alpha, 0, 255);
  // The 127 rounds the step: mixing 0 and 255 at alpha 128 gives (255 * 128 + 127) / 255 = 128.
  auto mix = [&](int x, int y) { return x + ((y - x) * alpha + 127) / 255; };
  return Color(mix(a.GetR(), b.GetR()), mix(a.GetG(), b.GetG()), mix(a.GetB(), b.GetB()));
}

} // namespace quibo
