// RTF comes from other programs and from the clipboard: any bytes must read to a
// document, which must then write as QTF and read back without a fault.
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "richtext/model/richtext.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  std::string_view rtf(reinterpret_cast<const char*>(data), size);
  RichText doc = ParseRTF(rtf);
  ParseQTF(RichTextToQtf(doc));
  return 0;
}
