/*
 * Holds one lent replay function in an atomic pointer; ReplayJpeg calls whichever was set last and
 * does nothing while it is null.
 */
#include "platform/draw/jpeg_replay.h"

#include <atomic>

namespace quibo {

namespace {

std::atomic<JpegReplay> lent_replay{nullptr};

} // namespace

void SetJpegReplay(JpegReplay replay) { lent_replay = replay; }

void ReplayJpeg(Draw& w, const Rect& r, const String& jpeg) {
  if (JpegReplay replay = lent_replay)
    replay(w, r, jpeg);
}

} // namespace quibo
