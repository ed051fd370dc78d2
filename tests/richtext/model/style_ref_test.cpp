#include "richtext/model/style_ref.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(StyleRefTest, HoldsTheIdItWasGiven) {
  const StyleRef null;
  EXPECT_TRUE(null.Get().IsNullInstance());
  StyleRef a(Uuid(1, 2)), b;
  b = Uuid(1, 2);
  EXPECT_EQ(a.Get(), Uuid(1, 2));
  EXPECT_TRUE(a == b);
  b = Uuid(3, 4);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(b.Get(), Uuid(3, 4));
  b = Uuid();
  EXPECT_TRUE(b == null);
}

// Documents are read on a worker thread while the window lays out another: threads that
// store ids at once (shared and their own, more than one block of the table) each read
// back what they stored.
TEST(StyleRefTest, ThreadsStoringIdsAtOnceReadThemBack) {
  constexpr int kThreads = 4, kIds = 5000;
  std::vector<std::thread> threads;
  std::vector<int> wrong(kThreads, 0);
  for (int t = 0; t < kThreads; t++)
    threads.emplace_back([t, &wrong] {
      std::vector<StyleRef> refs;
      for (int i = 0; i < kIds; i++)
        refs.emplace_back(Uuid(0x5700 + (i % 2 ? t + 1 : 0), i + 1));
      for (int i = 0; i < kIds; i++)
        wrong[t] += refs[i].Get() != Uuid(0x5700 + (i % 2 ? t + 1 : 0), i + 1);
    });
  for (std::thread& th : threads)
    th.join();
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
}

} // namespace
} // namespace quibo
