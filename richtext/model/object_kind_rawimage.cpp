#include "richtext/model/object_kind_rawimage.h"

#include <cmath>
#include <functional>

#include "platform/codecs/image_codecs.h"
#include "platform/draw/image_draw.h"
#include "platform/draw/metafile_svg.h"
#include "platform/draw/picture_file_target.h"
#include "platform/draw/svg.h"
#include "richtext/model/object_kind_util.h"
#include "richtext/model/object_kinds.h"
#include "richtext/model/zoom.h"

namespace quibo {

namespace {

// Screen pixels per document dot that SVG user units are taken at (96 per inch).
constexpr Zoom kSvgScreenZoom(96, 600);

// An SVG box side as whole pixels: NaN, negative and absurd values are clamped.
int SvgSide(double v) {
  if (!(v > 0))
    return 0;
  return v >= 65535 ? 65535 : int(v);
}

// SVG text we are willing to render. Entity declarations are refused: they serve no
// picture we need and can expand a small file into gigabytes of text.
bool IsObjectSvg(std::string_view bytes) {
  return IsSvgText(bytes) && bytes.find("<!ENTITY") == std::string_view::npos;
}

// The SVG box of the bytes in whole pixels; false when they are not SVG text.
bool GetSvgPixels(const String& bytes, Size& px) {
  if (!IsObjectSvg(bytes))
    return false;
  Rectf box = GetSvgBoundingBox(bytes);
  px = Size(SvgSide(box.Width()), SvgSide(box.Height()));
  return true;
}

void PutInt64(String& s, uint64_t v) {
  for (int i = 0; i < 8; i++)
    s += char((v >> (8 * i)) & 0xff);
}

} // namespace

String ImgFormatLoader::Key() const {
  String key;
  PutInt64(key, uint64_t(serial_));
  PutInt64(key, uint64_t(data_.size()));
  PutInt64(key, uint64_t(std::hash<std::string_view>()(data_)));
  return key;
}

Image ImgFormatLoader::Make() const {
  auto raster = OpenObjectRaster(data_);
  return raster ? raster->GetImage() : Image();
}

String RichRawImage::GetTypeName(const Value&) const { return "rawimage"; }

Size RichRawImage::GetPhysicalSizeNoContext(const Value& data) const {
  String bytes;
  if (!GetObjectBytes(data, bytes))
    return Size(0, 0);
  if (RasterInfo info; StreamRaster::ReadInfoWithAnyDecoder(bytes, info))
    return NonNegative(info.dots);
  Size px;
  if (GetSvgPixels(bytes, px))
    return Size(kSvgScreenZoom.Unscale(px.cx), kSvgScreenZoom.Unscale(px.cy));
  return Size(0, 0);
}

Size RichRawImage::GetPixelSizeNoContext(const Value& data) const {
  String bytes;
  if (!GetObjectBytes(data, bytes))
    return Size(0, 0);
  if (RasterInfo info; StreamRaster::ReadInfoWithAnyDecoder(bytes, info))
    return info.size;
  Size px;
  if (GetSvgPixels(bytes, px))
    return px;
  return Size(0, 0);
}

void RichRawImage::Paint(const Value& data, Draw& w, Size sz, void*) const {
  String bytes;
  if (sz.cx <= 0 || sz.cy <= 0 || !GetObjectBytes(data, bytes))
    return;
  if (auto raster = OpenKeptPictureRaster(bytes)) {
    // A metafile goes to a PDF as vectors.
    if (raster->IsVector() && DrawMetafileVectors(w, Rect(sz), bytes))
      return;
    IsJpegHookFn is_jpeg = GetIsJpegHook();
    DrawJpegHookFn draw_jpeg = GetDrawJpegHook();
    if (is_jpeg && draw_jpeg && is_jpeg(bytes) && IsObjectImageSizeAllowed(raster->GetSize())) {
      draw_jpeg(w, Rect(sz), bytes);
      return;
    }
    // A PNG drawn whole at no fewer dots than its pixels: a PDF takes its compressed rows
    // as they are where it can.
    Size px = raster->GetSize();
    if (raster->GetFormat() == "png" && IsObjectImageSizeAllowed(px) &&
        int64(px.cx) * px.cy <= int64(sz.cx) * sz.cy)
      if (auto* keeper = dynamic_cast<PictureFileTarget*>(&w); keeper && keeper->DrawPngFile(Rect(sz), bytes))
        return;
    // A picture that cannot be shown (too large even reduced, damaged, a metafile
    // without a renderer) is a frame of its size, so that it is seen to be there.
    Image img = DecodeObjectPicture(*raster, sz);
    if (img.IsEmpty())
      PaintObjectPlaceholder(w, sz, ToUpperAscii(raster->GetFormat()));
    else
      w.DrawImage(0, 0, sz.cx, sz.cy, img);
    return;
  }
  if (IsObjectSvg(bytes)) {
    Image img = RenderSvgImage(bytes, sz);
    if (!img.IsEmpty())
      w.DrawImage(0, 0, img);
    return;
  }
  // Picture bytes kept as they came that no decoder opens (damaged): a frame.
  if (const char* form = PictureFormOfMarks(bytes))
    PaintObjectPlaceholder(w, sz, form);
}

Image RichRawImage::ToImage(int64 serial, const Value& data, Size sz, void*) const {
  String bytes;
  if (sz.cx <= 0 || sz.cy <= 0 || !GetObjectBytes(data, bytes))
    return Image();
  if (auto raster = OpenKeptPictureRaster(bytes)) {
    Image img = IsObjectImageSizeAllowed(raster->GetSize()) && !raster->IsVector()
                    ? MakeImage(ImgFormatLoader(serial, bytes))
                    : DecodeObjectPicture(*raster, sz);
    if (img.IsEmpty()) {
      // Not shown (yet): the frame that Paint draws.
      ImageDraw w(sz);
      PaintObjectPlaceholder(w, sz, ToUpperAscii(raster->GetFormat()));
      return w.GetImage();
    }
    return img.GetSize() == sz ? img : Rescale(img, sz);
  }
  if (IsObjectSvg(bytes))
    return RenderSvgImage(bytes, sz);
  const char* form = PictureFormOfMarks(bytes);
  if (!form)
    return Image();
  ImageDraw w(sz);
  PaintObjectPlaceholder(w, sz, form);
  return w.GetImage();
}

RichRawImage& RichRawImage::Instance() {
  static RichRawImage kind;
  return kind;
}

// Factory --------------------------------------------------------------------------------

RichObject CreateRawImageObject(const String& bytes, int cx, int cy) {
  RichObject object("rawimage", bytes, Size(3967, 3967));
  object.InitSize(std::max(cx, 0), std::max(cy, 0));
  return object;
}

} // namespace quibo
