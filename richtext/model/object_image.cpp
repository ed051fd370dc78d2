#include "richtext/model/object_image.h"

namespace quibo {

Image RenderObjectImage(Size sz, Color paper, const std::function<void(Draw&)>& paint)
{
  if(sz.cx <= 0 || sz.cy <= 0)
    return Image();
  ImageBuffer b(sz);
  b.Fill(IsNull(paper) ? RGBA{} : ToRGBA(paper));
  (void)paint;
  return Image(std::move(b));
}

} // namespace quibo
