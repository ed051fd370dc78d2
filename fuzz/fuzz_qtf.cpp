// QTF comes from files and the clipboard: any bytes must parse to a document, and the
// document must write back and parse again without a fault.
#include "formats/qtf_writer.h"
#include "richtext/model/richtext.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  std::string_view qtf(reinterpret_cast<const char*>(data), size);
  RichText doc = ParseQTF(qtf);
  String again = RichTextToQtf(doc);
  ParseQTF(again);
  return 0;
}
