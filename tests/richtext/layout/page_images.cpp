/*
 * Collects painting into one white image per page, created on demand, and compares two paintings
 * of a page row by row. The comparison skips rows inside a given band, inside a repeated band, or
 * past an end position.
 */
#include "tests/richtext/layout/page_images.h"

namespace quibo::test {

PageImages::PageImages(Size sz) : sz_(sz), spare_(1, 1) {}

Draw& PageImages::Page(int page) {
  if (page < 0 || page >= kMaxPages)
    return spare_;
  // Asking for page 3 first also creates white pages 0 to 2.
  while ((int)pages_.size() <= page) {
    pages_.push_back(std::make_unique<ImageDraw>(sz_));
    pages_.back()->DrawRect(0, 0, sz_.cx, sz_.cy, White());
  }
  return *pages_[page];
}

Image PageImages::Get(int page) {
  if (page < 0 || page >= kMaxPages)
    return Image();
  Page(page);
  return pages_[page]->GetImage();
}

int FirstRowChangedOutside(const Image& a, const Image& b, int page, int dots, bool band, PagePos top,
                           PagePos bottom, PagePos end, const RepeatedBand& copies) {
  if (a.GetSize() != b.GetSize())
    return 0;
  const bool copied = band && !copies.IsEmpty() && copies.first <= page && page <= copies.last;
  for (int y = 0; y < a.GetHeight(); y++) {
    // With dots 10, row 3 spans y 30 to 39 of the page, and any overlap with the skipped areas
    // skips the whole row.
    const PagePos first(page, y * dots), last(page, y * dots + dots - 1);
    if ((band && last >= top && first < bottom) || last >= end)
      continue;
    if (copied && last.y >= copies.top && first.y < copies.bottom)
      continue;
    for (int x = 0; x < a.GetWidth(); x++)
      if (!(a[y][x] == b[y][x]))
        return y;
  }
  return -1;
}

} // namespace quibo::test
