// The lines of a layout with their pending shift read as lines moved one by one: edits
// near each other and far apart, before and after the last, lines given way to more,
// fewer or as many, reaches lifted to the line before's.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "richtext/layout/line_list.h"

namespace quibo {
namespace {

using Line = RichPara::Line;

Line MakeLine(int start, int len, int height) {
  Line l;
  l.start = l.pos = start;
  l.len = l.plen = len;
  l.ascent = height;
  return l;
}

// What the list must read as: every line and reach moved at once.
struct MovedOneByOne {
  std::vector<Line> lines;
  std::vector<int> reach;

  void Replace(std::size_t from, std::size_t held, const std::vector<Line>& fresh,
               const std::vector<int>& fresh_reach, int delta) {
    for (std::size_t k = held; k < lines.size(); k++) {
      lines[k].start += delta;
      lines[k].pos += delta;
      reach[k] += delta;
    }
    lines.erase(lines.begin() + std::ptrdiff_t(from), lines.begin() + std::ptrdiff_t(held));
    lines.insert(lines.begin() + std::ptrdiff_t(from), fresh.begin(), fresh.end());
    reach.erase(reach.begin() + std::ptrdiff_t(from), reach.begin() + std::ptrdiff_t(held));
    reach.insert(reach.begin() + std::ptrdiff_t(from), fresh_reach.begin(), fresh_reach.end());
    for (std::size_t k = std::max<std::size_t>(from, 1); k < reach.size(); k++)
      reach[k] = std::max(reach[k], reach[k - 1]);
  }
};

void ExpectSame(const LineList& list, const MovedOneByOne& want, const std::string& what) {
  ASSERT_EQ(list.size(), want.lines.size()) << what;
  for (std::size_t k = 0; k < want.lines.size(); k++) {
    const Line a = list[k], &b = want.lines[k];
    ASSERT_EQ(std::tie(a.start, a.pos, a.len, a.plen, a.ascent),
              std::tie(b.start, b.pos, b.len, b.plen, b.ascent))
        << what << " line " << k;
    ASSERT_EQ(list.Reach(k), want.reach[k]) << what << " line " << k;
  }
}

TEST(LineListTest, PendingShiftReadsAsLinesMovedOneByOne) {
  for (unsigned seed = 1; seed <= 4; seed++) {
    std::mt19937 rng(seed);
    MovedOneByOne want;
    for (int k = 0; k < 300; k++) {
      want.lines.push_back(MakeLine(10 * k, 10, 5));
      want.reach.push_back(10 * k + 11);
    }
    LineList list;
    list.Assign(want.lines, want.reach);
    std::size_t last = 150;
    for (int step = 0; step < 400; step++) {
      const std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      const std::size_t n = list.size();
      // Mostly near the edit before (typing on, Backspace), now and then anywhere.
      std::size_t from =
          rng() % 4 == 0 ? rng() % n : std::min(n - 1, last + rng() % 5 - std::min<std::size_t>(last, 2));
      std::size_t held = std::min(n, from + 1 + rng() % 3);
      if (step % 17 == 0)
        std::tie(from, held) = std::pair<std::size_t, std::size_t>(0, 1); // the first line
      if (step % 19 == 0)
        std::tie(from, held) = std::pair<std::size_t, std::size_t>(n - 1, n); // the last
      const int delta = int(rng() % 21) - 10;
      // As many lines, or one more or fewer; a fresh reach may fall below the line before's.
      const std::size_t count = std::max<int>(1, int(held - from) + int(rng() % 3) - 1);
      const int at = list[from].start;
      std::vector<Line> fresh;
      std::vector<int> fresh_reach;
      for (std::size_t k = 0; k < count; k++) {
        fresh.push_back(MakeLine(at + int(k) * 7, 7, int(rng() % 3) + 4));
        fresh_reach.push_back(at + int(k) * 7 + int(rng() % 12) - 4);
      }
      list.Replace(from, held, fresh, fresh_reach, delta);
      want.Replace(from, held, fresh, fresh_reach, delta);
      last = from;
      if (step % 3 == 0 || step > 390)
        ExpectSame(list, want, what);
      if (testing::Test::HasFailure())
        return;
    }
    // The search reads the lines as they stand.
    for (int at : {-5, 0, 777, 1500, 5000}) {
      const std::size_t k = list.PartitionPoint(0, [&](std::size_t i) { return list.Reach(i) <= at; });
      const std::size_t want_k =
          std::size_t(std::upper_bound(want.reach.begin(), want.reach.end(), at) - want.reach.begin());
      EXPECT_EQ(k, want_k) << "seed " << seed << " reach " << at;
    }
  }
}

} // namespace
} // namespace quibo
