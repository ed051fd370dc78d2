// Image: an immutable-by-convention value of RGBA pixels (straight, not premultiplied
// alpha), rows top to bottom, with a hot spot (for cursors and icons) and an optional
// physical size in dots (1/600 inch; 0 x 0 when the source recorded no resolution).
// Copies share the pixels (nothing can change them), so that an image is cheap to copy
// and to hand to another thread; a moved-from image is empty. ImageBuffer is the
// writable form.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/draw/color.h"
#include "platform/draw/geometry.h"

namespace quibo {

struct RGBA {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const RGBA&) const = default;
};

constexpr RGBA ToRGBA(Color c, int alpha = 255) {
  return RGBA{std::uint8_t(c.GetR()), std::uint8_t(c.GetG()), std::uint8_t(c.GetB()), std::uint8_t(alpha)};
}
constexpr Color ToColor(RGBA p) { return Color(p.r, p.g, p.b); }

// Largest side and pixel count an image may have: decoders refuse bigger pictures and
// buffers of a bigger size are made empty, so no input can ask for unbounded memory.
constexpr int kMaxImageSide = 16384;
constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 28;
// True when a w x h image is allowed (64-bit arithmetic; non-positive sides are not).
bool IsImageSizeAllowed(std::int64_t w, std::int64_t h);

// Storage of pixels that a resize leaves unset rather than zero-filled: a decoder writes
// every pixel of a new buffer anyway, and filling it first costs as much again.
template <class T>
struct PixelAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = PixelAllocator<U>;
  };
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using PixelVector = std::vector<RGBA, PixelAllocator<RGBA>>;

class ImageBuffer {
 public:
  ImageBuffer() = default;
  // Transparent black pixels; a size over the limits gives an empty buffer.
  explicit ImageBuffer(Size sz);
  ImageBuffer(int cx, int cy) : ImageBuffer(Size(cx, cy)) {}
  // Pixels left unset, for a maker that writes every one before the buffer is used.
  static ImageBuffer ForOverwrite(Size sz);
  ImageBuffer(const ImageBuffer&) = default;
  ImageBuffer& operator=(const ImageBuffer&) = default;
  ImageBuffer(ImageBuffer&& b) noexcept { *this = std::move(b); }
  ImageBuffer& operator=(ImageBuffer&& b) noexcept;

  Size GetSize() const { return size_; }
  int GetWidth() const { return size_.cx; }
  int GetHeight() const { return size_.cy; }
  std::int64_t GetLength() const { return std::int64_t(size_.cx) * size_.cy; }
  bool IsEmpty() const { return pixels_.empty(); }

  RGBA* operator[](int y) { return pixels_.data() + std::int64_t(y) * size_.cx; }
  const RGBA* operator[](int y) const { return pixels_.data() + std::int64_t(y) * size_.cx; }
  RGBA* begin() { return pixels_.data(); }
  RGBA* end() { return pixels_.data() + pixels_.size(); }
  const RGBA* begin() const { return pixels_.data(); }
  const RGBA* end() const { return pixels_.data() + pixels_.size(); }

  void Fill(RGBA p);
  Point GetHotSpot() const { return hotspot_; }
  void SetHotSpot(Point p) { hotspot_ = p; }
  Size GetDots() const { return dots_; }
  void SetDots(Size d) { dots_ = d; }

 private:
  friend class Image;
  Size size_;
  Point hotspot_;
  Size dots_;
  PixelVector pixels_;
};

class Image {
 public:
  Image() = default;
  Image(ImageBuffer&& b) noexcept; // takes the buffer's pixels; the buffer is left empty
  Image(const Image&) = default;
  Image& operator=(const Image&) = default;
  Image(Image&& b) noexcept { *this = std::move(b); }
  Image& operator=(Image&& b) noexcept;

  Size GetSize() const { return size_; }
  int GetWidth() const { return size_.cx; }
  int GetHeight() const { return size_.cy; }
  std::int64_t GetLength() const { return std::int64_t(size_.cx) * size_.cy; }
  bool IsEmpty() const { return !pixels_; }
  bool IsNullInstance() const { return IsEmpty(); }
  explicit operator bool() const { return !IsEmpty(); }

  const RGBA* operator[](int y) const { return begin() + std::int64_t(y) * size_.cx; }
  const RGBA* begin() const { return pixels_ ? pixels_->data() : nullptr; }
  const RGBA* end() const { return pixels_ ? pixels_->data() + pixels_->size() : nullptr; }
  // The pixel at p; transparent black outside the image.
  RGBA GetPixel(int x, int y) const;

  Point GetHotSpot() const { return hotspot_; }
  // Physical size in dots; 0 x 0 when unknown.
  Size GetDots() const { return dots_; }
  void SetHotSpot(Point p) { hotspot_ = p; }
  void SetDots(Size d) { dots_ = d; }

  // A writable copy.
  ImageBuffer ToBuffer() const;
  // Equal sizes, hot spots, dots and pixels.
  bool operator==(const Image& b) const;
  std::size_t GetHashValue() const { return std::size_t(serial_); }

  // Identity of the pixel data for caches of derived forms: the same for copies, new for
  // every image made from a buffer. 0 for an empty image.
  std::uint64_t GetSerialId() const { return serial_; }

 private:
  Size size_;
  Point hotspot_;
  Size dots_;
  std::shared_ptr<const PixelVector> pixels_; // null for an empty image
  std::uint64_t serial_ = 0;
};

inline bool IsNull(const Image& m) { return m.IsEmpty(); }
QUIBO_VALUE_TYPE(Image, "Image")

// An image of one colour.
Image CreateImage(Size sz, Color c, int alpha = 255);
// The part r of the image (clipped to it).
Image Crop(const Image& img, const Rect& r);

} // namespace quibo
