/*
 * Gathers the child names of a GResource folder, sorts them, and decodes each one ending in .png
 * with StreamRaster::LoadFromString, adding what decodes to an ImageList under the name minus its
 * extension.
 */
#include "platform/codecs/resource_images.h"

#include <algorithm>
#include <vector>

#include <gio/gio.h>

#include "platform/codecs/image_codecs.h"

namespace quibo {

ImageList LoadImageListFromResource(const String& folder) {
  ImageList list;
  String dir = folder;
  // The slash is needed because each child is looked up as dir + file.
  if (dir.empty() || dir.back() != '/')
    dir += '/';
  char** children = g_resources_enumerate_children(dir.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (!children)
    return list;
  std::vector<String> names;
  for (char** c = children; *c; c++)
    names.push_back(*c);
  g_strfreev(children);
  std::sort(names.begin(), names.end());
  for (const String& file : names) {
    // A name of four characters or fewer, such as ".png" itself, would leave an empty key, so it
    // is skipped.
    if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".png") != 0)
      continue;
    GBytes* bytes = g_resources_lookup_data((dir + file).c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!bytes)
      continue;
    gsize size = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    Image img = StreamRaster::LoadFromString(std::string_view(data, size));
    g_bytes_unref(bytes);
    if (!img.IsEmpty())
      list.Add(file.substr(0, file.size() - 4), img);
  }
  return list;
}

} // namespace quibo
