// Text layout over parts: RichTxt's walks are members of the text (richtext/model/rich_txt.h), defined in
// txt_layout.cpp; here are the helpers they share with the table layout.
#pragma once

#include "platform/draw/geometry.h"
#include "richtext/layout/page.h"
#include "richtext/model/char_para_format.h"
#include "richtext/model/page_pos.h"
#include "richtext/model/zoom.h"

namespace quibo {

// A usable page height over 29999 dots counts as endless: no page breaks, no header
// switches. Layout, painting and the queries all use this one rule.
bool IsEndlessPage(const Rect& page);

// True when the strip from `from` to `to` (page rectangle coordinates, zoomed by z)
// meets the area being painted on any of its pages.
bool IsPainting(PageDraw& pw, Zoom z, const Rect& page, PagePos from, PagePos to);

// What a walk over a text's parts carries into part i (RichTxt::PartStartOf).
struct PartLayoutStart {
  RichLayoutContext rc;   // before the part's own page break
  RichNumber number;      // the numbering counters after the parts before
  bool pagecount = false; // a header or footer showing the page count came before
};

} // namespace quibo
