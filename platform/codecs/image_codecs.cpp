/*
 * Keeps the process's list of raster decoders and opens image bytes with the first decoder that
 * accepts them and reads their header. The registry is made on first use with the built-in kinds
 * in a fixed order (PNG, JPEG, the pixbuf kinds, metafiles), and kinds registered later are
 * appended, so they are asked last. StreamRaster copies the bytes, keeps the chosen decoder and
 * decodes on request, either directly or through the image cache. DrawJpeg and DrawPng hand the
 * file bytes to a target that keeps them and otherwise decode and draw; both are lent to the
 * replay of recordings during static initialisation.
 */
#include "platform/codecs/image_codecs.h"

#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/image_cache.h"
#include "platform/draw/image_draw.h"
#include "platform/draw/picture_file_target.h"
#include "platform/codecs/built_in_codecs.h"
#include "platform/draw/picture_file_replay.h"

namespace quibo {

namespace raster_codecs {

// Example: 300 pixels at 11811 pixels per metre, which is 300 per inch, give 300 * 600 / (11811 *
// 0.0254) = 600 dots, one inch. The negated test also refuses NaN.
int DotsFromPixelsPerMetre(int n, double ppm) {
  if (n <= 0 || !(ppm > 0))
    return 0;
  double d = std::round(double(n) * 600 / (ppm * 0.0254));
  // Results below 1 or from 1e9 up give 0, so the conversion to int stays in range.
  return d >= 1 && d < 1e9 ? int(d) : 0;
}

// Example: 150 pixels at 300 pixels per inch give 150 * 600 / 300 = 300 dots.
int DotsFromPixelsPerInch(int n, double ppi) {
  if (n <= 0 || !(ppi > 0))
    return 0;
  double d = std::round(double(n) * 600 / ppi);
  return d >= 1 && d < 1e9 ? int(d) : 0;
}

} // namespace raster_codecs

namespace {

// Owns every decoder. The mutex guards the vector, because RegisterRasterDecoder may append while
// List copies it.
struct Registry {
  std::mutex mutex;
  std::vector<std::unique_ptr<RasterDecoder>> decoders;

  Registry() {
    decoders.push_back(raster_codecs::MakePngDecoder());
    decoders.push_back(raster_codecs::MakeJpegDecoder());
    for (auto& d : raster_codecs::MakePixbufDecoders())
      decoders.push_back(std::move(d));
    for (auto& d : raster_codecs::MakeMetafileDecoders())
      decoders.push_back(std::move(d));
  }
  static Registry& Get() {
    static Registry* r = new Registry; // decoders are used until the very end
    return *r;
  }
  // Decoders are never removed, so the pointers stay valid after the lock is dropped.
  std::vector<const RasterDecoder*> List() {
    std::lock_guard lock(mutex);
    std::vector<const RasterDecoder*> out;
    for (auto& d : decoders)
      out.push_back(d.get());
    return out;
  }
};

} // namespace

// The base form returns an empty picture, or one already at sz, unchanged. Anything else goes to
// Rescale, which gives an empty image when sz is over the limits.
Image RasterDecoder::DecodeAt(std::string_view data, Size sz) const {
  Image img = Decode(data);
  if (img.IsEmpty() || img.GetSize() == sz)
    return img;
  return Rescale(img, sz);
}

void RegisterRasterDecoder(std::unique_ptr<RasterDecoder> decoder) {
  if (!decoder)
    return;
  Registry& r = Registry::Get();
  std::lock_guard lock(r.mutex);
  r.decoders.push_back(std::move(decoder));
}

// Calling Get only forces the registry, and with it the built-in decoders, to exist.
void RegisterPNGRaster() { Registry::Get(); }

namespace {

// The first registered decoder that accepts the bytes and reads their header into info.
const RasterDecoder* FindDecoder(std::string_view data, RasterInfo& info) {
  for (const RasterDecoder* d : Registry::Get().List()) {
    // Reset for each decoder, so that fields filled by a decoder that then refused do not reach
    // the next one.
    info = RasterInfo();
    if (d->Accepts(data) && d->ReadInfo(data, info))
      return d;
  }
  return nullptr;
}

} // namespace

std::unique_ptr<StreamRaster> StreamRaster::OpenWithAnyDecoder(std::string_view data) {
  RasterInfo info;
  const RasterDecoder* d = FindDecoder(data, info);
  if (!d)
    return nullptr;
  auto r = std::make_unique<StreamRaster>();
  r->decoder_ = d;
  r->data_ = String(data);
  r->info_ = std::move(info);
  return r;
}

bool StreamRaster::ReadInfoWithAnyDecoder(std::string_view data, RasterInfo& info) {
  return FindDecoder(data, info) != nullptr;
}

// A known length is checked against the limit before anything is read. An unknown length is read
// in 64 KiB pieces and refused as soon as the total would pass the limit.
std::unique_ptr<StreamRaster> StreamRaster::OpenWithAnyDecoder(Stream& s) {
  std::int64_t left = s.GetLeft();
  String data;
  if (left >= 0) {
    if (left > kMaxImageFileBytes)
      return nullptr;
    data = s.GetString(int(left));
  } else {
    char buf[65536];
    int n;
    while ((n = s.Get(buf, sizeof buf)) > 0) {
      if (std::int64_t(data.size()) + n > kMaxImageFileBytes)
        return nullptr;
      data.append(buf, std::size_t(n));
    }
  }
  return OpenWithAnyDecoder(data);
}

// Unlike FindDecoder, this reads no header and moves on to the next accepting decoder when a
// decode gives an empty image.
Image StreamRaster::LoadFromString(std::string_view data) {
  for (const RasterDecoder* d : Registry::Get().List())
    if (d->Accepts(data)) {
      Image img = d->Decode(data);
      if (!img.IsEmpty())
        return img;
    }
  return Image();
}

int StreamRaster::GetMaxReduction() const { return decoder_ ? decoder_->GetMaxReduction() : 1; }

bool StreamRaster::IsVector() const { return decoder_ && decoder_->IsVector(); }

Image StreamRaster::GetImage() const { return decoder_ ? decoder_->Decode(data_) : Image(); }

Image StreamRaster::GetImage(Size sz) const {
  if (!decoder_ || !IsImageSizeAllowed(sz.cx, sz.cy))
    return Image();
  return decoder_->DecodeAt(data_, sz);
}

namespace {

// Holds references to the raster and its bytes, so it is valid only during the MakeImage call that
// it is built for.
class RasterImageMaker : public ImageMaker {
 public:
  RasterImageMaker(const StreamRaster& raster, const String& bytes, std::optional<Size> sz)
      : raster_(raster), bytes_(bytes), size_(sz) {}
  // The whole bytes, not a digest of them: an entry can never answer for other bytes.
  String Key() const override {
    // The prefix, for example "24x16:" or "whole:", keeps each size of the same bytes under its
    // own entry.
    String key = size_ ? std::to_string(size_->cx) + 'x' + std::to_string(size_->cy) + ':' : String("whole:");
    return key + bytes_;
  }
  Image Make() const override { return size_ ? raster_.GetImage(*size_) : raster_.GetImage(); }

 private:
  const StreamRaster& raster_;
  const String& bytes_;
  std::optional<Size> size_;
};

} // namespace

Image StreamRaster::GetCachedImage() const {
  return decoder_ ? MakeImage(RasterImageMaker(*this, data_, std::nullopt)) : Image();
}

Image StreamRaster::GetCachedImage(Size sz) const {
  if (!decoder_ || !IsImageSizeAllowed(sz.cx, sz.cy))
    return Image();
  return MakeImage(RasterImageMaker(*this, data_, sz));
}

// The source is clipped to the image first. The hot spot is mapped in 64 bits: a hot spot at (10,
// 5) with a 20 x 10 source scaled to 40 x 20 becomes (20, 10).
Image Rescale(const Image& img, Size sz, const Rect& src) {
  Rect s = src & Rect(img.GetSize());
  if (img.IsEmpty() || s.IsEmpty() || !IsImageSizeAllowed(sz.cx, sz.cy))
    return Image();
  Image out;
  {
    ImageDraw w(sz);
    w.DrawImage(0, 0, sz.cx, sz.cy, img, s);
    out = w.GetImage();
  }
  if (out.IsEmpty())
    return out;
  out.SetDots(img.GetDots());
  Point hot = img.GetHotSpot();
  out.SetHotSpot(Point(int(std::int64_t(hot.x - s.left) * sz.cx / s.Width()),
                       int(std::int64_t(hot.y - s.top) * sz.cy / s.Height())));
  return out;
}

Image Rescale(const Image& img, Size sz) { return Rescale(img, sz, Rect(img.GetSize())); }

bool IsJpeg(std::string_view data) { return raster_codecs::MakeJpegDecoder()->Accepts(data); }

void DrawJpeg(Draw& w, const Rect& r, const String& jpeg) {
  if (r.IsEmpty())
    return;
  RasterInfo info;
  auto decoder = raster_codecs::MakeJpegDecoder();
  // A damaged header draws nothing at all.
  if (!decoder->ReadInfo(jpeg, info))
    return;
  // A PDF carries the file's own bytes, and a recording (of a page to print) keeps them.
  if (auto* keeper = dynamic_cast<PictureFileTarget*>(&w); keeper && keeper->DrawJpegFile(r, jpeg, info.size))
    return;
  Size sz = r.GetSize();
  // Decoded at the size drawn when that is smaller than the picture.
  Image img = std::int64_t(sz.cx) * sz.cy < std::int64_t(info.size.cx) * info.size.cy
                  ? decoder->DecodeAt(jpeg, sz)
                  : decoder->Decode(jpeg);
  w.DrawImage(r.left, r.top, r.Width(), r.Height(), img);
}

void DrawPng(Draw& w, const Rect& r, const String& png) {
  if (r.IsEmpty())
    return;
  if (auto* keeper = dynamic_cast<PictureFileTarget*>(&w); keeper && keeper->DrawPngFile(r, png))
    return;
  // Decoded whole through the image cache, as a picture of a document is drawn; bytes of
  // another kind in a damaged recording are no picture.
  auto raster =
      raster_codecs::MakePngDecoder()->Accepts(png) ? StreamRaster::OpenWithAnyDecoder(png) : nullptr;
  Image img = raster ? raster->GetCachedImage() : Image();
  // Unlike DrawJpeg, a PNG that cannot be decoded is drawn as a frame.
  if (img.IsEmpty())
    DrawPlaceholder(w, r, "PNG");
  else
    w.DrawImage(r.left, r.top, r.Width(), r.Height(), img);
}

namespace {

// Recordings replay their JPEG and PNG files through the decoders here, in any program
// that has them.
[[maybe_unused]] const bool kJpegReplayLent = (SetJpegReplay(DrawJpeg), true);
// The comma expressions register the hooks during static initialisation; the bools themselves are
// never read.
[[maybe_unused]] const bool kPngReplayLent = (SetPngReplay(DrawPng), true);

} // namespace

IsJpegHookFn GetIsJpegHook() { return IsJpeg; }
DrawJpegHookFn GetDrawJpegHook() { return DrawJpeg; }

} // namespace quibo
