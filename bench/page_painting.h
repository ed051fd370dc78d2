// Painting a laid-out document page by page, as printing and the PDF export do: the
// page rectangle of an A4 sheet with the application's margins, and a page target that
// hands out the real Draw for one page and a null one for every other page.
#pragma once

#include "platform/draw/draw.h"
#include "platform/draw/geometry.h"
#include "platform/draw/nil_draw.h"
#include "richtext/layout/page.h"
#include "richtext/model/richtext.h"

namespace quibo {

// The A4 sheet in dots and the text rectangle inside its 472-dot margins.
constexpr Size kBenchSheet(4960, 7015);
constexpr int kBenchMargin = 472;
inline Rect BenchPageRect()
{
  return Rect(0, 0, kBenchSheet.cx - 2 * kBenchMargin, kBenchSheet.cy - 2 * kBenchMargin);
}

// Paints into `draw` only while `page` is the page asked for.
class OnePageDraw : public PageDraw {
public:
  explicit OnePageDraw(Draw& draw) : draw_(draw) {}
  Draw& Page(int i) override { return i == page ? draw_ : nil_; }

  int page = 0;

private:
  Draw& draw_;
  NilDraw nil_;
};

// Number of pages of the text laid out on page.
int BenchPageCount(const RichText& text, const Rect& page);

// Paints page h of text at zoom into w, offset by the margins (scaled); no StartPage.
void PaintBenchPage(Draw& w, const RichText& text, const Rect& page, int h, Zoom zoom);

// Paints every page onto its own sheet of w (StartPage ... EndPage), at dots.
void PaintAllBenchPages(Draw& w, const RichText& text, const Rect& page);

} // namespace quibo
