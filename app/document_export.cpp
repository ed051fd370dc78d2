#include "app/document_export.h"

#include "formats/html_export.h"
#include "platform/core/file.h"
#include "platform/draw/pdf_draw.h"
#include "platform/print/printer_job.h"
#include "richtext/layout/print.h"

namespace quibo {

namespace {
// Pictures are shown at 8/40 of their size in dots: 600 dots per inch to 120 pixels.
constexpr Zoom kHtmlZoom = Zoom(8, 40);
constexpr int kHtmlSizeTolerance = 0;
} // namespace

String DocumentPdf(const RichText& doc) {
  Size mm = PaperSizeMM(LocalePaperName());
  PdfDraw pdf(doc.page_setup.IsGiven() ? doc.page_setup.paper : Size(mm.cx * 6000 / 254, mm.cy * 6000 / 254));
  PrintAllPages(pdf, doc, DocumentPrintRect(doc));
  return pdf.Finish();
}

HtmlExport DocumentHtml(const RichText& doc, const String& path, const String& generator) {
  HtmlCssIndex css;
  DefaultHtmlObjectSaver saver(GetFileFolder(path), GetFileTitle(path), kHtmlSizeTolerance, kHtmlZoom);
  String body;
  RichTxtToHtml(body, doc, doc.GetStyles(), css, HtmlMap(), HtmlMap(), kHtmlZoom, HtmlMap(), saver);
  return HtmlExport{HtmlPage(GetFileTitle(path), generator, css, body), !saver.Failed()};
}

} // namespace quibo
