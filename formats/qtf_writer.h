// RichTextToQtf writes a whole document as QTF: page header and footer, the named
// styles, and the body with its paragraphs, parts, fields, objects and nested tables.
// Every code is written relative to a base format, and the parser rebuilds each value
// by applying the codes to the same base, so ParseQTF(RichTextToQtf(d)) gives d back.
#pragma once

#include "platform/core/text.h"
#include "richtext/model/richtext.h"

namespace quibo {

// Option bits of RichTextToQtf; every caller in the system passes QTF_DEFAULT.
enum : dword {
  QTF_BODY = 1,       // write the body (else only header, footer and styles)
  QTF_ALL_STYLES = 2, // kept for callers; changes nothing
  QTF_NOSTYLES = 4,   // no style definitions; paragraphs coded against the body base
  QTF_CRLF = 8,       // line breaks for readability, which the parser skips
  QTF_NOCHARSET = 16, // no charset code at the start of the body
  QTF_NOLANG = 32,    // no language code at the start of the body
  QTF_DEFAULT = QTF_BODY | QTF_ALL_STYLES | QTF_CRLF,
};

String RichTextToQtf(const RichText& text, byte charset = 255, dword options = QTF_DEFAULT);

// A QTF text embedded in another (header and footer texts): every escape character
// and "^" gets an escape character, so the reader's "^^" delimiter finds the end and
// its escapes give back the exact text.
String EscapeEmbeddedQtf(std::string_view qtf);

// The coders the writer is made of, each appending to out.
String QtfColorText(Color c);
void QtfLanguageCode(String& out, int language, int base);
void QtfCharFormatCodes(String& out, const RichPara::CharFormat& base, const RichPara::CharFormat& f);
void QtfParaFormatCodes(String& out, const RichPara::Format& f, const RichPara::Format& base);

} // namespace quibo
