#include "richtext/layout/line_list.h"

#include <algorithm>

namespace quibo {

void LineList::Assign(std::vector<Line> lines, std::vector<int> reach) {
  lines_.Assign(std::move(lines));
  reach_.Assign(std::move(reach));
}

void LineList::Replace(std::size_t from, std::size_t held, const std::vector<Line>& fresh,
                       const std::vector<int>& fresh_reach, int delta) {
  lines_.Replace(from, held, fresh.begin(), fresh.end(), delta);
  if (!HasReach())
    return;
  reach_.Replace(from, held, fresh_reach.begin(), fresh_reach.end(), delta);
  // The old lines' reaches did not fall among themselves, so past the first kept line
  // that keeps its own none changes.
  const std::size_t kept = from + fresh.size();
  for (std::size_t k = std::max<std::size_t>(from, 1); k < size(); k++) {
    const int before = Reach(k - 1), own = Reach(k);
    if (k > kept && own >= before)
      break;
    if (own < before)
      reach_.Set(k, before);
  }
}

} // namespace quibo
