// The file side of the document commands, without the window: reading a file into the
// document the editor takes, and the bytes a document is saved as. What a file is, formats
// decides (OpenDocumentBytes, DocumentKindForFile of formats/document_io.h): the
// extension, except that bytes that begin as RTF are RTF whatever the name, an ".rtf" name
// over other bytes is plain text, and an office container is the converter's.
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

// The path with the extension of its last component replaced by (or, without one, given) ext.
String WithExtension(const String& path, const char* ext);

// The bytes of a regular file of at most kMaxDocumentBytes; nothing otherwise, and then
// *error (when given) holds why, as an errno value. *stamp (when given) is the stamp of
// the file read.
std::optional<String> ReadDocumentFile(const String& path, int* error = nullptr, FileStamp* stamp = nullptr);

// The file's name as messages name it: its display name (DisplayFileName) in bold, as QTF.
String FileNameQtf(const String& path);

// Why a file could not be read or written, from its errno value: the system's reason, or
// "Not a regular file" for what is no file of its own (EINVAL of ReadDocumentFile).
String FileErrorText(int error);
// What was done to a file when it failed, as FileErrorQtf names it.
enum class FileAction { kLoading, kSaving, kRestoring };
// The QTF of a file that could not be loaded, saved or restored: the file's name in bold
// and, on a line of its own, FileErrorText.
String FileErrorQtf(FileAction action, const String& path, int error);

// A file's bytes opened as the open reads them (OpenDocumentBytes; nothing for an office
// container). `no_page_breaks` removes page breaks from RTF. Plain text is read in the
// encoding its byte-order mark tells (text_encoding.h); without one, UTF-16 is known by
// its NULs and text that is not UTF-8 is read as windows-1252; other NUL bytes are left out.
// Touches no window, so it may run on a worker thread.
OpenedDocument OpenFileBytes(const String& path, String bytes, bool no_page_breaks);
// The document of OpenFileBytes.
RichText DocumentFromBytes(const String& path, String bytes, bool no_page_breaks);

// The note that the document read from the file `path` lacks `left_out`
// (OpenedDocument::left_out), as QTF.
String LeftOutNoteQtf(const String& path, const String& left_out);

// A document file read and made a document, ready for the editor.
struct LoadedDocument {
  bool read = false; // false: the file could not be read, and error says why (errno)
  int error = 0;
  FileStamp stamp; // of the file as it was read
  // What the bytes were found to be, and their document, its text form (which saving
  // writes back) and what it does not hold of the file.
  OpenedDocument opened;
};
// Reads a document file and opens its bytes (OpenFileBytes).
// Touches no window, so it may run on a worker thread.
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
