#include "richtext/model/packed_bytes.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace quibo {
namespace {

// Short bytes sit in the word, longer ones on the heap: each length round the border
// (zero bytes included) reads back, through copies, moves and an assignment from itself.
TEST(PackedBytesTest, BytesOfEveryLengthReadBackThroughCopiesAndMoves) {
  for (std::size_t n : {0, 1, 6, 7, 8, 9, 100}) {
    std::string bytes;
    for (std::size_t k = 0; k < n; k++)
      bytes += char(k % 3 == 0 ? 0 : 'a' + k % 26);
    SCOPED_TRACE(n);
    PackedBytes b;
    EXPECT_TRUE(b.empty());
    b = bytes;
    EXPECT_EQ(b.view(), bytes);
    EXPECT_EQ(b.size(), n);
    PackedBytes copy(b);
    EXPECT_EQ(copy, bytes);
    PackedBytes moved(std::move(b));
    EXPECT_EQ(moved, bytes);
    EXPECT_TRUE(b.empty());
    moved = moved.view(); // from its own bytes
    EXPECT_EQ(moved, bytes);
    moved = copy;
    EXPECT_EQ(moved, bytes);
    copy = PackedBytes(std::string_view("0123456789"));
    EXPECT_EQ(copy, "0123456789");
    EXPECT_EQ(moved, bytes);
  }
}

// Bytes changed in place keep a gap where the last change was: every change (at both
// ends, before, inside and after the gap, removing across it, growing past the room)
// and every range read (around and across the gap) gives the bytes a string given the
// same changes holds; copies and whole reads in between close the gap.
TEST(PackedBytesTest, SplicedBytesReadAsTheSameChangesToAString) {
  std::mt19937 rng(7);
  std::string want(3000, 'a');
  for (std::size_t k = 0; k < want.size(); k++)
    want[k] = char('a' + k % 26);
  PackedBytes b(want);
  auto with_of = [&](std::size_t n) {
    std::string s;
    for (std::size_t k = 0; k < n; k++)
      s += char('A' + rng() % 26);
    return s;
  };
  std::size_t last = 0; // where the last change ended
  for (int step = 0; step < 3000; step++) {
    const std::size_t size = want.size();
    // Now and then far from the last change or at an end, else near it (a key,
    // Backspace, Delete).
    const std::size_t at = step % 7 == 0 ? rng() % (size + 1)
                           : step % 11 == 0
                               ? (step % 2 ? 0 : size)
                               : std::min(size, last + rng() % 5 - std::min<std::size_t>(last, 2));
    const std::size_t count = std::min(size - at, std::size_t(rng() % 4 == 0 ? rng() % 40 : rng() % 2));
    const std::string with = with_of(step % 50 == 0 ? 5000 : rng() % 3);
    b.Splice(at, count, with);
    want.replace(at, count, with);
    last = at + with.size();
    ASSERT_EQ(b.size(), want.size()) << step;
    for (int r = 0; r < 3; r++) {
      const std::size_t from =
          r == 0 ? last - std::min<std::size_t>(last, rng() % 8) : rng() % (want.size() + 1);
      const std::size_t to = from + rng() % 64;
      ASSERT_EQ(b.View(from, to), std::string_view(want).substr(from, to - from)) << step << " " << from;
    }
    if (step % 97 == 0) {
      const PackedBytes copy(b);
      ASSERT_EQ(copy.view(), want) << step;
      ASSERT_EQ(b.view(), want) << step;
    }
  }
  EXPECT_EQ(b.view(), want);
  EXPECT_EQ(b.View(10, 5), "");
  EXPECT_EQ(b.View(want.size() - 3, want.size() + 100), want.substr(want.size() - 3));
}

} // namespace
} // namespace quibo
