// Start-up of the rich-text package: the built-in object kinds and field kinds are
// registered once, before any registry is read. The registries call RichTextInitHook
// on first use, so the order holds even where the static start-up below is not linked
// in (a static library drops unreferenced units).
#include <mutex>

#include "platform/codecs/image_codecs.h"
#include "richtext/model/object.h"
#include "richtext/model/object_kinds.h"
#include "richtext/model/para.h"

namespace quibo {

namespace {

// True on the thread that is running the package start-up, whose own registrations
// must not wait for the start-up to finish.
thread_local bool starting_package = false;

void InitRichTextPackage() {
  RegisterPNGRaster();
  RegisterDrawingObjectKinds(); // "Drawing", "PING"
  RegisterImageObjectKinds();   // "image", "PNG", "rawimage", "iml"
  RichPara::RegisterField<RichNumberField>("VALUE");
}

[[maybe_unused]] const bool package_started = (RichTextInitHook(), true);

} // namespace

void RichTextInitHook() {
  static std::once_flag once;
  if (starting_package)
    return;
  std::call_once(once, [] {
    starting_package = true;
    InitRichTextPackage();
    starting_package = false;
  });
}

} // namespace quibo
