// Rendering an object's painting into an image of its size.
#pragma once

#include <functional>

#include "platform/draw/color.h"
#include "platform/draw/draw.h"
#include "platform/draw/geometry.h"
#include "platform/draw/image.h"

namespace quibo {

// An image of size sz: filled with paper unless paper is Null (then transparent),
// then painted by paint. An empty size gives an empty image.
Image RenderObjectImage(Size sz, Color paper, const std::function<void(Draw&)>& paint);

} // namespace quibo
