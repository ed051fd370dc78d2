// The kinds of encoded pictures: "PING" (PNG bytes the system made itself, for pictures
// taken from RTF; any format a decoder accepts is read) and "PNG" (image bytes decoded
// once when read and held as an Image; bytes that do not decode are kept as they are and
// written back unchanged, an image is written back as a compact image string under the
// kind name "image").
#pragma once

#include "richtext/model/object.h"

namespace quibo {

class RichObjectTypePNGCls : public RichObjectType {
 public:
  String GetTypeName(const Value& data) const override;
  Size GetPhysicalSizeNoContext(const Value& data) const override;
  Size GetPixelSizeNoContext(const Value& data) const override;
  void PaintNoContext(const Value& data, Draw& w, Size sz) const override;

  static RichObjectTypePNGCls& Instance();
};

class RichPNG : public RichObjectType {
 public:
  String GetTypeName(const Value& data) const override;
  Value Read(const String& stored) const override;
  String Write(const Value& data) const override;
  // Physical size: the image's dots, else its pixels at 96 per inch; pixel size: its
  // pixels. An image that records no resolution so keeps a visible size.
  Size GetPhysicalSizeNoContext(const Value& data) const override;
  Size GetPixelSizeNoContext(const Value& data) const override;
  void PaintNoContext(const Value& data, Draw& w, Size sz) const override;
  Image ToImage(int64 serial, const Value& data, Size sz, void* context) const override;

  static RichPNG& Instance();
};

} // namespace quibo
