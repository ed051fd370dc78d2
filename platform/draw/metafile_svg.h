// Windows metafiles as SVG, made by the metafile helper (quibo-metafile, of
// platform/metafile/) in a jailed process of its own, never in this one: the bytes go to
// its input, the SVG comes from its output, and a helper that fails, runs out of its
// limits or takes longer than kMetafileHelperTimeoutMs gives no SVG. Answers are kept
// by the picture's bytes (not by the size it is painted at), failures too, so a repaint
// or a zoom never starts the helper again.
//
// A thread that must not wait (the GUI thread, SetMetafileNoWaitThread) is answered at
// once: a picture not converted yet is pending, its conversion runs beside, and the ready
// hook is called when it ends, so that the windows paint it then.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/text.h"
#include "platform/draw/geometry.h"
#include "platform/draw/image.h"

namespace quibo {

// The helper is stopped after this long.
constexpr int kMetafileHelperTimeoutMs = 5000;

struct MetafileSvg {
  enum State { kReady, kPending, kFailed };
  State state = kFailed;
  std::shared_ptr<const String> svg; // set when ready
};

// The SVG of the metafile bytes: from the cache, else made now; on the no-wait thread
// pending instead of made.
MetafileSvg GetMetafileSvg(std::string_view bytes);

// The calling thread never waits for the helper from now on (off: every thread waits).
void SetMetafileNoWaitThread(bool on = true);
// Called (on the thread that ran the helper) whenever a conversion has ended.
void SetMetafileReadyHook(std::function<void()> hook);

// The helper program: the one set here, else quibo-metafile beside this program, else
// the one this build made. A test may point it elsewhere; empty restores the search.
void SetMetafileHelperPath(const String& path);
String GetMetafileHelperPath();

// Forgets every answer (tests, and a helper that was replaced).
void ClearMetafileSvgCache();

class Draw;
// Draws the metafile's SVG scaled into r as vectors where the target keeps them: a PDF
// (paths, text and images, stored once per document), or a recording of a page to print,
// which keeps the bytes for the target it is replayed on (ReplayMetafile) and leaves the
// conversion to that. False where the target takes pixels or, on a PDF, there is no SVG:
// the caller paints as on the screen.
bool DrawMetafileVectors(Draw& w, const Rect& r, std::string_view bytes);
// A recorded metafile drawn: as vectors where the target keeps them, else as pixels, and
// as the frame that stands for a picture where it has no SVG.
void ReplayMetafile(Draw& w, const Rect& r, std::string_view bytes);

} // namespace quibo
