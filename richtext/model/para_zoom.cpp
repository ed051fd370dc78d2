// Scaling paragraph formats and paragraphs by a zoom ratio (the document's zoom and the
// read-only view's zoom at parse time).
#include <algorithm>
#include <climits>

#include "richtext/model/para.h"
#include "richtext/model/zoom.h"

namespace quibo {

namespace {

constexpr int kRightTabFlag = 0x8000000;

void ZoomFontHeight(Font& f, Zoom z) { f.Height(z.ScaleHeight(f.GetHeight())); }

void ZoomParts(Array<RichPara::Part>& parts, Zoom z) {
  for (RichPara::Part& p : parts) {
    if (p.IsObject()) {
      RichObject& o = p.object;
      Size sz = o.GetSize();
      o.SetSize(z.Scale(sz.cx), z.Scale(sz.cy));
      // The offset is a length like the size: an unscaled offset would push the object
      // out of its line in a zoomed document.
      o.SetYDelta(z.Scale(o.GetYDelta()));
    } else if (p.IsField()) {
      // A field shows its display parts among the zoomed text, so they scale with it.
      ZoomFontHeight(p.format, z);
      ZoomParts(p.fieldpart, z);
    } else
      ZoomFontHeight(p.format, z);
  }
}

} // namespace

void RichParaFormat::ApplyZoom(Zoom z) {
  ZoomFontHeight(*this, z);
  before = z.Scale(before);
  if (ruler)
    ruler = std::max(z.Scale(ruler), 1);
  int nlm = z.Scale(lm);
  // The first-line position lm + indent is scaled as a whole.
  int64_t first = (int64_t)lm + indent;
  indent = z.Scale((int)std::clamp<int64_t>(first, INT_MIN, INT_MAX)) - nlm;
  lm = nlm;
  rm = z.Scale(rm);
  after = z.Scale(after);
  tabsize = z.Scale(tabsize);
  for (RichTab& t : tabs) {
    if (t.pos == INT_MIN)
      continue;
    int flag = t.pos & kRightTabFlag;
    t.pos = z.Scale(t.pos & ~kRightTabFlag) | flag;
  }
}

void RichPara::ApplyZoom(Zoom z) {
  format.ApplyZoom(z);
  ZoomParts(part, z);
  cacheid = 0;
}

} // namespace quibo
