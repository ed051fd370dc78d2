// The document put out as a PDF and as an HTML page, without the window or GTK: the
// application's export and the qconvert tool make their PDF here.
#pragma once

#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/draw/geometry.h"
#include "richtext/model/richtext.h"

namespace quibo {

// The text area a document is printed and exported on, in dots (600 per inch): its page's
// (DocumentPage), its own or the default one.
inline Rect DocumentPrintRect(const RichText& doc) { return Rect(DocumentTextSize(doc)); }
// Every page of the document on a PDF page of its own, on its page's paper (DocumentPage):
// its own, else the default page's, the locale's paper (A4, or Letter where LC_PAPER says so).
String DocumentPdf(const RichText& doc);
// The same PDF written to `out` as it is made, so that a long document's bytes are not held;
// a write fault shows as out.IsError().
void WriteDocumentPdf(const RichText& doc, Stream& out);

struct HtmlExport {
  String page;
  bool pictures_written = true; // false when a picture file could not be written
};
// The page for `path`, with the document's pictures written beside it as
// "<file title>_<n>.png" under names that do not exist yet, so pages exported into one
// folder keep their own pictures and no other file there is replaced.
HtmlExport DocumentHtml(const RichText& doc, const String& path, const String& generator);

} // namespace quibo
