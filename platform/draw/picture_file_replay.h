// How a recorded JPEG or PNG file is replayed on a target that does not keep its bytes:
// the image decoders (platform/codecs, which stand on this library) lend theirs as the
// program is loaded; without them a recorded picture file draws nothing.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/geometry.h"

namespace quibo {

class Draw;

using PictureFileReplay = void (*)(Draw& w, const Rect& r, const String& bytes);
void SetJpegReplay(PictureFileReplay replay);
void SetPngReplay(PictureFileReplay replay);
// The JPEG bytes drawn scaled into r through the replay lent.
void ReplayJpeg(Draw& w, const Rect& r, const String& jpeg);
// The PNG bytes drawn scaled into r through the replay lent.
void ReplayPng(Draw& w, const Rect& r, const String& png);

} // namespace quibo
