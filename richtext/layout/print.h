// Printing documents page by page onto a paged target: a printer job or a PDF. Needs no
// GUI, so headless PDF export links no GUI library; the print dialog is in views/.
//
// The document is laid out on a page rectangle in dots; the rectangle is centred on the
// target's physical page (its size taken in whole millimetres, truncated), or stands at
// the margins when it is the text area of the document's page (DocumentPage), and a
// page-number line (RichText::pagenumber_format) goes under it when the document has more
// than one page. Each page is painted through a PrintPageDraw, which hands out the real
// target for the page being printed and a NilDraw for every other page, so painting may
// run across page boundaries freely.
#pragma once

#include "platform/core/containers.h"
#include "platform/draw/geometry.h"
#include "platform/draw/nil_draw.h"
#include "richtext/layout/page.h"

namespace quibo {

class RichText;

class PrintPageDraw : public PageDraw {
 public:
  explicit PrintPageDraw(Draw& w);
  Draw& Page(int i) override;

  int page = 0;
  Draw& draw;
  NilDraw nildraw;
};

// Where a page rectangle lands on a target's page, in the target's dots.
struct PrintPlacement {
  int ox = 0, oy = 0;   // offset of the rectangle's origin
  int number_right = 0; // right edge of the page-number line
  int number_top = 0;   // its top
};
PrintPlacement GetPrintPlacement(const Draw& w, const Rect& page);
// The same for text: a text area of the document's page stands at its margins, not
// centred.
PrintPlacement GetPrintPlacement(const Draw& w, const RichText& text, const Rect& page);

// Prints the listed pages (0-based) in list order, each on a physical page of its own.
void PrintPages(Draw& w, const RichText& text, const Rect& page, const Vector<int>& pages);
// Prints every page, first to last.
void PrintAllPages(Draw& w, const RichText& text, const Rect& page);
// The last page (0-based) of `text` laid out on `page`; -1 when it has none.
int LastPage(const RichText& text, const Rect& page);

} // namespace quibo
