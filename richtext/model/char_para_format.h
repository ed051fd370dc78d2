// The value records that describe how text looks: the character format, the
// numbering record, the paragraph format, tab stops and the running numbering
// counters. RichPara (para.h) names them RichPara::CharFormat, RichPara::Format and
// so on; they live at namespace level so that headers that need only the formats do
// not pull in the paragraph. All lengths are dots of 1/600 inch.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/uuid.h"
#include "platform/draw/color.h"
#include "platform/draw/font.h"

namespace quibo {

struct Zoom;

// Vertical script of a character format.
enum RichScript { SCRIPT_NORMAL = 0, SCRIPT_SUPER = 1, SCRIPT_SUB = 2 };

// Paragraph and tab-stop alignment.
enum RichAlign { RICH_ALIGN_LEFT = 1, RICH_ALIGN_RIGHT = 2, RICH_ALIGN_CENTER = 3, RICH_ALIGN_JUSTIFY = 4 };

// Vertical alignment of a table cell's text (RichCell::Format::align).
enum RichVAlign { RICH_VALIGN_TOP = 1, RICH_VALIGN_BOTTOM = 2, RICH_VALIGN_CENTER = 3 };

// Number styles of one numbering level.
enum RichNumberStyle {
  NUMBER_NONE = 0,
  NUMBER_1 = 1, // decimal
  NUMBER_0 = 2, // decimal counted from zero
  NUMBER_a = 3, // lower-case letters
  NUMBER_A = 4, // upper-case letters
  NUMBER_i = 5, // lower-case roman
  NUMBER_I = 6, // upper-case roman
};

// Bullet kinds of a paragraph (RichPara::BULLET_STYLE).
enum RichBulletStyle {
  BULLET_NONE = 0,
  BULLET_ROUND = 1,
  BULLET_ROUNDWHITE = 2,
  BULLET_BOX = 3,
  BULLET_BOXWHITE = 4,
  BULLET_TEXT = 5,
};

// Style of the horizontal rule of a paragraph.
enum RichRulerStyle { RULER_SOLID = 0, RULER_DOT = 1, RULER_DASH = 2 };

// Line spacing values of a paragraph; any other value lays out as single.
enum RichLineSpacing { LSP10 = 0, LSP15 = -1, LSP20 = -2, LSP115 = -3 };

// Font style flags as the character format keeps them in its font word.
constexpr int RICH_FONT_BOLD = 0x8000;
constexpr int RICH_FONT_ITALIC = 0x4000;
constexpr int RICH_FONT_UNDERLINE = 0x2000;
constexpr int RICH_FONT_STRIKEOUT = 0x1000;
// A fifth style flag that the model carries along like the others.
constexpr int RICH_FONT_FLAG5 = 0x0800;

// Character format. The font word comes first (face, style flags, height, width),
// followed by the character properties.
struct RichCharFormat : Font {
  int language = 0; // platform language code; 0 = none
  Color ink = Black();
  Color paper;        // Null = no background
  String link;        // hyperlink target; empty = none
  WString indexentry; // empty = none
  std::uint8_t script = SCRIPT_NORMAL;
  bool capitals = false; // small capitals
  bool dashed = false;   // dashed underline

  RichCharFormat();

  // Moves this format from the old style's character format to the new one's,
  // keeping every property that the text set on its own (differs from old).
  void Restyle(const RichCharFormat& old, const RichCharFormat& now);

  bool operator==(const RichCharFormat&) const = default;
};

// Numbering part of a paragraph format.
struct RichNumberFormat {
  String before_number;
  String after_number;
  bool reset_number = false;
  std::uint8_t level_style[8] = {}; // levels 1..8, RichNumberStyle

  // Deepest level (1..8) with a style, 0 when the paragraph is not numbered.
  int GetNumberLevel() const;
  bool IsNumbered() const { return GetNumberLevel() != 0; }

  bool operator==(const RichNumberFormat&) const = default;
};

// A tab stop.
struct RichTab {
  // When this bit of pos is set, the remaining bits are the distance back from the
  // right end of the line.
  static constexpr int RIGHTPOS = 0x8000000;

  int pos = 0;
  std::uint8_t align = RICH_ALIGN_LEFT;
  std::uint8_t fillchar = 0; // 0 none, 1 dots, 2 dashes, 3 underline

  bool operator==(const RichTab&) const = default;
};

// Paragraph format: the numbering, the paragraph's own character format (the format
// of an empty paragraph), then the paragraph properties.
struct RichParaFormat : RichNumberFormat, RichCharFormat {
  Uuid style;   // the paragraph's named style; all-zero = default
  String label; // named target inside the document
  std::vector<RichTab> tabs;
  int align = RICH_ALIGN_LEFT;
  int ruler = 0; // rule thickness; 0 = no rule
  int before = 0;
  int lm = 0;
  // The first line's offset from lm: a bullet's or number's width, or in a plain
  // paragraph also negative down to -lm (a hanging first line).
  int indent = 0;
  int rm = 0;
  int after = 0;
  Color rulerink = Black();
  int rulerstyle = RULER_SOLID;
  int tabsize = 296;
  int bullet = BULLET_NONE;
  int linespacing = LSP10;
  bool newpage = false;
  bool firstonpage = false;
  bool keep = false;
  bool keepnext = false;
  bool orphan = false;
  bool newhdrftr = false;
  String header_qtf;
  String footer_qtf;

  // Geometry fields are kept within 0..65535 (a plain paragraph's indent within
  // -lm..65535) and line spacing within -128..127, the ranges the packed storage holds.
  static constexpr int kGeometryMax = 65535;
  static constexpr int kLineSpacingMin = -128;
  static constexpr int kLineSpacingMax = 127;

  // Scales every length by z (para_zoom.cpp): the font height to the
  // nearest value, lm + indent as a whole, right-measured tabs keep their flag.
  void ApplyZoom(Zoom z);
  // Ascending by pos (signed); equal positions ascending by alignment.
  void SortTabs();
  // Brings every geometry field and the line spacing into the stored ranges.
  void ClampGeometry();

  RichCharFormat& GetCharFormat() { return *this; }
  const RichCharFormat& GetCharFormat() const { return *this; }
  RichNumberFormat& GetNumberFormat() { return *this; }
  const RichNumberFormat& GetNumberFormat() const { return *this; }

  bool operator==(const RichParaFormat&) const = default;
};

// Running counters of the 8 numbering levels.
struct RichNumber {
  int n[8] = {};

  // Advances the counters for one paragraph of numbering fmt.
  void Next(const RichNumberFormat& fmt);
  // The number text of a paragraph: before_number, the levels, after_number.
  String GetText(const RichNumberFormat& fmt) const;

  bool operator==(const RichNumber&) const = default;
};

// Number texts of one counter in letters (bijective base 26) and roman numerals.
String FormatNumberLetters(int n, bool upper);
String FormatNumberRoman(int n, bool upper);

} // namespace quibo
