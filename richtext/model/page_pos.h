// PagePos: a vertical place in the paged layout of a document. The model holds it in
// the cached layout of a table; the layout fills and compares it.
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

} // namespace quibo
