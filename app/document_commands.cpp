#include "app/document_commands.h"

#include "formats/document_io.h"
#include "formats/qtf_escape.h"
#include "platform/core/file.h"
#include "platform/core/printf_format.h"
#include "platform/core/translate.h"

#include <cerrno>

namespace quibo {

String WithExtension(const String& path, const char* ext) {
  // As GetFileExt has it: the dot that starts a hidden file's name starts no extension.
  return path.substr(0, path.size() - GetFileExt(path).size()) + ext;
}

std::optional<String> ReadDocumentFile(const String& path, int* error, FileStamp* stamp) {
  return LoadFile(path, kMaxDocumentBytes, error, stamp);
}

String FileNameQtf(const String& path) { return "[* " + EscapeQtf(DisplayFileName(path).c_str()) + "]"; }

String FileErrorText(int error) {
  return error == EINVAL ? String(t_("Not a regular file")) : ErrorText(error);
}

namespace {

// The whole text of each error, for its translation.
FormatText FileErrorFormat(FileAction action) {
  switch (action) {
    case FileAction::kLoading: return "Error loading the file %1$s!&%2$s.";
    case FileAction::kSaving: return "Error saving the file %1$s!&%2$s.";
    case FileAction::kRestoring: break;
  }
  return "Error restoring the file %1$s!&%2$s.";
}

} // namespace

String FileErrorQtf(FileAction action, const String& path, int error) {
  return Format(FormatText::Translated(FileErrorFormat(action)), FileNameQtf(path),
                EscapeQtf(FileErrorText(error).c_str()));
}

namespace {

// RTF is read as the application opens it: raw tabs as tab words, page breaks left out when
// asked.
DecodeOptions OpenOptions(bool no_page_breaks) {
  DecodeOptions options;
  options.remove_rtf_page_breaks = no_page_breaks;
  options.rtf_tabs_as_words = true;
  return options;
}

} // namespace

OpenedDocument OpenFileBytes(const String& path, String bytes, bool no_page_breaks) {
  return OpenDocumentBytes(path, std::move(bytes), OpenOptions(no_page_breaks));
}

RichText DocumentFromBytes(const String& path, String bytes, bool no_page_breaks) {
  return std::move(OpenFileBytes(path, std::move(bytes), no_page_breaks).doc);
}

String LeftOutNoteQtf(const String& path, const String& left_out) {
  return Format(FormatText::Translated(
                    "The file %1$s holds parts quibo cannot keep: %2$s. The document opened holds the rest."),
                FileNameQtf(path), EscapeQtf(left_out.c_str()));
}

LoadedDocument LoadDocumentFile(const String& path, bool no_page_breaks) {
  if (document_work_hook)
    document_work_hook();
  LoadedDocument loaded;
  std::optional<String> bytes = ReadDocumentFile(path, &loaded.error, &loaded.stamp);
  if (!bytes)
    return loaded;
  loaded.read = true;
  // The decoder takes the bytes over, and its document is the editor's as it is: it holds
  // what a QTF round trip keeps.
  loaded.opened = OpenFileBytes(path, std::move(*bytes), no_page_breaks);
  return loaded;
}

String DocumentBytesForSave(const String& path, const RichText& doc, const TextForm& text_form, bool rtf) {
  return EncodeDocument(doc, rtf ? DocumentKind::kRtf : DocumentKindForFile(path), text_form);
}

} // namespace quibo
