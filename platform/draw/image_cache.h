// The image cache: images made by an ImageMaker (a rendered object, a decoded picture)
// kept by the maker's kind and key, so that painting the same thing again does not make
// it again. Bounded in memory: the least recently used images go first. Thread-safe.
#pragma once

#include <cstdint>

#include "platform/core/text.h"
#include "platform/draw/image.h"

namespace quibo {

class ImageMaker {
 public:
  virtual ~ImageMaker() = default;
  // Identifies what Make gives, among makers of the same class (the class is part of
  // the cache key, so two kinds of maker never share entries).
  virtual String Key() const = 0;
  virtual Image Make() const = 0;
};

// The maker's image, from the cache or made now (and kept, unless a stand-in was made
// meanwhile on this thread).
Image MakeImage(const ImageMaker& m);
// Says that the image being made on this thread is a stand-in for one not ready yet (a
// picture still being converted): MakeImage keeps neither it nor any image whose making
// included it, so that the next paint makes them again.
void MarkImageProvisional();
// The same, for painting code.
inline Image MakeImageForPaint(const ImageMaker& m) { return MakeImage(m); }

// Limit of the pixel bytes kept (default 64 MB); an image bigger than a quarter of it is
// made but not kept.
void SetImageCacheLimit(std::int64_t bytes);
std::int64_t GetImageCacheBytes();
int GetImageCacheCount();
void ClearImageCache();

} // namespace quibo
