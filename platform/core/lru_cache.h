// LRUCache: objects made on demand and kept by key, the least recently used dropped
// first when the cache is shrunk.
//
// A Maker tells the key of the object it can make and makes it, returning the object's
// cost (its size in whatever unit the caller budgets: bytes, or 1 per entry). Get returns
// the cached object or makes it; Shrink drops the least recently used entries until the
// total cost and the count are within the limits given.
//
// Not thread-safe: a cache shared between threads is guarded by its owner's Mutex. The
// reference Get returns stays valid until the entry is dropped (Shrink, Clear, Remove).
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace quibo {

template <class T, class K>
class LRUCache {
 public:
  struct Maker {
    virtual ~Maker() = default;
    virtual K Key() const = 0;
    virtual int Make(T& object) const = 0;
  };

  const T& Get(const Maker& maker) {
    K key = maker.Key();
    auto q = map_.find(key);
    if (q != map_.end()) {
      items_.splice(items_.begin(), items_, q->second); // now the most recently used
      return q->second->object;
    }
    items_.push_front(Item{key, T(), 0});
    Item& item = items_.front();
    try {
      item.cost = maker.Make(item.object);
    } catch (...) {
      items_.pop_front();
      throw;
    }
    map_.emplace(std::move(key), items_.begin());
    total_ += item.cost;
    return item.object;
  }

  // The cached object of key, nullptr when there is none (does not count as a use).
  const T* Find(const K& key) const {
    auto q = map_.find(key);
    return q == map_.end() ? nullptr : &q->second->object;
  }

  // Drops least recently used entries until the total cost is at most max_cost and the
  // count at most max_count (negative: no limit of that kind).
  void Shrink(long long max_cost, int max_count = -1) {
    while (!items_.empty() && ((max_cost >= 0 && total_ > max_cost) ||
                               (max_count >= 0 && static_cast<int>(items_.size()) > max_count)))
      DropLast();
  }

  // Drops every entry for which pred(key, object) is true.
  template <class P>
  int Remove(P pred) {
    int n = 0;
    for (auto i = items_.begin(); i != items_.end();) {
      if (pred(i->key, i->object)) {
        total_ -= i->cost;
        map_.erase(i->key);
        i = items_.erase(i);
        n++;
      } else {
        ++i;
      }
    }
    return n;
  }

  void Clear() {
    items_.clear();
    map_.clear();
    total_ = 0;
  }

  int GetCount() const { return static_cast<int>(items_.size()); }
  long long GetCost() const { return total_; }

 private:
  struct Item {
    K key;
    T object;
    int cost;
  };

  void DropLast() {
    total_ -= items_.back().cost;
    map_.erase(items_.back().key);
    items_.pop_back();
  }

  std::list<Item> items_; // most recently used first
  std::unordered_map<K, typename std::list<Item>::iterator> map_;
  long long total_ = 0;
};

} // namespace quibo
