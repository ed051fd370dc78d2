#include "richtext/model/page_setup.h"

#include "platform/draw/paper.h"
#include "richtext/model/richtext.h"

#include <algorithm>

namespace quibo {

Size PageSetup::TextSize() const {
  return Size(std::max(kMinText, paper.cx - left - right), std::max(kMinText, paper.cy - top - bottom));
}

PageSetup DefaultPage() {
  constexpr int kMargin = 472;   // 2 cm
  constexpr int kDistance = 300; // half an inch
  PageSetup page{PaperSizeDots(LocalePaperName()), kMargin, kMargin, kMargin, kMargin};
  page.header_y = page.footer_y = kDistance;
  return page;
}

PageSetup DocumentPage(const RichText& text) {
  return text.page_setup.IsGiven() ? text.page_setup : DefaultPage();
}

Size DocumentTextSize(const RichText& text, Size fallback) {
  if (!text.page_setup.IsGiven())
    return fallback;
  Size sz = text.page_setup.TextSize();
  if (fallback.cy > kEndlessPageThreshold)
    sz.cy = fallback.cy;
  return sz;
}

Size DocumentTextSize(const RichText& text) { return DocumentPage(text).TextSize(); }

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

PageTexts GetPageTexts(const RichText& text) {
  PageTexts t;
  t.header_qtf = text.header_qtf;
  t.footer_qtf = text.footer_qtf;
  t.first_page = text.first_page.IsOn();
  t.first_header_qtf = text.first_page.HeaderQtf();
  t.first_footer_qtf = text.first_page.FooterQtf();
  return t;
}

void SetPageTexts(RichText& text, const PageTexts& texts) {
  text.header_qtf = texts.header_qtf;
  text.footer_qtf = texts.footer_qtf;
  SetRichTextFromQTF(text.header, text.header_qtf);
  SetRichTextFromQTF(text.footer, text.footer_qtf);
  if (texts.first_page)
    text.first_page.Set(texts.first_header_qtf, texts.first_footer_qtf);
  else
    text.first_page.Clear();
  // Every page start depends on the header's and footer's heights.
  text.changes.state = TextChange::kEverything;
  text.ResetCaches();
}

} // namespace quibo
