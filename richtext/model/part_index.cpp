// The part index of a text: where each part starts and how many tables stand before it,
// so that lengths, table counts and the part holding a position are answered without
// walking the parts. Edits record what they changed (index_edits); the index catches
// up on the next query, redoing only the changed parts. The unchanged tail moves by the
// edit's difference through a pending shift that reading an entry adds, so an edit that
// keeps the number of parts costs the parts between it and the previous edit, not the
// parts after it.
#include "richtext/model/detached.h"
#include "richtext/model/table.h"
#include "richtext/model/rich_txt.h"

#include <algorithm>

namespace quibo {

void RichTxt::SyncPartIndex() const {
  const int n = GetPartCount();
  PartEdits& e = index_edits;
  if (!e.dirty && index_valid == n + 1 && int(index.size()) == n + 1)
    return;
  int valid = std::min(index_valid, int(index.size()));
  index.DropFrom(std::size_t(valid)); // no entry that stands lacks the shift
  int keep = valid;                   // entries [0, keep) stand; [keep, tail) are redone
  int tail = n + 1;                   // entries [tail, valid) hold the old tail before its shift
  if (e.dirty) {
    // The start of the first changed part does not depend on it.
    keep = std::min(valid, e.from + 1);
    if (e.tail_new != PartEdits::kNone && e.tail_old < valid && e.tail_new <= n) {
      const int count = valid - e.tail_old;
      // Moved entries that lacked the pending shift still lack it where they stand now;
      // the entries left before the tail are kept or redone.
      index.MoveStored(std::size_t(e.tail_old), std::size_t(valid), std::size_t(e.tail_new));
      tail = e.tail_new;
      valid = std::min(e.tail_new + count, n + 1);
      keep = std::min(keep, tail); // the shift may have written over the entry at tail
    } else
      valid = keep;
    e.Clear();
  }
  index.Resize(std::size_t(n) + 1);
  index.DropFrom(std::size_t(valid));
  if (keep == 0) {
    index.Set(0, PartStart());
    keep = 1;
  }
  auto Next = [&](int k) { // the entry after part k
    PartStart s = index[std::size_t(k)];
    s.pos += GetPartLength(k) + 1;
    if (IsTable(k))
      s.tables += 1 + part[k].table->GetTableCount();
    return s;
  };
  if (tail <= n && keep <= tail) {
    for (int k = keep; k < tail; k++)
      index.Set(std::size_t(k), Next(k - 1));
    // The unchanged tail moves by what the changed parts gained or lost.
    const PartStart old = index[std::size_t(tail)];
    PartStart moved = tail > 0 ? Next(tail - 1) : PartStart();
    moved -= old;
    index.MoveFrom(std::size_t(tail), moved);
    keep = valid;
  }
  for (int k = keep; k <= n; k++)
    index.Set(std::size_t(k), Next(k - 1));
  index_valid = n + 1;
}

int RichTxt::FirstEntryAbove(int lo, int64 PartStart::*field, int64 value) const {
  int hi = GetPartCount() + 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (index[std::size_t(mid)].*field > value)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

int RichTxt::GetPartPos(int i) const {
  SyncPartIndex();
  return ClampToInt(index[std::size_t(std::clamp(i, 0, GetPartCount()))].pos);
}

int RichTxt::GetTablesBefore(int i) const {
  SyncPartIndex();
  return ClampToInt(index[std::size_t(std::clamp(i, 0, GetPartCount()))].tables);
}

int RichTxt::PartOfPos(int pos) const {
  SyncPartIndex();
  // Part k ends at entry k + 1 less one: the first end at or after pos.
  return FirstEntryAbove(1, &PartStart::pos, pos) - 1;
}

} // namespace quibo
