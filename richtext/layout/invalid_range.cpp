// The band of the pages to repaint after an edit or a selection change. The model
// records what its edits touched (RichTxt::changes); here that record and the
// selection change become a vertical range [top, bottom) of the laid-out document. The
// editor repaints that band and, on its own, whatever lies below the document's end
// (so a document that got shorter leaves nothing stale behind).
#include <climits>
#include <cstdint>

#include "richtext/layout/long_para_lines.h"
#include "richtext/layout/page.h"
#include "richtext/layout/para_geometry.h"
#include "richtext/layout/table_layout.h"
#include "richtext/layout/txt_layout.h"
#include "richtext/model/richtext.h"

namespace quibo {

namespace {

// What must be repainted, in the walk's terms.
enum Damage {
  kNothing = 0,
  kOnePart = 1,     // a selection change inside one part: that part only
  kChangedPart = 2, // the edited part, and more when its height or flow changed
  kFromPart = 3,    // every part from the recorded one on
  kEverything = 4,
};

Damage DamageOf(TextChange c) {
  switch (c) {
    case TextChange::kNothing: return kNothing;
    case TextChange::kOnePart: return kChangedPart;
    case TextChange::kPartsFrom: return kFromPart;
    case TextChange::kEverything: break;
  }
  return kEverything;
}

// A header or footer that shows the page count changes on every page when the count
// does.
bool ShowsPageCount(const String& qtf) { return qtf.find("PAGECOUNT") != String::npos; }

// Where the lines of a long paragraph that its edits since the last repaint broke again
// stand, when its layout names them and they lie below its first line (whose label and
// spacing an edit may change too); `moved` when the lines below them moved with them.
struct ChangedLines {
  bool known = false;
  bool moved = false;
  PagePos top, bottom;
};

ChangedLines FindChangedLines(const RichTxt::Para& p, const RichLayoutContext& begin) {
  ChangedLines band;
  auto* long_lines = dynamic_cast<LongParaLines*>(p.GetLongLayout());
  const int count = int(p.layout_linecy.size());
  RichPara::LineLayout* laid =
      p.IsLong() && long_lines ? long_lines->Laid(begin.page.Width(), count) : nullptr;
  const int64_t y = (int64_t)begin.py.y + p.layout_ruler + p.layout_before;
  if (!laid || y > INT_MAX)
    return band;
  const LineRange& changed = long_lines->Changed();
  if (changed.Empty() || changed.from <= 0 || changed.from >= count)
    return band;
  // The lines are placed from where the paragraph's layout walk placed them.
  RichLayoutContext start = begin;
  start.py.y = (int)y;
  band.known = true;
  band.moved = changed.to == LineRange::kToTheEnd;
  band.top = ContextBeforeLine(*laid, p.layout_flags.orphan, start, changed.from).py;
  if (!band.moved)
    band.bottom = ContextBeforeLine(*laid, p.layout_flags.orphan, start, changed.to).py;
  return band;
}

} // namespace

bool RichText::GetInvalidRange(PagePos& top, PagePos& bottom, const Rect& page, int sell, int selh, int osell,
                               int oselh, RepeatedBand* repeated) const {
  RecursiveMutex::Lock lock(mutex);
  if (repeated)
    *repeated = RepeatedBand();
  int n = DamageOf(changes.state);
  int pi = changes.part;
  if (sell != selh || osell != oselh) {
    // A moved selection end repaints its part when nothing else changed and it stayed
    // within one part; otherwise the highlight may have changed anywhere.
    auto Moved = [&](int a, int b) {
      if (n != kNothing) {
        n = kEverything;
        return;
      }
      const int part_a = FindPart(a);
      const int part_b = FindPart(b);
      if (part_a == part_b) {
        n = kOnePart;
        pi = part_a;
      } else
        n = kEverything;
    };
    if (sell != osell)
      Moved(sell, osell);
    if (selh != oselh)
      Moved(selh, oselh);
  }
  const PagePos origin(0, page.top);
  if (n == kNothing) {
    top = bottom = origin;
    return false;
  }
  // A band that runs to the end stops at the end the layout has reached so far: pages not
  // laid out yet are not walked for it (only the editor's view asks before they are).
  if (n == kEverything || pi < 0 || pi >= GetPartCount()) {
    top = origin;
    bottom = GetHeightSoFar(page);
    return true;
  }
  RichLayoutContext rc = Context(page, PagePos(0, 0));
  // A paragraph kept with the next one moves when the next one's first line changes
  // height: after an edit the band starts with it.
  const bool edit = n != kOnePart;
  const int first =
      edit && IsPara(pi) && pi > 0 && IsPara(pi - 1) && GetParaPart(pi - 1).layout_flags.keepnext ? pi - 1
                                                                                                  : pi;
  RichLayoutContext keeper_before, keeper_begin;
  // Whether a header or footer in force above the band shows the page count.
  const bool pagecount = ShowsPageCount(header_qtf) || ShowsPageCount(footer_qtf) ||
                         ShowsPageCount(first_page.HeaderQtf()) || ShowsPageCount(first_page.FooterQtf()) ||
                         PartStartOf(pi, rc).pagecount;
  rc = StartOf(first, rc);
  top = rc.py;
  if (first != pi) {
    keeper_before = rc;
    Advance(first, rc, keeper_begin);
  }
  // Everything from top on may have moved, and with it the page count.
  auto ToTheEnd = [&] {
    if (pagecount)
      top = origin;
    bottom = GetHeightSoFar(page);
    return true;
  };
  if (n == kFromPart)
    return ToTheEnd();
  RichLayoutContext before = rc;
  RichLayoutContext begin;
  if (n == kOnePart) {
    Advance(pi, rc, begin);
    bottom = rc.py;
    return true;
  }
  if (IsTable(pi)) {
    Advance(pi, rc, begin);
    PagePos ttop = top, tbottom = top;
    switch (TableGetInvalid(*part[pi].table, ttop, tbottom, begin, repeated)) {
      case -1: bottom = top; return false;
      case 0:
        top = ttop;
        bottom = tbottom;
        return true;
      default: return ToTheEnd();
    }
  }
  if (part[pi].para->layout_cx != rc.page.Width())
    SyncPara(pi, rc);
  const Para& p = *part[pi].para;
  // A part that switches the header and footer, or did (the record counts that as a new
  // page), may move all after it, and at the top of a page it changes that page's header.
  if (p.layout_newhdrftr || (changes.newpage && !p.layout_flags.newpage)) {
    if (rc.py.y <= rc.page.top)
      top = PagePos(top.page, page.top);
    return ToTheEnd();
  }
  const int64_t height = (int64_t)p.layout_cy + p.layout_ruler + p.layout_before + p.layout_after;
  bool kept = changes.cx == p.layout_cx && changes.cy == height && changes.keep == p.layout_flags.keep &&
              changes.keepnext == p.layout_flags.keepnext &&
              changes.firstonpage == p.layout_flags.firstonpage && changes.newpage == p.layout_flags.newpage;
  Advance(pi, rc, begin);
  // A long paragraph's lines above those its edits broke again stayed; while none below
  // them moved, everything else did.
  const ChangedLines lines = first == pi ? FindChangedLines(p, begin) : ChangedLines();
  if (lines.known) {
    top = lines.top;
    if (kept && !lines.moved) {
      bottom = lines.bottom;
      return true;
    }
  }
  if (kept && !IsEndlessPage(before.page)) {
    // The same total height may be split differently over the lines and the spacing,
    // which moves page breaks unless the paragraph fits whole below where it begins.
    // Page breaks the flags force do not depend on the heights.
    if (first != pi) {
      // The paragraph kept with this one stays where it is when it would fit even with
      // all of this paragraph below it.
      const Para& k = *part[first].para;
      const int64_t need = (int64_t)k.layout_ruler + k.layout_before + k.layout_cy;
      kept = k.layout_flags.newpage ||
             (k.layout_flags.firstonpage && keeper_before.py.y > keeper_before.page.top) ||
             (keeper_begin.py == keeper_before.py &&
              (int64_t)keeper_before.py.y + need + height < keeper_before.page.bottom);
    }
    const bool forced =
        p.layout_flags.newpage || (p.layout_flags.firstonpage && before.py.y > before.page.top);
    const RichLayoutContext& from = forced ? begin : before;
    int64_t next = 0;
    if (p.layout_flags.keepnext && IsPara(pi + 1)) {
      if (part[pi + 1].para->layout_cx != rc.page.Width())
        SyncPara(pi + 1, before);
      const Para& q = *part[pi + 1].para;
      next = (int64_t)q.layout_ruler + q.layout_before + (q.layout_linecy.empty() ? 0 : q.layout_linecy[0]);
    }
    kept = kept && (forced || begin.py == before.py) && (int64_t)from.py.y + height + next < from.page.bottom;
  }
  if (!kept)
    return ToTheEnd();
  bottom = rc.py;
  return true;
}

} // namespace quibo
