/*
 * Maps file names to document kinds, checks the leading bytes for RTF and for two fixed container
 * signatures, and turns bytes into a RichText and back. OpenDocumentBytes runs the whole path: the
 * kind by extension, FindKind checking the bytes against it, then DecodeDocumentTakingBytes, which
 * applies the optional RTF rewrites before DecodeRewritten parses with the kind's reader.
 * DecodeDocument does the same for borrowed bytes and copies them only when an RTF rewrite is
 * asked for. EncodeDocument writes a document in a kind, plain text following a TextForm's line
 * ends and encoding.
 */
#include "formats/document_io.h"

#include "formats/plain_text.h"
#include "formats/plain_text_read.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_rewrite.h"
#include "formats/rtf_writer.h"
#include "platform/core/file.h"

namespace quibo {

// The match is on the lower-cased extension, so "A.RTF" is RTF; an unknown or missing extension
// gives nullopt.
std::optional<DocumentKind> DocumentKindOf(std::string_view file_name) {
  static const struct {
    std::string_view ext;
    DocumentKind kind;
  } kinds[] = {
      {".qtf", DocumentKind::kQtf}, {".mtf", DocumentKind::kQtf},       {".qzx", DocumentKind::kQtf},
      {".rtf", DocumentKind::kRtf}, {".txt", DocumentKind::kPlainText},
  };
  const String ext = LowerExtension(file_name);
  for (const auto& k : kinds)
    if (ext == k.ext)
      return k.kind;
  return std::nullopt;
}

// Unknown extensions fall back to plain text.
DocumentKind DocumentKindForFile(std::string_view file_name) {
  return DocumentKindOf(file_name).value_or(DocumentKind::kPlainText);
}

// For example "{ \n\rtf1" passes, while a lone "{" or "{abc" fails, since the four characters
// after the blanks must be "\rtf".
bool LooksLikeRtf(std::string_view bytes) {
  if (!bytes.starts_with('{'))
    return false;
  // The reader passes blanks and line ends between the brace and the first control word.
  std::size_t word = bytes.find_first_not_of(" \t\r\n", 1);
  return word != std::string_view::npos && bytes.substr(word, 4) == "\\rtf";
}

bool LooksLikeOfficeContainer(std::string_view bytes) {
  using namespace std::string_view_literals;
  return bytes.starts_with("PK\x03\x04"sv) || bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv);
}

namespace {

DecodedDocument DecodeRewritten(std::string_view bytes, DocumentKind kind) {
  DecodedDocument result;
  // The size check runs before any reader, and an input at or above the limit gives a result with
  // only the error set.
  if (bytes.size() >= kMaxDecodeBytes) {
    result.error = "The document is too large to read.";
    return result;
  }
  switch (kind) {
    case DocumentKind::kQtf: result.doc = ParseQTF(bytes); break;
    case DocumentKind::kRtf: {
      RtfLeftOut left_out;
      result.doc = ParseRTF(bytes, &left_out);
      result.left_out = DescribeLeftOut(left_out);
      break;
    }
    case DocumentKind::kPlainText: {
      PlainTextFile text = ReadPlainText(bytes);
      result.doc = std::move(text.doc);
      result.form = text.form;
      result.left_out = std::move(text.left_out);
      break;
    }
  }
  return result;
}

bool RewritesRtf(DocumentKind kind, const DecodeOptions& options) {
  return kind == DocumentKind::kRtf && (options.remove_rtf_page_breaks || options.rtf_tabs_as_words);
}

// In place, so that the bytes are not copied again.
void RewriteRtf(String& rtf, const DecodeOptions& options) {
  if (options.remove_rtf_page_breaks)
    RemoveRtfPageBreaks(rtf);
  if (options.rtf_tabs_as_words)
    NormalizeRtfTabs(rtf);
}

} // namespace

// Without a rewrite the borrowed bytes go straight to the reader; with one they are copied once
// into a String that the rewrites change in place.
DecodedDocument DecodeDocument(std::string_view bytes, DocumentKind kind, const DecodeOptions& options) {
  if (!RewritesRtf(kind, options))
    return DecodeRewritten(bytes, kind);
  String rtf(bytes);
  RewriteRtf(rtf, options);
  return DecodeRewritten(rtf, kind);
}

// Taking ownership lets the rewrites work on the caller's buffer with no copy.
DecodedDocument DecodeDocumentTakingBytes(String&& bytes, DocumentKind kind, const DecodeOptions& options) {
  String owned = std::move(bytes);
  if (RewritesRtf(kind, options))
    RewriteRtf(owned, options);
  return DecodeRewritten(owned, kind);
}

namespace {

// Whether the bytes hold anything but blanks, and then whether they begin as RTF does: a
// byte order mark or blank lines may stand before the RTF group.
std::optional<bool> StartsAsRtf(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark))
    bytes.remove_prefix(kUtf8ByteOrderMark.size());
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  // Empty or all-blank bytes give nullopt, which equals neither true nor false in FindKind, so
  // such a file keeps its kind by name.
  if (start == std::string_view::npos)
    return std::nullopt;
  return LooksLikeRtf(bytes.substr(start));
}

// The container check comes first and wins over the name; after it, content that starts as RTF is
// read as RTF whatever the name, and a .rtf name whose content does not is read as plain text.
FoundKind FindKind(DocumentKind by_name, std::string_view bytes) {
  if (LooksLikeOfficeContainer(bytes))
    return FoundKind::kOfficeContainer;
  const std::optional<bool> rtf = StartsAsRtf(bytes);
  if (by_name != DocumentKind::kRtf && rtf == true)
    return FoundKind::kRtfUnderOtherName;
  if (by_name == DocumentKind::kRtf && rtf == false)
    return FoundKind::kOtherUnderRtfName;
  return FoundKind::kByName;
}

} // namespace

OpenedDocument OpenDocumentBytes(std::string_view file_name, String&& bytes, const DecodeOptions& options) {
  const DocumentKind by_name = DocumentKindForFile(file_name);
  const FoundKind found = FindKind(by_name, bytes);
  // A container is not decoded; the result carries an empty decoded document together with the
  // found kind and the kind by name.
  if (found == FoundKind::kOfficeContainer)
    return {{}, found, by_name};
  const DocumentKind kind = found == FoundKind::kRtfUnderOtherName   ? DocumentKind::kRtf
                            : found == FoundKind::kOtherUnderRtfName ? DocumentKind::kPlainText
                                                                     : by_name;
  return {DecodeDocumentTakingBytes(std::move(bytes), kind, options), found, kind};
}

String EncodeDocument(const RichText& doc, DocumentKind kind, const TextForm& form) {
  switch (kind) {
    case DocumentKind::kQtf: return RichTextToQtf(doc);
    case DocumentKind::kRtf: return EncodeRTF(doc);
    case DocumentKind::kPlainText:
      return EncodeText(DocumentPlainText(doc, form.line_end, PageBreaks::kFormFeed), form.encoding);
  }
  // Reached only when kind holds a value outside the enumerators; the result is then an empty
  // string.
  return String();
}

} // namespace quibo
