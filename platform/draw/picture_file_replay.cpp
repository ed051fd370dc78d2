/*
 * Holds the JPEG replay and the PNG replay in atomic function pointers that the Set functions
 * replace. Each Replay function reads the pointer once and calls it, and draws nothing when no
 * replay is set.
 */
#include "platform/draw/picture_file_replay.h"

#include <atomic>

namespace quibo {

namespace {

std::atomic<PictureFileReplay> lent_jpeg{nullptr};
std::atomic<PictureFileReplay> lent_png{nullptr};

} // namespace

void SetJpegReplay(PictureFileReplay replay) { lent_jpeg = replay; }
void SetPngReplay(PictureFileReplay replay) { lent_png = replay; }

void ReplayJpeg(Draw& w, const Rect& r, const String& jpeg) {
  // The pointer is loaded once, so a replay set at the same time cannot change between the test
  // and the call.
  if (PictureFileReplay replay = lent_jpeg)
    replay(w, r, jpeg);
}

void ReplayPng(Draw& w, const Rect& r, const String& png) {
  if (PictureFileReplay replay = lent_png)
    replay(w, r, png);
}

} // namespace quibo
