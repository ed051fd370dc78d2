// Records kept in text order (where a line, a mark or a row starts) of which an edit
// moves every one after it by the edit's change. A text of megabytes has 100,000s of
// records after a key, so the records from the shift's start on lie `delta` from where
// they are stored, and the next edit moves the start to itself: the records between the
// two edits are the only ones written, so typing in one place costs a few records, not
// the rest of the text. Records are read by value, so that no reader sees one without
// its shift.
//
// Move(record, delta, sign) adds delta to the record's moving fields (sign 1) or takes
// it off (sign -1). A Delta made by default is no move; it has += and ==.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace quibo {

// The Move for records that are themselves deltas (a number, a start of position and
// tables): added or taken off whole.
struct AddWhole {
  template <class Record>
  void operator()(Record& r, const Record& d, int sign) const {
    if (sign > 0)
      r += d;
    else
      r -= d;
  }
};

template <class Record, class Delta, class Move = AddWhole>
class PendingShift {
 public:
  std::size_t size() const { return store_.size(); }
  bool empty() const { return store_.empty(); }

  // Record k as it stands.
  Record operator[](std::size_t k) const {
    Record r = store_[k];
    if (k >= start_)
      Move()(r, delta_, 1);
    return r;
  }
  // What record k lacks where it is stored; with Stored, a field read without copying
  // the record.
  Delta PendingAt(std::size_t k) const { return k >= start_ ? delta_ : Delta(); }
  const Record& Stored(std::size_t k) const { return store_[k]; }
  // Where the pending shift starts (the size when there is none).
  std::size_t Start() const { return start_; }

  // Record k comes to stand as r.
  void Set(std::size_t k, Record r) {
    if (k >= start_)
      Move()(r, delta_, -1);
    store_[k] = std::move(r);
  }
  void Assign(std::vector<Record> records) {
    store_ = std::move(records);
    start_ = store_.size();
    delta_ = Delta();
  }
  // Records added at the end stand as made by default.
  void Resize(std::size_t n) {
    const std::size_t was = store_.size();
    store_.resize(n);
    for (std::size_t k = std::max(was, start_); k < n; k++)
      Move()(store_[k], delta_, -1);
    Normalize();
  }

  // Moves the shift's start to record k, storing the records it passes as they stand or
  // taking the shift off those it comes back over.
  void MoveStart(std::size_t k) {
    k = std::min(k, size());
    if (!(delta_ == Delta())) {
      for (std::size_t i = start_; i < k; i++)
        Move()(store_[i], delta_, 1);
      for (std::size_t i = k; i < start_; i++)
        Move()(store_[i], delta_, -1);
    }
    start_ = k;
    Normalize();
  }
  // Records [0, end) come to be stored as they stand, so that they can be changed in
  // place; the start moves only forward.
  void Settle(std::size_t end) {
    if (end > start_)
      MoveStart(end);
  }
  // Every record from k on moves by d.
  void MoveFrom(std::size_t k, const Delta& d) {
    MoveStart(k);
    delta_ += d;
    Normalize();
  }
  // Records [from, to) give way to [first, last), which stand as given, and every record
  // after them moves by d.
  template <class It>
  void Replace(std::size_t from, std::size_t to, It first, It last, const Delta& d) {
    // Every record from `from` on then lacks the shift: the new ones take their place
    // before the start, and those after take d with the rest.
    MoveStart(from);
    const auto at = store_.begin() + std::ptrdiff_t(from);
    const auto count = std::size_t(std::distance(first, last));
    if (count == to - from)
      std::copy(first, last, at);
    else {
      store_.erase(at, store_.begin() + std::ptrdiff_t(to));
      store_.insert(store_.begin() + std::ptrdiff_t(from), first, last);
    }
    start_ = from + count;
    delta_ += d;
    Normalize();
  }
  // Stored records [first, last) are copied to begin at `to` (the store grows to hold
  // them), each lacking what it lacked. The other records between the block's old and
  // new place are to be written again.
  void MoveStored(std::size_t first, std::size_t last, std::size_t to) {
    if (to == first)
      return;
    if (start_ > last)
      MoveStart(last); // the start moves with the records, which it must then follow
    const std::size_t count = last - first;
    if (to > first) {
      store_.resize(std::max(store_.size(), to + count));
      std::copy_backward(store_.begin() + std::ptrdiff_t(first), store_.begin() + std::ptrdiff_t(last),
                         store_.begin() + std::ptrdiff_t(to + count));
    } else
      std::copy(store_.begin() + std::ptrdiff_t(first), store_.begin() + std::ptrdiff_t(last),
                store_.begin() + std::ptrdiff_t(to));
    start_ = start_ > first ? start_ - first + to : std::min(start_, to);
    Normalize();
  }
  // The records from k on are to be written again: a shift that starts among them is
  // dropped.
  void DropFrom(std::size_t k) {
    if (start_ >= k) {
      start_ = size();
      delta_ = Delta();
    }
  }

 private:
  // A shift past the last record moves none.
  void Normalize() {
    if (start_ >= size()) {
      start_ = size();
      delta_ = Delta();
    }
  }

  std::vector<Record> store_;
  std::size_t start_ = 0;
  Delta delta_ = Delta();
};

} // namespace quibo
