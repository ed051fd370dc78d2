// How a recorded JPEG file is replayed on a target that does not keep its bytes: the
// image decoders (platform/codecs, which stand on this library) lend theirs as the
// program is loaded; without them a recorded JPEG draws nothing.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/geometry.h"

namespace quibo {

class Draw;

using JpegReplay = void (*)(Draw& w, const Rect& r, const String& jpeg);
void SetJpegReplay(JpegReplay replay);
// The JPEG bytes drawn scaled into r through the replay lent.
void ReplayJpeg(Draw& w, const Rect& r, const String& jpeg);

} // namespace quibo
