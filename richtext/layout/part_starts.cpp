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
//
// The contexts and the counters resume apart: no context depends on a number, so a
// numbered paragraph inserted or removed, which renumbers the rest of the list, leaves
// the contexts after it where they were, and the counters are walked only as far as a
// caller asks for them (painting the visible band), one cheap step per part.
#include <algorithm>
#include <climits>
#include <cstdint>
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

bool SameCounters(const PartLayoutStart& a, const PartLayoutStart& b) {
  return a.pagecount == b.pagecount && a.number == b.number;
}

// An endless page never breaks: the parts after a start that only moved down or up on it
// lay out as before, moved by as much.
bool ShiftedOnEndlessPage(const RichLayoutContext& old, const RichLayoutContext& now) {
  if (!IsEndlessPage(now.page) || old.py.page != now.py.page)
    return false;
  RichLayoutContext moved = old;
  moved.py.y = now.py.y;
  return SameContext(moved, now);
}

// On pages, the parts after a start that came out whole pages further on, at the same
// place on its page, lay out as before on as many pages further on.
bool ShiftedByPages(const RichLayoutContext& old, const RichLayoutContext& now) {
  if (IsEndlessPage(now.page) || old.py.y != now.py.y || old.py.page == now.py.page)
    return false;
  RichLayoutContext moved = old;
  moved.py.page = now.py.page;
  return SameContext(moved, now);
}

bool ShowsPageCount(const String& qtf) { return qtf.find("PAGECOUNT") != String::npos; }

constexpr int kWalks = 2;

} // namespace

// The starts of one walk in one array with a gap where the last edit was: moving the
// tail after an edit moves the starts between this edit and the last one, not the whole
// tail. The starts after the gap read `shift` further on (a tail moves by an edit's
// difference in height on an endless page, by whole pages on pages, at once).
//
// A slot holds a start's page position and names the rest of it (context, counters) in
// a table: consecutive starts share their rest until a page's header, a number or the
// like changes, so a long text costs a few bytes per part, not a whole context.
class StartStore {
 public:
  int Size() const { return int(buf.size()) - gap_len; }
  PagePos Py(int i) const { return i < gap_at ? buf[i].py : Moved(buf[i + gap_len].py, shift, 1); }
  // Valid until the next Get.
  const PartLayoutStart& Get(int i) const {
    read = rests[buf[Physical(i)].rest];
    read.rc.py = Py(i);
    return read;
  }
  void Set(int i, const PartLayoutStart& s) {
    Slot& slot = buf[Physical(i)];
    slot.py = i < gap_at ? s.rc.py : Moved(s.rc.py, shift, -1);
    // Most starts share the rest of the one before, or keep their own.
    const uint32_t before = i > 0 ? buf[Physical(i - 1)].rest : slot.rest;
    for (const uint32_t k : {slot.rest, before, uint32_t(rests.size() - 1)})
      if (SameRest(rests[k], s)) {
        slot.rest = k;
        return;
      }
    slot.rest = uint32_t(rests.size());
    rests.push_back(s);
    rests.back().rc.py = PagePos(0, 0);
    // Rests no slot names any more pile up as starts are walked again.
    if (rests.size() > 64 + 2 * buf.size())
      CompactRests();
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
      buf.insert(buf.begin() + gap_at, size_t(more), Slot());
      gap_len += more;
    }
    gap_at += count;
    gap_len -= count;
  }
  // Moves starts [from, Size()) by `pages` pages and `dy` on their page.
  void ShiftFrom(int from, int64_t pages, int64_t dy) {
    MoveGap(from);
    shift = Moved(shift, PagePos(Wrapped(pages), Wrapped(dy)), 1);
  }

 private:
  struct Slot {
    PagePos py;
    uint32_t rest = 0; // rests[0] is the unset start
  };

  static constexpr int kMinGap = 256;
  // Wraps instead of overflowing: only starts no longer valid can come out of range.
  static int Wrapped(int64_t v) { return int(uint32_t(uint64_t(v))); }
  static PagePos Moved(PagePos py, PagePos by, int sign) {
    return PagePos(Wrapped(int64_t(py.page) + sign * int64_t(by.page)),
                   Wrapped(int64_t(py.y) + sign * int64_t(by.y)));
  }
  // The same start but for its page position (a rest holds none).
  static bool SameRest(const PartLayoutStart& rest, const PartLayoutStart& s) {
    RichLayoutContext rc = s.rc;
    rc.py = PagePos(0, 0);
    return SameContext(rest.rc, rc) && SameCounters(rest, s);
  }

  size_t Physical(int i) const { return size_t(i < gap_at ? i : i + gap_len); }

  void MoveGap(int i) {
    i = std::clamp(i, 0, Size());
    for (; gap_at > i; gap_at--) {
      buf[gap_at - 1 + gap_len] = buf[gap_at - 1];
      buf[gap_at - 1 + gap_len].py = Moved(buf[gap_at - 1].py, shift, -1);
    }
    for (; gap_at < i; gap_at++) {
      buf[gap_at] = buf[gap_at + gap_len];
      buf[gap_at].py = Moved(buf[gap_at + gap_len].py, shift, 1);
    }
  }

  // Keeps the rests the slots name, each once (equal neighbours merged).
  void CompactRests() {
    std::vector<PartLayoutStart> kept(1);
    std::vector<uint32_t> to(rests.size(), UINT32_MAX);
    to[0] = 0;
    for (Slot& slot : buf) {
      uint32_t& k = to[slot.rest];
      if (k == UINT32_MAX) {
        if (!SameRest(kept.back(), rests[slot.rest]))
          kept.push_back(rests[slot.rest]);
        k = uint32_t(kept.size() - 1);
      }
      slot.rest = k;
    }
    rests = std::move(kept);
  }

  std::vector<Slot> buf;
  std::vector<PartLayoutStart> rests = std::vector<PartLayoutStart>(1);
  int gap_at = 0, gap_len = 0;
  PagePos shift = PagePos(0, 0);
  mutable PartLayoutStart read;
};

namespace {

// How far one kind of start (the contexts, or the counters) holds.
struct StartsHeld {
  int valid = 0; // start[0, valid) hold
  int tail = -1; // start[tail, tail_end) hold when start[tail] comes out the same
  int tail_end = 0;

  // The edits e go in: the starts before the first changed part hold (start[from] comes
  // out of part from - 1, which looks at part from: keep with next), and the old tail's
  // starts, moved from tail_old to tail_new, hold again once one of them comes out the
  // same. A tail still waiting for the walk (nothing asked that far since the last edit)
  // moves along when the edit lies before it and keeps its part before the edit when
  // the edit lies inside it. Answers whether the starts from tail_old on are to be moved.
  bool TakeEdits(const PartEdits& e) {
    // A walk that went into the tail wrote new starts over the old ones: the old tail is
    // what it has not reached.
    if (tail >= 0 && std::max(tail, valid) >= tail_end)
      tail = -1;
    else if (tail >= 0)
      tail = std::max(tail, valid);
    const bool unchanged_tail = e.tail_new != PartEdits::kNone;
    bool moves = false;
    if (tail >= 0 && unchanged_tail && e.tail_old <= tail) {
      moves = true;
      tail += e.tail_new - e.tail_old;
      tail_end += e.tail_new - e.tail_old;
    } else if (tail >= 0) {
      tail_end = std::min(tail_end, e.from);
      if (tail_end <= tail)
        tail = -1;
    } else if (unchanged_tail && e.tail_old < valid && e.tail_new > 0) {
      moves = true;
      tail = e.tail_new;
      tail_end = e.tail_new + valid - e.tail_old;
    }
    // start[0] is the origin itself: no edit moves it.
    valid = std::min(valid, std::max(e.from, 1));
    return moves;
  }
  // Parts were lost behind the records' back: never read past the n + 1 starts.
  void Clamp(int n) {
    valid = std::min(valid, n + 1);
    if (tail > n || tail_end > n + 1)
      tail = -1;
  }
  // start[i + 1] is being walked: true when it lies in the tail.
  bool InTail(int i) {
    if (tail >= 0 && i + 1 >= tail && i + 1 < tail_end)
      return true;
    if (i + 1 >= tail_end)
      tail = -1;
    return false;
  }
  // start[i + 1] came out as it was: the rest of the tail holds.
  void TailHolds() {
    valid = tail_end;
    tail = -1;
  }
};

} // namespace

struct RichTxt::LayoutStarts : PartStartCache {
  struct Walk {
    RichLayoutContext origin;
    StartStore start; // start[i]: before part i; start[part count]: the end
    StartsHeld context;
    StartsHeld counters;
    bool monotone = true; // every start lies at or after the one before
    int used = 0;         // when the walk was last asked
  };
  Walk walk[kWalks];
  int clock = 0;
  int64 steps = 0; // parts stepped over, contexts and counters

  // The walk asked last.
  const Walk& Last() const {
    const Walk* w = &walk[0];
    for (const Walk& c : walk)
      if (c.used > w->used)
        w = &c;
    return *w;
  }
};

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
    start.ShiftFrom(from, 0, dy);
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

int64 RichTxt::PartStartSteps() const {
  return layout_starts ? static_cast<const LayoutStarts&>(*layout_starts).steps : 0;
}

const PartLayoutStart& RichTxt::WalkStarts(const RichLayoutContext& origin, int upto, const PagePos* reach,
                                           bool counters) const {
  if (!layout_starts)
    layout_starts = std::make_unique<LayoutStarts>();
  LayoutStarts& cache = static_cast<LayoutStarts&>(*layout_starts);
  // The edits recorded since the last catch-up go into every walk.
  if (layout_edits.dirty) {
    const PartEdits& e = layout_edits;
    for (LayoutStarts::Walk& w : cache.walk) {
      const bool context_moves = w.context.TakeEdits(e);
      const bool counters_move = w.counters.TakeEdits(e);
      if (context_moves || counters_move) {
        // start[tail_old, ...) move to tail_new: unset starts open (or vanish) before them.
        w.start.Open(e.tail_old, e.tail_new - e.tail_old);
      }
    }
    layout_edits.Clear();
  }
  // The walk from this origin, else the one asked least recently starts over.
  LayoutStarts::Walk* w = nullptr;
  for (LayoutStarts::Walk& c : cache.walk)
    if (c.context.valid > 0 && SameContext(c.origin, origin))
      w = &c;
  if (!w) {
    w = &cache.walk[0];
    for (LayoutStarts::Walk& c : cache.walk)
      if (c.used < w->used)
        w = &c;
    w->origin = origin;
    w->context = StartsHeld();
    w->counters = StartsHeld();
    w->monotone = true;
  }
  w->used = ++cache.clock;
  const int n = GetPartCount();
  w->start.Grow(n + 1);
  w->context.Clamp(n);
  w->counters.Clamp(n);
  if (w->context.valid == 0 || w->counters.valid == 0) {
    PartLayoutStart s = w->start.Get(0);
    if (w->context.valid == 0)
      s.rc = origin;
    if (w->counters.valid == 0) {
      s.number = RichNumber();
      s.pagecount = false;
    }
    w->start.Set(0, s);
    w->context.valid = std::max(w->context.valid, 1);
    w->counters.valid = std::max(w->counters.valid, 1);
  }
  upto = std::clamp(upto, 0, n);
  StartsHeld& context = w->context;
  auto Reached = [&] { return context.valid > upto || (reach && w->start.Py(context.valid - 1) >= *reach); };
  while (!Reached()) {
    const int i = context.valid - 1;
    RichLayoutContext next = w->start.Get(i).rc, begin;
    Advance(i, next, begin);
    cache.steps++;
    if (next.py < w->start.Py(i))
      w->monotone = false;
    if (context.InTail(i)) {
      // The tail's parts lay out as before from a start that came out as before: the
      // first page with room to spare after a shift of its content brings that about.
      const RichLayoutContext old = w->start.Get(i + 1).rc;
      if (SameContext(old, next)) {
        context.TailHolds();
        continue;
      }
      if (ShiftedByPages(old, next)) {
        w->start.ShiftFrom(i + 1, int64_t(next.py.page) - old.py.page, 0);
        context.TailHolds();
        continue;
      }
      if (ShiftedOnEndlessPage(old, next)) {
        context.valid =
            ShiftTail(w->start, i + 1, context.tail_end, int64_t(next.py.y) - old.py.y, w->monotone);
        context.tail = -1;
        continue;
      }
    }
    PartLayoutStart s = w->start.Get(i + 1);
    s.rc = next;
    w->start.Set(i + 1, s);
    context.valid = i + 2;
  }
  StartsHeld& count = w->counters;
  while (counters && count.valid <= upto) {
    const int i = count.valid - 1;
    PartLayoutStart next = w->start.Get(i);
    cache.steps++;
    if (IsPara(i)) {
      const Para& p = *part[i].para;
      if (p.GetNumberFormat())
        next.number.Next(*p.GetNumberFormat());
      next.pagecount = next.pagecount || ShowsPageCount(p.HeaderQtf()) || ShowsPageCount(p.FooterQtf());
    } else if (IsTable(i)) {
      const RichTable::Format& f = part[i].table->format;
      next.pagecount = next.pagecount || ShowsPageCount(f.header_qtf) || ShowsPageCount(f.footer_qtf);
    }
    if (count.InTail(i) && SameCounters(w->start.Get(i + 1), next)) {
      count.TailHolds();
      continue;
    }
    PartLayoutStart s = w->start.Get(i + 1);
    s.number = next.number;
    s.pagecount = next.pagecount;
    w->start.Set(i + 1, s);
    count.valid = i + 2;
  }
  return w->start.Get(upto);
}

RichLayoutContext RichTxt::StartOf(int i, const RichLayoutContext& origin) const {
  return WalkStarts(origin, i, nullptr, false).rc;
}

const PartLayoutStart& RichTxt::PartStartOf(int i, const RichLayoutContext& origin) const {
  return WalkStarts(origin, i, nullptr, true);
}

int RichTxt::KnownStarts(const RichLayoutContext& origin) const {
  WalkStarts(origin, 0, nullptr, false);
  const StartsHeld& c = static_cast<const LayoutStarts&>(*layout_starts).Last().context;
  return c.tail >= 0 ? std::max(c.valid, c.tail_end) : c.valid;
}

int RichTxt::FirstStartAt(PagePos y, const RichLayoutContext& origin, int from) const {
  const int n = GetPartCount();
  from = std::clamp(from, 0, n + 1);
  WalkStarts(origin, from, nullptr, false);
  WalkStarts(origin, INT_MAX, &y, false);
  const LayoutStarts::Walk& w = static_cast<const LayoutStarts&>(*layout_starts).Last();
  if (!w.monotone) {
    WalkStarts(origin, INT_MAX, nullptr, false);
    for (int i = from; i <= n; i++)
      if (w.start.Py(i) >= y)
        return i;
    return n + 1;
  }
  // Starts only grow: the answer lies among those walked.
  int lo = from, hi = std::max(w.context.valid, from);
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
