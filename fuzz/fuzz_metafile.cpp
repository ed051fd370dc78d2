// The metafile helper's road for outside bytes: our record walk, then libwmf or
// libemf2svg, as the helper runs them (here without its jail, so that a fault shows).
// Every input gives SVG text or nothing. Inputs are kept small: the converters' cost
// grows faster than their input (the helper's limits end such pictures), and the fuzzer
// looks for faults, not for slowness.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/metafile/metafile_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024)
    return 0;
  std::string svg = quibo::MetafileToSvg(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!svg.empty() && svg.find("<svg") == std::string::npos)
    __builtin_trap();
  return 0;
}
