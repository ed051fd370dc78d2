// The layout in slices: a view lays out what it shows first and the rest a few parts at a
// time while idle; meanwhile the document's end is estimated from what is laid out.
#include "richtext/layout/txt_layout.h"
#include "richtext/model/richtext.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace quibo {

PagePos RichText::GetHeightSoFar(const Rect& page, bool* exact, int rest) const {
  RecursiveMutex::Lock lock(mutex);
  const RichLayoutContext origin = Context(page, PagePos(0, 0));
  const int n = GetPartCount();
  const int known = KnownStarts(origin);
  // start[n] is the end; the last few parts cost less than a wrong guess.
  const bool few = known + std::max(rest, 0) >= n;
  if (exact)
    *exact = few;
  if (few)
    return StartOf(n, origin).py;
  const int last = known - 1;
  const PagePos reached = StartOf(last, origin).py;
  const int64_t done = std::max(GetPartPos(last), 1);
  const int64_t total = std::max<int64_t>(GetLength(), done);
  const bool endless = IsEndlessPage(page);
  const int64_t page_cy = std::max(page.Height(), 1);
  const int64_t at = endless ? int64_t(reached.y) : int64_t(reached.page) * page_cy + reached.y;
  const int64_t end = std::max(at, std::max<int64_t>(at, 1) * total / done);
  if (endless)
    return PagePos(reached.page, int(std::min<int64_t>(end, INT_MAX / 2)));
  const int64_t pages = std::min<int64_t>(end / page_cy, INT_MAX / 2);
  return PagePos(int(pages), int(end % page_cy));
}

bool RichText::LayOutAhead(const Rect& page, int parts) const {
  RecursiveMutex::Lock lock(mutex);
  const RichLayoutContext origin = Context(page, PagePos(0, 0));
  const int n = GetPartCount();
  const int known = KnownStarts(origin);
  if (known > n)
    return true;
  StartOf(std::min(n, known - 1 + std::max(parts, 1)), origin);
  return KnownStarts(origin) > n;
}

} // namespace quibo
