// Painting a laid-out document's pages for the benchmarks: the page rectangle of an A4
// sheet with the application's margins, and one page painted at a zoom into any target
// (an image at the screen's scale, as the editor shows it). Whole documents go to paged
// targets through the printing routine (PrintAllPages), as the application's PDF export.
#pragma once

#include "platform/draw/draw.h"
#include "platform/draw/geometry.h"
#include "richtext/model/richtext.h"
#include "richtext/model/zoom.h"

namespace quibo {

// The A4 sheet in dots and the text rectangle inside its 472-dot margins.
constexpr Size kBenchSheet(4960, 7015);
constexpr int kBenchMargin = 472;
inline Rect BenchPageRect() {
  return Rect(0, 0, kBenchSheet.cx - 2 * kBenchMargin, kBenchSheet.cy - 2 * kBenchMargin);
}

// Number of pages of the text laid out on page.
int BenchPageCount(const RichText& text, const Rect& page);

// Paints page h of text at zoom into w, offset by the margins (scaled); no StartPage.
void PaintBenchPage(Draw& w, const RichText& text, const Rect& page, int h, Zoom zoom);

} // namespace quibo
