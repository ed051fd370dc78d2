// Text files come from anywhere: any bytes must give a document. Text without control
// characters and without a byte-order mark reads back as the same text (as plain text
// shows it), with the same encoding and line end, once it is written in the form it was
// read with.
#include "formats/document_io.h"
#include "formats/plain_text.h"
#include "platform/core/text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Control characters (TAB and the line ends aside) are left out when read, and a mark
// begins the text the document would then hold: neither comes back as it was.
bool ReadsBackWhole(std::string_view bytes) {
  using namespace quibo;
  for (std::string_view mark : {kUtf8ByteOrderMark, kUtf16LeByteOrderMark, kUtf16BeByteOrderMark})
    if (bytes.starts_with(mark))
      return false;
  return std::none_of(bytes.begin(), bytes.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n';
  });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const DecodedDocument read = DecodeDocument(bytes, DocumentKind::kPlainText);
  const String written = EncodeDocument(read.doc, DocumentKind::kPlainText, read.form);
  const DecodedDocument again = DecodeDocument(written, DocumentKind::kPlainText);
  if (ReadsBackWhole(bytes) &&
      (DocumentPlainText(again.doc) != DocumentPlainText(read.doc) || again.form != read.form))
    std::abort();
  return 0;
}
