// Paragraph painting helpers: the maker of cached object images, and the painting of
// a laid-out paragraph (para_geometry.h) that RichPara::Paint (para.h) and a long
// paragraph kept packed share.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/image.h"
#include "platform/draw/image_cache.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/layout/para_geometry.h"
#include "richtext/model/para.h"

namespace quibo {

// Renders an object at a zoomed size for the platform's image cache. The key (24 raw
// bytes) is the object's serial, the size and the context pointer, so copies of an
// object share the rendering and a changed object (new serial) makes a new one.
class RichObjectImageMaker : public ImageMaker {
 public:
  RichObjectImageMaker(const RichObject& object, Size sz, void* context);
  String Key() const override;
  Image Make() const override;

 private:
  RichObject object_;
  Size size_;
  void* context_;
};

// The object rendered at sz, from the image cache or made now and kept there.
Image PaintObjectImage(const RichObject& object, Size sz, void* context);

// Paints the paragraph from rc's position (which it moves past the paragraph), as
// RichPara::Paint does.
void PaintLaidOut(const LaidOutPara& para, PageDraw& pw, RichLayoutContext& rc, const PaintInfo& pi,
                  const RichPara::Number& n, const BitSet& spellerror, bool baselevel);

} // namespace quibo
