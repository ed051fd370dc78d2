#include "richtext/layout/para_geometry.h"
#include "richtext/layout/txt_layout.h"

#include <algorithm>

#include "richtext/model/richpos.h"

namespace quibo {

bool LineNeedsNewPage(const RichPara::LineLayout& pl, int i, const RichPara::Format& format,
                      const RichLayoutContext& rc) {
  return LineNeedsNewPage(pl, i, format.orphan, rc);
}

// A line goes to the next page when it does not fit below py.y. Without orphan control, the first
// line and the line before last also go when the line after them would not fit, so each end keeps
// two lines together. A line taller than the page never goes.
bool LineNeedsNewPage(const RichPara::LineLayout& pl, int i, bool orphan, const RichLayoutContext& rc) {
  const int n = pl.GetLineCount();
  if (i < 0 || i >= n)
    return false;
  const int64_t h = pl.lines[i].Height();
  // Endless pages never break, as in the text layout.
  if (IsEndlessPage(rc.page) || h >= rc.page.Height())
    return false;
  const int64_t y = rc.py.y;
  if (y + h > rc.page.bottom)
    return true;
  return n >= 2 && !orphan && (i == 0 || i == n - 2) && y + h + pl.lines[i + 1].Height() > rc.page.bottom;
}

namespace {

// Whether two walks place lines alike: what of the context LineNeedsNewPage and Page read.
bool SamePlacing(const RichLayoutContext& a, const RichLayoutContext& b) {
  return a.page == b.page && a.py == b.py && a.header_cy == b.header_cy && a.footer_cy == b.footer_cy &&
         a.current_header_cy == b.current_header_cy && a.current_footer_cy == b.current_footer_cy;
}

} // namespace

const RichPara::LineLayout::Placement& PlaceLines(RichPara::LineLayout& pl, bool orphan,
                                                  const RichLayoutContext& rc) {
  using Placement = RichPara::LineLayout::Placement;
  Placement& place = pl.placement;
  if (place.valid && place.orphan == orphan && SamePlacing(place.start, rc))
    return place;
  place.valid = true;
  place.start = rc;
  place.orphan = orphan;
  place.marks.clear();
  place.tallest = 0;
  const int n = pl.GetLineCount();
  place.marks.reserve(std::size_t(n / Placement::kStep + 1));
  RichLayoutContext r = rc;
  bool broken = false;
  for (int i = 0; i < n; i++) {
    if (i % Placement::kStep == 0)
      place.marks.push_back({r.py, broken});
    if (LineNeedsNewPage(pl, i, orphan, r)) {
      r.Page();
      broken = true;
    }
    const int h = pl.lines[i].Height();
    place.tallest = std::max(place.tallest, h);
    r.py.y += h;
  }
  place.end = {r.py, broken};
  return place;
}

// rc must equal the placement's start. Page also moves py, which the mark's py then overwrites.
void MoveToMark(RichLayoutContext& rc, const RichPara::LineLayout::Placement::Mark& mark) {
  // A page rectangle changes at the first page end only: the header and footer heights
  // in force then stay.
  if (mark.broken)
    rc.Page();
  rc.py = mark.py;
}

// The context just before line i: it takes the nearest mark at or below i and walks the fewer than
// kStep lines after it. i is clamped, so i = line count gives the context after the last line.
RichLayoutContext ContextBeforeLine(RichPara::LineLayout& pl, bool orphan, const RichLayoutContext& rc,
                                    int i) {
  using Placement = RichPara::LineLayout::Placement;
  const Placement& place = PlaceLines(pl, orphan, rc);
  RichLayoutContext r = rc;
  if (place.marks.empty())
    return r;
  i = std::clamp(i, 0, pl.GetLineCount());
  // The min keeps i = n inside the marks when n is a multiple of kStep. The walk then covers the
  // last kStep lines.
  const std::size_t k = std::min(std::size_t(i / Placement::kStep), place.marks.size() - 1);
  MoveToMark(r, place.marks[k]);
  for (int j = int(k) * Placement::kStep; j < i; j++) {
    if (LineNeedsNewPage(pl, j, orphan, r))
      r.Page();
    r.py.y += pl.lines[j].Height();
  }
  return r;
}

// Finds the first character on line i whose right edge passes x, measured from left plus the
// line's xpos. A trailing space on any line but the last is left out, so a click past the line's
// text gives that space's position. On the last line, such a click gives the paragraph's length.
int GetPosInLine(LineSource src, RichPara::LineLayout& pl, int i, int left, int x) {
  pl.Realize(src, i);
  const RichPara::Line& l = pl.lines[i];
  int end = std::min(l.start + l.len, pl.clen);
  if (i + 1 < pl.GetLineCount() && end > l.start && pl.Text(end - 1) == ' ')
    end--;
  int64_t x0 = (int64_t)left + l.xpos;
  for (int k = l.start; k < end; k++) {
    x0 += pl.Advance(k);
    if (x0 > x)
      return pl.Pos(k);
  }
  return end < pl.clen ? pl.Pos(end) : pl.len;
}

// Walks the lines until one reaches past pos, then adds advances up to pos for the caret's x.
// Ascent and descent come from the character before pos. A pos beyond every line puts the caret
// after the last line's text, reaching to the page's right.
RichCaret GetCaretIn(const LaidOutPara& para, int pos, RichLayoutContext rc) {
  const RichPara::Format& format = para.format;
  RichPara::LineLayout& pl = para.lines;
  RichCaret pr;
  RichFontMetrics base = GetRichFontMetrics(format);
  pr.caretascent = base.ascent;
  pr.caretdescent = base.descent;
  pl.Justify(format);
  rc.py.y += format.ruler + format.before;
  const int n = pl.GetLineCount();
  int first = 0;
  if (pl.windowed && n > 0) {
    // The walk starts at the line of pos (the last when none holds it), placed.
    const std::size_t line = pl.lines.PartitionPoint(0, [&](std::size_t i) {
      const RichPara::Line l = pl.lines[i];
      return pos >= l.pos + l.plen;
    });
    first = std::min(int(line), n - 1);
    rc = ContextBeforeLine(pl, format.orphan, rc, first);
  }
  for (int i = first; i < n; i++) {
    const RichPara::Line& l = pl.lines[i];
    const int h = l.Height();
    if (LineNeedsNewPage(pl, i, format, rc))
      rc.Page();
    pr.page = rc.py.page;
    pr.top = rc.py.y;
    pr.bottom = rc.py.y + h;
    pr.lineascent = l.ascent;
    pr.line = i;
    if (pos < l.pos + l.plen) {
      pl.Realize(para.chars, i);
      int k = l.start;
      const int end = std::min(l.start + l.len, pl.clen);
      int64_t x = (int64_t)rc.page.left + l.xpos;
      if (k < end) {
        pr.caretascent = pl.Height(k).ascent;
        pr.caretdescent = pl.Height(k).descent;
      }
      while (k < end && pl.Pos(k) < pos) {
        x += pl.Advance(k);
        pr.caretascent = pl.Height(k).ascent;
        pr.caretdescent = pl.Height(k).descent;
        k++;
      }
      pr.left = pr.right = (int)x;
      if (k < end) {
        // The character at the position; a field that shows nothing at the line's end
        // has none, and the caret then stands at the end of the line.
        pr.right = (int)(x + pl.Advance(k));
        pr.objectcy = pl.Height(k).ascent + pl.Height(k).ydelta;
        pr.objectyd = pl.Height(k).ydelta;
      }
      pr.caretdescent = std::min(pr.caretdescent, l.descent + l.external);
      return pr;
    }
    rc.py.y += h;
  }
  if (n > 0) {
    const RichPara::Line& l = pl.lines[n - 1];
    pr.left = rc.page.left + l.xpos + l.width;
    pr.right = rc.page.right;
    pr.caretascent = base.ascent;
    pr.caretdescent = std::min(base.descent, l.descent + l.external);
  }
  return pr;
}

RichCaret RichPara::GetCaret(int pos, RichLayoutContext rc) const {
  LineLayout pl = BreakLines(rc.page.Width());
  return GetCaretIn(LaidOutPara{format, GetLength(), pl, *this}, pos, rc);
}

// Returns the first line whose bottom lies below py on py's page, or the first line that ends on a
// later page, or the last line. An empty paragraph gives 0.
int GetPosIn(const LaidOutPara& para, int x, PagePos py, RichLayoutContext rc) {
  if (para.length == 0)
    return 0;
  const RichPara::Format& format = para.format;
  RichPara::LineLayout& pl = para.lines;
  pl.Justify(format);
  rc.py.y += format.ruler + format.before;
  const int n = pl.GetLineCount();
  int first = 0;
  if (pl.windowed && n > 0) {
    // The walk starts at the last mark that py does not lie above: the lines above it
    // end before py.
    using Placement = RichPara::LineLayout::Placement;
    const Placement& place = PlaceLines(pl, format.orphan, rc);
    // The search starts at mark 1, so k is never below 0 even when py lies above every mark. k is
    // the last mark not below py.
    const auto after = std::partition_point(place.marks.begin() + 1, place.marks.end(),
                                            [&](const Placement::Mark& m) { return !(py < m.py); });
    const std::size_t k = std::size_t(after - place.marks.begin()) - 1;
    MoveToMark(rc, place.marks[k]);
    first = int(k) * Placement::kStep;
  }
  for (int i = first; i < n; i++) {
    if (LineNeedsNewPage(pl, i, format, rc))
      rc.Page();
    rc.py.y += pl.lines[i].Height();
    if (py.page < rc.py.page || i == n - 1 || (py.page == rc.py.page && py.y < rc.py.y))
      return GetPosInLine(para.chars, pl, i, rc.page.left, x);
  }
  return para.length;
}

int RichPara::GetPos(int x, PagePos py, RichLayoutContext rc) const {
  if (GetLength() == 0)
    return 0;
  LineLayout pl = BreakLines(rc.page.Width());
  return GetPosIn(LaidOutPara{format, GetLength(), pl, *this}, x, py, rc);
}

// Returns the position at gx one line above (dir < 0) or below (dir > 0), or -1 when that leaves
// the paragraph or there are no lines. A negative pos enters from outside: the last line going up,
// the first going down.
int GetVertMoveIn(const LaidOutPara& para, int pos, int gx, const Rect& page, int dir) {
  RichPara::LineLayout& pl = para.lines;
  const int n = pl.GetLineCount();
  if (n == 0)
    return -1;
  int target;
  if (pos < 0)
    target = dir < 0 ? n - 1 : 0;
  else {
    int cur = n - 1;
    // A position past every line stays on the last line.
    if (n > 1)
      for (int i = 0; i < n; i++)
        if (pl.lines[i].pos + pl.lines[i].plen > pos) {
          cur = i;
          break;
        }
    target = cur + (dir > 0 ? 1 : dir < 0 ? -1 : 0);
    if (target < 0 || target >= n)
      return -1;
  }
  return GetPosInLine(para.chars, pl, target, page.left, gx);
}

int RichPara::GetVertMove(int pos, int gx, const Rect& page, int dir) const {
  LineLayout pl = BreakLines(page.Width());
  return GetVertMoveIn(LaidOutPara{format, GetLength(), pl, *this}, pos, gx, page, dir);
}

void RichPara::GatherLabels(Vector<RichValuePos>& info, RichLayoutContext rc, int pos) const {
  LineLayout pl = BreakLines(rc.page.Width());
  rc.py.y += format.ruler + format.before;
  // Only the first line's move matters: the label stands where the paragraph starts.
  if (LineNeedsNewPage(pl, 0, format, rc))
    rc.Page();
  if (!format.label.empty()) {
    if (info.size() == info.capacity())
      info.reserve(info.size() + info.size() / 2 + 1);
    info.push_back(RichValuePos{rc.py, pos, FromUtf8(format.label)});
  }
}

void RichPara::GatherIndexEntries(Vector<RichValuePos>& info, RichLayoutContext rc, int pos) const {
  LineLayout pl = BreakLines(rc.page.Width());
  pl.Justify(format);
  rc.py.y += format.ruler + format.before;
  WString current;
  for (int i = 0; i < pl.GetLineCount(); i++) {
    const Line& l = pl.lines[i];
    if (LineNeedsNewPage(pl, i, format, rc))
      rc.Page();
    pl.Realize(*this, i);
    const int end = std::min(l.start + l.len, pl.clen);
    for (int k = l.start; k < end; k++) {
      // Characters without a format keep the current entry, so they neither start nor end one.
      const WString& e = pl.FormatAt(k) ? pl.FormatAt(k)->indexentry : current;
      // An entry is recorded once where its run starts, even when the run spans lines. An empty
      // entry only ends a run.
      if (e != current) {
        current = e;
        if (!current.empty()) {
          if (info.size() == info.capacity())
            info.reserve(info.size() + info.size() / 2 + 1);
          info.push_back(RichValuePos{rc.py, pos + pl.Pos(k), current});
        }
      }
    }
    rc.py.y += l.Height();
  }
}

} // namespace quibo
