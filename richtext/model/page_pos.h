// PagePos: a vertical place in the paged layout of a document. The model holds it in
// the cached layout of a table; the layout fills and compares it. RepeatedBand: one band
// of a run of pages, for the repaint after an edit.
#pragma once

namespace quibo {

struct PagePos {
  int page = 0; // page index, 0 for the first page
  int y = 0;    // dots from the top of the page rectangle

  constexpr PagePos() = default;
  constexpr PagePos(int page, int y) : page(page), y(y) {}

  friend constexpr bool operator==(const PagePos& a, const PagePos& b) {
    return a.page == b.page && a.y == b.y;
  }
  friend constexpr bool operator!=(const PagePos& a, const PagePos& b) { return !(a == b); }
  friend constexpr bool operator<(const PagePos& a, const PagePos& b) {
    return a.page < b.page || (a.page == b.page && a.y < b.y);
  }
  friend constexpr bool operator>(const PagePos& a, const PagePos& b) { return b < a; }
  friend constexpr bool operator<=(const PagePos& a, const PagePos& b) { return !(b < a); }
  friend constexpr bool operator>=(const PagePos& a, const PagePos& b) { return !(a < b); }
};

// The same band [top, bottom) on every page from `first` to `last`: where one change shows
// again on each of a run of pages, as in the header rows a table repeats at their tops.
struct RepeatedBand {
  int first = 0, last = -1;
  int top = 0, bottom = 0;

  constexpr bool IsEmpty() const { return last < first || bottom <= top; }
};

} // namespace quibo
