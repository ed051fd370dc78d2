// Records with a pending shift read as a plain list moved one by one, whatever the mix
// of edits: near the last and far from it, before and after it, records replaced by
// more, fewer or as many, stored blocks copied up and down, the list grown and cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "richtext/model/pending_shift.h"

namespace quibo {
namespace {

// A record of which a shift moves one field only.
struct Entry {
  int pos = 0;
  int len = 0;
};

struct MovePos {
  void operator()(Entry& e, int d, int sign) const { e.pos += sign * d; }
};

using Entries = PendingShift<Entry, int, MovePos>;

// What the records must read as: every one moved at once.
struct MovedOneByOne {
  std::vector<Entry> list;

  void MoveFrom(std::size_t k, int d) {
    for (std::size_t i = k; i < list.size(); i++)
      list[i].pos += d;
  }
};

void ExpectSame(const Entries& shifted, const MovedOneByOne& want, const std::string& what) {
  ASSERT_EQ(shifted.size(), want.list.size()) << what;
  for (std::size_t k = 0; k < want.list.size(); k++) {
    const Entry a = shifted[k];
    ASSERT_EQ(a.pos, want.list[k].pos) << what << " record " << k;
    ASSERT_EQ(a.len, want.list[k].len) << what << " record " << k;
    ASSERT_EQ(shifted.Stored(k).pos + shifted.PendingAt(k), a.pos) << what << " record " << k;
  }
}

enum Op { kSet, kMoveFrom, kReplace, kMoveStart, kSettle, kMoveStored, kResize, kDropFrom, kOps };

TEST(PendingShiftTest, ReadsAsRecordsMovedOneByOne) {
  for (unsigned seed = 1; seed <= 6; seed++) {
    std::mt19937 rng(seed);
    MovedOneByOne want;
    for (int k = 0; k < 200; k++)
      want.list.push_back({10 * k, 10});
    Entries shifted;
    shifted.Assign(want.list);
    std::size_t last = 100;
    for (int step = 0; step < 600; step++) {
      const std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      const std::size_t n = shifted.size();
      // Mostly near the edit before, now and then anywhere, the ends too.
      std::size_t at =
          rng() % 4 == 0 ? rng() % (n + 1) : std::min(n, last + rng() % 7 - std::min<std::size_t>(last, 3));
      if (step % 23 == 0)
        at = 0;
      if (step % 29 == 0)
        at = n;
      const int d = int(rng() % 41) - 20;
      const Op op = Op(rng() % kOps);
      switch (op) {
        case kSet: {
          if (at == n)
            break;
          const Entry e{int(rng() % 5000), int(rng() % 9)};
          shifted.Set(at, e);
          want.list[at] = e;
          break;
        }
        case kMoveFrom:
          shifted.MoveFrom(at, d);
          want.MoveFrom(at, d);
          break;
        case kReplace: {
          const std::size_t to = std::min(n, at + rng() % 4);
          std::vector<Entry> fresh(rng() % 4);
          for (Entry& e : fresh)
            e = {int(rng() % 5000), int(rng() % 9)};
          shifted.Replace(at, to, fresh.begin(), fresh.end(), d);
          want.MoveFrom(to, d);
          want.list.erase(want.list.begin() + std::ptrdiff_t(at), want.list.begin() + std::ptrdiff_t(to));
          want.list.insert(want.list.begin() + std::ptrdiff_t(at), fresh.begin(), fresh.end());
          break;
        }
        case kMoveStart: shifted.MoveStart(at); break;
        case kSettle: {
          // Stored as they stand below `at`, the start never going back.
          const std::size_t was = shifted.Start();
          shifted.Settle(at);
          EXPECT_GE(shifted.Start(), std::max(was, at)) << what;
          break;
        }
        case kMoveStored: {
          // A block copied up or down; what it leaves uncovered is written again.
          const std::size_t first = std::min(n, at), last_ = std::min(n, first + rng() % 30);
          const std::size_t to = first + rng() % 20 - std::min<std::size_t>(first, 10);
          shifted.MoveStored(first, last_, to);
          std::vector<Entry> block(want.list.begin() + std::ptrdiff_t(first),
                                   want.list.begin() + std::ptrdiff_t(last_));
          want.list.resize(std::max(want.list.size(), to + block.size()));
          std::copy(block.begin(), block.end(), want.list.begin() + std::ptrdiff_t(to));
          for (std::size_t k = std::min(first, to); k < std::max(last_, to + block.size()); k++)
            if (k < to || k >= to + block.size()) {
              shifted.Set(k, {-1, 0});
              want.list[k] = {-1, 0};
            }
          break;
        }
        case kResize: {
          const std::size_t size = std::max<std::size_t>(1, n + rng() % 9 - 4);
          shifted.Resize(size);
          want.list.resize(size);
          break;
        }
        case kDropFrom: {
          // The records from `at` on are written again, and a shift among them is gone.
          const bool among = shifted.Start() >= at;
          shifted.DropFrom(at);
          if (among) {
            EXPECT_EQ(shifted.Start(), n) << what;
          }
          for (std::size_t k = at; k < n; k++) {
            shifted.Set(k, {int(k), 1});
            want.list[k] = {int(k), 1};
          }
          break;
        }
        default: break;
      }
      if (shifted.empty()) {
        shifted.Resize(1);
        want.list.resize(1);
      }
      last = std::min(at, shifted.size());
      ExpectSame(shifted, want, what + " op " + std::to_string(op));
      if (testing::Test::HasFailure())
        return;
    }
  }
}

// A key after a key costs the records between them: the start follows the edits and
// the records beyond it are never written.
TEST(PendingShiftTest, AnEditTouchesOnlyTheRecordsSinceTheLast) {
  struct CountingMove {
    void operator()(Entry& e, int d, int sign) const {
      e.pos += sign * d;
      e.len++; // counts the writes
    }
  };
  PendingShift<Entry, int, CountingMove> shifted;
  shifted.Assign(std::vector<Entry>(1000));
  for (std::size_t at : {500, 501, 502, 499})
    shifted.MoveFrom(at, 1);
  int writes = 0;
  for (std::size_t k = 0; k < shifted.size(); k++)
    writes += shifted.Stored(k).len;
  EXPECT_EQ(writes, 5); // 500, 501; then 499 taken off
  EXPECT_EQ(shifted.Start(), 499u);
  const std::vector<int> want{0, 1, 2, 3, 4, 4};
  std::vector<int> read;
  for (std::size_t k : {498, 499, 500, 501, 502, 999})
    read.push_back(shifted[k].pos);
  EXPECT_EQ(read, want);
}

} // namespace
} // namespace quibo
