// The layout's cache of where each part of a text starts: the layout context before
// the part (page position, header and footer in force), the numbering counters and
// whether a header or footer showing the page count came before. Walks that need part
// i (caret, point to position, painting a band, the repaint band, the document's end)
// resume from there instead of walking from part 0.
//
// Each text keeps the starts of two walks (two page rectangles or origins, e.g. the
// editor's page and a view's). The model records which parts the edits changed
// (RichTxt::layout_edits); the cache keeps the starts before the first changed part and
// moves the starts of the unchanged tail aside. Walking into the tail, the first start
// that comes out as it was lets the rest of the tail hold (an edit that kept its
// paragraph's height and flow moves nothing after it; a shift of the content down or
// up ends at the first page that had room to spare). On an endless page the tail only
// moves by the edit's difference in height.
#include <algorithm>
#include <climits>
#include <vector>

#include "richtext/layout/page.h"
#include "richtext/layout/txt_layout.h"
#include "richtext/model/richtext.h"
#include "richtext/model/table.h"

namespace quibo {

namespace {

bool SameContext(const RichLayoutContext& a, const RichLayoutContext& b) {
  return a.text == b.text && a.styles == b.styles && a.header == b.header && a.footer == b.footer &&
         a.header_cy == b.header_cy && a.footer_cy == b.footer_cy &&
         a.current_header_cy == b.current_header_cy && a.current_footer_cy == b.current_footer_cy &&
         a.page == b.page && a.py == b.py;
}

bool SameNumbering(const PartLayoutStart& a, const PartLayoutStart& b) {
  return a.pagecount == b.pagecount &&
         std::equal(std::begin(a.number.n), std::end(a.number.n), std::begin(b.number.n));
}

bool SameStart(const PartLayoutStart& a, const PartLayoutStart& b) {
  return SameContext(a.rc, b.rc) && SameNumbering(a, b);
}

// An endless page never breaks: the parts after a start that only moved down or up on it
// lay out as before, moved by as much.
bool ShiftedOnEndlessPage(const PartLayoutStart& old, const PartLayoutStart& now) {
  if (!IsEndlessPage(now.rc.page) || old.rc.py.page != now.rc.py.page)
    return false;
  RichLayoutContext moved = old.rc;
  moved.py.y = now.rc.py.y;
  return SameContext(moved, now.rc) && SameNumbering(old, now);
}

bool ShowsPageCount(const String& qtf) { return qtf.find("PAGECOUNT") != String::npos; }

constexpr int kWalks = 2;

} // namespace

struct RichTxt::LayoutStarts {
  struct Walk {
    RichLayoutContext origin;
    std::vector<PartLayoutStart> start; // start[i]: before part i; start[part count]: the end
    int valid = 0;                      // start[0, valid) hold
    int tail = -1;                      // start[tail, tail_end) hold when start[tail] comes out the same
    int tail_end = 0;
    bool monotone = true; // every start lies at or after the one before
    int used = 0;         // when the walk was last asked
  };
  Walk walk[kWalks];
  int clock = 0;
};

void RichTxt::LayoutStartsDeleter::operator()(LayoutStarts* p) const { delete p; }

namespace {

// Moves the starts [from, tail_end) of an endless page by dy; answers up to where they
// hold (a start on another page, or one the move would carry past the page, ends them).
int ShiftTail(std::vector<PartLayoutStart>& start, int from, int end, int64_t dy) {
  const int page = start[from].rc.py.page;
  for (int k = from; k < end; k++) {
    PagePos& py = start[k].rc.py;
    const int64_t y = int64_t(py.y) + dy;
    if (py.page != page || py.y >= INT_MAX || y >= INT_MAX || y < INT_MIN)
      return k;
    py.y = int(y);
  }
  return end;
}

} // namespace

const PartLayoutStart* RichTxt::WalkStarts(const RichLayoutContext& origin, int upto,
                                           const PagePos* reach) const {
  if (!layout_starts)
    layout_starts.reset(new LayoutStarts);
  LayoutStarts& cache = *layout_starts;
  // The edits recorded since the last catch-up go into every walk.
  auto TakeEdits = [](LayoutStarts& cache, PartEdits& e) {
    if (!e.dirty)
      return;
    for (LayoutStarts::Walk& w : cache.walk) {
      // start[from] comes out of part from - 1, which looks at part from (keep with next).
      const int keep = std::min(w.valid, e.from);
      if (w.tail < 0 && e.tail_new != PartEdits::kNone && e.tail_old < w.valid && e.tail_new > 0) {
        const int count = w.valid - e.tail_old;
        const int shift = e.tail_new - e.tail_old;
        if (shift > 0) {
          w.start.resize(std::max<size_t>(w.start.size(), size_t(w.valid) + shift));
          std::copy_backward(w.start.begin() + e.tail_old, w.start.begin() + w.valid,
                             w.start.begin() + w.valid + shift);
        } else if (shift < 0)
          std::copy(w.start.begin() + e.tail_old, w.start.begin() + w.valid, w.start.begin() + e.tail_new);
        w.tail = e.tail_new;
        w.tail_end = e.tail_new + count;
      } else
        w.tail = -1;
      w.valid = keep;
    }
    e.Clear();
  };
  TakeEdits(cache, layout_edits);
  // The walk from this origin, else the one asked least recently starts over.
  LayoutStarts::Walk* w = nullptr;
  for (LayoutStarts::Walk& c : cache.walk)
    if (c.valid > 0 && SameContext(c.origin, origin))
      w = &c;
  if (!w) {
    w = &cache.walk[0];
    for (LayoutStarts::Walk& c : cache.walk)
      if (c.used < w->used)
        w = &c;
    w->origin = origin;
    w->valid = 0;
    w->tail = -1;
    w->monotone = true;
  }
  w->used = ++cache.clock;
  const int n = GetPartCount();
  if (w->valid > n + 1)
    w->valid = n + 1; // parts vanished behind the records' back: never read past them
  if (int(w->start.size()) < n + 1)
    w->start.resize(n + 1);
  if (w->tail > n || w->tail_end > n + 1)
    w->tail = -1;
  if (w->valid == 0) {
    PartLayoutStart& s = w->start[0];
    s.rc = origin;
    s.number = RichPara::Number();
    s.pagecount = false;
    w->valid = 1;
  }
  upto = std::clamp(upto, 0, n);
  auto Reached = [&] { return w->valid > upto || (reach && w->start[w->valid - 1].rc.py >= *reach); };
  while (!Reached()) {
    const int i = w->valid - 1;
    PartLayoutStart next = w->start[i];
    RichLayoutContext begin;
    Advance(i, next.rc, begin);
    if (IsPara(i)) {
      const Para& p = *part[i].para;
      if (p.number_format)
        next.number.Next(*p.number_format);
      next.pagecount = next.pagecount || ShowsPageCount(p.header_qtf) || ShowsPageCount(p.footer_qtf);
    } else if (IsTable(i)) {
      const RichTable::Format& f = part[i].table->format;
      next.pagecount = next.pagecount || ShowsPageCount(f.header_qtf) || ShowsPageCount(f.footer_qtf);
    }
    if (next.rc.py < w->start[i].rc.py)
      w->monotone = false;
    if (w->tail >= 0 && i + 1 >= w->tail && i + 1 < w->tail_end) {
      // The tail's parts lay out as before from a start that came out as before: the
      // first page with room to spare after a shift of its content brings that about.
      PartLayoutStart& old = w->start[i + 1];
      if (SameStart(old, next)) {
        w->valid = w->tail_end;
        w->tail = -1;
        continue;
      }
      if (ShiftedOnEndlessPage(old, next)) {
        w->valid = ShiftTail(w->start, i + 1, w->tail_end, int64_t(next.rc.py.y) - old.rc.py.y);
        w->tail = -1;
        continue;
      }
    } else if (i + 1 >= w->tail_end)
      w->tail = -1;
    w->start[i + 1] = next;
    w->valid = i + 2;
  }
  return w->start.data();
}

RichLayoutContext RichTxt::StartOf(int i, const RichLayoutContext& origin) const {
  return WalkStarts(origin, i, nullptr)[std::clamp(i, 0, GetPartCount())].rc;
}

const PartLayoutStart& RichTxt::PartStartOf(int i, const RichLayoutContext& origin) const {
  return WalkStarts(origin, i, nullptr)[std::clamp(i, 0, GetPartCount())];
}

int RichTxt::FirstStartAt(PagePos y, const RichLayoutContext& origin, int from) const {
  const int n = GetPartCount();
  from = std::clamp(from, 0, n + 1);
  WalkStarts(origin, from, nullptr);
  const PartLayoutStart* s = WalkStarts(origin, INT_MAX, &y);
  const LayoutStarts::Walk* w = &layout_starts->walk[0];
  for (const LayoutStarts::Walk& c : layout_starts->walk)
    if (c.start.data() == s)
      w = &c;
  if (!w->monotone) {
    s = WalkStarts(origin, INT_MAX, nullptr);
    for (int i = from; i <= n; i++)
      if (s[i].rc.py >= y)
        return i;
    return n + 1;
  }
  // Starts only grow: the answer lies among those walked.
  const int valid = std::max(w->valid, from);
  return int(std::lower_bound(s + from, s + valid, y,
                              [](const PartLayoutStart& a, PagePos p) { return a.rc.py < p; }) -
             s);
}

} // namespace quibo
