// Packed paragraphs never leave the process, yet a damaged one must unpack to what can
// be read without reading out of bounds; what unpacks must pack again.
#include "richtext/model/object.h"
#include "richtext/model/para.h"
#include "richtext/model/para_pack.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  RichParaCacheClear();
  String packed(reinterpret_cast<const char*>(data), size);
  Array<RichObject> objects;
  RichPara::Format style;
  RichPara para;
  para.Unpack(packed, objects, style);
  Array<RichObject> out;
  para.Pack(style, out);
  return 0;
}
