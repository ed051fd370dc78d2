// The file side of the document commands, without the window: which format a file name
// stands for, reading a file into the document the editor takes, and the bytes a document
// is saved as. The extension decides the format, by formats' one table (DocumentKindOf:
// ".rtf" RTF; ".qtf", ".mtf" and ".qzx" QTF); any other name is plain text, except that
// bytes that begin as RTF does are RTF whatever the name (a ".doc" that holds RTF).
#pragma once

#include "formats/document_io.h"
#include "formats/text_encoding.h"
#include "platform/core/file.h"
#include "platform/core/text.h"
#include "richtext/model/richtext.h"

#include <functional>
#include <optional>
#include <string_view>

namespace quibo {

// Files larger than this are refused instead of read.
constexpr int64 kMaxDocumentBytes = int64(256) << 20;

// The format the document commands read and write a file in: DocumentKindOf, else plain text.
DocumentKind DocumentKindForFile(std::string_view path);
bool IsRtfFile(std::string_view path);
// The path with the extension of its last component replaced by (or, without one, given) ext.
String WithExtension(const String& path, const char* ext);

// The bytes of a regular file of at most kMaxDocumentBytes; nothing otherwise, and then
// *error (when given) holds why, as an errno value. *stamp (when given) is the stamp of
// the file read.
std::optional<String> ReadDocumentFile(const String& path, int* error = nullptr, FileStamp* stamp = nullptr);

// The file's name as messages name it: its display name (DisplayFileName) in bold, as QTF.
String FileNameQtf(const String& path);

// The QTF of a file that could not be loaded or saved (`action`: "loading", "saving"):
// the file's name in bold and, on a line of its own, the system's reason.
String FileErrorQtf(const char* action, const String& path, int error);

// True for a ".rtf" name over bytes that are not RTF at all (a text file given the name):
// the RTF reader would make an empty document of them, and saving that would lose the text,
// so they are read as plain text.
bool IsRtfNameOverOtherBytes(const String& path, std::string_view bytes);

// True for bytes that begin as RTF does (after a byte order mark and blank lines) under a
// name of another kind: they are read, and saved back, as RTF.
bool IsRtfUnderOtherName(const String& path, std::string_view bytes);

// The document of a file's bytes by the file's name (RTF bytes as RTF whatever the name).
// `no_page_breaks` removes page breaks from RTF. Plain text is read in the encoding its
// byte-order mark tells (text_encoding.h); without one, text that is not UTF-8 is read as
// windows-1252; NUL bytes are left out.
// Touches no window, so it may run on a worker thread.
RichText DocumentFromBytes(const String& path, String bytes, bool no_page_breaks);

// A document file read and made a document, ready for the editor.
struct LoadedDocument {
  bool read = false; // false: the file could not be read, and error says why (errno)
  int error = 0;
  bool other_kind = false;           // an ".rtf" name over other bytes, read as plain text
  bool rtf_under_other_name = false; // IsRtfUnderOtherName: read as RTF, saved as RTF
  // The bytes are an office container (LooksLikeOfficeContainer): nothing was decoded;
  // the converter reads the file.
  bool office_container = false;
  // Plain text that the document does not hold whole (DecodedText::faithful): NUL bytes
  // without a byte-order mark, as in a binary file or UTF-16 without its mark.
  bool text_left_out = false;
  // RTF: what the document does not hold of the file (DecodedDocument::left_out).
  String left_out;
  TextForm text_form; // of plain text: its encoding and line end, which saving writes back
  FileStamp stamp;    // of the file as it was read
  RichText doc;
};
// Reads a document file and makes the document of it (DocumentFromBytes). Touches no
// window, so it may run on a worker thread.
LoadedDocument LoadDocumentFile(const String& path, bool no_page_breaks);
// Test seam: runs on the worker at the start of every read, save, import and export that
// the main window runs beside the GUI thread.
inline std::function<void()> document_work_hook;

// The bytes a document is saved as under `path`, in its DocumentKindForFile (or `rtf`: as
// RTF whatever the name): RTF, QTF or plain text (in the encoding and with the line end of
// `text_form`).
String DocumentBytesForSave(const String& path, const RichText& doc, const TextForm& text_form = {},
                            bool rtf = false);

} // namespace quibo
