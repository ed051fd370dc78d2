/*
 * Renders a PDF through a cairo PDF surface whose write callback, Store, either keeps the bytes in
 * data_ or passes them straight to an output stream. The constructor makes the page at least one
 * dot each way, sizes the surface in points and scales the cairo context, so callers keep drawing
 * in dots. page_open_, pages_ and finished_ decide when cairo_show_page runs. A "url:" escape
 * opens a link tag that stays open until the next escape or the end of the page. EndDocument runs
 * once; Finish, TakeResult and the destructor all call it.
 */
#include "platform/draw/pdf_draw.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <utility>

namespace quibo {

namespace {

// 600 dots per inch become 72 points per inch, so a 4960-dot width gives a page 595.2 points wide.
constexpr double kPointsPerDot = 72.0 / 600.0;

// Link targets go into a tag attribute in single quotes; quotes and backslashes are
// escaped there.
String QuoteAttribute(std::string_view s) {
  // For example, it's becomes 'it\'s'.
  String out = "'";
  for (char c : s) {
    if (c == '\'' || c == '\\')
      out += '\\';
    out += c;
  }
  return out + "'";
}

} // namespace

bool PdfDraw::Store(const unsigned char* data, unsigned int length) {
  // With no stream, the bytes build up in data_ until Finish or TakeResult returns them.
  if (!out_) {
    data_.append(reinterpret_cast<const char*>(data), length);
    return true;
  }
  // cairo hands over pieces far below 2 GB; split anyway, Put takes an int.
  while (length > 0 && !out_->IsError()) {
    // Pieces are at most 2^30 bytes, so int(n) stays a positive int.
    unsigned int n = std::min(length, 1u << 30);
    out_->Put(data, int(n));
    data += n;
    length -= n;
  }
  // The callback turns false into CAIRO_STATUS_WRITE_ERROR, and no further piece is written once
  // the stream reports an error.
  return !out_->IsError();
}

PdfDraw::PdfDraw(Size page) : PdfDraw(page, nullptr) {}

PdfDraw::PdfDraw(Size page, Stream& out) : PdfDraw(page, &out) {}

// The stream is in place before the surface is made, as cairo may write at once.
PdfDraw::PdfDraw(Size page, Stream* out)
    : CairoDraw(Size(std::max(1, page.cx), std::max(1, page.cy)), DOTS | PRINTER), out_(out) {
  // Uses the clamped page size, so the surface is never made with a zero side.
  Size p = GetPageSize();
  surface_ = cairo_pdf_surface_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        return static_cast<PdfDraw*>(closure)->Store(data, length) ? CAIRO_STATUS_SUCCESS
                                                                   : CAIRO_STATUS_WRITE_ERROR;
      },
      this, p.cx * kPointsPerDot, p.cy * kPointsPerDot);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "quibo");
  Attach(cairo_create(surface_));
  // Everything drawn after this is in dots and lands in points on the surface.
  cairo_scale(GetCairo(), kPointsPerDot, kPointsPerDot);
  default_ink_ = Black();
  can_invert_ = false;
}

PdfDraw::~PdfDraw() {
  // Finishing here flushes cairo's remaining output through Store, so a stream passed in must
  // still exist at this point.
  EndDocument();
  cairo_surface_destroy(surface_);
}

// Only marks the page as open; cairo draws onto its current page either way.
void PdfDraw::EnsurePage() { page_open_ = true; }

void PdfDraw::StartPage() {
  if (finished_)
    return;
  // An open page is ended first and counted in pages_.
  if (page_open_)
    EndPage();
  page_open_ = true;
}

void PdfDraw::CloseLink() {
  if (link_open_) {
    cairo_tag_end(GetCairo(), CAIRO_TAG_LINK);
    link_open_ = false;
  }
}

void PdfDraw::EndPage() {
  // Ending a page twice, or after the document is finished, does nothing.
  if (finished_ || !page_open_)
    return;
  // The link tag is closed before the page is shown, so a link never spans two pages.
  CloseLink();
  ResetState();
  cairo_show_page(GetCairo());
  page_open_ = false;
  pages_++;
}

void PdfDraw::EscapeOp(std::string_view data) {
  // Every escape other than "url:" is ignored, and so is every escape after the document is
  // finished.
  if (finished_ || data.substr(0, 4) != "url:")
    return;
  EnsurePage();
  // A new "url:" ends the previous link; "url:" with an empty target only ends it.
  CloseLink();
  std::string_view target = data.substr(4);
  if (target.empty())
    return;
  // For example, "url:#a" opens a link with uri='#a'.
  cairo_tag_begin(GetCairo(), CAIRO_TAG_LINK, ("uri=" + QuoteAttribute(target)).c_str());
  link_open_ = true;
}

String PdfDraw::Finish() {
  EndDocument();
  return data_;
}

String PdfDraw::TakeResult() {
  EndDocument();
  String out = std::move(data_);
  // A moved-from string is left valid but unspecified, so it is cleared to make a later Finish
  // return empty.
  data_.clear();
  return out;
}

void PdfDraw::EndDocument() {
  if (!finished_) {
    // A document that never drew a page is given one blank page by forcing page_open_.
    if (page_open_ || pages_ == 0) {
      page_open_ = true;
      EndPage();
    }
    finished_ = true;
    // Writes the rest of the document through Store.
    cairo_surface_finish(surface_);
  }
}

} // namespace quibo
