// The page model of the layout: a place on the pages (PagePos), the state of one layout
// walk (RichLayoutContext), the caret record (RichCaret), the page targets (PageDraw,
// SimplePageDraw) and the process-wide standard screen zoom.
//
// All geometry is in dots (1/600 inch); pages are numbered from 0.
#pragma once

#include <cstdint>

#include "platform/draw/geometry.h"
#include "richtext/model/page_pos.h"
#include "richtext/model/style.h"
#include "richtext/model/zoom.h"

namespace quibo {

class Draw;
class RichText;

// The state of one layout walk: a plain value, copied freely, owning nothing.
// `text` always names the top-level document, also while a table cell is walked.
struct RichLayoutContext {
  const RichText* text = nullptr;
  const RichStyles* styles = nullptr;
  const RichText* header = nullptr;
  const RichText* footer = nullptr;
  int header_cy = 0; // measured height of the header in force (0 when dropped)
  int footer_cy = 0;
  int current_header_cy = 0; // what the current page rectangle is reduced by
  int current_footer_cy = 0;
  Rect page;  // usable rectangle of the current page
  PagePos py; // the running position

  // Stores the header and footer texts in force and measures them (page fields shown as
  // 999991 / 999990). When both together exceed 4/5 of the page height they are dropped.
  // The page rectangle is not touched; the difference takes effect at the next Page().
  void HeaderFooter(const RichText* header, const RichText* footer);
  // Moves to the top of the next page, applying the header and footer heights in force.
  void Page();
  // Stores the header and footer like HeaderFooter; when nothing is laid out on the
  // current page yet (the walk stands at its top, and pages are not endless), they apply
  // to this page already.
  void SwitchHeaderFooter(const RichText* header, const RichText* footer);
};

// The answer of a caret query (page coordinates).
struct RichCaret {
  int left = 0, top = 0, right = 0, bottom = 0;
  int page = 0;
  int lineascent = 0;
  int caretascent = 0;
  int caretdescent = 0;
  int objectcy = 0;
  int objectyd = 0;
  int line = 0;
  Rect textpage; // filled by the text walk, not by the paragraph query

  Rect GetRect() const { return Rect(left, top, right, bottom); }
};

// Gives the drawing target on which a page is painted, in page-rectangle coordinates.
class PageDraw {
 public:
  virtual Draw& Page(int page) = 0;
  virtual ~PageDraw() = default;
};

// One target for every page: the pages are painted over each other (views, labels).
class SimplePageDraw : public PageDraw {
 public:
  explicit SimplePageDraw(Draw& w) : w_(w) {}
  Draw& Page(int) override { return w_; }

 private:
  Draw& w_;
};

// The process-wide standard screen zoom (screen pixels per document dot), 96/600 until
// the GUI set-up replaces it. Numerator and divisor live in one atomic 64-bit word, so a
// reader never sees half of a store; both getters hand out copies.
Zoom GetStdScreenZoom();
Zoom GetRichTextStdScreenZoom();
void SetStdScreenZoom(int m, int d);

// The limit that header plus footer must not exceed on a page of height h: h itself for
// endless pages (over 1073741822 dots), else 4/5 of h (computed without overflow).
int HeaderFooterLimit(int h);

} // namespace quibo
