#include "richtext/layout/page.h"

#include "richtext/model/richtext.h"

#include <atomic>
#include <cstdint>

namespace quibo {

namespace {

// m in the high half, d in the low half: one word, read and written whole.
constexpr uint64_t PackZoom(int m, int d) {
  return ((uint64_t)(uint32_t)m << 32) | (uint32_t)d;
}

std::atomic<uint64_t>& StdScreenZoomWord() {
  static std::atomic<uint64_t> word(PackZoom(96, 600));
  return word;
}

} // namespace

Zoom GetStdScreenZoom() {
  uint64_t w = StdScreenZoomWord().load(std::memory_order_acquire);
  return Zoom((int)(uint32_t)(w >> 32), (int)(uint32_t)w);
}

Zoom GetRichTextStdScreenZoom() {
  return GetStdScreenZoom();
}

void SetStdScreenZoom(int m, int d) {
  StdScreenZoomWord().store(PackZoom(m, d), std::memory_order_release);
}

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
