/*
 * Implements the "iml" kind, whose data is text naming an icon; each method looks the icon up
 * afresh through GetIcon and reports its pixel size as both pixel and physical size. Data that is
 * not text gives an empty Image, so nothing is painted and ToImage returns empty.
 */
#include "richtext/model/object_kind_iml.h"

#include "platform/draw/image_list.h"
#include "platform/codecs/image_codecs.h"
#include "richtext/model/object_kind_util.h"

namespace quibo {

namespace {

Image GetIcon(const Value& data) {
  String ref;
  return GetObjectBytes(data, ref) ? FindImlImage(ref) : Image();
}

} // namespace

String RichImlImage::GetTypeName(const Value&) const { return "iml"; }
bool RichImlImage::IsText() const { return true; }

Size RichImlImage::GetPhysicalSizeNoContext(const Value& data) const { return GetIcon(data).GetSize(); }

Size RichImlImage::GetPixelSizeNoContext(const Value& data) const { return GetIcon(data).GetSize(); }

void RichImlImage::PaintNoContext(const Value& data, Draw& w, Size sz) const {
  Image icon = GetIcon(data);
  if (!icon.IsEmpty())
    w.DrawImage(0, 0, sz.cx, sz.cy, icon);
}

Image RichImlImage::ToImage(int64, const Value& data, Size sz, void*) const {
  Image icon = GetIcon(data);
  if (icon.IsEmpty() || sz.cx <= 0 || sz.cy <= 0)
    return Image();
  return Rescale(icon, sz);
}

RichImlImage& RichImlImage::Instance() {
  static RichImlImage kind;
  return kind;
}

} // namespace quibo
