#include "app/document_commands.h"

#include "formats/document_io.h"
#include "formats/qtf_escape.h"
#include "platform/core/file.h"

#include <cerrno>

namespace quibo {

DocumentKind DocumentKindForFile(std::string_view path) {
  return DocumentKindOf(path).value_or(DocumentKind::kPlainText);
}

String WithExtension(const String& path, const char* ext) {
  // As GetFileExt has it: the dot that starts a hidden file's name starts no extension.
  return path.substr(0, path.size() - GetFileExt(path).size()) + ext;
}

bool IsRtfFile(std::string_view path) { return DocumentKindForFile(path) == DocumentKind::kRtf; }

std::optional<String> ReadDocumentFile(const String& path, int* error, FileStamp* stamp) {
  return LoadFile(path, kMaxDocumentBytes, error, stamp);
}

String FileNameQtf(const String& path) { return "[* " + EscapeQtf(DisplayFileName(path).c_str()) + "]"; }

String FileErrorQtf(const char* action, const String& path, int error) {
  String reason = error == EINVAL ? String("Not a regular file") : ErrorText(error);
  return "Error " + String(action) + " the file " + FileNameQtf(path) + "!&" + EscapeQtf(reason.c_str()) +
         ".";
}

namespace {

// Whether the bytes hold anything but blanks, and then whether they begin as RTF does: a
// byte order mark or blank lines may stand before the RTF group.
std::optional<bool> StartsAsRtf(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark))
    bytes.remove_prefix(kUtf8ByteOrderMark.size());
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos)
    return std::nullopt;
  return LooksLikeRtf(bytes.substr(start));
}

} // namespace

bool IsRtfNameOverOtherBytes(const String& path, std::string_view bytes) {
  return IsRtfFile(path) && StartsAsRtf(bytes) == false;
}

bool IsRtfUnderOtherName(const String& path, std::string_view bytes) {
  return !IsRtfFile(path) && StartsAsRtf(bytes) == true;
}

namespace {

// The document of a file's bytes by its name, through the decoder, which takes the bytes over
// so that they are freed once read. An ".rtf" name over other bytes (IsRtfNameOverOtherBytes)
// is read as plain text, and `other_kind` says so.
DecodedDocument DecodeFileBytes(const String& path, String&& bytes, bool no_page_breaks,
                                bool* other_kind = nullptr, bool* rtf_under_other_name = nullptr) {
  const bool other = IsRtfNameOverOtherBytes(path, bytes);
  const bool rtf = IsRtfUnderOtherName(path, bytes);
  if (other_kind)
    *other_kind = other;
  if (rtf_under_other_name)
    *rtf_under_other_name = rtf;
  DocumentKind kind = other ? DocumentKind::kPlainText : rtf ? DocumentKind::kRtf : DocumentKindForFile(path);
  DecodeOptions options;
  if (kind == DocumentKind::kRtf) {
    options.remove_rtf_page_breaks = no_page_breaks;
    options.rtf_tabs_as_words = true;
  }
  return DecodeDocumentTakingBytes(std::move(bytes), kind, options);
}

} // namespace

RichText DocumentFromBytes(const String& path, String bytes, bool no_page_breaks) {
  return std::move(DecodeFileBytes(path, std::move(bytes), no_page_breaks).doc);
}

LoadedDocument LoadDocumentFile(const String& path, bool no_page_breaks) {
  if (document_work_hook)
    document_work_hook();
  LoadedDocument loaded;
  std::optional<String> bytes = ReadDocumentFile(path, &loaded.error, &loaded.stamp);
  if (!bytes)
    return loaded;
  loaded.read = true;
  // A word processor's file from elsewhere (.docx, .odt, .doc, whatever its name says) is
  // the converter's to read; as text it would be a screen of binary.
  loaded.office_container = LooksLikeOfficeContainer(*bytes);
  if (loaded.office_container)
    return loaded;
  // The decoded document is the editor's as it is: it holds what a QTF round trip keeps.
  DecodedDocument decoded = DecodeFileBytes(path, std::move(*bytes), no_page_breaks, &loaded.other_kind,
                                            &loaded.rtf_under_other_name);
  loaded.text_left_out = !decoded.faithful;
  loaded.left_out = decoded.left_out;
  loaded.text_form = decoded.form;
  loaded.doc = std::move(decoded.doc);
  return loaded;
}

String DocumentBytesForSave(const String& path, const RichText& doc, const TextForm& text_form, bool rtf) {
  return EncodeDocument(doc, rtf ? DocumentKind::kRtf : DocumentKindForFile(path), text_form);
}

} // namespace quibo
