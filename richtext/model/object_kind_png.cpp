/*
 * Implements two picture kinds. "PING" keeps its bytes and opens a decoder on them for each size
 * query and paint. "PNG" decodes once in Read and holds an Image; bytes that fail to decode stay
 * text and paint as a placeholder. CreatePNGObject encodes an image into a "PING" object.
 */
#include "richtext/model/object_kind_png.h"

#include <memory>

#include "platform/draw/color.h"
#include "platform/codecs/image_codecs.h"
#include "platform/draw/image_string.h"
#include "richtext/model/object_image.h"
#include "richtext/model/object_kind_util.h"
#include "richtext/model/object_kinds.h"

namespace quibo {

namespace {

// The decoder opened on the data's bytes (headers only); null when the data is not text
// or no decoder accepts it.
std::unique_ptr<StreamRaster> OpenBytes(const Value& data) {
  String bytes;
  if (!GetObjectBytes(data, bytes))
    return nullptr;
  // OpenObjectRaster also returns null for a picture over the object pixel limit, so such data
  // reports zero sizes.
  return OpenObjectRaster(bytes);
}

constexpr const char* kPngMissing = "plugin/png missing!";

} // namespace

// "PING" ---------------------------------------------------------------------------------

String RichObjectTypePNGCls::GetTypeName(const Value&) const { return "PING"; }

Size RichObjectTypePNGCls::GetPhysicalSizeNoContext(const Value& data) const {
  auto raster = OpenBytes(data);
  return raster ? NonNegative(raster->GetDots()) : Size(0, 0);
}

Size RichObjectTypePNGCls::GetPixelSizeNoContext(const Value& data) const {
  auto raster = OpenBytes(data);
  return raster ? raster->GetSize() : Size(0, 0);
}

void RichObjectTypePNGCls::PaintNoContext(const Value& data, Draw& w, Size sz) const {
  if (sz.cx <= 0 || sz.cy <= 0)
    return;
  auto raster = OpenBytes(data);
  Image img = raster ? raster->GetCachedImage() : Image();
  // Undecodable bytes paint as a red box of the full size, so the object stays visible.
  if (img.IsEmpty()) {
    w.DrawRect(0, 0, sz.cx, sz.cy, Red());
    return;
  }
  // White first, so transparent parts of the picture show white rather than whatever lies beneath.
  w.DrawRect(0, 0, sz.cx, sz.cy, White());
  w.DrawImage(0, 0, sz.cx, sz.cy, img);
}

RichObjectTypePNGCls& RichObjectTypePNGCls::Instance() {
  static RichObjectTypePNGCls kind;
  return kind;
}

// "PNG" ----------------------------------------------------------------------------------

String RichPNG::GetTypeName(const Value& data) const { return data.Is<Image>() ? "image" : "PNG"; }

Value RichPNG::Read(const String& stored) const {
  auto raster = OpenObjectRaster(stored);
  Image img = raster ? raster->GetImage() : Image();
  // Only a non-empty decoded image replaces the bytes; anything else stays the original string,
  // which Write returns unchanged.
  if (!img.IsEmpty())
    return img;
  return stored;
}

String RichPNG::Write(const Value& data) const {
  if (data.Is<Image>())
    return StoreImageAsString(data.To<Image>());
  String bytes;
  return GetObjectBytes(data, bytes) ? bytes : String();
}

Size RichPNG::GetPhysicalSizeNoContext(const Value& data) const {
  if (!data.Is<Image>())
    return Size(0, 0);
  const Image& img = data.To<Image>();
  Size dots = img.GetDots();
  return dots.cx > 0 && dots.cy > 0 ? dots : PixelsToDots(img.GetSize());
}

Size RichPNG::GetPixelSizeNoContext(const Value& data) const {
  return data.Is<Image>() ? data.To<Image>().GetSize() : Size(0, 0);
}

void RichPNG::PaintNoContext(const Value& data, Draw& w, Size sz) const {
  if (!data.Is<Image>()) {
    PaintObjectPlaceholder(w, sz, kPngMissing);
    return;
  }
  const Image& img = data.To<Image>();
  // Each side is capped at four times the image's pixels: a 10 x 10 image painted into 100 x 30 is
  // drawn at 40 x 30.
  Size s = AtMostFourTimes(sz, img.GetSize());
  w.DrawImage(0, 0, s.cx, s.cy, img);
}

Image RichPNG::ToImage(int64, const Value& data, Size sz, void*) const {
  if (!data.Is<Image>())
    return RenderObjectImage(sz, Null, [&](Draw& w) { PaintObjectPlaceholder(w, sz, kPngMissing); });
  const Image& img = data.To<Image>();
  Size s = AtMostFourTimes(sz, img.GetSize());
  if (s.cx <= 0 || s.cy <= 0)
    return Image();
  return Rescale(img, s);
}

RichPNG& RichPNG::Instance() {
  static RichPNG kind;
  return kind;
}

// Factory --------------------------------------------------------------------------------

RichObject CreatePNGObject(const Image& image, Size size) {
  if (image.IsEmpty())
    return RichObject();
  String png = PNGEncoder(32).SaveString(image);
  // A failed encode gives a Null-data object, the same as an empty image.
  if (png.empty())
    return RichObject();
  RichObject object(&RichObjectTypePNGCls::Instance(), png, Size(3967, 3967));
  // A Null width keeps the default size within the 3967 x 3967 bound; otherwise size replaces it.
  if (!IsNull(size.cx))
    object.SetSize(size);
  return object;
}

} // namespace quibo
