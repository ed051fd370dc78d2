#include "formats/document_io.h"

#include "formats/plain_text.h"
#include "formats/qtf_escape.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_rewrite.h"
#include "formats/rtf_writer.h"
#include "platform/core/file.h"

namespace quibo {

std::optional<DocumentKind> DocumentKindOf(std::string_view file_name) {
  String ext = ToLowerAscii(GetFileExt(String(file_name)));
  if (ext == ".qtf" || ext == ".mtf")
    return DocumentKind::kQtf;
  if (ext == ".rtf")
    return DocumentKind::kRtf;
  if (ext == ".txt")
    return DocumentKind::kPlainText;
  return std::nullopt;
}

bool LooksLikeRtf(std::string_view bytes) {
  if (!bytes.starts_with('{'))
    return false;
  // The reader passes blanks and line ends between the brace and the first control word.
  std::size_t word = bytes.find_first_not_of(" \t\r\n", 1);
  return word != std::string_view::npos && bytes.substr(word, 4) == "\\rtf";
}

DecodedDocument DecodeDocument(std::string_view bytes, DocumentKind kind, const DecodeOptions& options) {
  DecodedDocument result;
  String rtf;
  if (kind == DocumentKind::kRtf && (options.remove_rtf_page_breaks || options.rtf_tabs_as_words)) {
    rtf = options.remove_rtf_page_breaks ? RemoveRtfPageBreaks(bytes) : String(bytes);
    if (options.rtf_tabs_as_words)
      rtf = NormalizeRtfTabs(rtf);
    bytes = rtf;
  }
  if (bytes.size() >= kMaxDecodeBytes) {
    result.error = "The document is too large to read.";
    return result;
  }
  switch (kind) {
    case DocumentKind::kQtf: result.doc = ParseQTF(bytes); break;
    case DocumentKind::kRtf: result.doc = ParseRTF(bytes); break;
    case DocumentKind::kPlainText: {
      DecodedText text = DecodeText(bytes);
      result.encoding = text.encoding;
      result.faithful = text.faithful;
      result.doc = ParseQTF(EscapeQtfWithTabs(text.text.c_str()));
      break;
    }
  }
  return result;
}

String EncodeDocument(const RichText& doc, DocumentKind kind, TextEncoding encoding) {
  switch (kind) {
    case DocumentKind::kQtf: return RichTextToQtf(doc);
    case DocumentKind::kRtf: return EncodeRTF(doc);
    case DocumentKind::kPlainText: return EncodeText(DocumentPlainText(doc), encoding);
  }
  return String();
}

} // namespace quibo
