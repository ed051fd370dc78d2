// Change tracking between the model and the layout: what the edits since the last
// ResetUpdateTracking changed, so that the editor repaints only that band of the pages.
// The model's edits record it (RichTxt::MarkPartChanged, RichTable::MarkCellChanged), the
// layout reads it (RichText::GetInvalidRange) and the editor resets it after each repaint
// (RichTxt::ResetUpdateTracking). docs/architecture.md describes the protocol.
#pragma once

#include "platform/draw/geometry.h"
#include "richtext/model/page_pos.h"

#include <algorithm>
#include <climits>

namespace quibo {

// What changed in a text's parts, from least to most.
enum class TextChange {
  kNothing,    // nothing: nothing is repainted
  kOnePart,    // exactly part `part`: it is repainted, and from it on when its size or flow moved
  kPartsFrom,  // every part from `part` on: repainted from that part to the end
  kEverything, // unknown extent (new text, a header or footer changed): the whole text
};

struct TextChanges {
  TextChange state = TextChange::kEverything;
  int part = 0;
  // The changed paragraph as it was laid out before the change (kOnePart): while its
  // width, height and page-flow flags stay, the parts after it stay where they were.
  int cx = -1, cy = -1;
  bool keep = false, keepnext = false, newpage = false, firstonpage = false;

  void Reset() { *this = TextChanges(); }
};

// Which parts of a text changed since a cache of per-part answers (the part index, the
// layout's contexts at part starts) last caught up, so that the cache redoes only those:
// parts before `from` are unchanged, and the parts from `tail_new` on are the parts that
// stood from `tail_old` on before, unchanged (kNone: no such tail, redo to the end).
// Unlike TextChanges this record is not reset after a repaint; its cache takes it.
struct PartEdits {
  static constexpr int kNone = INT_MAX;
  bool dirty = true; // a new text: nothing cached
  int from = 0;
  int tail_new = kNone, tail_old = kNone;

  // Part i changed in place.
  void Changed(int i) {
    Open(i);
    from = std::min(from, i);
    if (tail_new != kNone && i >= tail_new) {
      tail_old += i + 1 - tail_new;
      tail_new = i + 1;
    }
  }
  // count new parts stand at i.
  void Inserted(int i, int count) {
    Open(i);
    from = std::min(from, i);
    if (tail_new != kNone) {
      if (i > tail_new) {
        tail_old += i - tail_new;
        tail_new = i;
      }
      tail_new += count;
    }
  }
  // The count parts that stood at i are gone.
  void Removed(int i, int count) {
    Open(i);
    from = std::min(from, i);
    if (tail_new != kNone) {
      if (i + count > tail_new) {
        tail_old += i + count - tail_new;
        tail_new = i + count;
      }
      tail_new -= count;
    }
  }
  // Every part from i on may have changed.
  void ChangedFrom(int i) {
    Open(i);
    from = std::min(from, i);
    tail_new = tail_old = kNone;
  }
  // The cache caught up.
  void Clear() {
    dirty = false;
    from = tail_new = tail_old = kNone;
  }

 private:
  // The first change after a catch-up: everything else is unchanged.
  void Open(int i) {
    if (!dirty) {
      dirty = true;
      from = tail_new = tail_old = std::max(i, 0);
    }
  }
};

// The parts whose tables may hold a change record (TableChanges) since the tracking was
// last reset, so that the reset visits those tables only instead of every table. Kept
// through insertions and removals; lo > hi is the empty range.
struct TableMarkRange {
  int lo = 0, hi = INT_MAX; // a new text: every table is fresh

  void Changed(int i) { Cover(i, i); }
  void ChangedFrom(int i) { Cover(i, INT_MAX); }
  // count new parts stand at i: the marked ones after them move up.
  void Inserted(int i, int count) {
    if (!Empty() && hi >= i && hi != INT_MAX)
      hi = int(std::min<long long>((long long)hi + count, INT_MAX));
    Cover(i, int(std::min<long long>((long long)i + count - 1, INT_MAX)));
  }
  // The count parts that stood at i are gone: the marked ones after them move down.
  void Removed(int i, int count) {
    if (Empty())
      return;
    lo = std::min(lo, i);
    if (hi != INT_MAX && hi >= i + count)
      hi -= count;
  }
  bool Empty() const { return lo > hi; }
  void Clear() {
    lo = 0;
    hi = -1;
  }

 private:
  void Cover(int a, int b) {
    a = std::max(a, 0);
    if (Empty()) {
      lo = a;
      hi = b;
    } else {
      lo = std::min(lo, a);
      hi = std::max(hi, b);
    }
  }
};

// What changed in a table.
enum class TableChange {
  kNothing,    // nothing since the tracking was reset: the table is not repainted
  kOneCell,    // only cell (row, column): its rows are repainted while the table's place stayed
  kWholeTable, // the table is laid out and repainted whole
};

struct TableChanges {
  TableChange state = TableChange::kWholeTable;
  int row = -1, column = -1;
  // The layout as it was when the changed cell was recorded (kOneCell): while the fresh
  // layout gives the same, the cell's rows are all that moved.
  Rect first_page = Rect(0, 0, 0, 0);
  Rect next_page = Rect(0, 0, 0, 0);
  PagePos py = PagePos(-1, 0);
  PagePos end;

  void Reset() { *this = TableChanges(); }
};

} // namespace quibo
