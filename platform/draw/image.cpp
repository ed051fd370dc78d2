/*
 * Builds images from writable buffers. ImageBuffer owns its pixels; turning it into an Image moves
 * them into a shared const vector stamped with a fresh serial. Sizes are checked against the
 * limits before anything is allocated. A size over the limits leaves the buffer empty. Moves reset
 * the source to the empty state. CreateImage and Crop fill a buffer and then turn it into an
 * Image.
 */
#include "platform/draw/image.h"

#include <atomic>

namespace quibo {

namespace {

std::uint64_t NewImageSerial() {
  static std::atomic<std::uint64_t> next{0};
  // Pre-increment makes the first serial 1, leaving 0 for the empty image; the atomic gives each
  // thread a distinct serial.
  return ++next;
}

} // namespace

bool IsImageSizeAllowed(std::int64_t w, std::int64_t h) {
  // The sides are tested before the product, so the 64-bit product of two sides of at most 16384
  // cannot overflow.
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

ImageBuffer::ImageBuffer(Size sz) {
  if (!IsImageSizeAllowed(sz.cx, sz.cy))
    return;
  size_ = sz;
  pixels_.assign(std::size_t(std::int64_t(sz.cx) * sz.cy), RGBA{});
}

ImageBuffer ImageBuffer::ForOverwrite(Size sz) {
  ImageBuffer b;
  if (IsImageSizeAllowed(sz.cx, sz.cy)) {
    b.size_ = sz;
    // The PixelAllocator's resize leaves these pixels unset.
    b.pixels_.resize(std::size_t(std::int64_t(sz.cx) * sz.cy));
  }
  return b;
}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& b) noexcept {
  if (this != &b) {
    size_ = b.size_;
    hotspot_ = b.hotspot_;
    dots_ = b.dots_;
    pixels_ = std::move(b.pixels_);
    // A moved-from vector's state is not specified, so clear() makes the source surely empty.
    b.pixels_.clear();
    b.size_ = Size();
    b.hotspot_ = Point();
    b.dots_ = Size();
  }
  return *this;
}

void ImageBuffer::Fill(RGBA p) {
  for (RGBA& q : pixels_)
    q = p;
}

Image::Image(ImageBuffer&& b) noexcept {
  // A buffer without pixels gives an empty Image with serial 0, whatever size it records.
  if (b.pixels_.empty())
    return;
  size_ = b.size_;
  hotspot_ = b.hotspot_;
  dots_ = b.dots_;
  pixels_ = std::make_shared<const PixelVector>(std::move(b.pixels_));
  serial_ = NewImageSerial();
  // Also resets the buffer's size, hot spot and dots, which the pixel move alone left set.
  b = ImageBuffer();
}

Image& Image::operator=(Image&& b) noexcept {
  if (this != &b) {
    size_ = b.size_;
    hotspot_ = b.hotspot_;
    dots_ = b.dots_;
    pixels_ = std::move(b.pixels_);
    serial_ = b.serial_;
    b.pixels_.reset();
    b.size_ = Size();
    b.hotspot_ = Point();
    b.dots_ = Size();
    b.serial_ = 0;
  }
  return *this;
}

RGBA Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= size_.cx || y >= size_.cy)
    return RGBA{};
  return (*this)[y][x];
}

ImageBuffer Image::ToBuffer() const {
  ImageBuffer b;
  b.size_ = size_;
  b.hotspot_ = hotspot_;
  b.dots_ = dots_;
  // Deep copy, so writing the buffer never touches pixels other images share.
  if (pixels_)
    b.pixels_ = *pixels_;
  return b;
}

bool Image::operator==(const Image& b) const {
  // Shared pixels compare equal at once; two empty images are equal when their sizes, hot spots
  // and dots match.
  return size_ == b.size_ && hotspot_ == b.hotspot_ && dots_ == b.dots_ &&
         (pixels_ == b.pixels_ || (pixels_ && b.pixels_ && *pixels_ == *b.pixels_));
}

Image CreateImage(Size sz, Color c, int alpha) {
  ImageBuffer b(sz);
  b.Fill(ToRGBA(c, alpha));
  return Image(std::move(b));
}

Image Crop(const Image& img, const Rect& r) {
  // Clips to the image: a 100 x 50 image and r (90, 40, 120, 60) give (90, 40, 100, 50), a 10 x 10
  // crop.
  Rect c = r & Rect(img.GetSize());
  if (c.IsEmpty())
    return Image();
  ImageBuffer b(c.GetSize());
  for (int y = 0; y < c.Height(); y++) {
    const RGBA* s = img[c.top + y] + c.left;
    std::copy(s, s + c.Width(), b[y]);
  }
  return Image(std::move(b));
}

} // namespace quibo
