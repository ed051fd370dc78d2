// The "rawimage" kind: the bytes of an image file exactly as read (any format a decoder
// accepts, Windows metafiles among them, or SVG text). Size queries read headers only;
// painting decodes straight to the painted size where that is smaller (a metafile is
// rendered at it), a picture over the object limit at a fraction of its pixels, and hands
// JPEG bytes to a target that can embed them; what cannot be shown is a frame. Full
// decodes are cached per object serial through ImgFormatLoader.
#pragma once

#include "platform/draw/image_cache.h"
#include "richtext/model/object.h"

namespace quibo {

// The whole decoded image of an object's bytes, for the image cache.
class ImgFormatLoader : public ImageMaker {
 public:
  ImgFormatLoader(int64 serial, String data) : serial_(serial), data_(std::move(data)) {}
  // The serial's eight bytes, then the length and a hash of the bytes, so that an object
  // whose data was replaced without a new serial never gets the old picture.
  String Key() const override;
  Image Make() const override;

 private:
  int64 serial_;
  String data_;
};

class RichRawImage : public RichObjectType {
 public:
  String GetTypeName(const Value& data) const override;
  Size GetPhysicalSizeNoContext(const Value& data) const override;
  Size GetPixelSizeNoContext(const Value& data) const override;
  void Paint(const Value& data, Draw& w, Size sz, void* context) const override;
  Image ToImage(int64 serial, const Value& data, Size sz, void* context) const override;

  static RichRawImage& Instance();
};

} // namespace quibo
