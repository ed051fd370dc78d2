// RTF comes from other programs and from the clipboard: any bytes must read to a
// document, which must then write as QTF and read back without a fault. The application
// opens RTF files through the rewrites of DecodeOptions, so they read any bytes too.
#include "formats/document_io.h"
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
  DecodeOptions rewrites;
  rewrites.remove_rtf_page_breaks = true;
  rewrites.rtf_tabs_as_words = true;
  DecodeDocument(rtf, DocumentKind::kRtf, rewrites);
  return 0;
}
