// The settings files come from whatever folder the program starts in: the ini text must
// read into switches and a placed rectangle, and the cfg frame with its placement record
// must be refused or read, without faults either way.
#include "app/ini_settings.h"
#include "app/window_placement.h"
#include "platform/core/stream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  const Rect work = RectC(0, 0, 1280, 1024);
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  IniSettings ini = ParseIniSettings(bytes);
  Rect placed = PlaceFromIni(IniWindowRect(ini["LEFT"], ini["TOP"], ini["WIDTH"], ini["HEIGHT"]), work);
  if (!placed.Intersects(work))
    __builtin_trap();
  IniText(ini);
  WindowPlacement p;
  LoadFromString(String(bytes), [&p](Stream& s) {
    int version = 0;
    s.Pack(version);
    SerializePlacement(s, p);
  });
  PlacementToRestore(p, work);
  return 0;
}
