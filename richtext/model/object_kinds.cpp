/*
 * Registers each built-in object kind under its stored name, bound to that kind's static instance;
 * the drawing and image groups register through separate calls.
 */
#include "richtext/model/object_kinds.h"

#include "richtext/model/object_kind_drawing.h"
#include "richtext/model/object_kind_image.h"
#include "richtext/model/object_kind_iml.h"
#include "richtext/model/object_kind_png.h"
#include "richtext/model/object_kind_rawimage.h"

namespace quibo {

void RegisterDrawingObjectKinds() {
  RichObject::Register("Drawing", &RichObjectTypeDrawingCls::Instance());
  RichObject::Register("PING", &RichObjectTypePNGCls::Instance());
}

void RegisterImageObjectKinds() {
  RichObject::Register("image", &RichImage::Instance());
  RichObject::Register("PNG", &RichPNG::Instance());
  RichObject::Register("rawimage", &RichRawImage::Instance());
  RichObject::Register("iml", &RichImlImage::Instance());
}

} // namespace quibo
