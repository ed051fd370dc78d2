/*
 * Four threads each add 10000 to one shared Counter under its Mutex, so 40000 shows that no update
 * was lost and that Single returns the same object on every call. A RecursiveMutex held twice by
 * its owner can still be entered again.
 */
#include "platform/core/mutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace quibo {
namespace {

struct Counter {
  Mutex mutex;
  int count = 0;
};

TEST(Mutex, GuardsAProcessWideObjectAcrossThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([] {
      for (int i = 0; i < 10000; i++) {
        Counter& c = Single<Counter>();
        Mutex::Lock lock(c.mutex);
        c.count++;
      }
    });
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(Single<Counter>().count, 40000);
  EXPECT_EQ(&Single<Counter>(), &Single<Counter>());
}

TEST(RecursiveMutex, MayBeTakenAgainByItsOwner) {
  RecursiveMutex m;
  RecursiveMutex::Lock a(m);
  RecursiveMutex::Lock b(m);
  EXPECT_TRUE(m.TryEnter());
  m.Leave();
}

} // namespace
} // namespace quibo
