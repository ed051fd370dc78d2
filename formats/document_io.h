// The one door for reading and writing whole documents by kind. Callers that open, save,
// import, export or exchange documents (qconvert, the editor's clipboard flavours, the
// application's file commands) go through it and keep their own steps around it: reading
// the file, messages. A file's bytes open through OpenDocumentBytes, which finds their kind.
#pragma once

#include "formats/text_encoding.h"
#include "platform/core/text.h"
#include "richtext/model/richtext.h"

#include <optional>
#include <string_view>

namespace quibo {

enum class DocumentKind {
  kQtf,       // the system's rich-text markup, UTF-8
  kRtf,       // RTF, read by rtf_reader.h and written by rtf_writer.h
  kPlainText, // text in one of the encodings of text_encoding.h
};

// The kind a file name stands for by the extension of its last component alone (GetFileExt),
// case ignored: ".qtf", ".mtf" and ".qzx" are QTF, ".rtf" RTF, ".txt" plain text. The one
// table of extensions: nothing for any other name (the application reads and writes it as
// plain text, DocumentKindForFile; qconvert reads it so, and writes no such name).
std::optional<DocumentKind> DocumentKindOf(std::string_view file_name);
// The kind a file of that name is read and written in: DocumentKindOf, else plain text.
DocumentKind DocumentKindForFile(std::string_view file_name);

// True when the bytes begin as an RTF text does: "{", maybe blanks and line ends, "\rtf".
bool LooksLikeRtf(std::string_view bytes);

// True when the bytes begin as a zip archive (OpenDocument, Office Open XML) or an OLE
// compound file (the older binary office formats) does: documents only the outside
// converter reads, never text.
bool LooksLikeOfficeContainer(std::string_view bytes);

// Inputs of this many bytes or more are refused: positions in a document are ints.
constexpr std::size_t kMaxDecodeBytes = std::size_t(1) << 30;

struct DecodedDocument {
  RichText doc;
  String error; // why the bytes could not be read, as a sentence; empty when they were
  bool Ok() const { return error.empty(); }
  // Plain text: the encoding and line end it was read with. Other kinds leave it as it is.
  TextForm form;
  // What the document does not hold of the file, as a list for a note (RTF: DescribeLeftOut
  // of rtf_reader.h; plain text: PlainTextFile::left_out of plain_text_read.h); empty when
  // it holds all.
  String left_out;
};

// Rewrites of RTF bytes before they are read (rtf_rewrite.h); other kinds ignore them.
struct DecodeOptions {
  bool remove_rtf_page_breaks = false; // \page and \pagebb are left out
  bool rtf_tabs_as_words = false;      // raw TAB bytes read as "\tab "
};

// The document in `bytes` of `kind`. The readers take damaged input as far as it reads,
// so the only error is input too large to read (counted after the rewrites). Plain text:
// decoded by its byte-order mark, else as the UTF-16 its NULs show, UTF-8 or windows-1252,
// a line end (LF, CR LF or a CR alone) starts a paragraph, a form feed a page, a tab stays
// a tab, NUL and other control characters are left out and named (ReadPlainText).
DecodedDocument DecodeDocument(std::string_view bytes, DocumentKind kind, const DecodeOptions& options = {});
// DecodeDocument, taking the bytes over: the RTF rewrites change them in place instead of
// making a copy, and they are freed once the document is made.
DecodedDocument DecodeDocumentTakingBytes(String&& bytes, DocumentKind kind,
                                          const DecodeOptions& options = {});

// How OpenDocumentBytes found the kind of a file's bytes: their marks decide before the name.
enum class FoundKind {
  kByName, // DocumentKindForFile of the name
  // A zip or OLE container (LooksLikeOfficeContainer) whatever the name: nothing is read,
  // only the outside converter reads it; as text it would be a screen of binary.
  kOfficeContainer,
  // Bytes that begin as RTF (after a UTF-8 mark and blank lines) under a name of another
  // kind (a ".doc" from a web application): read, and saved back, as RTF.
  kRtfUnderOtherName,
  // An ".rtf" name over bytes that hold more than blanks and do not begin as RTF (a text
  // given the name): the RTF reader would make an empty document of them, and saving that
  // would lose the text, so they are read as plain text (in the encoding their mark tells).
  kOtherUnderRtfName,
};

// A file's bytes opened: the kind found, the kind they were read as, and the document.
struct OpenedDocument : DecodedDocument {
  FoundKind found = FoundKind::kByName;
  DocumentKind kind = DocumentKind::kPlainText; // as read; for an office container, by name
  // The document holds all the bytes hold: nothing left out; an office container is not
  // read at all.
  bool ReadWhole() const { return found != FoundKind::kOfficeContainer && left_out.empty(); }
};

// The one road for opening a file: finds what the bytes of the file `file_name` are
// (FoundKind) and decodes them as that kind (DecodeDocumentTakingBytes, with `options` for
// RTF). Touches no window, so it may run on a worker thread.
OpenedDocument OpenDocumentBytes(std::string_view file_name, String&& bytes,
                                 const DecodeOptions& options = {});

// The bytes of `doc` as `kind`: QTF as RichTextToQtf writes it, RTF as EncodeRTF writes
// it (on the document's page, else on the locale's), plain text (DocumentPlainText, a
// page break a form feed) in the encoding and with the line end of `form` (UTF-8 for text
// that windows-1252 cannot hold whole, EncodeText).
String EncodeDocument(const RichText& doc, DocumentKind kind, const TextForm& form = {});

} // namespace quibo
