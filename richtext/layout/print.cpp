#include "richtext/layout/print.h"

#include "platform/draw/draw.h"
#include "platform/draw/drawing.h"
#include "platform/draw/drawing_draw.h"
#include "platform/draw/font.h"
#include "platform/pdf/pdf_draw.h"
#include "richtext/layout/paint_info.h"
#include "richtext/layout/page_number_format.h"
#include "richtext/model/richtext.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

namespace quibo {

PrintPageDraw::PrintPageDraw(Draw& w) : draw(w), nildraw(w.GetPageSize(), w.GetInfo()) {}

Draw& PrintPageDraw::Page(int i) { return i == page ? draw : nildraw; }

namespace {

constexpr int kNumberGap = 100;   // dots between the page rectangle and the number line
constexpr int kNumberHeight = 90; // height of its font in dots

// Dots of whole millimetres of the target's page. Paged targets are in dots, and their
// millimetres are truncated, so that a page made from millimetres (rounded up to dots)
// gives the same millimetres back.
Size PhysicalPageDots(const Draw& w) {
  Size mm;
  if (w.Dots()) {
    Size sz = w.GetPageSize();
    mm = Size(int(int64_t(sz.cx) * 254 / 6000), int(int64_t(sz.cy) * 254 / 6000));
  } else {
    mm = w.GetPageSizeMM();
  }
  return Size(int(int64_t(mm.cx) * 6000 / 254), int(int64_t(mm.cy) * 6000 / 254));
}

} // namespace

int LastPage(const RichText& text, const Rect& page) { return text.GetHeight(page).page; }

PrintPlacement GetPrintPlacement(const Draw& w, const Rect& page) {
  Size phys = PhysicalPageDots(w);
  PrintPlacement p;
  p.ox = int((int64_t(phys.cx) + page.left - page.right) / 2);
  p.oy = int((int64_t(phys.cy) + page.top - page.bottom) / 2);
  p.number_right = page.right - page.left + p.ox;
  p.number_top = page.bottom - page.top + p.oy + kNumberGap;
  return p;
}

PrintPlacement GetPrintPlacement(const Draw& w, const RichText& text, const Rect& page) {
  PrintPlacement p = GetPrintPlacement(w, page);
  const PageSetup setup = DocumentPage(text);
  if (page.GetSize() == setup.TextSize()) {
    // The document's page: its text area stands at its margins.
    p.number_right += setup.left - page.left - p.ox;
    p.number_top += setup.top - page.top - p.oy;
    p.ox = setup.left - page.left;
    p.oy = setup.top - page.top;
  }
  return p;
}

namespace {

// Pages painted by one walk of the document in increasing order are recorded in windows
// of this many pages and then sent to the target in order: the walk may return to an
// earlier page (table rows spanning pages, the headers and footers painted last), which
// a paged target cannot do. The window bounds what is held in memory at once: at most
// this many pages, and as many as hold about kRecordedBytes at the bytes a page the last
// window held (the first window is short, as nothing is known of its pages yet).
constexpr int kPagesPerWalk = 48;
constexpr int kFirstWalkPages = 8;
constexpr std::size_t kRecordedBytes = std::size_t(48) << 20;

// Records what is painted on one page, with the target's own kind (dots, printer), so
// that painting decides as it would on the target itself.
class PageRecorder : public DrawingDraw {
 public:
  PageRecorder(Size sz, unsigned info) : DrawingDraw(sz, true), info_(info) {}
  unsigned GetInfo() const override { return info_; }

 private:
  unsigned info_;
};

// Hands out a recorder for each page of a window and a NilDraw for every other page.
class WindowPageDraw : public PageDraw {
 public:
  WindowPageDraw(Draw& w, const int* pages, int count, const PrintPlacement& at)
      : nildraw_(w.GetPageSize(), w.GetInfo()) {
    for (int i = 0; i < count; ++i) {
      auto& r = recorders_[pages[i]];
      r = std::make_unique<PageRecorder>(w.GetPageSize(), w.GetInfo());
      r->Offset(at.ox, at.oy);
    }
  }
  Draw& Page(int i) override {
    auto it = recorders_.find(i);
    return it == recorders_.end() ? static_cast<Draw&>(nildraw_) : *it->second;
  }
  Drawing Take(int i) {
    PageRecorder& r = *recorders_.at(i);
    r.End();
    Drawing d = r.GetResult();
    recorders_.erase(i);
    return d;
  }

 private:
  std::map<int, std::unique_ptr<PageRecorder>> recorders_;
  NilDraw nildraw_;
};

PaintInfo PrintPaintInfo(const RichText& text, int from, int to) {
  PaintInfo pi;
  pi.top = PagePos(from, 0);
  pi.bottom = PagePos(to + 1, 0);
  pi.indexentry = Null;
  if (text.nolinks)
    pi.hyperlink = Null;
  return pi;
}

// The page-number line of page h; empty when there is none.
String PageNumberLine(const RichText& text, int h, int last) {
  if (last == 0 || text.pagenumber_format.empty())
    return String();
  return FormatPageNumber(text.pagenumber_format, h + 1, last + 1);
}

void PrintPageNumber(Draw& w, const PrintPlacement& at, const String& line) {
  if (line.empty())
    return;
  Font font = SansSerif(kNumberHeight).Italic();
  w.DrawText(at.number_right - font.GetTextWidth(line), at.number_top, line, font);
}

bool StrictlyIncreasing(const Vector<int>& pages) {
  return std::adjacent_find(pages.begin(), pages.end(), [](int a, int b) { return a >= b; }) == pages.end();
}

// Any order: one walk per page.
void PrintPagesOneByOne(Draw& w, const RichText& text, const Rect& page, const Vector<int>& pages, int last) {
  PrintPlacement at = GetPrintPlacement(w, text, page);
  PrintPageDraw pw(w);
  for (int h : pages) {
    w.StartPage();
    w.Offset(at.ox, at.oy);
    pw.page = h;
    text.Paint(pw, page, PrintPaintInfo(text, h, h));
    w.End();
    PrintPageNumber(w, at, PageNumberLine(text, h, last));
    w.EndPage();
  }
}

// Increasing pages: one walk per window of pages. A PDF paints the recorded pages on
// worker threads while the walk goes on.
void PrintPagesInWalks(Draw& w, const RichText& text, const Rect& page, const Vector<int>& pages, int last) {
  PrintPlacement at = GetPrintPlacement(w, text, page);
  Rect sheet(Point(0, 0), w.GetPageSize());
  auto* pdf = dynamic_cast<PdfDraw*>(&w);
  std::size_t window_pages = kFirstWalkPages;
  for (std::size_t from = 0, count = 0; from < pages.size(); from += count) {
    count = std::min(window_pages, pages.size() - from);
    const int* window = pages.data() + from;
    WindowPageDraw pw(w, window, int(count), at);
    text.Paint(pw, page, PrintPaintInfo(text, window[0], window[count - 1]));
    std::size_t window_bytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
      Drawing d = pw.Take(window[i]);
      const std::size_t bytes = d.GetByteSize();
      window_bytes += bytes;
      String number = PageNumberLine(text, window[i], last);
      if (pdf) {
        pdf->AddPage(
            [sheet, at, d = std::move(d), number = std::move(number)](Draw& target) {
              ReplayDrawing(target, sheet, d);
              PrintPageNumber(target, at, number);
            },
            bytes);
        continue;
      }
      w.StartPage();
      ReplayDrawing(w, sheet, d);
      PrintPageNumber(w, at, number);
      w.EndPage();
    }
    const std::size_t page_bytes = std::max<std::size_t>(window_bytes / count, 1);
    window_pages = std::clamp<std::size_t>(kRecordedBytes / page_bytes, 1, kPagesPerWalk);
  }
  if (pdf)
    pdf->WaitPages();
}

} // namespace

void PrintPages(Draw& w, const RichText& text, const Rect& page, const Vector<int>& pages) {
  int last = LastPage(text, page);
  if (StrictlyIncreasing(pages))
    PrintPagesInWalks(w, text, page, pages, last);
  else
    PrintPagesOneByOne(w, text, page, pages, last);
}

void PrintAllPages(Draw& w, const RichText& text, const Rect& page) {
  int last = LastPage(text, page);
  if (last < 0)
    return;
  Vector<int> pages;
  for (int i = 0; i <= last; ++i)
    pages.push_back(i);
  PrintPages(w, text, page, pages);
}

} // namespace quibo
