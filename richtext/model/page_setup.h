// The page of a document: the paper and margins a file asked for, and a first page with
// a header and footer of its own. A document without a page of its own is laid out on
// the application's page (kDefaultTextSize); one made in quibo has none.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/geometry.h"

#include <memory>

namespace quibo {

class RichText;

// The text area of documents without a page of their own, in dots: A4 less its margins.
inline constexpr Size kDefaultTextSize = Size(3968, 6074);

// Paper size and margins in dots; a paper of 0 x 0 is none given.
struct PageSetup {
  // A text area never shrinks below this (dots), whatever the margins say.
  static constexpr int kMinText = 300;
  // Paper sides and margins are kept within this many dots (100 inches).
  static constexpr int kMaxLength = 60000;

  Size paper = Size(0, 0);
  int left = 0, top = 0, right = 0, bottom = 0;

  bool IsGiven() const { return paper.cx > 0 && paper.cy > 0; }
  bool IsLandscape() const { return paper.cx > paper.cy; }
  // The paper less the margins, at least kMinText each way.
  Size TextSize() const;
  bool operator==(const PageSetup& b) const {
    return paper == b.paper && left == b.left && top == b.top && right == b.right && bottom == b.bottom;
  }
  bool operator!=(const PageSetup& b) const { return !(*this == b); }
};

// The page a document is laid out on: the text area of its own page, else `fallback`.
// A fallback taller than any paper (a view of one endless page) keeps its height.
Size DocumentTextSize(const RichText& text, Size fallback = kDefaultTextSize);

// A first page with its own header and footer (a title page). While it is on, page 1
// shows these, or nothing where one is empty, never the header in force on later pages.
class FirstPageHeaderFooter {
 public:
  FirstPageHeaderFooter();
  FirstPageHeaderFooter(const FirstPageHeaderFooter& src);
  FirstPageHeaderFooter& operator=(const FirstPageHeaderFooter& src);
  FirstPageHeaderFooter(FirstPageHeaderFooter&& src) noexcept;
  FirstPageHeaderFooter& operator=(FirstPageHeaderFooter&& src) noexcept;
  ~FirstPageHeaderFooter();

  // Turns the first page on with these QTF texts (empty: none).
  void Set(const String& header_qtf, const String& footer_qtf);
  void Clear();

  bool IsOn() const { return on_; }
  const String& HeaderQtf() const { return header_qtf_; }
  const String& FooterQtf() const { return footer_qtf_; }
  // The parsed texts; null when empty.
  const RichText* Header() const { return header_.get(); }
  const RichText* Footer() const { return footer_.get(); }

 private:
  bool on_ = false;
  String header_qtf_;
  String footer_qtf_;
  std::unique_ptr<RichText> header_;
  std::unique_ptr<RichText> footer_;
};

} // namespace quibo
