/*
 * Breaks a paragraph into lines for one width and keeps per-character buffers of codes, advances,
 * looks and, when fields exist, model positions. Build counts model positions (a field or object
 * is one) and display characters (a field shows its own parts), turns parts into runs with
 * AddRuns, fills the buffers and runs Break. A finished layout with a cache id goes to
 * LineLayoutCache when destroyed, and BreakLines takes it back for the same id and width. A
 * paragraph longer than window_chars is partial: Break slides a character window along it and
 * records placed tabs, and Realize later rebuilds a few lines at a time, putting tabs and
 * justification back.
 */
#include "richtext/layout/line_layout.h"

#include <algorithm>
#include <climits>

#include "richtext/layout/line_cache.h"

namespace quibo {

namespace {

// A right-measured tab stop carries this bit; the rest is the distance back from the
// right end of the line's text area.
constexpr int kRightTabFlag = 0x8000000;

int ClampInt(int64_t v) { return (int)std::clamp<int64_t>(v, INT_MIN, INT_MAX); }

bool IsNumbered(const RichPara::NumberFormat& n) {
  if (!n.before_number.empty() || !n.after_number.empty())
    return true;
  for (int i = 0; i < 8; i++)
    if (n.level_style[i])
      return true;
  return false;
}

enum PartKind { TEXT_PART, OBJECT_PART, FIELD_PART };

PartKind KindOf(const RichPara::Part& p) {
  return p.IsObject() ? OBJECT_PART : p.IsField() ? FIELD_PART : TEXT_PART;
}

// An object counts one and text its length. A field counts its own parts only when expand is set,
// and the recursion passes false, so a field nested in a field adds nothing, as in AddRuns.
int CountChars(const decltype(RichPara::part)& parts, bool expand) {
  int64_t n = 0;
  for (const RichPara::Part& p : parts) {
    switch (KindOf(p)) {
      case OBJECT_PART: n++; break;
      case FIELD_PART:
        if (expand)
          n += CountChars(p.fieldpart, false);
        break;
      case TEXT_PART: n += (int64_t)p.text.size(); break;
    }
  }
  return ClampInt(n);
}

struct TabTarget {
  int64_t pos;
  int align;
  int fill;
};

// Where a tab that starts at x (relative to the left margin) stops in a line of width.
TabTarget FindTabTarget(const RichPara::Format& pf, int width, int64_t x) {
  const int64_t lm = pf.lm;
  // a is the tab's start measured from the same origin as lm and the stops; the nearest stop
  // strictly right of it wins.
  int64_t a = lm + x;
  const RichPara::Tab* best = nullptr;
  int64_t bestpos = 0;
  for (const RichPara::Tab& t : pf.tabs) {
    if (t.pos == INT_MIN)
      continue;
    // Right-measured stops count back from the right end of the line's text area,
    // the same way at a line start as in mid-line.
    int64_t p = t.pos & kRightTabFlag ? (int64_t)width - pf.rm - (t.pos & ~kRightTabFlag) : (int64_t)t.pos;
    if (p > a && (!best || p < bestpos)) {
      best = &t;
      bestpos = p;
    }
  }
  // A tab from a hanging first line stops at the left margin unless a stop comes first.
  if (x < 0 && (!best || bestpos > lm))
    return TabTarget{lm, RICH_ALIGN_LEFT, 0};
  // With a text bullet, the indent acts as a stop of its own while the tab starts left of it, and
  // it wins when it is nearer than the nearest stop.
  if (pf.bullet == BULLET_TEXT && pf.indent > x) {
    int64_t ip = lm + pf.indent;
    if (!best || ip - a < bestpos - a)
      return TabTarget{ip, 1, 0};
  }
  if (best) {
    int fill = best->fillchar <= 3 ? best->fillchar : 0;
    return TabTarget{bestpos, best->align, fill};
  }
  // The next multiple of tabsize strictly past a: a = 130 with tabsize 50 gives 180 - 30 = 150,
  // and a = 150 gives 200.
  int64_t ts = pf.tabsize;
  if (ts > 0)
    return TabTarget{(a + ts) - ((a + ts) % ts), 1, 0};
  // Without a stop and without a tab size the tab stays where it is.
  return TabTarget{a, 1, 0};
}

// A line's ascent or descent under the paragraph's line spacing.
int SpacedExtent(int v, int linespacing) {
  // With v = 13, LSP15 gives 39 >> 1 = 19, LSP20 gives 26 and LSP115 gives 1495 / 100 = 14; any
  // other spacing keeps v.
  switch (linespacing) {
    case LSP15: return ClampInt((int64_t)v * 3 >> 1);
    case LSP20: return ClampInt((int64_t)v * 2);
    case LSP115: return ClampInt((int64_t)v * 115 / 100);
    default: return v;
  }
}

} // namespace

RichFontMetrics GetRichFontMetrics(const Font& font) {
  RichFontMetrics m;
  // A font without a positive height gives default metrics here and zero widths below, so it adds
  // nothing to a line.
  if (GetRichFontHeight(font) <= 0)
    return m;
  m.ascent = font.GetAscent();
  m.descent = font.GetDescent();
  m.external = font.GetExternal();
  return m;
}

int GetRichCharWidth(const Font& font, int c) {
  if (GetRichFontHeight(font) <= 0)
    return 0;
  return font.GetWidth(c);
}

int GetRichFontHeight(const Font& font) { return font.GetHeight(); }

Font WithRichFontHeight(Font font, int height) {
  font.Height(height);
  return font;
}

int CountDisplayChars(const decltype(RichPara::part)& parts) { return CountChars(parts, true); }

int RichPara::LineLayout::GetHeight() const {
  int64_t h = 0;
  for (std::size_t i = 0; i < lines.size(); i++)
    h += lines[i].Height();
  return ClampInt(h);
}

RichPara::LineLayout::~LineLayout() {
  // The incache flag keeps an entry that the cache frees from being put back into it.
  if (cacheid != 0 && !lines.empty() && !incache)
    LineLayoutCache::Put(*this);
}

RichPara::LineLayout RichPara::BreakLines(int width) const {
  LineLayout lay;
  lay.cacheid = cacheid;
  lay.width = width;
  // A cached layout for the same id and width replaces the fresh one; id 0 is never looked up or
  // stored.
  if (cacheid != 0 && LineLayoutCache::Take(cacheid, width, lay))
    return lay;
  lay.Build(*this, width);
  return lay;
}

void RichPara::LineLayout::SetIndents(const Format& pf) {
  // Only a plain paragraph's first line hangs left of lm, and never left of the text area
  // (an edited lm may leave an indent that once fitted).
  const bool plain = pf.bullet == BULLET_NONE && !IsNumbered(pf);
  // A plain paragraph's indent may go negative only down to -lm (0 when lm is negative), any
  // other's not below 0. A text bullet then keeps it for the following lines only, a plain
  // paragraph for its first line only: lm 100 and indent -150 give first_indent -100 and
  // next_indent 0.
  first_indent = next_indent = std::max(pf.indent, plain ? -std::max(pf.lm, 0) : 0);
  if (pf.bullet == BULLET_TEXT)
    first_indent = 0;
  else if (pf.bullet == BULLET_NONE && !IsNumbered(pf))
    next_indent = 0;
}

void RichPara::LineLayout::IndentPastLabel(const Format& pf) {
  // The bullet or number stands at the left margin; text that would start under it
  // moves to the next tab stop after it.
  if (pf.bullet != BULLET_TEXT && (pf.bullet != BULLET_NONE || IsNumbered(pf))) {
    int label = LabelWidth(pf);
    // FindTabTarget answers from the stops' origin, so lm is taken off to make it an indent again.
    if (label > first_indent)
      first_indent = ClampInt(FindTabTarget(pf, width, label).pos - pf.lm);
  }
}

void RichPara::LineLayout::DropCharacters() {
  // Swapping with empty vectors releases the memory that clear would keep.
  std::vector<int>().swap(text);
  std::vector<int>().swap(pos);
  std::vector<int>().swap(advance);
  std::vector<std::uint32_t>().swap(look_of);
  first = first_line = end_line = 0;
  if (windowed) {
    runs.clear();
    formats.clear();
    objects.clear();
    looks.assign(1, Look());
  }
}

void RichPara::LineLayout::Build(const RichPara& para, int w) {
  const Format& pf = para.format;
  width = w;
  // len counts model positions (a field or object is one); clen counts display characters.
  int64_t l = 0;
  for (const Part& p : para.part)
    l += KindOf(p) == TEXT_PART ? (int64_t)p.text.size() : 1;
  len = ClampInt(l);
  clen = CountDisplayChars(para.part);
  SetIndents(pf);

  if (len == 0) {
    EmptyParagraph(pf);
    return;
  }

  has_fields =
      std::any_of(para.part.begin(), para.part.end(), [](const Part& p) { return KindOf(p) == FIELD_PART; });
  looks.assign(1, Look());
  int cpos = 0;
  int ci = 0;
  for (int i = 0; i < (int)para.part.size(); i++)
    AddRuns(para.part[i], i, -1, pf, true, cpos, ci);
  // Only the first window_chars characters are filled before breaking; Break slides the window for
  // the rest.
  partial = window_chars > 0 && clen > window_chars;
  first = 0;
  Fill(para, partial ? window_chars : clen);
  IndentPastLabel(pf);
  std::vector<Line> broken;
  Break(para, pf, 0, 0, broken, nullptr);
  lines.Assign(std::move(broken));
  if (partial) {
    // What was built for the breaking goes; Realize builds the lines in use again.
    DropCharacters();
    return;
  }
  // With every character buffered, runs and recorded tabs are no longer needed and every line
  // counts as realized; a partial layout that is not windowed keeps its runs for Realize's Fill.
  runs.clear();
  tabs.clear();
  first_line = 0;
  end_line = (int)lines.size();
}

void RichPara::LineLayout::AddRuns(const Part& part, int index, int sub, const Font& tabfont, bool expand,
                                   int& cpos, int& ci) {
  formats.push_back(part.format);
  const std::uint32_t fi = std::uint32_t(formats.size() - 1);
  Run run;
  run.start = ci;
  run.cpos = cpos;
  run.in_field = !expand;
  run.part = index;
  run.sub = sub;
  switch (KindOf(part)) {
    case FIELD_PART:
      // A field's parts get a copy of cpos and expand off, so all their characters carry the
      // field's single model position; cpos then moves by one for the whole field.
      if (expand) {
        int fpos = cpos;
        for (int s = 0; s < (int)part.fieldpart.size(); s++)
          AddRuns(part.fieldpart[s], index, s, tabfont, false, fpos, ci);
        cpos++;
      }
      return;
    case OBJECT_PART: {
      objects.push_back(part.object);
      const RichObject& o = objects.back();
      Size sz = o.GetSize();
      int yd = o.GetYDelta();
      Look& look = looks.emplace_back();
      HeightInfo& h = look.height;
      // Ascent is the object's height minus its y delta and descent the positive part of that
      // delta; it gets a run only while display characters remain.
      h.ascent = sz.cy - yd;
      h.descent = std::max(0, yd);
      h.external = 0;
      h.ydelta = yd;
      h.object = &o;
      look.format = fi;
      if (ci < clen) {
        run.object = true;
        run.count = 1;
        run.look = std::uint32_t(looks.size() - 1);
        runs.push_back(run);
        ci++;
      }
      if (expand)
        cpos++;
      return;
    }
    case TEXT_PART: break;
  }
  const Font& M = formats.back();
  // Script formats 1 and 2 draw at 3/5 of the height (20 becomes 12), while the look keeps the
  // unscaled format's metrics.
  bool script = part.format.script == 1 || part.format.script == 2;
  run.font = script ? WithRichFontHeight(M, GetRichFontHeight(M) * 3 / 5) : Font(M);
  RichFontMetrics mm = GetRichFontMetrics(M);
  RichFontMetrics tabm = GetRichFontMetrics(tabfont); // tabs take the paragraph's base font
  // The part's text shares one look per font it uses.
  auto add_look = [&](std::uint32_t format, const RichFontMetrics& m) {
    Look& look = looks.emplace_back();
    look.height.ascent = m.ascent;
    look.height.descent = m.descent;
    look.height.external = m.external;
    look.format = format;
    return std::uint32_t(looks.size() - 1);
  };
  run.look = add_look(fi, mm);
  run.tab_look = add_look(fi, tabm);
  // Lowercase characters of a capitals part are drawn uppercase in a second format at 4/5 of the
  // height.
  if (part.format.capitals) {
    CharFormat f2 = part.format;
    static_cast<Font&>(f2) = WithRichFontHeight(f2, GetRichFontHeight(f2) * 4 / 5);
    formats.push_back(f2);
    const Font& F2 = formats.back();
    run.capitals = true;
    run.capitals_font = script ? WithRichFontHeight(F2, GetRichFontHeight(F2) * 3 / 5) : Font(F2);
    run.capitals_look = add_look(std::uint32_t(formats.size() - 1), GetRichFontMetrics(F2));
  }
  // Runs are cut at clen, so no run passes the paragraph's display characters; an empty part adds
  // no run.
  const int n = (int)std::clamp<int64_t>((int64_t)part.text.size(), 0, std::max(0, clen - ci));
  if (n == 0)
    return;
  run.count = n;
  runs.push_back(run);
  ci += n;
  if (expand)
    cpos += n;
}

void RichPara::LineLayout::Fill(LineSource src, int to) {
  // The buffer covers [first, first + text.size()); only the stretch from its end to `to` is
  // added.
  const int from = first + (int)text.size();
  to = std::min(to, clen);
  if (to <= from)
    return;
  if (!windowed) {
    FillRuns(*src.para, runs, to);
    return;
  }
  // A window of the parts, with runs of its own at the window's positions.
  RichPara window;
  // A windowed layout takes just the parts of [from, to) from the source, builds runs numbered
  // from `from` and swaps its own runs back afterwards.
  window.part = src.windows->Window(from, to);
  std::vector<Run> kept;
  runs.swap(kept);
  int cpos = from, ci = from;
  for (int i = 0; i < (int)window.part.size(); i++)
    AddRuns(window.part[i], i, -1, window_font, true, cpos, ci);
  FillRuns(window, runs, to);
  runs.swap(kept);
}

void RichPara::LineLayout::FillRuns(const RichPara& para, const std::vector<Run>& from_runs, int to) {
  const int from = first + (int)text.size();
  const std::size_t base = text.size();
  const std::size_t n = std::size_t(to - from);
  text.resize(base + n);
  advance.resize(base + n);
  look_of.resize(base + n);
  if (has_fields)
    pos.resize(base + n);
  // upper_bound finds the first run starting after from; one step back is the run holding from.
  auto r = std::upper_bound(from_runs.begin(), from_runs.end(), from,
                            [](int i, const Run& run) { return i < run.start; });
  if (r != from_runs.begin())
    --r;
  for (int ci = from; r != from_runs.end() && ci < to; ++r) {
    const Run& run = *r;
    const Part* part = run.part < (int)para.part.size() ? &para.part[run.part] : nullptr;
    if (part && run.sub >= 0)
      part = run.sub < (int)part->fieldpart.size() ? &part->fieldpart[run.sub] : nullptr;
    const int end = std::min(to, run.start + run.count);
    for (; ci < end; ci++) {
      const std::size_t k = base + std::size_t(ci - from);
      const int at = ci - run.start;
      if (has_fields)
        pos[k] = run.in_field ? run.cpos : run.cpos + at;
      if (run.object) {
        text[k] = 'x';
        advance[k] = looks[run.look].height.object->GetSize().cx;
        look_of[k] = run.look;
        continue;
      }
      // A paragraph that is not the one laid out shows blanks rather than reading past it.
      const char32_t ch = part && at < (int)part->text.size() ? part->text[at] : U' ';
      const int c = (int)ch;
      // Tabs get the tab look and no advance here; Break replaces their code and width when it
      // places them.
      if (c == 9) {
        look_of[k] = run.tab_look;
        text[k] = c;
        advance[k] = 0;
      } else if (run.capitals && IsLower(ch)) {
        const int u = (int)ToUpper(ch);
        look_of[k] = run.capitals_look;
        text[k] = u;
        advance[k] = GetRichCharWidth(run.capitals_font, u);
      } else {
        look_of[k] = run.look;
        text[k] = c;
        advance[k] = c < 32 ? 0 : GetRichCharWidth(run.font, c);
      }
    }
  }
}

void RichPara::LineLayout::Slide(LineSource src, int keep, int to) {
  const int end = first + (int)text.size();
  if (to <= end)
    return;
  // The prefix before keep is dropped only when it is at least half the buffer: with first 0, 1000
  // characters and keep 600 the buffer starts at 600, with keep 400 nothing goes.
  if (keep > first && std::int64_t(keep - first) * 2 >= (std::int64_t)text.size()) {
    const std::size_t drop = std::size_t(keep - first);
    text.erase(text.begin(), text.begin() + drop);
    advance.erase(advance.begin(), advance.begin() + drop);
    look_of.erase(look_of.begin(), look_of.begin() + drop);
    if (has_fields)
      pos.erase(pos.begin(), pos.begin() + drop);
    first = keep;
  }
  // The buffer grows to `to` or by at least one window, whichever is further, capped at clen.
  Fill(src, (int)std::min<int64_t>(clen, std::max<int64_t>(to, (int64_t)end + window_chars)));
}

int64_t RichPara::LineLayout::AdvanceToTab(LineSource src, int from, int& end) {
  // The buffers are swapped out and restored, so measuring ahead leaves Break's window untouched.
  std::vector<int> kept_text, kept_advance, kept_pos;
  std::vector<std::uint32_t> kept_look_of;
  text.swap(kept_text);
  advance.swap(kept_advance);
  pos.swap(kept_pos);
  look_of.swap(kept_look_of);
  const int kept_first = first;
  int64_t s = 0;
  bool tab = false;
  first = from;
  end = from;
  while (!tab && first < clen) {
    // Chunks of window_chars (at least one) are filled from first, summed up to the next tab and
    // thrown away; end becomes one past that tab.
    Fill(src, (int)std::min<int64_t>((int64_t)first + std::max(window_chars, 1), clen));
    for (std::size_t k = 0; k < text.size() && !tab; k++) {
      tab = text[k] == 9;
      end = first + int(k) + 1;
      if (!tab)
        s += advance[k];
    }
    first += (int)text.size();
    text.clear();
    advance.clear();
    pos.clear();
    look_of.clear();
  }
  text.swap(kept_text);
  advance.swap(kept_advance);
  pos.swap(kept_pos);
  look_of.swap(kept_look_of);
  first = kept_first;
  if (!tab)
    end = clen + 1; // the text's end was looked at
  return s;
}

void RichPara::LineLayout::Realize(LineSource src, int i) {
  // A line inside [first_line, end_line) is already in the buffers.
  if (!partial || i < 0 || i >= (int)lines.size() || (i >= first_line && i < end_line))
    return;
  int j = i;
  int64_t n = 0;
  // A few lines at a time: a key asks for the caret's line, a repaint for a band.
  const int chars = std::min(window_chars / 4, kRealizeChars);
  do
    n += lines[j++].len;
  while (j < (int)lines.size() && n < chars);
  text.clear();
  advance.clear();
  look_of.clear();
  pos.clear();
  if (windowed) {
    formats.clear();
    objects.clear();
    looks.assign(1, Look());
  }
  first = lines[i].start;
  first_line = i;
  end_line = j;
  // One character more: the position where the last line ends.
  Fill(src, (int)std::min<int64_t>((int64_t)lines[j - 1].start + lines[j - 1].len + 1, clen));
  const int end = first + (int)text.size();
  // Tabs were recorded in index order during Break, so lower_bound finds the first one in the
  // buffer.
  auto t = std::lower_bound(tabs.begin(), tabs.end(), first,
                            [](const PlacedTab& tab, int index) { return tab.index < index; });
  for (; t != tabs.end() && t->index < end; ++t) {
    text[t->index - first] = t->code;
    advance[t->index - first] = t->advance;
  }
  // Fill brought back unjustified advances, so once Justify has run the realized lines are
  // justified again, the paragraph's last line excepted.
  if (justify_avail >= 0)
    for (int li = i; li < j && li + 1 < (int)lines.size(); li++)
      JustifyLine(li);
}

int RichPara::LineLayout::LabelWidth(const Format& pf) const {
  if (clen == 0)
    return 0;
  // As painted: a bullet is half the first line's ascent wide (taken from its first
  // character), a number is its text in the first character's format (counted as 1 on
  // every level, as the counter is known only when painting).
  if (pf.bullet != BULLET_NONE)
    return SpacedExtent(Height(0).ascent, pf.linespacing) / 2;
  const CharFormat* first_format = FormatAt(0);
  const Font& font = first_format ? static_cast<const Font&>(*first_format) : static_cast<const Font&>(pf);
  RichNumber first;
  for (int& n : first.n)
    n = 1;
  int64_t w = 0;
  for (char32_t c : FromUtf8(first.GetText(pf)))
    w += GetRichCharWidth(font, (int)c);
  return ClampInt(w);
}

void RichPara::LineLayout::EmptyParagraph(const Format& pf) {
  Line l;
  FinishLine(l, first_indent, pf, true);
  // The single line covers no positions; its height is the paragraph font's unspaced metrics, set
  // after FinishLine placed it.
  RichFontMetrics m = GetRichFontMetrics(pf);
  l.ascent = m.ascent;
  l.descent = m.descent;
  l.external = m.external;
  l.pos = l.plen = 0;
  lines.Assign({l});
}

void RichPara::LineLayout::FinishLine(Line& l, int64_t linewidth, const Format& pf, bool first_line_of_para) {
  // Line spacing scales ascent and descent but not the external leading.
  int a = 0, d = 0, e = 0;
  for (int i = l.start; i < l.start + l.len && i < clen; i++) {
    const HeightInfo& h = Height(i);
    a = std::max(a, h.ascent);
    d = std::max(d, h.descent);
    e = std::max(e, h.external);
  }
  l.ascent = SpacedExtent(a, pf.linespacing);
  l.descent = SpacedExtent(d, pf.linespacing);
  l.external = e;
  int indent = first_line_of_para ? first_indent : next_indent;
  int64_t avail = (int64_t)width - pf.lm - pf.rm;
  int64_t xpos = (int64_t)pf.lm + indent;
  if (!l.withtabs) {
    if (pf.align == RICH_ALIGN_CENTER)
      xpos += (avail - linewidth) / 2;
    else if (pf.align == RICH_ALIGN_RIGHT)
      xpos += avail - linewidth;
  }
  l.xpos = ClampInt(xpos);
  // linewidth was measured from the left margin including the indent, so the indent is taken off.
  l.width = ClampInt(linewidth - indent);
  l.pos = l.start < clen ? Pos(l.start) : 0;
  const int end = l.start + l.len < clen ? Pos(l.start + l.len) : len;
  l.plen = end - l.pos;
}

void RichPara::LineLayout::Break(LineSource src, const Format& pf, int from, int from_line,
                                 std::vector<Line>& out, std::vector<int>* out_reach,
                                 const std::function<bool(int)>& stop) {
  const int64_t lm = pf.lm;
  const int64_t avail = (int64_t)width - pf.lm - pf.rm;
  const bool after_first = from_line > 0;

  auto find_target = [&](int64_t x) { return FindTabTarget(pf, width, x); };

  // x is the width so far from the left margin, starting at the line's indent; from and from_line
  // resume the walk at a later line start, which uses next_indent.
  int64_t x = after_first ? next_indent : first_indent;
  int linestart = from;
  int lastspace = -1;
  int64_t spacex = 0;
  bool withtabs = false;
  int looked = from; // one past the furthest character looked at
  bool stopped = false;

  // A long paragraph's characters come through a window that keeps the current line.
  auto at = [&](int i) {
    if (i >= first + (int)text.size())
      Slide(src, linestart, i + 1);
    looked = std::max(looked, i + 1);
    return std::size_t(i - first);
  };

  // Places the tab at p that stops at t; x moves to its end.
  auto place_tab = [&](int p, const TabTarget& t) {
    // The slot gets the fill code instead of 9, so later scans for unplaced tabs pass over it.
    const int code = RICHTAB_NOFILL + t.fill;
    text[at(p)] = code;
    withtabs = true;
    int adv = 0;
    if (t.align == RICH_ALIGN_LEFT) {
      adv = ClampInt(t.pos - x - lm);
      x = t.pos - lm;
    } else {
      // The text up to the next tab; past the window it is measured without widening it.
      int64_t s = 0;
      const int end = first + (int)text.size();
      int i = p + 1;
      for (; i < end && text[i - first] != 9; i++)
        s += advance[i - first];
      looked = std::max(looked, i < end ? i + 1 : i);
      if (i == end && i < clen) {
        int reached = i;
        s += AdvanceToTab(src, i, reached);
        looked = std::max(looked, reached);
      } else if (i == clen)
        looked = clen + 1;
      // A right stop ends the following text at the stop, any other alignment centers it on the
      // stop; a stop the text cannot reach gives no advance.
      int64_t e = t.align == RICH_ALIGN_RIGHT ? t.pos - x - s - lm : t.pos - x - s / 2 - lm;
      if (e > 0) {
        adv = ClampInt(e);
        x += e;
      }
    }
    advance[at(p)] = adv;
    // Realize puts the recorded tab back after refilling.
    if (partial)
      tabs.push_back(PlacedTab{p, code, adv});
  };

  auto add_line = [&](Line& l, int64_t lw) {
    FinishLine(l, lw, pf, !after_first && out.empty());
    out.push_back(l);
    // Per line, one past the furthest character looked at so far, clen + 1 once the end was
    // consulted.
    if (out_reach)
      out_reach->push_back(looked);
  };

  // The first character of a line is placed without the fit test.
  auto start_line = [&](int p) {
    x = next_indent;
    withtabs = false;
    lastspace = -1;
    linestart = p;
    // Each line gets at least one character, so every end_line moves the walk forward.
    if (p < clen) {
      if (text[at(p)] == 9)
        place_tab(p, find_target(x));
      else
        x += advance[at(p)];
    }
  };

  auto end_line = [&](int p, bool at_space) -> int {
    Line l;
    l.start = linestart;
    l.withtabs = withtabs;
    int64_t lw;
    int resume;
    // A break at a space ends after the last space with the width before it and resumes after it;
    // otherwise the line ends before p.
    if (at_space && lastspace >= 0) {
      l.len = lastspace - linestart + 1;
      lw = spacex;
      resume = lastspace + 1;
    } else {
      l.len = p - linestart;
      lw = x;
      resume = p;
    }
    add_line(l, lw);
    // stop is asked at each line end with the resume position; true ends the walk without the
    // final line.
    if (stop && stop(resume)) {
      stopped = true;
      return clen;
    }
    start_line(resume);
    return resume + 1;
  };

  int p = from;
  if (after_first) {
    start_line(from);
    p = from + 1;
  }
  while (p < clen) {
    int c = text[at(p)];
    if (c == 32) {
      lastspace = p;
      // Spaces are never fit-tested; spacex, the width before this space, is the line's width if
      // it later breaks here.
      spacex = x;
      x += advance[at(p)];
      p++;
      continue;
    }
    if (c == 10) {
      // A line feed ends the line before it and becomes the next line's first character, with
      // advance 0.
      p = end_line(p, false);
      continue;
    }
    if (c == 9) {
      TabTarget t = find_target(x);
      // No break point survives a tab. A stop at or past avail (past it for a right stop) ends the
      // line before the tab, which then starts the next line from next_indent.
      lastspace = -1;
      int64_t d = t.pos - lm;
      if (t.align == RICH_ALIGN_RIGHT ? d > avail : d >= avail) {
        p = end_line(p, true);
        continue;
      }
      place_tab(p, t);
      p++;
      continue;
    }
    if (p != linestart && x + advance[at(p)] > avail) {
      p = end_line(p, true);
      continue;
    }
    x += advance[at(p)];
    p++;
  }
  if (stopped)
    return;
  Line l;
  l.start = linestart;
  l.len = clen - linestart;
  l.withtabs = withtabs;
  looked = clen + 1; // the text's end decides the last line
  add_line(l, x);
}

void RichPara::LineLayout::Justify(const Format& pf) {
  if (justified)
    return;
  justified = true;
  // Only justified paragraphs of two or more lines change, and never their last line.
  if (pf.align != RICH_ALIGN_JUSTIFY || lines.size() < 2)
    return;
  justify_avail = (int64_t)width - pf.lm - pf.rm;
  for (int li = first_line; li < end_line && li + 1 < (int)lines.size(); li++)
    JustifyLine(li);
}

void RichPara::LineLayout::JustifyLine(int li) {
  const Line& l = lines[li];
  if (l.withtabs || l.len <= 0)
    return;
  // Trailing spaces and leading spaces or no-break spaces are left out; those in between share the
  // missing width.
  int b = l.start;
  int e = std::min(l.start + l.len, clen);
  while (e > b && Text(e - 1) == 32)
    e--;
  while (b < e && (Text(b) == 32 || Text(b) == 160))
    b++;
  int n = 0;
  for (int i = b; i < e; i++)
    if (Text(i) == 32 || Text(i) == 160)
      n++;
  if (n == 0)
    return;
  int indent = li == 0 ? first_indent : next_indent;
  int64_t extra = justify_avail - indent - l.width;
  // 16.16 fixed point in 64 bits: the same result as 32 bits wherever those did not
  // overflow.
  int64_t step = extra * 65536 / n;
  // acc carries the fraction between spaces: extra 10 over 4 spaces is a step of 2.5 (163840),
  // widening them by 2, 3, 2 and 3.
  int64_t acc = 0;
  for (int i = b; i < e; i++)
    if (Text(i) == 32 || Text(i) == 160) {
      acc += step;
      int& a = advance[i - first];
      a = ClampInt((int64_t)a + (acc >> 16));
      acc &= 0xFFFF;
    }
}

} // namespace quibo
