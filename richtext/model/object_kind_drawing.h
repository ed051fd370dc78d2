// The "Drawing" kind: a recorded vector drawing with its physical size. Stored form,
// integers 32-bit little-endian: version (1), cx, cy (physical size in dots), then the
// drawing's own serialised form, which its reader checks whole before anything replays it.
#pragma once

#include "platform/draw/drawing.h"
#include "richtext/model/object.h"

namespace quibo {

class RichObjectTypeDrawingCls : public RichObjectType {
 public:
  struct Data {
    Drawing drawing;
    Size size; // physical size in dots

    Data() = default;
    Data(const Data&) = default;
    Data(Drawing drawing, Size size) : drawing(std::move(drawing)), size(size) {}
    Data& operator=(const Data&) = default;
    bool operator==(const Data& b) const { return size == b.size && drawing == b.drawing; }
  };

  String GetTypeName(const Value& data) const override;
  Value Read(const String& stored) const override;
  String Write(const Value& data) const override;
  Size GetPhysicalSizeNoContext(const Value& data) const override;
  Size GetPixelSizeNoContext(const Value& data) const override;
  void PaintNoContext(const Value& data, Draw& w, Size sz) const override;

  static RichObjectTypeDrawingCls& Instance();
};

} // namespace quibo

namespace quibo {
QUIBO_VALUE_TYPE(RichObjectTypeDrawingCls::Data, "RichObjectTypeDrawingCls::Data")
} // namespace quibo
