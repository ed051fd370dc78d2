#include "richtext/layout/view/print.h"

#include "platform/draw/draw.h"
#include "platform/draw/font.h"
#include "platform/gui/printer_job.h"
#include "richtext/layout/paint_info.h"
#include "richtext/layout/view/page_number_format.h"
#include "richtext/model/richtext.h"

#include <cstdint>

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

int LastPage(const RichText& text, const Rect& page) { return text.GetHeight(page).page; }

} // namespace

PrintPlacement GetPrintPlacement(const Draw& w, const Rect& page) {
  Size phys = PhysicalPageDots(w);
  PrintPlacement p;
  p.ox = int((int64_t(phys.cx) + page.left - page.right) / 2);
  p.oy = int((int64_t(phys.cy) + page.top - page.bottom) / 2);
  p.number_right = page.right - page.left + p.ox;
  p.number_top = page.bottom - page.top + p.oy + kNumberGap;
  return p;
}

void PrintPages(Draw& w, const RichText& text, const Rect& page, const Vector<int>& pages) {
  int last = LastPage(text, page);
  PrintPlacement at = GetPrintPlacement(w, page);
  PrintPageDraw pw(w);
  Font font = SansSerif(kNumberHeight).Italic();
  for (int h : pages) {
    w.StartPage();
    w.Offset(at.ox, at.oy);
    pw.page = h;
    PaintInfo pi;
    pi.top = PagePos(h, 0);
    pi.bottom = PagePos(h + 1, 0);
    pi.indexentry = Null;
    if (text.nolinks)
      pi.hyperlink = Null;
    text.Paint(pw, page, pi);
    w.End();
    if (last != 0 && !text.pagenumber_format.empty()) {
      String s = FormatPageNumber(text.pagenumber_format, h + 1, last + 1);
      w.DrawText(at.number_right - font.GetTextWidth(s), at.number_top, s, font);
    }
    w.EndPage();
  }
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

bool PrintWithDialog(const RichText& text, const Rect& page, int current, const String& name) {
  PrinterJob job(name);
  job.MinMaxPage(0, std::max(LastPage(text, page), 0))
      .Landscape(page.Width() > page.Height())
      .CurrentPage(current);
  if (!job.Execute())
    return false;
  PrintPages(job.GetDraw(), text, page, job.GetPages());
  // The job reports a failure of the printing system itself; the answer says it too.
  return job.End();
}

bool RichText::PrintWithDialog(const Rect& page, int current, const String& name) const {
  return ::quibo::PrintWithDialog(*this, page, current, name);
}

} // namespace quibo
