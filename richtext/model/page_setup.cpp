/*
 * Works out a document's page and text area from its own page setup or from the default page, and
 * keeps header and footer texts both as QTF and parsed. FirstPageHeaderFooter holds all it has in
 * one State value. A copy parses the source's QTF again, while a move takes the State and leaves
 * the source off. SetPageTexts replaces every header and footer, marks the whole text changed and
 * resets its caches.
 */
#include "richtext/model/page_setup.h"

#include "platform/draw/paper.h"
#include "richtext/model/richtext.h"

#include <algorithm>
#include <utility>

namespace quibo {

Size PageSetup::TextSize() const {
  // Example: paper 5100 dots wide with margins of 750 each leaves 3600; margins wider than the
  // paper still leave 300.
  return Size(std::max(kMinText, paper.cx - left - right), std::max(kMinText, paper.cy - top - bottom));
}

PageSetup DefaultPage(PagelessDocument document) {
  constexpr int kDistance = 300; // half an inch
  if (document == PagelessDocument::kRtfFile)
    return {PageSource::kImplied, Size(5100, 6600), 750, 600, 750, 600, kDistance, kDistance};
  constexpr int kMargin = 472; // 2 cm
  return {PageSource::kNone, PaperSizeDots(LocalePaperName()), kMargin, kMargin, kMargin, kMargin, kDistance,
          kDistance};
}

PageSetup DocumentPage(const RichText& text) {
  return text.page_setup.IsOwn() ? text.page_setup : DefaultPage();
}

Size DocumentTextSize(const RichText& text, Size fallback) {
  if (!text.page_setup.IsOwn())
    return fallback;
  Size sz = text.page_setup.TextSize();
  // An endless view keeps its own height, while the width still follows the document's page.
  if (fallback.cy > kEndlessPageThreshold)
    sz.cy = fallback.cy;
  return sz;
}

Size DocumentTextSize(const RichText& text) { return DocumentPage(text).TextSize(); }

FirstPageHeaderFooter::FirstPageHeaderFooter() = default;

FirstPageHeaderFooter::FirstPageHeaderFooter(const FirstPageHeaderFooter& src) {
  // The parsed texts are held through unique_ptr, so a copy parses them again from the QTF; an off
  // source leaves this off.
  if (src.s_.on)
    Set(src.s_.header_qtf, src.s_.footer_qtf);
}

FirstPageHeaderFooter& FirstPageHeaderFooter::operator=(const FirstPageHeaderFooter& src) {
  if (this != &src) {
    // Cleared first, so an off source turns this one off.
    Clear();
    if (src.s_.on)
      Set(src.s_.header_qtf, src.s_.footer_qtf);
  }
  return *this;
}

FirstPageHeaderFooter::FirstPageHeaderFooter(FirstPageHeaderFooter&& src) noexcept
    : s_(std::exchange(src.s_, State())) {}

FirstPageHeaderFooter& FirstPageHeaderFooter::operator=(FirstPageHeaderFooter&& src) noexcept {
  // exchange leaves the source in a default State, which is off.
  if (this != &src)
    s_ = std::exchange(src.s_, State());
  return *this;
}

FirstPageHeaderFooter::~FirstPageHeaderFooter() = default;

void FirstPageHeaderFooter::Set(const String& header_qtf, const String& footer_qtf) {
  s_.on = true;
  s_.header_qtf = header_qtf;
  s_.footer_qtf = footer_qtf;
  // The QTF is kept beside the parsed text, so HeaderQtf and FooterQtf return what was parsed.
  SetRichTextFromQTF(s_.header, s_.header_qtf);
  SetRichTextFromQTF(s_.footer, s_.footer_qtf);
}

void FirstPageHeaderFooter::Clear() { s_ = State(); }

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
