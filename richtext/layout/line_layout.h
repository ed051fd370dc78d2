// A paragraph laid out at one width: per-character arrays (display codes, advances,
// paragraph positions, formats, vertical metrics) broken into lines, with tab stops,
// indents, alignment, line spacing and, on demand, justification. A long paragraph keeps
// only its lines; the per-character data of the lines in use is built again on demand,
// from the unpacked paragraph or, for a long paragraph kept packed (and laid out again
// only near what an edit changed, Rebreak), from windows of its parts (ParaWindows).
//
// Layouts made for a cacheable paragraph (cache id != 0) go back into the process-wide
// line-layout cache when the caller drops them (see line_cache.h), so laying out an
// unchanged paragraph again at the same width does not repeat the line breaking.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "richtext/layout/line_list.h"
#include "richtext/layout/page.h"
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

// The parts of ranges of a paragraph's positions: how a layout reads a long paragraph
// without fields (its display characters are its positions) a window at a time.
class ParaWindows {
 public:
  // The parts of positions [from, to), as the paragraph's parts trimmed to them.
  virtual Array<RichPara::Part> Window(int from, int to) const = 0;
  virtual ~ParaWindows() = default;
};

// Where a layout reads the characters of the lines it builds: the paragraph, or its
// windows.
struct LineSource {
  LineSource(const RichPara& para) : para(&para) {}
  LineSource(const ParaWindows& windows) : windows(&windows) {}
  const RichPara* para = nullptr;
  const ParaWindows* windows = nullptr;
};

// Lines [from, to) of a layout; to = kToTheEnd: every line from `from` on (they moved).
struct LineRange {
  static constexpr int kToTheEnd = INT_MAX;
  int from = INT_MAX;
  int to = 0;

  bool Empty() const { return from >= to; }
  void Add(const LineRange& r) {
    if (r.Empty())
      return;
    from = std::min(from, r.from);
    to = std::max(to, r.to);
  }
};

// Placed tabs carry 9 + their fill kind in `text`.
enum { RICHTAB_NOFILL = 9, RICHTAB_DOTS = 10, RICHTAB_DASHES = 11, RICHTAB_UNDERLINE = 12 };

// All that a laid-out paragraph holds. LineLayout adds no member of its own and moves
// this whole, so that a member added here moves with the rest.
struct RichPara::LineLayoutData {
  int len = 0;   // paragraph length in positions
  int clen = 0;  // display characters
  int width = 0; // the width the layout was made for
  // A paragraph of more display characters than this keeps per-character data only for
  // the lines last asked for (Realize) and breaks its lines through a window of about
  // this many; 0 keeps all (tests set it small).
  int window_chars = 16384;
  // The per-character data below covers display characters [first, first + text.size()):
  // all of them, or for a long paragraph the lines [first_line, end_line).
  int first = 0;
  int first_line = 0;
  int end_line = 0;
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
  // The lines; a windowed layout's with their reaches: one past the furthest display
  // character a line's breaking looked at (clen + 1 for the text's end), never less than
  // the line before's. An edit at p lays out again from the first line whose reach
  // exceeds p.
  LineList lines;
  // deques: elements keep their addresses while growing and when the layout is moved.
  std::deque<CharFormat> formats;
  std::deque<RichObject> objects;
  // The display characters of one text part, one object, or a text part or object shown
  // by a field: what building characters again needs of the paragraph.
  struct Run {
    int start = 0; // first display character
    int count = 0;
    int cpos = 0;           // paragraph position of the first character
    bool in_field = false;  // every character sits at cpos
    bool object = false;    // one character, look `look`
    int part = 0, sub = -1; // para.part[part], or its fieldpart[sub]
    std::uint32_t look = 0, tab_look = 0, capitals_look = 0;
    bool capitals = false;
    Font font, capitals_font; // as measured (smaller for a script)
  };
  std::vector<Run> runs; // kept only while the layout is partial
  // The tabs as the line breaking placed them (code 9 + fill, advance).
  struct PlacedTab {
    int index = 0;
    int code = 0;
    int advance = 0;
  };
  std::vector<PlacedTab> tabs;
  bool partial = false; // per-character data of some lines only
  // Built from windows (BuildWindows): runs, formats, looks and objects cover the
  // characters held only.
  bool windowed = false;
  Font window_font; // a windowed layout's paragraph font, which its tabs take
  // Of a windowed layout: where its lines stand on the pages, walked from one context
  // (para_geometry.h), so that a query or a paint near the end of a paragraph of
  // megabytes does not walk all its lines again. Kept while the lines keep their count and
  // heights; any other change, or a walk from another context, makes it again.
  struct Placement {
    // Where the walk stands before a line: after the line above, before its own page
    // test; and whether a page ended before (the page rectangle is then the next page's).
    struct Mark {
      PagePos py;
      bool broken = false;
    };
    static constexpr int kStep = 64;
    bool valid = false;
    RichLayoutContext start; // after the ruler and the space before
    bool orphan = false;
    std::vector<Mark> marks; // before lines 0, kStep, 2 * kStep...
    Mark end;                // after the last line
    int tallest = 0;         // the tallest line's height
  };
  Placement placement;
  // Of a windowed layout: set when its lines were made or a line's height or the line
  // count changed since; the keeper of the heights clears it.
  bool heights_changed = false;
  bool has_fields = false;
  int first_indent = 0;
  int next_indent = 0;
  bool incache = false;
  bool justified = false;
  int64_t justify_avail = -1; // >= 0 once the full lines are justified to this width
  int64_t cacheid = 0;
};

struct RichPara::LineLayout : LineLayoutData {
  LineLayout() = default;
  // A move takes everything; the source is left as a new layout, empty and uncacheable.
  LineLayout(LineLayout&& src) noexcept : LineLayoutData(std::exchange<LineLayoutData>(src, {})) {}
  LineLayout& operator=(LineLayout&& src) noexcept {
    if (this != &src)
      LineLayoutData::operator=(std::exchange<LineLayoutData>(src, {}));
    return *this;
  }
  LineLayout(const LineLayout&) = delete;
  LineLayout& operator=(const LineLayout&) = delete;
  // Returns a cacheable layout to the line-layout cache.
  ~LineLayout();

  // Spreads the extra room of every full line over its inner spaces; once per layout.
  void Justify(const Format& format);
  // Makes the per-character data cover line i and the position where it ends (for a long
  // paragraph: the lines from i on of about kRealizeChars characters, and the one
  // character after them); src is the paragraph laid out.
  void Realize(LineSource src, int i);

  int GetLineCount() const { return (int)lines.size(); }
  // Display character i, which must lie in the realized lines.
  int Text(int i) const { return text[i - first]; }
  int Advance(int i) const { return advance[i - first]; }
  // The vertical metrics and the format of display character i.
  const HeightInfo& Height(int i) const { return looks[look_of[i - first]].height; }
  const CharFormat* FormatAt(int i) const {
    const std::uint32_t f = looks[look_of[i - first]].format;
    return f < formats.size() ? &formats[f] : nullptr;
  }
  int Pos(int i) const { return pos.empty() ? i : pos[i - first]; }
  int GetHeight() const; // sum of the line heights

  // Builds the layout (used by RichPara::BreakLines).
  void Build(const RichPara& para, int width);
  // Builds the layout of a paragraph of `length` positions and format pf, without fields,
  // reading it through windows: only its lines are kept.
  void BuildWindows(const ParaWindows& windows, const Format& pf, int length, int width);
  // After positions [pos, pos + removed) of a windowed layout's paragraph became
  // `inserted` positions: breaks the lines again from the first whose breaking looked at
  // pos until a line starts where an old one did past the change; the old lines from
  // there on move by the change. Answers the lines broken again, to the end when a line's
  // height or the line count changed.
  LineRange Rebreak(const ParaWindows& windows, const Format& pf, int pos, int removed, int inserted);

 private:
  // The window of characters an edit's breaking reads at a time, and the characters a
  // long paragraph's lines are realized by at most.
  static constexpr int kRebreakWindowChars = 1024;
  static constexpr int kRealizeChars = 1024;
  void AddRuns(const Part& part, int index, int sub, const Font& tabfont, bool expand, int& cpos, int& ci);
  // Appends the characters [first + text.size(), to) as the runs give them, tabs unplaced.
  void Fill(LineSource src, int to);
  // The same from the parts of para as the runs place them.
  void FillRuns(const RichPara& para, const std::vector<Run>& from_runs, int to);
  // Drops the characters before keep (when that frees at least half) and fills up to `to`.
  void Slide(LineSource src, int keep, int to);
  // Breaks lines from display character `from`, the start of line from_line, into out,
  // with their reach into out_reach when given; stop(start of the next line) answers
  // after each line whether to end there.
  void Break(LineSource src, const Format& pf, int from, int from_line, std::vector<Line>& out,
             std::vector<int>* out_reach, const std::function<bool(int)>& stop = nullptr);
  // The advances from display character `from` up to the next unplaced tab (or the end),
  // measured a window at a time past the characters held; end becomes one past the
  // characters looked at.
  int64_t AdvanceToTab(LineSource src, int from, int& end);
  // The indents of the first and later lines, without the label.
  void SetIndents(const Format& pf);
  // The first line moves past a bullet or number wider than its indent (characters from
  // the first must be held).
  void IndentPastLabel(const Format& pf);
  void FinishLine(Line& l, int64_t linewidth, const Format& pf, bool first_line_of_para);
  // Drops every character held and the runs, formats, looks and objects of a windowed
  // layout.
  void DropCharacters();
  void JustifyLine(int li);
  void EmptyParagraph(const Format& pf);
  // The width of the paragraph's bullet or number, from the characters appended.
  int LabelWidth(const Format& pf) const;
};
static_assert(sizeof(RichPara::LineLayout) == sizeof(RichPara::LineLayoutData),
              "a layout's members belong in LineLayoutData, which its move carries whole");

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
