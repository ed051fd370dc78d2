/*
 * Works on a buffer copy, matching pixels by red, green and blue only.
 */
#include "platform/draw/image_ops.h"

namespace quibo {

Image MakeColorTransparent(const Image& img, Color c) {
  if (img.IsEmpty())
    return img;
  ImageBuffer b = img.ToBuffer();
  for (RGBA& p : b)
    if (p.r == c.GetR() && p.g == c.GetG() && p.b == c.GetB())
      p.a = 0;
  return Image(std::move(b));
}

} // namespace quibo
