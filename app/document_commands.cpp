#include "app/document_commands.h"

#include "formats/document_io.h"
#include "formats/qtf_escape.h"
#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "platform/core/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quibo {

namespace {
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
} // namespace

String LowerExtension(std::string_view path) {
  std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos)
    return String();
  return ToLowerAscii(String(name.substr(dot)));
}

String WithExtension(const String& path, const char* ext) {
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  if (dot == String::npos || (slash != String::npos && dot < slash))
    return path + ext;
  return path.substr(0, dot) + ext;
}

bool IsRtfFile(std::string_view path) { return LowerExtension(path) == ".rtf"; }
bool IsMtfFile(std::string_view path) { return LowerExtension(path) == ".mtf"; }
bool IsQzxFile(std::string_view path) { return LowerExtension(path) == ".qzx"; }

std::optional<String> ReadDocumentFile(const String& path, int* error, FileStamp* stamp) {
  return LoadFile(path, kMaxDocumentBytes, error, stamp);
}

String FileNameQtf(const String& path) { return "[* " + EscapeQtf(DisplayFileName(path).c_str()) + "]"; }

String FileErrorQtf(const char* action, const String& path, int error) {
  String reason = error == EINVAL ? String("Not a regular file") : ErrorText(error);
  return "Error " + String(action) + " the file " + FileNameQtf(path) + "!&" + EscapeQtf(reason.c_str()) +
         ".";
}

bool IsRtfNameOverOtherBytes(const String& path, std::string_view bytes) {
  if (!IsRtfFile(path))
    return false;
  // A byte order mark or blank lines may stand before the RTF group.
  if (bytes.starts_with(kUtf8ByteOrderMark))
    bytes.remove_prefix(kUtf8ByteOrderMark.size());
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && !LooksLikeRtf(bytes.substr(start));
}

bool IsOfficeContainerFile(const String& path) {
  // Without blocking: a FIFO or a device is no document, and the reader says so later.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat st;
  char head[8];
  ssize_t n = 0;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    n = read(fd, head, sizeof head);
  close(fd);
  return n > 0 && LooksLikeOfficeContainer(std::string_view(head, std::size_t(n)));
}

namespace {

// The bytes of a file that is not QTF, read by its name as RTF or plain text. Takes the
// bytes over, so that they are freed once read.
DecodedDocument DecodeRtfOrText(const String& path, String&& bytes, bool no_page_breaks) {
  if (IsRtfFile(path) && !IsRtfNameOverOtherBytes(path, bytes)) {
    DecodeOptions options;
    options.remove_rtf_page_breaks = no_page_breaks;
    options.rtf_tabs_as_words = true;
    return DecodeDocumentTakingBytes(std::move(bytes), DocumentKind::kRtf, options);
  }
  return DecodeDocumentTakingBytes(std::move(bytes), DocumentKind::kPlainText);
}

} // namespace

RichText DocumentFromBytes(const String& path, String bytes, bool no_page_breaks) {
  if (IsMtfFile(path) || IsQzxFile(path))
    return ParseQTF(bytes);
  return std::move(DecodeRtfOrText(path, std::move(bytes), no_page_breaks).doc);
}

String DocumentQtfFromBytes(const String& path, const String& bytes, bool no_page_breaks) {
  if (IsMtfFile(path) || IsQzxFile(path))
    return bytes;
  return RichTextToQtf(DocumentFromBytes(path, bytes, no_page_breaks));
}

LoadedDocument LoadDocumentFile(const String& path, bool no_page_breaks) {
  if (document_work_hook)
    document_work_hook();
  LoadedDocument loaded;
  std::optional<String> bytes = ReadDocumentFile(path, &loaded.error, &loaded.stamp);
  if (!bytes)
    return loaded;
  loaded.read = true;
  loaded.other_kind = IsRtfNameOverOtherBytes(path, *bytes);
  if (IsMtfFile(path) || IsQzxFile(path)) {
    loaded.doc = ParseQTF(*bytes);
    return loaded;
  }
  // The decoded document is the editor's as it is: it holds what a QTF round trip keeps.
  DecodedDocument decoded = DecodeRtfOrText(path, std::move(*bytes), no_page_breaks);
  loaded.text_left_out = !decoded.faithful;
  loaded.encoding = decoded.encoding;
  loaded.doc = std::move(decoded.doc);
  return loaded;
}

String DocumentBytesForSave(const String& path, const RichText& doc, TextEncoding encoding) {
  if (IsRtfFile(path))
    return EncodeDocument(doc, DocumentKind::kRtf);
  if (IsMtfFile(path) || IsQzxFile(path))
    return EncodeDocument(doc, DocumentKind::kQtf);
  return EncodeDocument(doc, DocumentKind::kPlainText, encoding);
}

} // namespace quibo
