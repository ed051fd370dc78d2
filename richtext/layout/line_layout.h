// A paragraph laid out at one width: per-character arrays (display codes, advances,
// paragraph positions, formats, vertical metrics) broken into lines, with tab stops,
// indents, alignment, line spacing and, on demand, justification.
//
// Layouts made for a cacheable paragraph (cache id != 0) go back into the process-wide
// line-layout cache when the caller drops them (see line_cache.h), so laying out an
// unchanged paragraph again at the same width does not repeat the line breaking.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "richtext/model/para.h"

namespace quibo {

// Vertical metrics of one display character.
struct RichPara::HeightInfo {
  int ascent = 0;
  int descent = 0;
  int external = 0;
  int ydelta = 0;                     // an object's vertical offset; 0 for text
  const RichObject* object = nullptr; // the layout's copy of the object; null for text
};

// One line of a laid-out paragraph.
struct RichPara::Line {
  int ascent = 0;  // after line spacing
  int descent = 0; // after line spacing
  int external = 0;
  int start = 0; // index of the first display character
  int len = 0;   // display characters in the line (a break space included)
  int pos = 0;   // paragraph position of the first character
  int plen = 0;  // length in paragraph positions
  int xpos = 0;  // left margin + indent + alignment offset
  int width = 0; // content width without the indent and without the break space
  bool withtabs = false;

  int Height() const { return ascent + descent + external; }
};

// Placed tabs carry 9 + their fill kind in `text`.
enum { RICHTAB_NOFILL = 9, RICHTAB_DOTS = 10, RICHTAB_DASHES = 11, RICHTAB_UNDERLINE = 12 };

struct RichPara::LineLayout {
  int len = 0;   // paragraph length in positions
  int clen = 0;  // display characters
  int width = 0; // the width the layout was made for
  std::vector<int> text;
  // Paragraph position per display character; empty when every character is at its own
  // index (no field shows its text), which spares a long paragraph 4 bytes a character.
  std::vector<int> pos;
  std::vector<int> advance;
  // The vertical metrics and format of a display character: a paragraph repeats a few,
  // so each character holds the index of its look instead of 32 bytes.
  struct Look {
    HeightInfo height;
    std::uint32_t format = UINT32_MAX; // index into `formats`; UINT32_MAX for none
  };
  std::vector<std::uint32_t> look_of;
  std::vector<Look> looks;
  std::vector<Line> lines;
  // deques: elements keep their addresses while growing and when the layout is moved.
  std::deque<CharFormat> formats;
  std::deque<RichObject> objects;
  int first_indent = 0;
  int next_indent = 0;
  bool incache = false;
  bool justified = false;
  int64_t cacheid = 0;

  LineLayout() = default;
  LineLayout(LineLayout&& src) noexcept { MoveFrom(src); }
  LineLayout& operator=(LineLayout&& src) noexcept {
    if (this != &src)
      MoveFrom(src);
    return *this;
  }
  LineLayout(const LineLayout&) = delete;
  LineLayout& operator=(const LineLayout&) = delete;
  // Returns a cacheable layout to the line-layout cache.
  ~LineLayout();

  // Takes over all arrays of src (which is left empty and uncacheable).
  void MoveFrom(LineLayout& src);
  // Spreads the extra room of every full line over its inner spaces; once per layout.
  void Justify(const Format& format);

  int GetLineCount() const { return (int)lines.size(); }
  // The vertical metrics and the format of display character i.
  const HeightInfo& Height(int i) const { return looks[look_of[i]].height; }
  const CharFormat* FormatAt(int i) const {
    const std::uint32_t f = looks[look_of[i]].format;
    return f < formats.size() ? &formats[f] : nullptr;
  }
  int Pos(int i) const { return pos.empty() ? i : pos[i]; }
  int GetHeight() const; // sum of the line heights

  // Builds the layout (used by RichPara::BreakLines).
  void Build(const RichPara& para, int width);

 private:
  void AppendPart(const Part& part, const Format& pf, bool expand, int& cpos, int& ci);
  void Break(const Format& pf);
  void FinishLine(Line& l, int64_t linewidth, const Format& pf);
  void EmptyParagraph(const Format& pf);
  // The width of the paragraph's bullet or number, from the characters appended.
  int LabelWidth(const Format& pf) const;
};

// Display characters of a list of parts: a field counts the characters of its display
// parts, an object 1, a text part its characters.
int CountDisplayChars(const decltype(RichPara::part)& parts);

// Vertical metrics of a font as the layout reads them. A font of height 0 measures 0.
struct RichFontMetrics {
  int ascent = 0;
  int descent = 0;
  int external = 0;
};
RichFontMetrics GetRichFontMetrics(const Font& font);
int GetRichCharWidth(const Font& font, int c);
int GetRichFontHeight(const Font& font);
Font WithRichFontHeight(Font font, int height);

} // namespace quibo
