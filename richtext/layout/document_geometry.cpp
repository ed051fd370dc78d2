// The document-level geometry: height and width, painting into pages or into one
// target, caret, point to position, vertical moves and marked values. Every operation
// holds the document's mutex and walks the document in its own context.
#include <cstdint>

#include "platform/draw/color.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/layout/para_geometry.h"
#include "richtext/model/richtext.h"

namespace quibo {

// A zero numerator or denominator returns 0 before dividing. cx becomes document units (cx * d /
// m, clamped to 0..INT_MAX), and the end's y is scaled back by m / d: m = 1, d = 2, cx = 100 lays
// out 200 wide, and an end at y 500 returns 250.
int RichText::GetHeight(Zoom z, int cx) const {
  if (z.m == 0 || z.d == 0)
    return 0;
  const int64_t w = std::min<int64_t>((int64_t)cx * z.d / z.m, INT_MAX);
  const PagePos end = GetHeight(Rect(0, 0, (int)std::max<int64_t>(w, 0), 268435455));
  return (int)((int64_t)end.y * z.m / z.d);
}

int RichText::GetWidth() const {
  RecursiveMutex::Lock lock(mutex);
  return RichTxt::GetWidth(styles);
}

void RichText::Paint(PageDraw& pw, const Rect& page, const PaintInfo& pi) const {
  Paint(pw, PagePos(0, 0), page, pi);
}

// Works on a copy: the range covers the whole document, the cache is used, size tracking and
// highlight are off. The page is cx in document units wide (0 when zoom.m is 0) and INT_MAX tall,
// drawn at the offset x, y that w.End() closes.
void RichText::Paint(Draw& w, int x, int y, int cx, const PaintInfo& pi_) const {
  RecursiveMutex::Lock lock(mutex);
  PaintInfo pi = pi_;
  pi.top = PagePos(0, 0);
  pi.bottom = PagePos(0, INT_MAX);
  pi.usecache = true;
  pi.sizetracking = false;
  pi.highlight = Null;
  const int64_t width = pi.zoom.m ? (int64_t)cx * pi.zoom.d / pi.zoom.m : 0;
  w.Offset(x, y);
  SimplePageDraw pw(w);
  Paint(pw, Rect(0, 0, (int)std::clamp<int64_t>(width, 0, INT_MAX), INT_MAX), pi);
  w.End();
}

void RichText::Paint(Zoom z, Draw& w, int x, int y, int cx) const {
  PaintInfo pi;
  pi.zoom = z;
  pi.darktheme = IsDarkTheme();
  Paint(w, x, y, cx, pi);
}

void RichText::Paint(Draw& w, int x, int y, int cx) const { Paint(Zoom(1, 1), w, x, y, cx); }

RichCaret RichText::GetCaret(int pos, const Rect& page) const {
  // Caret, position, vertical move and value walks take the same lock and a context for page
  // starting at page 0, y 0.
  RecursiveMutex::Lock lock(mutex);
  return RichTxt::GetCaret(pos, Context(page, PagePos(0, 0)));
}

int RichText::GetPos(int x, PagePos y, const Rect& page) const {
  RecursiveMutex::Lock lock(mutex);
  return RichTxt::GetPos(x, y, Context(page, PagePos(0, 0)));
}

int RichText::GetVertMove(int pos, int gx, const Rect& page, int dir) const {
  RecursiveMutex::Lock lock(mutex);
  return RichTxt::GetVertMove(pos, gx, Context(page, PagePos(0, 0)), dir);
}

Vector<RichValuePos> RichText::GetValPos(const Rect& page, int kind) const {
  RecursiveMutex::Lock lock(mutex);
  Vector<RichValuePos> f;
  GatherValPos(f, Context(page, PagePos(0, 0)), 0, kind);
  return f;
}

} // namespace quibo
