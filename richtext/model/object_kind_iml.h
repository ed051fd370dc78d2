// The "iml" kind: a named icon of a registered icon list ("List:Name"), stored as that
// text. Its sizes are the icon's pixels, used as dots.
#pragma once

#include "richtext/model/object.h"

namespace quibo {

class RichImlImage : public RichObjectType {
 public:
  String GetTypeName(const Value& data) const override;
  bool IsText() const override;
  Size GetPhysicalSizeNoContext(const Value& data) const override;
  Size GetPixelSizeNoContext(const Value& data) const override;
  void PaintNoContext(const Value& data, Draw& w, Size sz) const override;
  Image ToImage(int64 serial, const Value& data, Size sz, void* context) const override;

  static RichImlImage& Instance();
};

} // namespace quibo
