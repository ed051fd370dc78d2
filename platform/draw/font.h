// Font: one 64-bit word naming a face, style flags, a height and a width, plus the
// measuring of text in it.
//
// The word, from the lowest bits: face (16 bits), style flags (16 bits: 0x8000 bold,
// 0x4000 italic, 0x2000 underline, 0x1000 strikeout, 0x0800 an extra flag that is only
// carried along), height (16 bits, signed, in the target's units: dots for documents,
// where 100 dots are 12 points), width (16 bits, signed; 0 is the face's own width).
//
// Faces: 0 standard, 1 serif, 2 sans-serif, 3 monospace, then the families that
// fontconfig lists, sorted by name.
//
// Metrics come from FreeType at the height, unhinted, rounded to integers, the same for
// every drawing target; they are cached per (face, style, height) and safe to ask from
// any thread. Characters that the face lacks are measured (and drawn) in the face that
// fontconfig offers as a fallback for them.
//
// Standard height: a font word never carries a "standard height" marker here. A font
// always holds its real height, StandardFont() included, and GetHeight() returns it as
// stored; readers that start from the standard font therefore store a real height.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/null.h"
#include "platform/core/text.h"
#include "platform/core/value.h"

namespace quibo {

struct FontMetrics {
  int ascent = 0;   // baseline to the top of the cell
  int descent = 0;  // baseline to the bottom of the cell
  int external = 0; // extra line gap the face asks for
  int ave_width = 0;
  int max_width = 0;
  bool fixed_pitch = false;
  bool scalable = true;
  bool operator==(const FontMetrics&) const = default;
};

class Font {
 public:
  enum Face { STDFONT = 0, SERIF = 1, SANSSERIF = 2, MONOSPACE = 3 };
  enum Style : std::uint16_t {
    BOLD = 0x8000,
    ITALIC = 0x4000,
    UNDERLINE = 0x2000,
    STRIKEOUT = 0x1000,
    EXTRA = 0x0800,
  };
  // GetFaceInfo bits.
  enum FaceInfo { FIXEDPITCH = 0x0001, SCALEABLE = 0x0002 };

  constexpr Font() : word_(0) {}
  constexpr Font(int face, int height) : word_(0) {
    SetFace(face);
    SetHeightRaw(height);
  }
  static constexpr Font FromInt64(std::uint64_t w) {
    Font f;
    f.word_ = w;
    return f;
  }
  constexpr std::uint64_t AsInt64() const { return word_; }

  constexpr int GetFace() const { return int(word_ & 0xFFFF); }
  constexpr int GetStyle() const { return int((word_ >> 16) & 0xFFFF); }
  // The height as stored (see the note on the standard height above).
  constexpr int GetHeight() const { return int(std::int16_t(std::uint16_t(word_ >> 32))); }
  constexpr int GetWidth() const { return int(std::int16_t(std::uint16_t(word_ >> 48))); }

  constexpr bool IsBold() const { return word_ & (std::uint64_t(BOLD) << 16); }
  constexpr bool IsItalic() const { return word_ & (std::uint64_t(ITALIC) << 16); }
  constexpr bool IsUnderline() const { return word_ & (std::uint64_t(UNDERLINE) << 16); }
  constexpr bool IsStrikeout() const { return word_ & (std::uint64_t(STRIKEOUT) << 16); }
  constexpr bool IsExtra() const { return word_ & (std::uint64_t(EXTRA) << 16); }

  constexpr Font& Face(int face) {
    SetFace(face);
    return *this;
  }
  constexpr Font& Height(int h) {
    SetHeightRaw(h);
    return *this;
  }
  constexpr Font& Width(int w) {
    SetField(48, Clamp16(w));
    return *this;
  }
  constexpr Font& Style(int flags) {
    SetField(16, std::uint16_t(flags));
    return *this;
  }
  constexpr Font& Bold(bool b = true) { return Flag(BOLD, b); }
  constexpr Font& Italic(bool b = true) { return Flag(ITALIC, b); }
  constexpr Font& Underline(bool b = true) { return Flag(UNDERLINE, b); }
  constexpr Font& Strikeout(bool b = true) { return Flag(STRIKEOUT, b); }
  constexpr Font& Extra(bool b = true) { return Flag(EXTRA, b); }
  constexpr Font& NoBold() { return Bold(false); }
  constexpr Font& NoItalic() { return Italic(false); }
  constexpr Font& NoUnderline() { return Underline(false); }
  constexpr Font& NoStrikeout() { return Strikeout(false); }

  constexpr bool operator==(const Font&) const = default;
  std::size_t GetHashValue() const { return std::size_t(word_ ^ (word_ >> 32)); }

  // Metrics (cached; see the file comment). A height of 0 or less measures as 0.
  FontMetrics GetMetrics() const;
  int GetAscent() const { return GetMetrics().ascent; }
  int GetDescent() const { return GetMetrics().descent; }
  int GetExternal() const { return GetMetrics().external; }
  // Height of a line cell: ascent + descent.
  int GetCy() const {
    const FontMetrics m = GetMetrics();
    return m.ascent + m.descent;
  }
  int GetLineHeight() const {
    const FontMetrics m = GetMetrics();
    return m.ascent + m.descent + m.external;
  }
  bool IsFixedPitch() const { return GetMetrics().fixed_pitch; }
  bool IsScalable() const { return GetMetrics().scalable; }
  // Advance of one character (0 for characters below 32 other than none; see font.cpp).
  int GetWidth(int ch) const;
  // Sum of the advances.
  int GetTextWidth(std::u32string_view text) const;
  int GetTextWidth(std::string_view utf8) const;

  // The face list (built once from fontconfig; thread-safe).
  static int GetFaceCount();
  // Face 0..3 give "STDFONT", "serif", "sans-serif", "monospace"; others the family name
  // (registered names too); an index out of range gives an empty text.
  static String GetFaceName(int face);
  // The family that fontconfig draws a face with ("DejaVu Sans" for "sans-serif" on one
  // machine); the face's own name when no font file matches.
  static String GetDrawnFaceName(int face);
  // Index of a face name (ASCII case ignored); the generic names map to 1..3; -1 when unknown.
  static int FindFaceNameIndex(std::string_view name);
  // The kind of face a document gives beside a face's name (the families of RTF's font
  // table): what draws when no installed face answers to the name.
  enum class Family { kAny, kSerif, kSans, kMonospace, kScript, kDecorative };
  // The index of a face name, registering a face that is not installed: it gets an index
  // from GetFaceCount() on (the installed list stays as it is) and keeps its name and the
  // family it was first registered with. It draws with the face fontconfig matches for
  // the name or declares equal to it; else with the one for the name without a code-page
  // suffix ("Times New Roman CYR", "Arial CE"); else with the family's generic face
  // (kAny: what fontconfig offers for the name). -1 for an empty name or when the
  // registry is full.
  static int FindOrAddFaceName(std::string_view name, Family family = Family::kAny);
  // The family a face was registered with (the generic faces their own); kAny for an
  // installed face and an index out of range.
  static Family GetFaceFamily(int face);
  // FIXEDPITCH, SCALEABLE bits of a face; 0 for an index out of range.
  static int GetFaceInfo(int face);

 private:
  std::uint64_t word_;

  static constexpr std::uint16_t Clamp16(int v) {
    return std::uint16_t(std::int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v));
  }
  constexpr void SetField(int shift, std::uint16_t v) {
    word_ = (word_ & ~(std::uint64_t(0xFFFF) << shift)) | (std::uint64_t(v) << shift);
  }
  constexpr void SetFace(int face) { SetField(0, std::uint16_t(face)); }
  constexpr void SetHeightRaw(int h) { SetField(32, Clamp16(h)); }
  constexpr Font& Flag(int bit, bool on) {
    word_ = on ? word_ | (std::uint64_t(bit) << 16) : word_ & ~(std::uint64_t(bit) << 16);
    return *this;
  }
};

inline bool IsNull(Font f) { return f.AsInt64() == 0; }
QUIBO_VALUE_TYPE(Font, "Font")

// The generic face (SERIF, SANSSERIF or MONOSPACE) that stands for a family; sans-serif
// for the families that have none.
constexpr int GenericFace(Font::Family family) {
  return family == Font::Family::kSerif       ? Font::SERIF
         : family == Font::Family::kMonospace ? Font::MONOSPACE
                                              : Font::SANSSERIF;
}

// Face constructors at a height.
constexpr Font StdFont(int height) { return Font(Font::STDFONT, height); }
constexpr Font Serif(int height) { return Font(Font::SERIF, height); }
constexpr Font SansSerif(int height) { return Font(Font::SANSSERIF, height); }
constexpr Font Monospace(int height) { return Font(Font::MONOSPACE, height); }

// The standard font of the user interface: face 0 at the standard height, which is in
// screen pixels (13 unless the GUI sets it from the theme).
Font StandardFont();
int GetStdFontHeight();
void SetStdFontHeight(int height);

// Test seam: while on, every face measures with fixed metrics, whatever is installed:
// ascent = height * 4 / 5, descent = height - ascent, external 0, every advance of a
// character from 32 up = height / 2 (0 below 32). Drawing is not affected.
void UseTestFontMetrics(bool on);
bool IsTestFontMetrics();

} // namespace quibo
