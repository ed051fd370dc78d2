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

// The starts of one walk in one array with a gap where the last edit was: moving the
// tail after an edit moves the starts between this edit and the last one, not the whole
// tail. The starts after the gap read `dy` lower on their page (an endless page's tail
// moves by an edit's difference in height at once).
class StartStore {
 public:
  int Size() const { return int(buf.size()) - gap_len; }
  PagePos Py(int i) const {
    if (i < gap_at)
      return buf[i].rc.py;
    PagePos py = buf[i + gap_len].rc.py;
    py.y = Moved(py.y, dy);
    return py;
  }
  const PartLayoutStart& Get(int i) const {
    if (i < gap_at || dy == 0)
      return buf[i < gap_at ? i : i + gap_len];
    read = buf[i + gap_len];
    read.rc.py.y = Moved(read.rc.py.y, dy);
    return read;
  }
  void Set(int i, const PartLayoutStart& s) {
    if (i < gap_at) {
      buf[i] = s;
      return;
    }
    PartLayoutStart& b = buf[i + gap_len];
    b = s;
    b.rc.py.y = Moved(b.rc.py.y, -dy);
  }
  // At least n starts (the new ones unset).
  void Grow(int n) {
    if (Size() < n)
      buf.resize(buf.size() + size_t(n - Size()));
  }
  // count unset starts before start i, or with count < 0 the -count starts before i gone.
  void Open(int i, int count) {
    MoveGap(i);
    if (count > gap_len) {
      // A small text (a table cell) gets a gap as large as itself, not kMinGap.
      const int more = count + std::max(std::min(kMinGap, Size()), Size() / 8);
      buf.insert(buf.begin() + gap_at, size_t(more), PartLayoutStart());
      gap_len += more;
    }
    gap_at += count;
    gap_len -= count;
  }
  // Moves starts [from, Size()) by dy on their page.
  void ShiftFrom(int from, int64_t by) {
    MoveGap(from);
    dy = Moved(dy, by);
  }

 private:
  static constexpr int kMinGap = 256;
  // Wraps instead of overflowing: only starts no longer valid can come out of range.
  static int Moved(int y, int64_t by) { return int(uint32_t(y) + uint32_t(by)); }

  void MoveGap(int i) {
    i = std::clamp(i, 0, Size());
    for (; gap_at > i; gap_at--) {
      buf[gap_at - 1 + gap_len] = buf[gap_at - 1];
      buf[gap_at - 1 + gap_len].rc.py.y = Moved(buf[gap_at - 1].rc.py.y, -dy);
    }
    for (; gap_at < i; gap_at++) {
      buf[gap_at] = buf[gap_at + gap_len];
      buf[gap_at].rc.py.y = Moved(buf[gap_at + gap_len].rc.py.y, dy);
    }
  }

  std::vector<PartLayoutStart> buf;
  int gap_at = 0, gap_len = 0;
  int dy = 0;
  mutable PartLayoutStart read;
};

struct RichTxt::LayoutStarts {
  struct Walk {
    RichLayoutContext origin;
    StartStore start; // start[i]: before part i; start[part count]: the end
    int valid = 0;    // start[0, valid) hold
    int tail = -1;    // start[tail, tail_end) hold when start[tail] comes out the same
    int tail_end = 0;
    bool monotone = true; // every start lies at or after the one before
    int used = 0;         // when the walk was last asked
  };
  Walk walk[kWalks];
  int clock = 0;

  // The walk asked last.
  const Walk& Last() const {
    const Walk* w = &walk[0];
    for (const Walk& c : walk)
      if (c.used > w->used)
        w = &c;
    return *w;
  }
};

void RichTxt::LayoutStartsDeleter::operator()(LayoutStarts* p) const { delete p; }

namespace {

// Moves the starts [from, end) of an endless page by dy; answers up to where they hold
// (a start on another page, or one the move would carry off the page, ends them).
int ShiftTail(StartStore& start, int from, int end, int64_t dy, bool monotone) {
  const int page = start.Py(from).page;
  auto Holds = [&](PagePos py) {
    const int64_t y = int64_t(py.y) + dy;
    return py.page == page && py.y < INT_MAX && y < INT_MAX && y > INT_MIN;
  };
  if (monotone && Holds(start.Py(end - 1))) {
    // The starts between lie on the same page, between the two ends.
    start.ShiftFrom(from, dy);
    return end;
  }
  for (int k = from; k < end; k++) {
    if (!Holds(start.Py(k)))
      return k;
    PartLayoutStart s = start.Get(k);
    s.rc.py.y = int(s.rc.py.y + dy);
    start.Set(k, s);
  }
  return end;
}

} // namespace

const PartLayoutStart& RichTxt::WalkStarts(const RichLayoutContext& origin, int upto,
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
        // start[tail_old, valid) move to tail_new: unset starts open (or vanish) before them.
        w.start.Open(e.tail_old, e.tail_new - e.tail_old);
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
  w->start.Grow(n + 1);
  if (w->tail > n || w->tail_end > n + 1)
    w->tail = -1;
  if (w->valid == 0) {
    PartLayoutStart s;
    s.rc = origin;
    w->start.Set(0, s);
    w->valid = 1;
  }
  upto = std::clamp(upto, 0, n);
  auto Reached = [&] { return w->valid > upto || (reach && w->start.Py(w->valid - 1) >= *reach); };
  while (!Reached()) {
    const int i = w->valid - 1;
    PartLayoutStart next = w->start.Get(i);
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
    if (next.rc.py < w->start.Py(i))
      w->monotone = false;
    if (w->tail >= 0 && i + 1 >= w->tail && i + 1 < w->tail_end) {
      // The tail's parts lay out as before from a start that came out as before: the
      // first page with room to spare after a shift of its content brings that about.
      const PartLayoutStart old = w->start.Get(i + 1);
      if (SameStart(old, next)) {
        w->valid = w->tail_end;
        w->tail = -1;
        continue;
      }
      if (ShiftedOnEndlessPage(old, next)) {
        w->valid = ShiftTail(w->start, i + 1, w->tail_end, int64_t(next.rc.py.y) - old.rc.py.y, w->monotone);
        w->tail = -1;
        continue;
      }
    } else if (i + 1 >= w->tail_end)
      w->tail = -1;
    w->start.Set(i + 1, next);
    w->valid = i + 2;
  }
  return w->start.Get(upto);
}

RichLayoutContext RichTxt::StartOf(int i, const RichLayoutContext& origin) const {
  return WalkStarts(origin, i, nullptr).rc;
}

const PartLayoutStart& RichTxt::PartStartOf(int i, const RichLayoutContext& origin) const {
  return WalkStarts(origin, i, nullptr);
}

int RichTxt::KnownStarts(const RichLayoutContext& origin) const {
  WalkStarts(origin, 0, nullptr);
  const LayoutStarts::Walk& w = layout_starts->Last();
  return w.tail >= 0 ? std::max(w.valid, w.tail_end) : w.valid;
}

int RichTxt::FirstStartAt(PagePos y, const RichLayoutContext& origin, int from) const {
  const int n = GetPartCount();
  from = std::clamp(from, 0, n + 1);
  WalkStarts(origin, from, nullptr);
  WalkStarts(origin, INT_MAX, &y);
  const LayoutStarts::Walk& w = layout_starts->Last();
  if (!w.monotone) {
    WalkStarts(origin, INT_MAX, nullptr);
    for (int i = from; i <= n; i++)
      if (w.start.Py(i) >= y)
        return i;
    return n + 1;
  }
  // Starts only grow: the answer lies among those walked.
  int lo = from, hi = std::max(w.valid, from);
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (w.start.Py(mid) < y)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

} // namespace quibo
