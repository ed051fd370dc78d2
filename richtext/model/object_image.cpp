/*
 * Paints a callback into a new image of size sz, over paper unless it is Null; non-positive or
 * disallowed sizes return an empty image before any surface is made.
 */
#include "richtext/model/object_image.h"

#include "platform/draw/image_draw.h"

namespace quibo {

Image RenderObjectImage(Size sz, Color paper, const std::function<void(Draw&)>& paint) {
  if (sz.cx <= 0 || sz.cy <= 0 || !IsImageSizeAllowed(sz.cx, sz.cy))
    return Image();
  ImageAnyDraw w(sz); // transparent where nothing is painted
  if (!IsNull(paper))
    w.DrawRect(0, 0, sz.cx, sz.cy, paper);
  paint(w);
  return w.GetImage();
}

} // namespace quibo
