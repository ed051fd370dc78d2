/*
 * Checks the core containers: Array and ArrayMap keep each element at a fixed address through
 * insertions and removals, and Index and VectorMap find by key in insertion order, with positions
 * renumbered after every change. Copies are deep, moves leave the source empty, and a count above
 * INT_MAX is fatal.
 */
#include "platform/core/containers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quibo {
namespace {

TEST(Array, AddressesStayStableWhileTheArrayChanges) {
  Array<std::string> a;
  std::string& first = a.Add("first");
  std::string* second = &a.Add("second");
  for (int i = 0; i < 1000; i++)
    a.Add(std::to_string(i));
  a.Insert(0, "front");
  a.Remove(5, 10);
  // Insert(0) moves both elements up by one, and Remove(5, 10) takes positions past them, so the
  // references stay valid. The count is 1 + 2 + 1000 - 10 = 993.
  EXPECT_EQ(&a[1], &first);
  EXPECT_EQ(&a[2], second);
  EXPECT_EQ(a[0], "front");
  EXPECT_EQ(a.GetCount(), 1 + 2 + 1000 - 10);
}

TEST(Array, CopiesAreDeepAndMovesEmptyTheSource) {
  Array<std::string> a{"x", "y"};
  Array<std::string> b = a;
  b[0] = "changed";
  EXPECT_EQ(a[0], "x");
  EXPECT_NE(&a[1], &b[1]);
  // == compares the elements, not the addresses.
  EXPECT_FALSE(a == b);
  Array<std::string> c = std::move(a);
  EXPECT_EQ(c.GetCount(), 2);
  EXPECT_TRUE(a.IsEmpty());
}

TEST(Array, HoldsDerivedElementsAndDetaches) {
  struct Base {
    virtual ~Base() = default;
    virtual int Id() const { return 1; }
  };
  struct Derived : Base {
    int Id() const override { return 2; }
  };
  Array<Base> a;
  // Add with a pointer and Create<Derived>() store derived objects, while Add() with no argument
  // makes a Base, so the ids are 2, 2 and 1.
  a.Add(new Derived);
  a.Create<Derived>();
  a.Add();
  EXPECT_EQ(a[0].Id(), 2);
  EXPECT_EQ(a[1].Id(), 2);
  EXPECT_EQ(a[2].Id(), 1);
  Base* p = &a[1];
  // Detach hands back the element at its own address and removes it from the array, so the rest
  // sum to 2 + 1 = 3.
  std::unique_ptr<Base> d = a.Detach(1);
  EXPECT_EQ(d.get(), p);
  EXPECT_EQ(a.GetCount(), 2);
  int sum = 0;
  for (const Base& x : a)
    sum += x.Id();
  EXPECT_EQ(sum, 3);
}

TEST(Index, FindsByKeyInInsertionOrderAfterEveryChange) {
  Index<std::string> x;
  for (int i = 0; i < 200; i++)
    EXPECT_EQ(x.Add("k" + std::to_string(i)), i);
  EXPECT_EQ(x.Find("k150"), 150);
  EXPECT_EQ(x.Find("nope"), -1);
  // FindAdd returns the position of a key it finds, and otherwise appends the key at the end, here
  // at 200.
  EXPECT_EQ(x.FindAdd("k3"), 3);
  EXPECT_EQ(x.FindAdd("new"), 200);
  x.Remove(0, 10);
  EXPECT_EQ(x.Find("k5"), -1);
  // Removing k0..k9 renumbers the remaining keys: k10 moves to 0, and "new" moves from 200 to 190.
  EXPECT_EQ(x.Find("k10"), 0);
  EXPECT_EQ(x.Find("new"), 190);
  x.Insert(0, "head");
  EXPECT_EQ(x.Find("head"), 0);
  EXPECT_EQ(x.Find("k10"), 1);
  // Set replaces the key at that position, so the old key is no longer found.
  x.Set(1, "renamed");
  EXPECT_EQ(x.Find("k10"), -1);
  EXPECT_EQ(x.Find("renamed"), 1);
  x.Clear();
  EXPECT_EQ(x.Find("renamed"), -1);
  EXPECT_EQ(x.Add("again"), 0);
  EXPECT_EQ(x.Find("again"), 0);
}

TEST(Index, DuplicatesAreFoundInOrderAndRemovedTogether) {
  Index<int> x{5, 7, 5, 9, 5};
  int i = x.Find(5);
  EXPECT_EQ(i, 0);
  // FindNext walks the equal keys in position order and returns -1 after the last one.
  i = x.FindNext(i);
  EXPECT_EQ(i, 2);
  i = x.FindNext(i);
  EXPECT_EQ(i, 4);
  EXPECT_EQ(x.FindNext(i), -1);
  EXPECT_EQ(x.RemoveKey(5), 0);
  EXPECT_EQ(x.GetKeys(), (Vector<int>{7, 9}));
  // All three 5s are gone, so 9 moves from position 3 to 1.
  EXPECT_EQ(x.Find(9), 1);
}

TEST(VectorMap, KeepsInsertionOrderAndFindsByKeyAndPosition) {
  VectorMap<std::string, int> m;
  m.Add("zeta", 1);
  m.Add("alpha", 2);
  // GetAdd adds the key with a default value and returns a reference to that value.
  m.GetAdd("mid") = 3;
  EXPECT_EQ(m.GetKey(0), "zeta");
  EXPECT_EQ(m.GetKey(2), "mid");
  EXPECT_EQ(m.Get("alpha"), 2);
  EXPECT_EQ(m.Get("none", -1), -1);
  EXPECT_EQ(m.FindPtr("none"), nullptr);
  // Put on an existing key overwrites its value and returns its position.
  EXPECT_EQ(m.Put("alpha", 20), 1);
  EXPECT_EQ(m[1], 20);
  m.Remove(0);
  EXPECT_EQ(m.Find("alpha"), 0);
  EXPECT_EQ(m.Find("mid"), 1);
  EXPECT_EQ(m.RemoveKey("alpha"), 1);
  EXPECT_EQ(m.GetCount(), 1);
  EXPECT_EQ(m.Get("mid"), 3);
  int sum = 0;
  for (int v : m)
    sum += v;
  EXPECT_EQ(sum, 3);
}

TEST(ArrayMap, ValuesKeepAddressesAndCopyDeeply) {
  ArrayMap<int, std::string> m;
  std::string* a = &m.Add(1, "one");
  for (int i = 2; i < 100; i++)
    m.Add(i, std::to_string(i));
  // This removes positions 1..10, keys 2..11, and key 1 keeps its address. Key 50, once at 49,
  // moves to 39.
  m.Remove(1, 10);
  EXPECT_EQ(&m.Get(1), a);
  EXPECT_EQ(m.Find(50), 49 - 10);
  ArrayMap<int, std::string> copy = m;
  copy.Get(1) = "changed";
  EXPECT_EQ(m.Get(1), "one");
  EXPECT_TRUE(m.GetIndex() == copy.GetIndex());
  // The keys match but one value differs, so the maps differ.
  EXPECT_FALSE(m == copy);
  std::unique_ptr<std::string> d = m.Detach(0);
  EXPECT_EQ(d.get(), a);
  EXPECT_EQ(m.Find(1), -1);
  // Detaching key 1 moves key 50 down once more, to 38.
  EXPECT_EQ(m.Find(50), 49 - 11);
  m.Clear();
  EXPECT_EQ(m.GetCount(), 0);
  EXPECT_EQ(m.Find(50), -1);
}

TEST(BitSet, SetsClearsAndShifts) {
  BitSet b;
  // Reading far past any set bit gives false.
  EXPECT_FALSE(b[1000]);
  b.Set(3);
  b.Set(130);
  EXPECT_TRUE(b[3]);
  EXPECT_TRUE(b[130]);
  EXPECT_FALSE(b[4]);
  // Insert(0, 2) moves every bit up by two (3→5, 130→132). Remove(0, 5) then moves them down by
  // five (5→0, 132→127).
  b.Insert(0, 2);
  EXPECT_TRUE(b[5]);
  EXPECT_TRUE(b[132]);
  EXPECT_FALSE(b[3]);
  b.Remove(0, 5);
  EXPECT_TRUE(b[0]);
  EXPECT_TRUE(b[127]);
  b.Set(0, false);
  b.Set(127, false);
  EXPECT_TRUE(b.IsEmpty());
  // Once every bit is clear, the set compares equal to a new one.
  EXPECT_TRUE(b == BitSet());
}

TEST(ContainerLimit, PassingTheItemLimitIsFatal) {
  CheckItemLimit(static_cast<std::size_t>(INT_MAX));
  // A count of INT_MAX passes, and one more ends the process with this message.
  EXPECT_DEATH(CheckItemLimit(static_cast<std::size_t>(INT_MAX) + 1), "Too many items in container!");
}

} // namespace
} // namespace quibo
