// The part index of a text: where each part starts and how many tables stand before it,
// so that lengths, table counts and the part holding a position are answered without
// walking the parts. Edits record what they changed (index_edits); the index catches
// up on the next query, redoing only the changed parts and shifting the unchanged tail
// by the edit's difference.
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
  int keep = valid; // entries [0, keep) stand; [keep, tail) are redone
  int tail = n + 1; // entries [tail, valid) hold the old tail before its shift
  if (e.dirty) {
    // The start of the first changed part does not depend on it.
    keep = std::min(valid, e.from + 1);
    if (e.tail_new != PartEdits::kNone && e.tail_old < valid && e.tail_new <= n) {
      const int count = valid - e.tail_old;
      const int shift = e.tail_new - e.tail_old;
      if (shift > 0) {
        index.resize(std::max<size_t>(index.size(), size_t(valid) + shift));
        std::copy_backward(index.begin() + e.tail_old, index.begin() + valid, index.begin() + valid + shift);
      } else if (shift < 0)
        std::copy(index.begin() + e.tail_old, index.begin() + valid, index.begin() + e.tail_new);
      tail = e.tail_new;
      valid = std::min(e.tail_new + count, n + 1);
      keep = std::min(keep, tail); // the shift may have written over the entry at tail
    } else
      valid = keep;
    e.Clear();
  }
  index.resize(n + 1);
  if (keep == 0) {
    index[0] = PartStart();
    keep = 1;
  }
  auto Next = [&](int k) { // the entry after part k
    PartStart s = index[k];
    s.pos += GetPartLength(k) + 1;
    if (IsTable(k))
      s.tables += 1 + part[k].table->GetTableCount();
    return s;
  };
  if (tail <= n && keep <= tail) {
    for (int k = keep; k < tail; k++)
      index[k] = Next(k - 1);
    // The unchanged tail moves by what the changed parts gained or lost.
    const PartStart old = index[tail];
    const PartStart now = tail > 0 ? Next(tail - 1) : PartStart();
    for (int k = tail; k < valid; k++) {
      index[k].pos += now.pos - old.pos;
      index[k].tables += now.tables - old.tables;
    }
    keep = valid;
  }
  for (int k = keep; k <= n; k++)
    index[k] = Next(k - 1);
  index_valid = n + 1;
}

int RichTxt::GetPartPos(int i) const {
  SyncPartIndex();
  return ClampToInt(index[std::clamp(i, 0, GetPartCount())].pos);
}

int RichTxt::GetTablesBefore(int i) const {
  SyncPartIndex();
  return ClampToInt(index[std::clamp(i, 0, GetPartCount())].tables);
}

int RichTxt::PartOfPos(int pos) const {
  SyncPartIndex();
  const int n = GetPartCount();
  // Part k ends at index[k + 1].pos - 1: the first end at or after pos.
  auto it = std::upper_bound(index.begin() + 1, index.begin() + n + 1, int64(pos),
                             [](int64 p, const PartStart& s) { return p < s.pos; });
  return int(it - (index.begin() + 1));
}

} // namespace quibo
