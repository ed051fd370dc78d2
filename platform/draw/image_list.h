// Icon lists: named lists of named images, registered at start-up and built on first
// use, so that nothing is decoded for lists a run never shows. An icon is found by a
// reference "List:Name". Lists usually come from resources compiled into the program
// with glib-compile-resources (platform/codecs/resource_images.h).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/text.h"
#include "platform/draw/image.h"

namespace quibo {

class ImageList {
 public:
  // Adds an image under a name; a name that is already there is replaced.
  void Add(const String& name, const Image& img);
  int GetCount() const { return int(images_.size()); }
  // By position; an empty image out of range.
  const Image& Get(int i) const;
  const String& GetName(int i) const;
  // Position of a name, -1 when not there.
  int Find(std::string_view name) const;
  // By name; an empty image when not there.
  const Image& Get(std::string_view name) const;

 private:
  std::vector<String> names_;
  std::vector<Image> images_;
};

// Registers a list under a name; make builds it on first use (once, thread-safe). A name
// that is already registered keeps its first list.
void RegisterImageList(const String& name, std::function<ImageList()> make);
// The registered list, built now if needed; null when the name is not registered.
const ImageList* GetImageList(std::string_view name);
// The icon of a reference "List:Name" (split at the first colon); an empty image when
// there is no colon or either name is unknown.
Image FindImlImage(std::string_view ref);

} // namespace quibo
