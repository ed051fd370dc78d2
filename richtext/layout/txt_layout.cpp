// Text layout over parts: the cached paragraph metrics, the pagination of paragraphs
// (keep, keep with next, first on page, new page, lone lines, header and footer
// switches, endless pages) and the walks that paint and query a text part by part.
#include "richtext/layout/txt_layout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "richtext/layout/line_layout.h"
#include "richtext/layout/long_para_lines.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/layout/para_geometry.h"
#include "richtext/layout/para_paint.h"
#include "richtext/layout/table_layout.h"
#include "richtext/model/para_pack.h"
#include "richtext/model/richtext.h"
#include "richtext/model/table.h"

namespace quibo {

namespace {

// The paragraph of a stored part, unpacked through the unpack cache.
RichPara UnpackCached(const RichTxt::Para& p, const RichStyles& styles) {
  RichPara para;
  para.cacheid = p.serial;
  para.Unpack(p.content, p.Objects(), GetStyle(styles, p.style).format);
  para.format.style = p.style;
  return para;
}

const RichStyles& StylesOf(const RichLayoutContext& rc) {
  static const RichStyles none;
  return rc.styles ? *rc.styles : none;
}

// Characters around the painted ones that the spelling of a long paragraph reads, so that
// it splits the words at the painted range's ends as a reading of the whole does.
constexpr int kSpellMargin = 1024;

// Paints long paragraph i (p) of t, laid out in lines, which lies between begin and end:
// its spelling checked where it is painted, as for any long paragraph.
void PaintLongPara(const RichTxt& t, int i, RichTxt::Para& p, const RichPara::Format& format,
                   RichPara::LineLayout& lines, PageDraw& pw, const RichLayoutContext& begin,
                   const RichLayoutContext& end, const PaintInfo& pi, const RichPara::Number& n,
                   bool baselevel) {
  const RichStyles& styles = StylesOf(begin);
  const PackedParaWindows windows(t, i, styles);
  const LaidOutPara para{format, p.length, lines, windows};
  p.spell_checked = false;
  if (pi.spellingchecker) {
    const int from = GetPosIn(para, INT_MIN, pi.top, begin);
    const int to = GetPosIn(para, INT_MAX, pi.bottom, begin) + 1;
    const int lo = std::max(0, from - kSpellMargin);
    const int hi = (int)std::min<int64_t>(p.length, (int64_t)to + kSpellMargin);
    const BitSet marks = pi.spellingchecker(t.GetParaRange(i, lo, hi, styles), from - lo, to - lo);
    BitSet errors;
    for (int k = 0; k < hi - lo; k++)
      if (marks.Get(k))
        errors.Set(lo + k);
    p.SetSpellErrors(std::move(errors));
  } else
    p.SetSpellErrors(BitSet());
  // Only the pages of the painted range are asked: a paragraph over a thousand pages
  // costs what the range shows of it.
  const PagePos from = std::max(begin.py, pi.top), to = std::min(end.py, pi.bottom);
  if (from <= to && IsPainting(pw, pi.zoom, begin.page, from, to)) {
    RichLayoutContext prc = begin;
    PaintLaidOut(para, pw, prc, pi, n, p.SpellErrors(), baselevel);
  }
}

// Moves rc (before long paragraph p's lines, which begin at y) and y past those lines by
// their placement, which a walk from here made once. False when p keeps no lines at
// this width, or a line is as tall as a page, which the walk through the line heights
// passes its own way.
bool PassLongLines(const RichTxt::Para& p, RichLayoutContext& rc, int64_t& y, int64_t pageh) {
  auto* long_lines = dynamic_cast<LongParaLines*>(p.GetLongLayout());
  RichPara::LineLayout* laid =
      long_lines && y <= INT_MAX ? long_lines->Laid(rc.page.Width(), int(p.layout_linecy.size())) : nullptr;
  if (!laid)
    return false;
  RichLayoutContext start = rc;
  start.py.y = (int)y;
  const RichPara::LineLayout::Placement& place = PlaceLines(*laid, p.layout_flags.orphan, start);
  RichLayoutContext next = start;
  next.Page();
  if (place.tallest >= pageh || place.tallest >= next.page.Height())
    return false;
  rc = start;
  MoveToMark(rc, place.end);
  y = rc.py.y;
  return true;
}

} // namespace

bool IsEndlessPage(const Rect& page) { return (int64_t)page.bottom - page.top > 29999; }

RichPara::LineLayout* RichTxt::LongLines(int i, const RichLayoutContext& rc, RichPara::Format& format) const {
  if (!IsPara(i))
    return nullptr;
  Para& p = *part[i].para;
  if (!p.IsLong())
    return nullptr;
  const RichStyles& styles = StylesOf(rc);
  if (p.GetIndex(GetStyle(styles, p.style).format.GetCharFormat()).GetFieldCount() > 0)
    return nullptr; // fields show other characters than their positions: laid out whole
  auto* lines = dynamic_cast<LongParaLines*>(p.GetLongLayout());
  if (!lines) {
    auto made = std::make_unique<LongParaLines>();
    lines = made.get();
    p.SetLongLayout(std::move(made));
  }
  format = GetParaRange(i, 0, 0, styles).format;
  return &lines->Get(PackedParaWindows(*this, i, styles), format, p.length, rc.page.Width());
}

void RichTxt::SyncPara(int i, const RichLayoutContext& rc) const {
  if (!IsPara(i))
    return;
  Para& p = *part[i].para;
  const int cx = rc.page.Width();
  p.layout_cx = cx;
  auto store = [&](const RichPara::Format& f, const RichPara::LineLayout& pl) {
    p.layout_ruler = f.ruler;
    p.layout_before = f.before;
    p.layout_after = f.after;
    if (pl.heights_changed || !pl.windowed || p.layout_linecy.size() != int(pl.lines.size())) {
      p.layout_linecy.clear();
      int64_t cy = 0;
      for (std::size_t i = 0; i < pl.lines.size(); i++) {
        const int h = pl.lines[i].Height();
        p.layout_linecy.push_back(h);
        cy += h;
      }
      p.layout_cy = (int)std::min<int64_t>(cy, INT_MAX / 4);
    }
    p.layout_flags.newpage = f.newpage;
    p.layout_flags.firstonpage = f.firstonpage;
    p.layout_flags.keep = f.keep;
    p.layout_flags.keepnext = f.keepnext;
    p.layout_flags.orphan = f.orphan;
    p.layout_newhdrftr = f.newhdrftr;
    if (f.header_qtf.empty() && f.footer_qtf.empty()) {
      p.DropHeaderFooter();
      return;
    }
    Para::HeaderFooter& h = p.MakeHeaderFooter();
    if (h.header_qtf != f.header_qtf) {
      h.header_qtf = f.header_qtf;
      SetRichTextFromQTF(h.header, h.header_qtf);
    }
    if (h.footer_qtf != f.footer_qtf) {
      h.footer_qtf = f.footer_qtf;
      SetRichTextFromQTF(h.footer, h.footer_qtf);
    }
  };
  RichPara::Format format;
  if (RichPara::LineLayout* lines = LongLines(i, rc, format)) {
    // The line heights are copied again only when a line's height or the count changed.
    store(format, *lines);
    lines->heights_changed = false;
    return;
  }
  // A long paragraph goes through the caches, so that painting it next at this width
  // neither unpacks nor breaks it again; a short one is cheap to redo and would only
  // push the painted paragraphs out of the caches.
  RichPara para;
  if (p.length > kRichParaCacheMaxLength)
    para.cacheid = p.serial;
  para.Unpack(p.content, p.Objects(), GetStyle(StylesOf(rc), p.style).format);
  store(para.format, para.BreakLines(cx));
}

void RichTxt::Advance(int i, RichLayoutContext& rc, RichLayoutContext& begin) const {
  if (IsTable(i)) {
    AdvanceTable(*part[i].table, rc.text == this, rc, begin);
    return;
  }
  if (!IsPara(i)) {
    begin = rc;
    return;
  }
  if (part[i].para->layout_cx != rc.page.Width())
    SyncPara(i, rc);
  const Para& p = *part[i].para;
  const int64_t lines = p.layout_cy;
  if (IsEndlessPage(rc.page)) {
    // The endless page has one top: a part there gives it its header and footer, as the
    // document's own do; a later switch would take effect on no page.
    if (p.layout_newhdrftr && rc.text == this && rc.py.y <= rc.page.top)
      rc.SwitchHeaderFooter(p.Header(), p.Footer());
    begin = rc;
    rc.py.y =
        (int)std::min<int64_t>(INT_MAX, rc.py.y + lines + p.layout_before + p.layout_after + p.layout_ruler);
    return;
  }
  const int nlines = int(p.layout_linecy.size());
  const int64_t first = nlines ? p.layout_linecy[0] : 0;
  const int64_t need = (int64_t)p.layout_ruler + p.layout_before +
                       (p.layout_flags.keep || p.layout_flags.keepnext ? lines : first);
  int64_t next = 0, nextline = 0;
  if (p.layout_flags.keepnext && IsPara(i + 1)) {
    if (part[i + 1].para->layout_cx != rc.page.Width())
      SyncPara(i + 1, rc);
    const Para& n = *part[i + 1].para;
    next = (int64_t)n.layout_ruler + n.layout_before;
    nextline = int(n.layout_linecy.size()) ? n.layout_linecy[0] : 0;
  }
  if (p.layout_newhdrftr && rc.text == this)
    rc.SwitchHeaderFooter(p.Header(), p.Footer());
  const int64_t pageh = (int64_t)rc.page.bottom - rc.page.top;
  if ((p.layout_flags.firstonpage && rc.py.y > rc.page.top) || p.layout_flags.newpage ||
      (rc.py.y + need + next + nextline > rc.page.bottom && need < pageh))
    rc.Page();
  begin = rc;
  int64_t y = (int64_t)rc.py.y + p.layout_ruler + p.layout_before;
  if (y + lines < rc.page.bottom) {
    y += lines;
  } else if (!PassLongLines(p, rc, y, pageh)) {
    for (int k = 0; k < nlines; k++) {
      const int64_t h = p.layout_linecy[k];
      if (h < pageh) {
        bool brk = y + h > rc.page.bottom;
        if (!brk && !p.layout_flags.orphan && nlines > 1 && (k == 0 || k == nlines - 2))
          brk = y + h + p.layout_linecy[k + 1] > rc.page.bottom;
        if (brk) {
          rc.Page();
          y = rc.py.y;
        }
      }
      y += h;
    }
  }
  y += p.layout_after;
  rc.py.y = (int)std::min<int64_t>(y, INT_MAX);
  if (y > rc.page.bottom)
    rc.Page();
}

bool RichTxt::SwitchesHeaderFooter(int i, const RichLayoutContext& rc) const {
  if (rc.text != this)
    return false;
  if (IsTable(i))
    return part[i].table->format.newhdrftr;
  if (!IsPara(i))
    return false;
  if (part[i].para->layout_cx != rc.page.Width())
    SyncPara(i, rc);
  return part[i].para->layout_newhdrftr;
}

PagePos RichTxt::GetFirstLinePos(RichLayoutContext rc) const {
  if (part.empty())
    return rc.py;
  if (IsTable(0))
    return TableFirstLinePos(*part[0].table, rc);
  if (part[0].para->layout_cx != rc.page.Width())
    SyncPara(0, rc);
  const Para& p = *part[0].para;
  int64_t y = (int64_t)rc.py.y + p.layout_ruler + p.layout_before;
  const int n = int(p.layout_linecy.size());
  const int64_t h0 = n ? p.layout_linecy[0] : 0;
  const int64_t pageh = (int64_t)rc.page.bottom - rc.page.top;
  if (h0 >= pageh || IsEndlessPage(rc.page))
    return PagePos(rc.py.page, (int)std::min<int64_t>(y, INT_MAX));
  if (y + h0 <= rc.page.bottom &&
      (p.layout_flags.orphan || n <= 1 || y + h0 + p.layout_linecy[1] <= rc.page.bottom))
    return PagePos(rc.py.page, (int)y);
  rc.Page();
  return rc.py;
}

bool IsPainting(PageDraw& pw, Zoom z, const Rect& page, PagePos from, PagePos to) {
  if (to.page < from.page)
    return false;
  auto Zc = [&](int v) { return z.d ? (int)((int64_t)v * z.m / z.d) : 0; };
  for (int pg = from.page; pg <= to.page; pg++) {
    const int top = pg == from.page ? from.y : page.top;
    const int bottom = pg == to.page ? to.y : page.bottom;
    Rect r(Zc(page.left), Zc(top), Zc(page.right), Zc(bottom));
    if (pw.Page(pg).IsPainting(r))
      return true;
    if (pg == INT_MAX)
      break;
  }
  return false;
}

void RichTxt::Paint(PageDraw& pw, RichLayoutContext& rc, const PaintInfo& pi_) const {
  PaintInfo pi = pi_;
  const RichStyles& styles = StylesOf(rc);
  // Resume at the first part that ends at or after the painted range's top (or at the
  // first that starts at its bottom), with what the parts before would have left.
  const int first = std::min(FirstStartAt(pi.top, rc, 1) - 1, FirstStartAt(pi.bottom, rc, 0));
  const int skipped = GetPartPos(first);
  pi.tablesel -= GetTablesBefore(first);
  pi.sell -= skipped;
  pi.selh -= skipped;
  if (pi.highlightpara >= 0) // it stops counting down at the part that holds it
    pi.highlightpara -= GetPartPos(std::min(PartOfPos(pi.highlightpara) + 1, first));
  const PartLayoutStart& start = PartStartOf(first, rc);
  RichPara::Number n = start.number;
  rc = start.rc;
  for (int i = first; i < GetPartCount() && rc.py < pi.bottom; i++) {
    RichLayoutContext begin;
    if (IsTable(i)) {
      pi.tablesel--;
      Advance(i, rc, begin);
      // The editor paints its view under a clip that is often one changed paragraph: a
      // table outside it (its frame, drawn around its rows, included) draws nothing, so
      // its rows are not walked. Only its pages in the painted range are asked: a table
      // over a thousand pages costs what the range shows of it.
      const int frame = part[i].table->GetFormat().frame;
      const PagePos from = std::max(PagePos(begin.py.page, ClampInt(int64_t(begin.py.y) - frame)), pi.top);
      const PagePos to = std::min(PagePos(rc.py.page, ClampInt(int64_t(rc.py.y) + frame)), pi.bottom);
      if (from <= to && IsPainting(pw, pi.zoom, begin.page, from, to))
        PaintTable(*part[i].table, pw, begin, pi, rc.text == this);
      pi.tablesel -= GetPartTable(i).GetTableCount();
    } else {
      Para& p = *part[i].para;
      if (p.GetNumberFormat())
        n.Next(*p.GetNumberFormat());
      RichLayoutContext end = rc;
      Advance(i, end, begin);
      RichPara::Format long_format;
      RichPara::LineLayout* long_lines = end.py >= pi.top ? LongLines(i, begin, long_format) : nullptr;
      if (long_lines)
        PaintLongPara(*this, i, p, long_format, *long_lines, pw, begin, end, pi, n, rc.text == this);
      else if (end.py >= pi.top) {
        RichPara para = UnpackCached(p, styles);
        if (pi.spellingchecker) {
          if (p.length > kRichParaCacheMaxLength) {
            // A long paragraph is checked where it is painted, each time: a check of
            // the whole would cost the same as its layout.
            p.SetSpellErrors(pi.spellingchecker(para, para.GetPos(INT_MIN, pi.top, begin),
                                                para.GetPos(INT_MAX, pi.bottom, begin) + 1));
            p.spell_checked = false;
          } else if (!p.spell_checked) {
            p.SetSpellErrors(pi.spellingchecker(para, 0, INT_MAX));
            p.spell_checked = true;
          }
        } else {
          p.SetSpellErrors(BitSet());
          p.spell_checked = false;
        }
        if (IsPainting(pw, pi.zoom, begin.page, begin.py, end.py)) {
          RichLayoutContext prc = begin;
          para.Paint(pw, prc, pi, n, p.SpellErrors(), rc.text == this);
        }
      }
      rc = end;
    }
    const int l = GetPartLength(i) + 1;
    pi.sell -= l;
    pi.selh -= l;
    if (pi.highlightpara >= 0)
      pi.highlightpara -= l;
  }
}

RichCaret RichTxt::GetCaret(int pos, RichLayoutContext rc) const {
  pos = std::clamp(pos, 0, GetLength());
  const int i = FindPart(pos);
  if (i < 0)
    return RichCaret();
  RichLayoutContext begin;
  rc = StartOf(i, rc);
  Advance(i, rc, begin);
  if (IsTable(i))
    return TableCaret(*part[i].table, pos, begin);
  RichPara::Format format;
  RichCaret c;
  if (RichPara::LineLayout* lines = LongLines(i, begin, format)) {
    const PackedParaWindows windows(*this, i, StylesOf(rc));
    c = GetCaretIn(LaidOutPara{format, GetPartLength(i), *lines, windows}, pos, begin);
  } else
    c = UnpackCached(*part[i].para, StylesOf(rc)).GetCaret(pos, begin);
  c.textpage = begin.page;
  return c;
}

int RichTxt::GetPos(int x, PagePos y, RichLayoutContext rc) const {
  // The first part that ends below y.
  if (y.y == INT_MAX && y.page == INT_MAX)
    return GetLength();
  const PagePos below = y.y == INT_MAX ? PagePos(y.page + 1, INT_MIN) : PagePos(y.page, y.y + 1);
  const int next = FirstStartAt(below, rc, 1);
  if (next > GetPartCount())
    return GetLength();
  const int i = next - 1;
  const int offset = GetPartPos(i);
  RichLayoutContext begin;
  rc = StartOf(i, rc);
  Advance(i, rc, begin);
  if (IsTable(i))
    return offset + TablePos(*part[i].table, x, y, begin);
  RichPara::Format format;
  if (RichPara::LineLayout* lines = LongLines(i, begin, format)) {
    const PackedParaWindows windows(*this, i, StylesOf(rc));
    return offset + GetPosIn(LaidOutPara{format, GetPartLength(i), *lines, windows}, x, y, begin);
  }
  return offset + UnpackCached(*part[i].para, StylesOf(rc)).GetPos(x, y, begin);
}

int RichTxt::FindPart(int& pos) const {
  const int n = GetPartCount();
  if (n == 0) {
    pos = 0;
    return -1;
  }
  if (pos < 0)
    pos = 0;
  const int i = std::min(PartOfPos(pos), n - 1);
  pos = std::min(pos - GetPartPos(i), GetPartLength(i));
  return i;
}

int RichTxt::GetVertMove(int pos, int gx, RichLayoutContext rc, int dir) const {
  const int n = GetPartCount();
  if (n == 0)
    return -1;
  int pi;
  int ppos;
  if (pos < 0) {
    pi = dir < 0 ? n - 1 : 0;
    ppos = -1;
  } else {
    ppos = pos;
    pi = FindPart(ppos);
  }
  const RichStyles& styles = StylesOf(rc);
  // A paragraph needs only the width. A table gets the context at which it begins, so
  // that it answers from its cached layout instead of replacing it by a layout at
  // another place (the painting would then lay it out once more).
  auto BeginOf = [&](int i) {
    RichLayoutContext walk = StartOf(i, rc), begin;
    Advance(i, walk, begin);
    return begin;
  };
  for (;;) {
    const int start = GetPartPos(pi);
    int q;
    RichPara::Format format;
    if (IsTable(pi))
      q = TableVertMove(*part[pi].table, ppos, gx, BeginOf(pi), dir);
    else if (RichPara::LineLayout* lines = LongLines(pi, rc, format)) {
      const PackedParaWindows windows(*this, pi, styles);
      q = GetVertMoveIn(LaidOutPara{format, GetPartLength(pi), *lines, windows}, ppos, gx, rc.page, dir);
    } else
      q = UnpackCached(*part[pi].para, styles).GetVertMove(ppos, gx, rc.page, dir);
    if (q >= 0)
      return q + start;
    pi += dir < 0 ? -1 : 1;
    if (pi < 0 || pi >= n)
      return -1;
    ppos = -1;
  }
}

void RichTxt::GatherValPos(Vector<RichValuePos>& f, RichLayoutContext rc, int pos, int kind) const {
  const RichStyles& styles = StylesOf(rc);
  for (int i = 0; i < GetPartCount(); i++) {
    RichLayoutContext begin;
    Advance(i, rc, begin);
    if (IsTable(i))
      TableGatherValPos(*part[i].table, f, begin, pos, kind);
    else if (part[i].para->has_marks) {
      RichPara para = UnpackCached(*part[i].para, styles);
      if (kind == 0)
        para.GatherLabels(f, begin, pos);
      else
        para.GatherIndexEntries(f, begin, pos);
    }
    pos += GetPartLength(i) + 1;
  }
}

int RichTxt::GetWidth(const RichStyles& styles) const {
  int64_t width = 0;
  for (int i = 0; i < GetPartCount(); i++) {
    int64_t w = 0;
    if (IsTable(i))
      w = TableWidth(GetPartTable(i), styles);
    else {
      RichPara para = UnpackCached(*part[i].para, styles);
      RichPara::LineLayout pl = para.BreakLines(INT_MAX);
      for (int i = 0; i < pl.GetLineCount(); i++) {
        pl.Realize(para, i);
        const RichPara::Line& l = pl.lines[i];
        for (int k = l.start; k < std::min(l.start + l.len, pl.clen); k++)
          w += pl.Advance(k);
      }
    }
    width = std::max(width, w);
  }
  return (int)std::min<int64_t>(width, INT_MAX);
}

} // namespace quibo
