/*
 * Keeps a process-wide registry of named icon lists, each built at most once on first lookup.
 * RegisterImageList stores only the maker under a name. GetImageList finds the entry under the
 * registry mutex, then runs the maker through the entry's once_flag outside that lock and returns
 * a pointer into the entry. That pointer stays valid because entries are never erased. ImageList
 * holds names and images in two parallel vectors searched linearly, and FindImlImage splits a
 * reference and goes through both.
 */
#include "platform/draw/image_list.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace quibo {

namespace {

// Held through unique_ptr, so the pointer GetImageList keeps after unlocking stays valid however
// the map changes.
struct Registered {
  std::function<ImageList()> make;
  std::once_flag once;
  ImageList list;
};

struct Registry {
  std::mutex mutex;
  std::map<String, std::unique_ptr<Registered>, std::less<>> lists;
  static Registry& Get() {
    static Registry* r = new Registry; // registered from static initializers, used to the end
    return *r;
  }
};

// Out-of-range lookups return a reference, so it must outlive every caller; it is allocated once
// and never freed.
const Image& EmptyImage() {
  static const Image* empty = new Image;
  return *empty;
}

const String& EmptyString() {
  static const String* empty = new String;
  return *empty;
}

} // namespace

// names_ and images_ stay the same length with matching positions; a replaced name keeps its
// position.
void ImageList::Add(const String& name, const Image& img) {
  int i = Find(name);
  if (i >= 0) {
    images_[i] = img;
    return;
  }
  names_.push_back(name);
  images_.push_back(img);
}

const Image& ImageList::Get(int i) const { return i >= 0 && i < GetCount() ? images_[i] : EmptyImage(); }

const String& ImageList::GetName(int i) const { return i >= 0 && i < GetCount() ? names_[i] : EmptyString(); }

int ImageList::Find(std::string_view name) const {
  for (int i = 0; i < GetCount(); i++)
    if (names_[i] == name)
      return i;
  return -1;
}

const Image& ImageList::Get(std::string_view name) const { return Get(Find(name)); }

void RegisterImageList(const String& name, std::function<ImageList()> make) {
  Registry& r = Registry::Get();
  std::lock_guard lock(r.mutex);
  // A duplicate registration is ignored and its maker dropped, so the first maker wins.
  if (r.lists.count(name))
    return;
  auto e = std::make_unique<Registered>();
  e->make = std::move(make);
  r.lists.emplace(name, std::move(e));
}

const ImageList* GetImageList(std::string_view name) {
  Registry& r = Registry::Get();
  Registered* e = nullptr;
  {
    std::lock_guard lock(r.mutex);
    auto it = r.lists.find(name);
    if (it == r.lists.end())
      return nullptr;
    e = it->second.get(); // entries are never removed
  }
  // Built outside the registry's lock: a list's maker may look up other lists.
  std::call_once(e->once, [e] {
    // An empty maker leaves the list empty but still returns it.
    if (e->make)
      e->list = e->make();
  });
  return &e->list;
}

Image FindImlImage(std::string_view ref) {
  // Split at the first colon only, so "A:B:C" looks up "B:C" in list "A".
  std::size_t colon = ref.find(':');
  if (colon == std::string_view::npos)
    return Image();
  const ImageList* list = GetImageList(ref.substr(0, colon));
  return list ? list->Get(ref.substr(colon + 1)) : Image();
}

} // namespace quibo
