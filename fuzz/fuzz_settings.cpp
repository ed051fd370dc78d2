// The settings file comes from whatever folder the program starts in: the ini text must
// read into switches and a placed rectangle without faults. (The cfg frame's placement
// record is the window's own; damaged records are covered by the platform's window tests.)
#include "app/ini_settings.h"
#include "app/window_placement.h"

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
  return 0;
}
