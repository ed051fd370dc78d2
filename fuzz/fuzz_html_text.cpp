// HTML comes from other programs through the clipboard and drops: any bytes must give a
// text without a fault.
#include "formats/html_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quibo::HtmlToText(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
