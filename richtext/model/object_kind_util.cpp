#include "richtext/model/object_kind_util.h"

#include <algorithm>
#include <climits>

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

Size NonNegative(Size sz) { return Size(std::max(sz.cx, 0), std::max(sz.cy, 0)); }

Size AtMostFourTimes(Size sz, Size pixels) {
  auto side = [](int s, int px) {
    return int(std::clamp<int64>(std::min<int64>(s, int64(px) * 4), 0, INT_MAX));
  };
  return Size(side(sz.cx, pixels.cx), side(sz.cy, pixels.cy));
}

void PaintObjectPlaceholder(Draw& w, Size sz, const String& text) {
  w.DrawRect(0, 0, sz.cx, sz.cy, SFaceColor());
  DrawFrame(w, Rect(sz), STextColor());
  w.DrawText(2, 2, text, StandardFont(), DefaultInk());
}

} // namespace quibo
