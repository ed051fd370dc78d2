// PdfDraw: a PDF document built in memory through cairo's PDF surface. Units are dots
// (1/600 inch), drawn scaled by 72/600 into PDF points; fonts are embedded as subsets.
// The escape "url:<target>" makes what is drawn until "url:" a link annotation.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/cairo_draw.h"

namespace quibo {

class PdfDraw : public CairoDraw {
public:
  // page: the page size in dots (A4 is 4960 x 7015).
  explicit PdfDraw(Size page);
  PdfDraw(int cx, int cy) : PdfDraw(Size(cx, cy)) {}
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

  cairo_surface_t* surface_ = nullptr;
  String data_;
  bool page_open_ = false;
  bool link_open_ = false;
  bool finished_ = false;
  int pages_ = 0;
};

} // namespace quibo
