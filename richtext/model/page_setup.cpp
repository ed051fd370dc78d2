#include "richtext/model/page_setup.h"

#include "richtext/model/richtext.h"

#include <algorithm>

namespace quibo {

Size PageSetup::TextSize() const {
  return Size(std::max(kMinText, paper.cx - left - right), std::max(kMinText, paper.cy - top - bottom));
}

Size DocumentTextSize(const RichText& text, Size fallback) {
  if (!text.page_setup.IsGiven())
    return fallback;
  Size sz = text.page_setup.TextSize();
  if (fallback.cy > PageSetup::kMaxLength) // a view of one endless page
    sz.cy = fallback.cy;
  return sz;
}

FirstPageHeaderFooter::FirstPageHeaderFooter() = default;

FirstPageHeaderFooter::FirstPageHeaderFooter(const FirstPageHeaderFooter& src) {
  if (src.on_)
    Set(src.header_qtf_, src.footer_qtf_);
}

FirstPageHeaderFooter& FirstPageHeaderFooter::operator=(const FirstPageHeaderFooter& src) {
  if (this != &src) {
    Clear();
    if (src.on_)
      Set(src.header_qtf_, src.footer_qtf_);
  }
  return *this;
}

FirstPageHeaderFooter::FirstPageHeaderFooter(FirstPageHeaderFooter&& src) noexcept
    : on_(src.on_),
      header_qtf_(std::move(src.header_qtf_)),
      footer_qtf_(std::move(src.footer_qtf_)),
      header_(std::move(src.header_)),
      footer_(std::move(src.footer_)) {
  src.Clear();
}

FirstPageHeaderFooter& FirstPageHeaderFooter::operator=(FirstPageHeaderFooter&& src) noexcept {
  if (this != &src) {
    on_ = src.on_;
    header_qtf_ = std::move(src.header_qtf_);
    footer_qtf_ = std::move(src.footer_qtf_);
    header_ = std::move(src.header_);
    footer_ = std::move(src.footer_);
    src.Clear();
  }
  return *this;
}

FirstPageHeaderFooter::~FirstPageHeaderFooter() = default;

void FirstPageHeaderFooter::Set(const String& header_qtf, const String& footer_qtf) {
  on_ = true;
  header_qtf_ = header_qtf;
  footer_qtf_ = footer_qtf;
  SetRichTextFromQTF(header_, header_qtf_);
  SetRichTextFromQTF(footer_, footer_qtf_);
}

void FirstPageHeaderFooter::Clear() {
  on_ = false;
  header_qtf_.clear();
  footer_qtf_.clear();
  header_.reset();
  footer_.reset();
}

} // namespace quibo
