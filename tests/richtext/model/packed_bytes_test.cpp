#include "richtext/model/packed_bytes.h"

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

} // namespace
} // namespace quibo
