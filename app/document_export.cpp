/*
 * Turns a document into PDF or HTML bytes without any window. DocumentPdf collects what
 * WriteDocumentPdf streams: each page drawn on a PdfDraw sized to the document's paper, then
 * finished. DocumentHtml converts the text while a saver writes the pictures beside the target.
 */
#include "app/document_export.h"

#include "formats/html_export.h"
#include "platform/core/file.h"
#include "platform/core/stream.h"
#include "platform/pdf/pdf_draw.h"
#include "richtext/layout/print.h"

namespace quibo {

namespace {
// Pictures are shown at 8/40 of their size in dots: 600 dots per inch to 120 pixels.
constexpr Zoom kHtmlZoom = Zoom(8, 40);
constexpr int kHtmlSizeTolerance = 0;
} // namespace

String DocumentPdf(const RichText& doc) {
  StringStream out;
  WriteDocumentPdf(doc, out);
  return out.PickResult();
}

void WriteDocumentPdf(const RichText& doc, Stream& out) {
  PdfDraw pdf(DocumentPage(doc).paper, out);
  PrintAllPages(pdf, doc, DocumentPrintRect(doc));
  pdf.Finish();
}

HtmlExport DocumentHtml(const RichText& doc, const String& path, const String& generator) {
  HtmlCssIndex css;
  DefaultHtmlObjectSaver saver(GetFileFolder(path), GetFileTitle(path), kHtmlSizeTolerance, kHtmlZoom);
  String body;
  RichTxtToHtml(body, doc, doc.GetStyles(), css, HtmlMap(), HtmlMap(), kHtmlZoom, HtmlMap(), saver);
  // The saver writes pictures during RichTxtToHtml, so Failed is read only afterwards; the page is
  // still returned when a picture failed.
  return HtmlExport{HtmlPage(GetFileTitle(path), generator, css, body), !saver.Failed()};
}

} // namespace quibo
