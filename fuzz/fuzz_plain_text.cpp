// Text files come from anywhere: any bytes must give a document, and the document reads
// back the same or says it did not. Bytes read with nothing left out, written in the form
// they were read with (encoding, line end), read back as the same text with the same page
// breaks, in the same form, again with nothing left out, and write the same bytes again.
#include "formats/document_io.h"
#include "formats/plain_text.h"
#include "platform/core/text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const DecodedDocument read = DecodeDocument(bytes, DocumentKind::kPlainText);
  if (!read.left_out.empty())
    return 0; // it said so
  const String written = EncodeDocument(read.doc, DocumentKind::kPlainText, read.form);
  const DecodedDocument again = DecodeDocument(written, DocumentKind::kPlainText);
  auto text = [](const RichText& doc) { return DocumentPlainText(doc, LineEnd::kLf, PageBreaks::kFormFeed); };
  if (!again.left_out.empty() || again.form != read.form || text(again.doc) != text(read.doc) ||
      EncodeDocument(again.doc, DocumentKind::kPlainText, again.form) != written)
    std::abort();
  return 0;
}
