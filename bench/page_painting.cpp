/*
 * Counts and paints the benchmark pages through the printing layout, one page at a time.
 */
#include "bench/page_painting.h"

#include "richtext/layout/paint_info.h"
#include "richtext/layout/print.h"

namespace quibo {

// GetHeight gives the last page's position, so that page's index plus one is the count.
int BenchPageCount(const RichText& text, const Rect& page) { return text.GetHeight(page).page + 1; }

void PaintBenchPage(Draw& w, const RichText& text, const Rect& page, int h, Zoom zoom) {
  PrintPageDraw pw(w);
  pw.page = h;
  PaintInfo pi;
  pi.zoom = zoom;
  pi.top = PagePos(h, 0);
  pi.bottom = PagePos(h + 1, 0);
  pi.indexentry = Null;
  w.Offset(zoom.Scale(kBenchMargin), zoom.Scale(kBenchMargin));
  text.Paint(pw, page, pi);
  w.End();
}

} // namespace quibo
