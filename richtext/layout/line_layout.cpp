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
  if (pf.bullet == BULLET_TEXT && pf.indent > x) {
    int64_t ip = lm + pf.indent;
    if (!best || ip - a < bestpos - a)
      return TabTarget{ip, 1, 0};
  }
  if (best) {
    int fill = best->fillchar <= 3 ? best->fillchar : 0;
    return TabTarget{bestpos, best->align, fill};
  }
  int64_t ts = pf.tabsize;
  if (ts > 0)
    return TabTarget{(a + ts) - ((a + ts) % ts), 1, 0};
  // Without a stop and without a tab size the tab stays where it is.
  return TabTarget{a, 1, 0};
}

// A line's ascent or descent under the paragraph's line spacing.
int SpacedExtent(int v, int linespacing) {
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
  for (const Line& l : lines)
    h += l.Height();
  return ClampInt(h);
}

void RichPara::LineLayout::MoveFrom(LineLayout& src) {
  len = src.len;
  clen = src.clen;
  width = src.width;
  text = std::move(src.text);
  pos = std::move(src.pos);
  advance = std::move(src.advance);
  look_of = std::move(src.look_of);
  looks = std::move(src.looks);
  lines = std::move(src.lines);
  formats = std::move(src.formats);
  objects = std::move(src.objects);
  first_indent = src.first_indent;
  next_indent = src.next_indent;
  incache = src.incache;
  justified = src.justified;
  cacheid = src.cacheid;
  // The source keeps nothing and must not be cached again.
  src.text.clear();
  src.pos.clear();
  src.advance.clear();
  src.look_of.clear();
  src.looks.clear();
  src.lines.clear();
  src.formats.clear();
  src.objects.clear();
  src.len = src.clen = 0;
  src.cacheid = 0;
}

RichPara::LineLayout::~LineLayout() {
  if (cacheid != 0 && !lines.empty() && !incache)
    LineLayoutCache::Put(*this);
}

RichPara::LineLayout RichPara::BreakLines(int width) const {
  LineLayout lay;
  lay.cacheid = cacheid;
  lay.width = width;
  if (cacheid != 0 && LineLayoutCache::Take(cacheid, width, lay))
    return lay;
  lay.Build(*this, width);
  return lay;
}

void RichPara::LineLayout::Build(const RichPara& para, int w) {
  const Format& pf = para.format;
  width = w;
  int64_t l = 0;
  for (const Part& p : para.part)
    l += KindOf(p) == TEXT_PART ? (int64_t)p.text.size() : 1;
  len = ClampInt(l);
  clen = CountDisplayChars(para.part);

  first_indent = next_indent = pf.indent;
  if (pf.bullet == BULLET_TEXT)
    first_indent = 0;
  else if (pf.bullet == BULLET_NONE && !IsNumbered(pf))
    next_indent = 0;

  if (len == 0) {
    EmptyParagraph(pf);
    return;
  }

  text.assign(clen, 0);
  pos.clear();
  if (std::any_of(para.part.begin(), para.part.end(), [](const Part& p) { return KindOf(p) == FIELD_PART; }))
    pos.assign(clen, 0);
  advance.assign(clen, 0);
  look_of.assign(clen, 0);
  looks.assign(1, Look());
  int cpos = 0;
  int ci = 0;
  for (const Part& p : para.part)
    AppendPart(p, pf, true, cpos, ci);
  // The bullet or number stands at the left margin; text that would start under it
  // moves to the next tab stop after it.
  if (pf.bullet != BULLET_TEXT && (pf.bullet != BULLET_NONE || IsNumbered(pf))) {
    int label = LabelWidth(pf);
    if (label > first_indent)
      first_indent = ClampInt(FindTabTarget(pf, width, label).pos - pf.lm);
  }
  Break(pf);
  for (Line& ln : lines) {
    ln.pos = ln.start < clen ? Pos(ln.start) : 0;
    int end = ln.start + ln.len < clen ? Pos(ln.start + ln.len) : len;
    ln.plen = end - ln.pos;
  }
}

void RichPara::LineLayout::AppendPart(const Part& part, const Format& pf, bool expand, int& cpos, int& ci) {
  formats.push_back(part.format);
  const CharFormat* F = &formats.back();
  const std::uint32_t fi = std::uint32_t(formats.size() - 1);
  switch (KindOf(part)) {
    case FIELD_PART:
      if (expand) {
        int fpos = cpos;
        for (const Part& fp : part.fieldpart)
          AppendPart(fp, pf, false, fpos, ci);
        cpos++;
      }
      return;
    case OBJECT_PART: {
      objects.push_back(part.object);
      const RichObject& o = objects.back();
      Size sz = o.GetSize();
      int yd = o.GetYDelta();
      text[ci] = 'x';
      advance[ci] = sz.cx;
      Look& look = looks.emplace_back();
      HeightInfo& h = look.height;
      h.ascent = sz.cy - yd;
      h.descent = std::max(0, yd);
      h.external = 0;
      h.ydelta = yd;
      h.object = &o;
      look.format = fi;
      look_of[ci] = std::uint32_t(looks.size() - 1);
      if (!pos.empty())
        pos[ci] = cpos;
      ci++;
      if (expand)
        cpos++;
      return;
    }
    case TEXT_PART: break;
  }
  const Font& M = *F;
  bool script = part.format.script == 1 || part.format.script == 2;
  Font A = script ? WithRichFontHeight(M, GetRichFontHeight(M) * 3 / 5) : Font(M);
  RichFontMetrics mm = GetRichFontMetrics(M);
  RichFontMetrics tabm = GetRichFontMetrics(pf); // tabs take the paragraph's base font
  // The part's text shares one look per font it uses.
  auto add_look = [&](std::uint32_t format, const RichFontMetrics& m) {
    Look& look = looks.emplace_back();
    look.height.ascent = m.ascent;
    look.height.descent = m.descent;
    look.height.external = m.external;
    look.format = format;
    return std::uint32_t(looks.size() - 1);
  };
  const std::uint32_t text_look = add_look(fi, mm), tab_look = add_look(fi, tabm);
  const CharFormat* F2 = nullptr;
  std::uint32_t capitals_look = 0;
  Font A2;
  if (part.format.capitals) {
    CharFormat f2 = part.format;
    static_cast<Font&>(f2) = WithRichFontHeight(f2, GetRichFontHeight(f2) * 4 / 5);
    formats.push_back(f2);
    F2 = &formats.back();
    A2 = script ? WithRichFontHeight(*F2, GetRichFontHeight(*F2) * 3 / 5) : Font(*F2);
    capitals_look = add_look(std::uint32_t(formats.size() - 1), GetRichFontMetrics(*F2));
  }
  for (char32_t ch : part.text) {
    int c = (int)ch;
    if (ci >= clen)
      break;
    if (c == 9) {
      look_of[ci] = tab_look;
      text[ci] = c;
      advance[ci] = 0;
    } else if (F2 && IsLower(ch)) {
      int u = (int)ToUpper(ch);
      look_of[ci] = capitals_look;
      text[ci] = u;
      advance[ci] = GetRichCharWidth(A2, u);
    } else {
      look_of[ci] = text_look;
      text[ci] = c;
      advance[ci] = c < 32 ? 0 : GetRichCharWidth(A, c);
    }
    if (!pos.empty())
      pos[ci] = cpos;
    ci++;
    if (expand)
      cpos++;
  }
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
  FinishLine(l, first_indent, pf);
  RichFontMetrics m = GetRichFontMetrics(pf);
  l.ascent = m.ascent;
  l.descent = m.descent;
  l.external = m.external;
  l.pos = l.plen = 0;
  lines.push_back(l);
}

void RichPara::LineLayout::FinishLine(Line& l, int64_t linewidth, const Format& pf) {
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
  int indent = lines.empty() ? first_indent : next_indent;
  int64_t avail = (int64_t)width - pf.lm - pf.rm;
  int64_t xpos = (int64_t)pf.lm + indent;
  if (!l.withtabs) {
    if (pf.align == RICH_ALIGN_CENTER)
      xpos += (avail - linewidth) / 2;
    else if (pf.align == RICH_ALIGN_RIGHT)
      xpos += avail - linewidth;
  }
  l.xpos = ClampInt(xpos);
  l.width = ClampInt(linewidth - indent);
}

void RichPara::LineLayout::Break(const Format& pf) {
  const int64_t lm = pf.lm;
  const int64_t avail = (int64_t)width - pf.lm - pf.rm;

  auto find_target = [&](int64_t x) { return FindTabTarget(pf, width, x); };

  int64_t x = first_indent;
  int linestart = 0;
  int lastspace = -1;
  int64_t spacex = 0;
  bool withtabs = false;

  // Places the tab at p that stops at t; x moves to its end.
  auto place_tab = [&](int p, const TabTarget& t) {
    text[p] = RICHTAB_NOFILL + t.fill;
    withtabs = true;
    if (t.align == RICH_ALIGN_LEFT) {
      advance[p] = ClampInt(t.pos - x - lm);
      x = t.pos - lm;
      return;
    }
    int64_t s = 0;
    for (int i = p + 1; i < clen && text[i] != 9; i++)
      s += advance[i];
    int64_t e = t.align == RICH_ALIGN_RIGHT ? t.pos - x - s - lm : t.pos - x - s / 2 - lm;
    if (e > 0) {
      advance[p] = ClampInt(e);
      x += e;
    } else
      advance[p] = 0;
  };

  auto end_line = [&](int p, bool at_space) -> int {
    Line l;
    l.start = linestart;
    l.withtabs = withtabs;
    int64_t lw;
    int resume;
    if (at_space && lastspace >= 0) {
      l.len = lastspace - linestart + 1;
      lw = spacex;
      resume = lastspace + 1;
    } else {
      l.len = p - linestart;
      lw = x;
      resume = p;
    }
    FinishLine(l, lw, pf);
    lines.push_back(l);
    x = next_indent;
    withtabs = false;
    lastspace = -1;
    linestart = resume;
    // The first character of the new line is placed without the fit test.
    if (resume < clen) {
      if (text[resume] == 9)
        place_tab(resume, find_target(x));
      else
        x += advance[resume];
    }
    return resume + 1;
  };

  int p = 0;
  while (p < clen) {
    int c = text[p];
    if (c == 32) {
      lastspace = p;
      spacex = x;
      x += advance[p];
      p++;
      continue;
    }
    if (c == 10) {
      p = end_line(p, false);
      continue;
    }
    if (c == 9) {
      TabTarget t = find_target(x);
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
    if (p != linestart && x + advance[p] > avail) {
      p = end_line(p, true);
      continue;
    }
    x += advance[p];
    p++;
  }
  Line l;
  l.start = linestart;
  l.len = clen - linestart;
  l.withtabs = withtabs;
  FinishLine(l, x, pf);
  lines.push_back(l);
}

void RichPara::LineLayout::Justify(const Format& pf) {
  if (justified)
    return;
  justified = true;
  if (pf.align != RICH_ALIGN_JUSTIFY || lines.size() < 2)
    return;
  int64_t avail = (int64_t)width - pf.lm - pf.rm;
  for (size_t li = 0; li + 1 < lines.size(); li++) {
    const Line& l = lines[li];
    if (l.withtabs || l.len <= 0)
      continue;
    int b = l.start;
    int e = std::min(l.start + l.len, clen);
    while (e > b && text[e - 1] == 32)
      e--;
    while (b < e && (text[b] == 32 || text[b] == 160))
      b++;
    int n = 0;
    for (int i = b; i < e; i++)
      if (text[i] == 32 || text[i] == 160)
        n++;
    if (n == 0)
      continue;
    int indent = li == 0 ? first_indent : next_indent;
    int64_t extra = avail - indent - l.width;
    // 16.16 fixed point in 64 bits: the same result as 32 bits wherever those did not
    // overflow.
    int64_t step = extra * 65536 / n;
    int64_t acc = 0;
    for (int i = b; i < e; i++)
      if (text[i] == 32 || text[i] == 160) {
        acc += step;
        advance[i] = ClampInt((int64_t)advance[i] + (acc >> 16));
        acc &= 0xFFFF;
      }
  }
}

} // namespace quibo
