#include "richtext/model/object_kind_util.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/draw/color.h"
#include "platform/draw/font.h"

namespace quibo {

bool GetObjectBytes(const Value& data, String& bytes) {
  if (data.GetKind() == ValueKind::String || data.GetKind() == ValueKind::WString) {
    bytes = data.GetString();
    return true;
  }
  return false;
}

bool IsObjectImageSizeAllowed(Size sz) {
  return sz.cx > 0 && sz.cy > 0 && int64(sz.cx) * sz.cy <= kMaxObjectImagePixels;
}

std::unique_ptr<StreamRaster> OpenObjectRaster(std::string_view bytes) {
  auto raster = StreamRaster::OpenWithAnyDecoder(bytes);
  if (raster && !IsObjectImageSizeAllowed(raster->GetSize()))
    return nullptr;
  return raster;
}

std::unique_ptr<StreamRaster> OpenKeptPictureRaster(std::string_view bytes) {
  return StreamRaster::OpenWithAnyDecoder(bytes);
}

namespace {

// sz reduced with its aspect ratio until it lies within the object limit.
Size WithinObjectLimit(Size sz) {
  if (IsObjectImageSizeAllowed(sz))
    return sz;
  double f = std::sqrt(double(kMaxObjectImagePixels) / (double(sz.cx) * sz.cy));
  return Size(std::max(1, int(sz.cx * f)), std::max(1, int(sz.cy * f)));
}

} // namespace

const char* PictureFormOfMarks(std::string_view b) {
  auto le16 = [&](std::size_t at) {
    return unsigned(std::uint8_t(b[at])) | unsigned(std::uint8_t(b[at + 1])) << 8;
  };
  // A WMF's header: a memory or disk metafile, a header of 9 words, version 1 or 3.
  auto wmf_at = [&](std::size_t at) {
    return b.size() >= at + 6 && (le16(at) == 1 || le16(at) == 2) && le16(at + 2) == 9 &&
           (le16(at + 4) == 0x100 || le16(at + 4) == 0x300);
  };
  if (b.size() >= 44 && b.starts_with(std::string_view("\1\0\0\0", 4)) && b.substr(40, 4) == " EMF")
    return "EMF";
  if (wmf_at(0) || (b.starts_with("\xD7\xCD\xC6\x9A") && wmf_at(22)))
    return "WMF";
  if (b.starts_with("\x89PNG\r\n\x1a\n"))
    return "PNG";
  if (b.starts_with("\xFF\xD8\xFF"))
    return "JPEG";
  return nullptr;
}

Image DecodeObjectPicture(const StreamRaster& raster, Size sz) {
  if (sz.cx <= 0 || sz.cy <= 0)
    return Image();
  if (raster.IsVector())
    return raster.GetCachedImage(WithinObjectLimit(sz));
  Size px = raster.GetSize();
  if (IsObjectImageSizeAllowed(px)) {
    // A large photograph shown small is decoded straight to the size it is shown at.
    if (int64(px.cx) * px.cy > int64(sz.cx) * sz.cy)
      return raster.GetCachedImage(sz);
    return raster.GetCachedImage();
  }
  // Over the limit: the smallest reduction that brings it within, where the decoder can
  // decode that small without holding the picture whole.
  for (int d = 2; d <= raster.GetMaxReduction(); d *= 2) {
    Size reduced(std::max(1, px.cx / d), std::max(1, px.cy / d));
    if (IsObjectImageSizeAllowed(reduced)) {
      if (int64(reduced.cx) * reduced.cy > int64(sz.cx) * sz.cy)
        reduced = sz;
      return raster.GetCachedImage(reduced);
    }
  }
  return Image();
}

Size NonNegative(Size sz) { return Size(std::max(sz.cx, 0), std::max(sz.cy, 0)); }

Size AtMostFourTimes(Size sz, Size pixels) {
  auto side = [](int s, int px) {
    return int(std::clamp<int64>(std::min<int64>(s, int64(px) * 4), 0, INT_MAX));
  };
  return Size(side(sz.cx, pixels.cx), side(sz.cy, pixels.cy));
}

void PaintObjectPlaceholder(Draw& w, Size sz, const String& text) { DrawPlaceholder(w, Rect(sz), text); }

} // namespace quibo
