// A drawing target that takes picture files as they are, scaled into r, instead of their
// pixels: a PDF embeds a JPEG's bytes and a plain PNG's compressed rows and draws a
// metafile's SVG as vectors, a recording of a page keeps them for the target it is
// replayed on. Code that draws a picture file
// asks the target for this first (a cross-cast from Draw), so that platform/draw knows
// no target above it.
#pragma once

#include <string_view>

#include "platform/core/text.h"
#include "platform/draw/geometry.h"

namespace quibo {

class PictureFileTarget {
 public:
  // JPEG bytes of a picture of pixels; false where this target decodes them after all.
  virtual bool DrawJpegFile(const Rect& r, const String& jpeg, Size pixels) = 0;
  // PNG bytes of a picture drawn whole, at no fewer dots than its pixels; false where
  // this target takes its pixels (it is then decoded and drawn as an image).
  virtual bool DrawPngFile(const Rect& r, const String& png) = 0;
  // Metafile bytes; false where this target takes the metafile's pixels.
  virtual bool DrawMetafileFile(const Rect& r, std::string_view bytes) = 0;

 protected:
  ~PictureFileTarget() = default;
};

} // namespace quibo
