/*
 * Implements the "Drawing" kind: Read parses a version word, the physical size and the drawing,
 * and Write emits the same layout with version 1. Size queries and painting use the decoded Data;
 * any other value gives zero sizes, an empty stored string or a plain white box.
 */
#include "richtext/model/object_kind_drawing.h"

#include "platform/core/stream.h"
#include "platform/draw/color.h"
#include "platform/draw/draw.h"
#include "richtext/model/object_kind_util.h"

namespace quibo {

String RichObjectTypeDrawingCls::GetTypeName(const Value&) const { return "Drawing"; }

Value RichObjectTypeDrawingCls::Read(const String& stored) const {
  StringStream s(stored);
  s.Get32(); // version: read and ignored
  int cx = s.Get32();
  int cy = s.Get32();
  Drawing drawing = LoadDrawing(s);
  // Any stream error, in the header or in the drawing, gives a Null value instead of a partial
  // drawing.
  if (s.IsError())
    return Value();
  // A stored size of (-5, 40) becomes (0, 40).
  return Value(Data(std::move(drawing), NonNegative(Size(cx, cy))));
}

String RichObjectTypeDrawingCls::Write(const Value& data) const {
  if (!data.Is<Data>())
    return String();
  const Data& d = data.To<Data>();
  StringStream s;
  s.Put32(1);
  s.Put32(d.size.cx);
  s.Put32(d.size.cy);
  StoreDrawing(s, d.drawing);
  return s.PickResult();
}

Size RichObjectTypeDrawingCls::GetPhysicalSizeNoContext(const Value& data) const {
  return data.Is<Data>() ? NonNegative(data.To<Data>().size) : Size(0, 0);
}

Size RichObjectTypeDrawingCls::GetPixelSizeNoContext(const Value& data) const {
  return data.Is<Data>() ? NonNegative(data.To<Data>().drawing.GetSize()) : Size(0, 0);
}

void RichObjectTypeDrawingCls::PaintNoContext(const Value& data, Draw& w, Size sz) const {
  w.DrawRect(0, 0, sz.cx, sz.cy, White());
  if (data.Is<Data>())
    w.DrawDrawing(Rect(sz), data.To<Data>().drawing);
}

RichObjectTypeDrawingCls& RichObjectTypeDrawingCls::Instance() {
  static RichObjectTypeDrawingCls kind;
  return kind;
}

} // namespace quibo
