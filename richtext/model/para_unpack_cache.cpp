// The unpack cache: paragraphs unpacked lately, parked by their cache id so that
// unpacking the same paragraph again against the same style takes them back.
#include "richtext/model/para_pack.h"

#include <deque>
#include <iterator>
#include <memory>

#include "platform/core/mutex.h"

namespace quibo {

class RichParaCache {
 public:
  struct Entry {
    std::unique_ptr<RichPara> para;
    int length = 0; // the paragraph's length, counted once when it was parked
  };
  Mutex mutex;
  std::deque<Entry> list; // newest first

  static RichParaCache* Get() {
    static RichParaCache cache;
    return alive ? &cache : nullptr;
  }
  RichParaCache() { alive = true; }
  ~RichParaCache() { alive = false; }

 private:
  static inline bool alive = false;
};

void RichPara::ParkInCache() {
  RichParaCache* cache = RichParaCache::Get();
  if (!cache)
    return; // program exit: the cache is gone
  std::deque<RichParaCache::Entry> cut;
  const int length = GetLength(); // outside the lock
  {
    Mutex::Lock lock(cache->mutex);
    incache = true;
    auto entry = std::make_unique<RichPara>();
    entry->cacheid = cacheid;
    entry->incache = true;
    entry->stylekey = stylekey;
    entry->part = std::move(part);
    entry->format = std::move(format);
    part.Clear();
    cache->list.push_front({std::move(entry), length});
    int64 total = 0;
    for (std::size_t i = 1; i < cache->list.size(); i++) {
      if (i > std::size_t(kRichParaCacheMaxOlder) ||
          (total += cache->list[i].length) > kRichParaCacheMaxLength) {
        std::move(cache->list.begin() + i, cache->list.end(), std::back_inserter(cut));
        cache->list.erase(cache->list.begin() + i, cache->list.end());
        break;
      }
    }
  }
  // The cut entries are destroyed here, outside the lock; being in the cache, they are
  // not parked again.
}

bool RichPara::TakeFromCache(std::uint64_t key) {
  RichParaCache* cache = RichParaCache::Get();
  if (!cache)
    return false;
  std::unique_ptr<RichPara> found;
  {
    Mutex::Lock lock(cache->mutex);
    for (auto it = cache->list.begin(); it != cache->list.end(); ++it)
      if (it->para->cacheid == cacheid && it->para->stylekey == key) {
        found = std::move(it->para);
        cache->list.erase(it);
        break;
      }
  }
  if (!found)
    return false;
  part = std::move(found->part);
  format = std::move(found->format);
  found->part.Clear();
  incache = false;
  return true;
}

int RichParaCacheCount() {
  RichParaCache* cache = RichParaCache::Get();
  if (!cache)
    return 0;
  Mutex::Lock lock(cache->mutex);
  return int(cache->list.size());
}

bool RichParaCacheContains(int64 cacheid) {
  RichParaCache* cache = RichParaCache::Get();
  if (!cache)
    return false;
  Mutex::Lock lock(cache->mutex);
  for (const auto& e : cache->list)
    if (e.para->cacheid == cacheid)
      return true;
  return false;
}

void RichParaCacheClear() {
  RichParaCache* cache = RichParaCache::Get();
  if (!cache)
    return;
  std::deque<RichParaCache::Entry> gone;
  {
    Mutex::Lock lock(cache->mutex);
    gone.swap(cache->list);
  }
}

} // namespace quibo
