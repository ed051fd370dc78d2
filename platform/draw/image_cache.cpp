#include "platform/draw/image_cache.h"

#include <list>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

namespace quibo {

namespace {

struct Entry {
  String key;
  Image image;
  std::int64_t bytes = 0;
};

struct Cache {
  std::mutex mutex;
  std::list<Entry> entries; // most recently used first
  std::unordered_map<String, std::list<Entry>::iterator> index;
  std::int64_t bytes = 0;
  std::int64_t limit = std::int64_t(64) << 20;

  static Cache& Get() {
    static Cache* c = new Cache; // images may be asked for until the end
    return *c;
  }

  void Trim() {
    while (!entries.empty() && bytes > limit) {
      bytes -= entries.back().bytes;
      index.erase(entries.back().key);
      entries.pop_back();
    }
  }
};

std::int64_t Bytes(const Image& img) { return img.GetLength() * 4 + 64; }

} // namespace

namespace {
thread_local std::uint64_t provisional_marks = 0;
} // namespace

void MarkImageProvisional() { provisional_marks++; }

Image MakeImage(const ImageMaker& m) {
  String key = String(typeid(m).name()) + '\0' + m.Key();
  Cache& c = Cache::Get();
  {
    std::lock_guard lock(c.mutex);
    auto it = c.index.find(key);
    if (it != c.index.end()) {
      c.entries.splice(c.entries.begin(), c.entries, it->second);
      return it->second->image;
    }
  }
  // Made outside the lock: making may take long and may itself use the cache.
  const std::uint64_t marks = provisional_marks;
  Image img = m.Make();
  if (provisional_marks != marks)
    return img;
  std::int64_t bytes = Bytes(img);
  std::lock_guard lock(c.mutex);
  if (bytes > c.limit / 4 || c.index.count(key))
    return img;
  c.entries.push_front(Entry{key, img, bytes});
  c.index[key] = c.entries.begin();
  c.bytes += bytes;
  c.Trim();
  return img;
}

void SetImageCacheLimit(std::int64_t bytes) {
  Cache& c = Cache::Get();
  std::lock_guard lock(c.mutex);
  c.limit = bytes < 0 ? 0 : bytes;
  c.Trim();
}

std::int64_t GetImageCacheBytes() {
  Cache& c = Cache::Get();
  std::lock_guard lock(c.mutex);
  return c.bytes;
}

int GetImageCacheCount() {
  Cache& c = Cache::Get();
  std::lock_guard lock(c.mutex);
  return int(c.entries.size());
}

void ClearImageCache() {
  Cache& c = Cache::Get();
  std::lock_guard lock(c.mutex);
  c.entries.clear();
  c.index.clear();
  c.bytes = 0;
}

} // namespace quibo
