// Paragraph painting helpers: the maker of cached object images. RichPara::Paint and
// RichPara::PaintRun themselves are members of the paragraph (para.h).
#pragma once

#include "platform/core/text.h"
#include "platform/draw/image.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/model/para.h"

namespace quibo {

// Renders an object at a zoomed size for the image cache. The key (24 raw bytes) is the
// object's serial, the size and the context pointer, so copies of an object share it.
class RichObjectImageMaker {
public:
  RichObjectImageMaker(const RichObject& object, Size sz, void* context);
  String Key() const;
  Image Make() const;

private:
  RichObject object_;
  Size size_;
  void* context_;
};

// The object rendered at sz, through the image cache.
Image PaintObjectImage(const RichObject& object, Size sz, void* context);

} // namespace quibo
