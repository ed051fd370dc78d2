// PdfDraw: a PDF document built through cairo's PDF surface, in memory or written to a
// stream as it is made. Units are dots
// (1/600 inch), drawn scaled by 72/600 into PDF points; fonts are embedded as subsets.
// The escape "url:<target>" makes what is drawn until "url:" a link annotation.
#pragma once

#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/draw/cairo_draw.h"

namespace quibo {

class PdfDraw : public CairoDraw {
 public:
  // page: the page size in dots (A4 is 4960 x 7015).
  explicit PdfDraw(Size page);
  PdfDraw(int cx, int cy) : PdfDraw(Size(cx, cy)) {}
  // Writes the bytes to out as they are made instead of holding them (Finish and
  // TakeResult then give nothing); a write fault shows as out.IsError() and the rest of
  // the document is dropped. out must outlive the target.
  PdfDraw(Size page, Stream& out);
  ~PdfDraw() override;

  // Pages: drawing outside StartPage/EndPage goes to the current page, which is opened
  // on demand. StartPage ends an open page first.
  void StartPage() override;
  void EndPage() override;
  void EscapeOp(std::string_view data) override;

  // Ends the document and returns its bytes; the target draws nothing afterwards. A
  // document with no page gets one blank page.
  String Finish();
  // Ends the document like Finish and hands its bytes over without a copy; the target
  // keeps none of them afterwards (Finish then gives an empty string).
  String TakeResult();
  // Number of pages ended so far.
  int GetPageCount() const { return pages_; }

 private:
  void EndDocument(); // ends the last page and the document once
  void EnsurePage();
  void CloseLink();

  PdfDraw(Size page, Stream* out);
  // Takes bytes from cairo; false on a write fault.
  bool Store(const unsigned char* data, unsigned int length);

  cairo_surface_t* surface_ = nullptr;
  String data_;
  Stream* out_ = nullptr;
  bool page_open_ = false;
  bool link_open_ = false;
  bool finished_ = false;
  int pages_ = 0;
};

} // namespace quibo
