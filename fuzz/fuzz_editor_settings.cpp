// The editor's settings record comes from a file in whatever folder the program starts in:
// any bytes must either load into values within their ranges, or change nothing. A loaded
// record must store and load back as the same values.
#include "editor/editor_settings.h"
#include "platform/core/fatal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  constexpr int kImageTypes = 1;
  MemReadStream in(data, size);
  EditorSettings st;
  st.zoom = 42;
  const EditorSettings start = st;
  if (!LoadEditorSettings(in, st, kImageTypes)) {
    if (!(st == start))
      Panic("a failed load changed the settings");
    return 0;
  }
  if (st.unit < 0 || st.unit >= EditorSettings::kUnitCount || st.zoom < EditorSettings::kMinZoom ||
      st.zoom > EditorSettings::kMaxZoom)
    Panic("a loaded value is out of range");
  StringStream out;
  StoreEditorSettings(out, st);
  MemReadStream again(out.GetResult());
  EditorSettings back;
  if (!LoadEditorSettings(again, back, kImageTypes) || !(back == st))
    Panic("stored settings do not load back");
  return 0;
}
