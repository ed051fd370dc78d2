/*
 * A process-wide cache of line layouts in a function-local static store guarded by one std::mutex.
 * Put moves a layout into a new front entry and trims the older ones; Take searches from the front
 * for the same id and width, moves that entry out and erases it. Once the store's destructor has
 * run, alive is false and Take and Put do nothing. Clear swaps the entries out under the lock, so
 * they are freed after it is released.
 */
#include "richtext/layout/line_cache.h"

#include <list>
#include <memory>
#include <mutex>
#include <utility>

namespace quibo {

namespace {

constexpr int kMaxOlderEntries = 64;
constexpr int64_t kMaxOlderChars = 10000;

struct CacheStore {
  std::mutex mutex;
  std::list<std::unique_ptr<RichPara::LineLayout>> entries;
  bool alive = true;
  ~CacheStore() {
    std::lock_guard<std::mutex> lock(mutex);
    entries.clear(); // entries carry their in-cache flag and are only freed
    alive = false;
  }
};

CacheStore& Store() {
  static CacheStore store;
  return store;
}

} // namespace

bool LineLayoutCache::Take(int64_t cacheid, int width, RichPara::LineLayout& out) {
  CacheStore& s = Store();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.alive)
    return false;
  for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
    RichPara::LineLayout& e = **it;
    if (e.cacheid == cacheid && e.width == width) {
      out = std::move(e);
      // Cleared so that the taken layout returns to the cache when its holder destroys it.
      out.incache = false;
      s.entries.erase(it);
      return true;
    }
  }
  return false;
}

void LineLayoutCache::Put(RichPara::LineLayout& lay) {
  CacheStore& s = Store();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.alive)
    return;
  auto entry = std::make_unique<RichPara::LineLayout>();
  *entry = std::move(lay);
  // Flagged so that freeing the entry later does not call Put back from the layout's destructor.
  entry->incache = true;
  s.entries.push_front(std::move(entry));
  if (s.entries.size() < 2)
    return;
  // The front entry is not counted; older ones are cut once there are more than 64 of
  // them or their display characters reach 10001.
  int64_t sum = 0;
  int i = 1;
  for (auto it = std::next(s.entries.begin()); it != s.entries.end(); ++it, ++i) {
    sum += (*it)->clen;
    if (i > kMaxOlderEntries || sum > kMaxOlderChars) {
      s.entries.erase(it, s.entries.end());
      break;
    }
  }
}

int LineLayoutCache::GetCount() {
  CacheStore& s = Store();
  std::lock_guard<std::mutex> lock(s.mutex);
  return (int)s.entries.size();
}

void LineLayoutCache::Clear() {
  CacheStore& s = Store();
  std::list<std::unique_ptr<RichPara::LineLayout>> dropped;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // dropped frees the entries after the lock is released; their in-cache flag keeps them from
    // calling Put.
    dropped.swap(s.entries);
  }
}

} // namespace quibo
