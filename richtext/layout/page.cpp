#include "richtext/layout/page.h"

#include "richtext/layout/txt_layout.h"
#include "richtext/model/richtext.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <optional>

namespace quibo {

namespace {

// m in the high half, d in the low half: one word, read and written whole.
constexpr uint64_t PackZoom(int m, int d) { return ((uint64_t)(uint32_t)m << 32) | (uint32_t)d; }

std::atomic<uint64_t>& StdScreenZoomWord() {
  static std::atomic<uint64_t> word(PackZoom(96, 600));
  return word;
}

} // namespace

Zoom GetStdScreenZoom() {
  uint64_t w = StdScreenZoomWord().load(std::memory_order_acquire);
  return Zoom((int)(uint32_t)(w >> 32), (int)(uint32_t)w);
}

Zoom GetRichTextStdScreenZoom() { return GetStdScreenZoom(); }

void SetStdScreenZoom(int m, int d) { StdScreenZoomWord().store(PackZoom(m, d), std::memory_order_release); }

int HeaderFooterLimit(int h) {
  if (h > 1073741822)
    return h;
  return (int)((int64_t)h * 4 / 5);
}

void RichLayoutContext::Page() {
  py.page++;
  page.top += header_cy - current_header_cy;
  page.bottom += current_footer_cy - footer_cy;
  current_header_cy = header_cy;
  current_footer_cy = footer_cy;
  py.y = page.top;
}

void RichLayoutContext::SwitchHeaderFooter(const RichText* h, const RichText* f) {
  // Before anything of the page: the page takes the new header and footer at once (the
  // endless page too, as it takes the document's own); but the first page of a document
  // with a first page of its own keeps that page's header.
  const bool own_first = py.page == 0 && text && text->first_page.IsOn();
  const bool at_top = py.y <= page.top && !own_first;
  HeaderFooter(h, f);
  if (!at_top)
    return;
  page.top += header_cy - current_header_cy;
  page.bottom += current_footer_cy - footer_cy;
  current_header_cy = header_cy;
  current_footer_cy = footer_cy;
  py.y = page.top;
}

} // namespace quibo

namespace quibo {

RichText& RichText::EvaluatePageFields(int pageindex, int pagecount) {
  VectorMap<String, Value> vars;
  vars.Add("PAGENUMBER", Value(pageindex + 1));
  vars.Add("PAGECOUNT", Value(pagecount));
  EvaluateFields(vars);
  return *this;
}

} // namespace quibo

// ---- The header and footer walk ----

#include "richtext/layout/paint_info.h"
#include "richtext/layout/txt_layout.h"

namespace quibo {

namespace {

// Header and footer texts are measured with their page fields showing the widest
// numbers any real page will show.
int MeasureHeaderFooter(const RichText* t, int cx) {
  if (!t)
    return 0;
  RichText& text = const_cast<RichText&>(*t);
  RecursiveMutex::Lock lock(text.mutex);
  text.EvaluatePageFields(999990, 999990);
  return text.GetHeight(Rect(0, 0, cx, 268435455)).y;
}

// The document's page (DocumentPage) when `page` is its text area; nothing on another
// rectangle (an endless page, a view's own).
std::optional<PageSetup> PageOfTextArea(const RichText* text, const Rect& page) {
  if (!text)
    return std::nullopt;
  PageSetup setup = DocumentPage(*text);
  if (page.GetSize() != setup.TextSize())
    return std::nullopt;
  return setup;
}

// Where a document puts its header and footer on its page, at their distances from the
// paper's edges: the header's top below the text area's top, the footer's bottom above
// the text area's bottom (negative: out into the margin). Nothing for a page that gives
// no distance, and on a rectangle that is not the page's text area.
std::optional<int> HeaderTop(const RichText* text, const Rect& page) {
  std::optional<PageSetup> setup = PageOfTextArea(text, page);
  if (!setup || setup->header_y <= 0)
    return std::nullopt;
  return setup->header_y - setup->top;
}

std::optional<int> FooterBottom(const RichText* text, const Rect& page) {
  std::optional<PageSetup> setup = PageOfTextArea(text, page);
  if (!setup || setup->footer_y <= 0)
    return std::nullopt;
  return setup->footer_y - setup->bottom;
}

} // namespace

void RichLayoutContext::HeaderFooter(const RichText* h, const RichText* f) {
  header = h;
  footer = f;
  const int cx = page.Width();
  header_cy = MeasureHeaderFooter(h, cx);
  footer_cy = MeasureHeaderFooter(f, cx);
  // Placed at their distances, they take from the text area only what reaches into it.
  if (std::optional<int> top = header_cy ? HeaderTop(text, page) : std::nullopt)
    header_cy = int(std::clamp<int64_t>(int64_t(*top) + header_cy, 0, INT_MAX));
  if (std::optional<int> bottom = footer_cy ? FooterBottom(text, page) : std::nullopt)
    footer_cy = int(std::clamp<int64_t>(int64_t(footer_cy) + *bottom, 0, INT_MAX));
  if ((int64_t)header_cy + footer_cy > HeaderFooterLimit(page.Height()))
    header_cy = footer_cy = 0;
}

RichLayoutContext RichText::Context(const Rect& page, PagePos py) const {
  RichLayoutContext rc;
  rc.text = this;
  rc.styles = &styles;
  rc.page = page;
  rc.py = py;
  const bool own_first = first_page.IsOn() && py.page == 0;
  if (own_first)
    rc.HeaderFooter(first_page.Header(), first_page.Footer());
  else
    rc.HeaderFooter(header.get(), footer.get());
  rc.page.top += rc.header_cy;
  rc.page.bottom -= rc.footer_cy;
  rc.current_header_cy = rc.header_cy;
  rc.current_footer_cy = rc.footer_cy;
  if (own_first)
    rc.HeaderFooter(header.get(), footer.get()); // in force from the second page on
  if (rc.py.y < rc.page.top)
    rc.py.y = rc.page.top;
  return rc;
}

PagePos RichText::GetHeight(const Rect& page) const {
  RecursiveMutex::Lock lock(mutex);
  return StartOf(GetPartCount(), Context(page, PagePos(0, 0))).py;
}

void RichText::Paint(PageDraw& pw, PagePos py, const Rect& page, const PaintInfo& pi) const {
  RecursiveMutex::Lock lock(mutex);
  RichLayoutContext rc = Context(page, py);
  // Pages above the painted range get no header or footer: nothing of them shows.
  const int from = std::max(rc.py.page, pi.top.page);
  RichTxt::Paint(pw, rc, pi);
  PaintHeaderFooter(pw, page, py, pi, from, rc.py.page);
}

void RichText::PaintHeaderFooter(PageDraw& pw, const Rect& page, PagePos py, const PaintInfo& pi_,
                                 int from_page, int to_page) const {
  RecursiveMutex::Lock lock(mutex);
  PaintInfo pi = pi_;
  pi.sell = pi.selh = 0;
  RichLayoutContext rc = Context(page, py);
  // A first page of its own shows its header and footer at the heights it was laid out with.
  const bool own_first = first_page.IsOn() && py.page == 0;
  const std::optional<int> header_top = HeaderTop(this, page), footer_bottom = FooterBottom(this, page);
  const int first_header_cy = rc.current_header_cy;
  const int first_footer_cy = rc.current_footer_cy;
  // The exact page count takes a walk over the whole document: only pages that have a
  // header or footer to paint need it, and a view may take the estimate instead.
  int pagecount = 0;
  auto count_pages = [&] {
    if (pagecount == 0) {
      const int last = pi.pagecount_so_far ? GetHeightSoFar(page).page : GetHeight(page).page;
      pagecount = std::max(last, to_page) + 1;
    }
    return pagecount;
  };
  int counter = -1;
  int i = 0;
  if (from_page > 0) {
    // The pages before from_page paint nothing: resume at the first part starting on
    // or after it, with the header and footer in force there.
    i = std::min(FirstStartAt(PagePos(from_page, INT_MIN), rc, 0), GetPartCount());
    rc = StartOf(i, rc);
    counter = from_page - 1;
  }
  while (counter <= to_page) {
    if (counter < rc.py.page) {
      // A part at the very top of the next page that switches the header and footer
      // switches them for that page already: walk it before painting the page.
      if (rc.py.page == counter + 1 && rc.py.y <= rc.page.top && i < GetPartCount() &&
          SwitchesHeaderFooter(i, rc)) {
        RichLayoutContext begin;
        Advance(i++, rc, begin);
        continue;
      }
      counter++;
      if (counter >= from_page && counter <= to_page) {
        const bool first = own_first && counter == 0;
        const RichText* shown_header = first ? first_page.Header() : rc.header;
        const RichText* shown_footer = first ? first_page.Footer() : rc.footer;
        if (shown_header && (header_top || (first ? first_header_cy : rc.header_cy))) {
          RichText& h = const_cast<RichText&>(*shown_header);
          RecursiveMutex::Lock hl(h.mutex);
          h.EvaluatePageFields(counter, count_pages());
          const int top = page.top + header_top.value_or(0);
          // Up in the margin it stands above the painted range's top.
          PaintInfo hpi = pi;
          hpi.top = std::min(hpi.top, PagePos(counter, top));
          h.Paint(pw, PagePos(counter, top), Rect(page.left, top, page.right, page.bottom), hpi);
        }
        const int footer_cy = first ? first_footer_cy : rc.footer_cy;
        if (shown_footer && (footer_bottom || footer_cy)) {
          RichText& f = const_cast<RichText&>(*shown_footer);
          RecursiveMutex::Lock fl(f.mutex);
          // At its distance it may reach into the margin: its page ends below it. (Measuring
          // shows the widest numbers, so it comes before this page's own.)
          const int cy = footer_bottom ? MeasureHeaderFooter(&f, page.Width()) : footer_cy;
          f.EvaluatePageFields(counter, count_pages());
          const int top = footer_bottom ? page.bottom - *footer_bottom - cy : page.bottom - footer_cy;
          f.Paint(pw, PagePos(counter, top),
                  Rect(page.left, top, page.right, std::max(page.bottom, top + cy)), pi);
        }
      }
      if (counter >= to_page)
        break; // the last page is painted: the parts after it (an endless page's all) need no walk
    } else {
      if (i >= GetPartCount())
        break;
      RichLayoutContext begin;
      Advance(i++, rc, begin);
    }
  }
}

} // namespace quibo
