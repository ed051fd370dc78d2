// Painting tests over whole pages: a page target with one image per page, and the
// check that what changed between two paintings of a page lies in a vertical band.
#pragma once

#include <memory>
#include <vector>

#include "platform/draw/image_draw.h"
#include "richtext/layout/page.h"
#include "richtext/model/page_pos.h"

namespace quibo::test {

// One image per page, white at the start; pages from kMaxPages on draw into a spare.
class PageImages : public PageDraw {
 public:
  static constexpr int kMaxPages = 32;
  explicit PageImages(Size sz);
  Draw& Page(int page) override;
  // The image of a page (white when nothing was painted on it).
  Image Get(int page);
  int Count() const { return (int)pages_.size(); }

 private:
  Size sz_;
  std::vector<std::unique_ptr<ImageDraw>> pages_;
  ImageDraw spare_;
};

// The first pixel row of page `page` that differs between a and b while lying wholly
// outside [top, bottom) and `copies` (when `band` is set) and above `end`; -1 when there
// is none. Each pixel row covers `dots` dots of the page.
int FirstRowChangedOutside(const Image& a, const Image& b, int page, int dots, bool band, PagePos top,
                           PagePos bottom, PagePos end, const RepeatedBand& copies = RepeatedBand());

} // namespace quibo::test
