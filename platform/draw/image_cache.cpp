#include "platform/draw/image_cache.h"

#include <list>
#include <mutex>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace quibo {

namespace {

// An entry's key: the maker's class and its own key. The index refers to the key its
// entry holds, so that a key (which may be a whole picture file) is stored once.
struct KeyRef {
  std::type_index kind;
  std::string_view key;
  bool operator==(const KeyRef&) const = default;
};

struct KeyRefHash {
  std::size_t operator()(const KeyRef& k) const {
    return std::hash<std::string_view>()(k.key) ^ (k.kind.hash_code() * 0x9E3779B97F4A7C15u);
  }
};

struct Entry {
  std::type_index kind;
  String key;
  Image image;
  std::int64_t bytes = 0;
  KeyRef Ref() const { return KeyRef{kind, key}; }
};

struct Cache {
  std::mutex mutex;
  std::list<Entry> entries; // most recently used first
  std::unordered_map<KeyRef, std::list<Entry>::iterator, KeyRefHash> index;
  std::int64_t bytes = 0;
  std::int64_t limit = std::int64_t(64) << 20;

  static Cache& Get() {
    static Cache* c = new Cache; // images may be asked for until the end
    return *c;
  }

  void Trim() {
    while (!entries.empty() && bytes > limit) {
      bytes -= entries.back().bytes;
      index.erase(entries.back().Ref());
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
  const std::type_index kind(typeid(m));
  String key = m.Key();
  Cache& c = Cache::Get();
  {
    std::lock_guard lock(c.mutex);
    auto it = c.index.find(KeyRef{kind, key});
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
  if (bytes > c.limit / 4 || c.index.find(KeyRef{kind, key}) != c.index.end())
    return img;
  c.entries.push_front(Entry{kind, std::move(key), img, bytes});
  c.index.emplace(c.entries.front().Ref(), c.entries.begin());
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
  c.index.clear(); // first: it refers to the entries' keys
  c.entries.clear();
  c.bytes = 0;
}

} // namespace quibo
