#include "richtext/layout/line_list.h"

#include <algorithm>

namespace quibo {

void LineList::Assign(std::vector<Line> lines, std::vector<int> reach) {
  lines_ = std::move(lines);
  reach_ = std::move(reach);
  shift_from_ = 0;
  shift_ = 0;
}

void LineList::ShiftFrom(std::size_t i) {
  i = std::min(i, size());
  const bool reaches = HasReach();
  for (std::size_t k = shift_from_; k < i; k++) {
    lines_[k].start += shift_;
    lines_[k].pos += shift_;
    if (reaches)
      reach_[k] += shift_;
  }
  for (std::size_t k = i; k < shift_from_ && k < size(); k++) {
    lines_[k].start -= shift_;
    lines_[k].pos -= shift_;
    if (reaches)
      reach_[k] -= shift_;
  }
  shift_from_ = i;
}

void LineList::Replace(std::size_t from, std::size_t held, const std::vector<Line>& fresh,
                       const std::vector<int>& fresh_reach, int delta) {
  // Every line from `from` on then holds shift_ less than it stands: the fresh lines take
  // their place as they are, and those after them take the edit's delta with the rest.
  ShiftFrom(from);
  const bool reaches = HasReach();
  const auto at = std::ptrdiff_t(from), end = std::ptrdiff_t(held);
  if (fresh.size() == held - from) {
    std::copy(fresh.begin(), fresh.end(), lines_.begin() + at);
    if (reaches)
      std::copy(fresh_reach.begin(), fresh_reach.end(), reach_.begin() + at);
  } else {
    lines_.erase(lines_.begin() + at, lines_.begin() + end);
    lines_.insert(lines_.begin() + at, fresh.begin(), fresh.end());
    if (reaches) {
      reach_.erase(reach_.begin() + at, reach_.begin() + end);
      reach_.insert(reach_.begin() + at, fresh_reach.begin(), fresh_reach.end());
    }
  }
  shift_from_ = from + fresh.size();
  shift_ += delta;
  if (!reaches)
    return;
  // The old lines' reaches did not fall among themselves, so past the first kept line
  // that keeps its own none changes.
  for (std::size_t k = std::max<std::size_t>(from, 1); k < size(); k++) {
    const int before = Reach(k - 1), own = Reach(k);
    if (k > shift_from_ && own >= before)
      break;
    if (own < before)
      reach_[k] = before - (k >= shift_from_ ? shift_ : 0);
  }
}

} // namespace quibo
