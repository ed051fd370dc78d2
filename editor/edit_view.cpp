// EditView: the page view of the editor. The geometry itself is EditPageGeometry; these
// members feed it the editor's state, keep the scroll bar, the caret, the selected
// object's frame and the ruler in step with it, and paint the pages through an
// EditPageDraw with the editor's overlays (end-of-document mark, the selected object's
// frame and handles, the caret while the context menu is open, the drop marker).
#include "editor/edit_view.h"

#include "editor/edit_page_draw.h"
#include "editor/core/edit_core.h"
#include "editor/rich_ruler.h"
#include "editor/core/spell_marks.h"
#include "platform/draw/draw.h"
#include "platform/gui/gui_start.h"

#include <algorithm>
#include <chrono>

namespace quibo {

namespace {

// The scroll bar moves this many pixels per line.
constexpr int kScrollLine = 16;
// Room below the document's end in the scrolled strip.
constexpr int kScrollTail = 10;
// A view this low or lower gets all of its height as the scroll bar's page.
constexpr int kMinPagedHeight = 10;
constexpr int kPageOverlap = 4;
// The ruler's snap in dots.
constexpr int kRulerSnap = 32;
// The caret never hides a character's right half: the nearer edge wins.
constexpr int kParaEnd = 10;

// The ruler's scale per unit (dot, point, inch, mm, cm): step in dots, steps per number,
// number per step, steps per long mark.
struct RulerScale {
  double grid;
  int numbers;
  double numbermul;
  int marks;
};
constexpr double kDotsPerMm = 600 / 25.4;
constexpr RulerScale kRulerScales[] = {
    {25.0, 20, 25.0, 4},      {32.0, 9, 4.0, 1000},     {60.0, 10, 0.1, 5},
    {kDotsPerMm, 10, 1.0, 5}, {kDotsPerMm, 10, 0.1, 5},
};

// Labels in the left margin need a border wider than this.
constexpr int kLabelBorder = 15;
// The end-of-document mark.
constexpr int kEndMarkWidth = 20;
constexpr int kEndMarkHeight = 3;
// The frame of an endless page is drawn this high (it runs out of the view).
constexpr int kEndlessFrameHeight = 9999;
// Frames reach one pixel left of the column and this much wider than it.
constexpr int kFrameExtraWidth = 4;
constexpr Color kHyperlinkColor = Color(0, 0, 255);
constexpr Color kHandleColor = Color(255, 0, 0);
// The idle-time layout: parts per step, and how long a slice goes on before events are
// handled again.
constexpr int kLayoutStepParts = 64;
constexpr auto kLayoutSlice = std::chrono::milliseconds(8);

// The drop marker's pattern: one-pixel black and white checks.
const Image& CheckersImage() {
  static const Image img = [] {
    constexpr int kSize = 8;
    ImageBuffer b(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        std::uint8_t v = (x + y) % 2 ? 255 : 0;
        b[y][x] = RGBA{v, v, v, 255};
      }
    return Image(std::move(b));
  }();
  return img;
}

void FillTiled(Draw& w, const Rect& r, const Image& tile) {
  Size t = tile.GetSize();
  if (r.IsEmpty() || t.IsEmpty())
    return;
  w.Clip(r);
  for (int y = r.top; y < r.bottom; y += t.cy)
    for (int x = r.left; x < r.right; x += t.cx)
      w.DrawImage(x, y, tile);
  w.End();
}

// The frames of the pages up to lastpage that meet the view.
void PaintPageFrames(Draw& w, const EditPageGeometry& g, int scroll, int lastpage, int viewcy) {
  Rect tr = g.GetTextRect();
  int x = tr.left - 1;
  int cx = tr.Width() + kFrameExtraWidth;
  Color c = SGray();
  if (IsEndlessPage(g.pagesize.cy)) {
    DrawFrame(w, x, scroll ? -1 : 0, cx, kEndlessFrameHeight, c);
    return;
  }
  int page_cy = g.GetPageHeight();
  int64 pitch = int64(page_cy) + kPageGap;
  // The first page whose frame reaches below the view's top edge.
  int64 above = int64(scroll) - page_cy - kPageGap;
  int first = above < 0 ? 0 : int(std::min<int64>(above / pitch + 1, lastpage));
  for (int i = first; i <= lastpage; ++i) {
    int64 y = int64(i) * pitch - scroll + 1;
    if (y >= viewcy)
      break;
    DrawFrame(w, x, SaturatedAdd(y, 0), cx, SaturatedAdd(page_cy, 2), c);
  }
}

} // namespace

EditView::EditView(EditCore& core, EditViewHost& host) : core(core), host(host) {
  scrollbar.WhenScroll = [this] { Scroll(); };
  scrollbar.SetLine(kScrollLine);
}

Size EditView::GetPageSize() const { return core.GetPageSize(); }

EditPageGeometry EditView::GetGeometry() const {
  EditPageGeometry g;
  g.view = host.ViewSize();
  g.viewborder = viewborder;
  g.zoom = zoom;
  g.pagesize = GetPageSize();
  g.narrow_view = Zx(80);
  g.narrow_column = Zx(48);
  g.min_height = Zy(16);
  return g;
}

Rect EditView::GetTextRect() const { return GetGeometry().GetTextRect(); }
Zoom EditView::GetZoom() const { return GetGeometry().GetZoom(); }
int EditView::GetPosY(PagePos pp) const { return GetGeometry().GetPosY(pp); }
PagePos EditView::GetPageY(int y) const { return GetGeometry().GetPageY(y); }
int EditView::GetDotX(int x) const { return GetGeometry().GetDotX(x); }
int EditView::GetSnapDotX(int x) const { return GetGeometry().GetSnapDotX(x); }

void EditView::GetTextPoint(Point p, PagePos& pp, int& x) const {
  pp = GetPageY(SaturatedAdd(GetScrollPos(), p.y));
  x = GetDotX(p.x);
}

int EditView::GetMousePos(Point p) const {
  PagePos pp;
  int x;
  GetTextPoint(p, pp, x);
  return GetNearestPos(x, pp);
}

int EditView::GetNearestPos(int x, PagePos pp) const {
  Rect page = GetPageRect();
  int pos = core.Get().GetPos(x, pp, page);
  if (pos < 0 || pos >= core.Get().GetLength() - 1)
    return pos;
  RichPos rp = core.Get().GetRichPos(pos);
  if (rp.chr < 0)
    return pos; // an object or a field: the click lands before it
  if (rp.table && (rp.pos_in_cell == 0 || rp.pos_in_cell == rp.cell_len))
    return pos;
  RichCaret a = core.Get().GetCaret(pos, page);
  RichCaret b = core.Get().GetCaret(pos + 1, page);
  if (a.page == b.page && a.top == b.top && x - a.left > b.left - x)
    return pos + 1;
  return pos;
}

Rect EditView::CaretToView(const RichCaret& c) const {
  bool cover = core.IsOverwrite() && core.GetCharAt(core.GetCursor()) != kParaEnd;
  return GetGeometry().CaretToView(c, cover, GetScrollPos());
}

// Finish keeps the cursor's caret after every change: asking the layout again would walk
// to the cursor's page once more.
Rect EditView::GetCaretRect() const { return CaretToView(core.GetCursorCaret()); }

Rect EditView::PlaceCaret() {
  EditPageGeometry g = GetGeometry();
  Rect r(g.ToPixels(core.GetCursorCaret().left),
         g.GetPosY(PagePos(core.GetCursorCaret().page, core.GetCursorCaret().top)),
         g.ToPixels(core.GetCursorCaret().right),
         g.GetPosY(PagePos(core.GetCursorCaret().page, core.GetCursorCaret().bottom)));
  if (core.GetSelection().objectpos >= 0) {
    caret = Null;
    return r;
  }
  if (!IsNull(objectrect)) {
    objectrect = Null;
    host.ViewRefresh();
  }
  caret = core.IsSelection() ? Rect(Null) : CaretToView(core.GetCursorCaret());
  return r;
}

Rect EditView::GetObjectRect(int pos) const {
  EditPageGeometry g = GetGeometry();
  RichCaret c = core.Get().GetCaret(pos, GetPageRect());
  int baseline = c.top + c.lineascent;
  return Rect(g.ToPixels(c.left), g.GetPosY(PagePos(c.page, baseline - c.objectcy + c.objectyd)),
              g.ToPixels(c.right), g.GetPosY(PagePos(c.page, baseline + c.objectyd)));
}

void EditView::SyncObjectRect() {
  if (core.GetSelection().objectpos < 0)
    return;
  Rect r = GetObjectRect(core.GetSelection().objectpos);
  if (r == objectrect)
    return;
  objectrect = r;
  host.ViewRefresh(GetObjectFrame());
}

int EditView::GetObjectHandle(Point p) const {
  if (core.GetSelection().objectpos < 0 || IsNull(objectrect))
    return -1;
  return ObjectHandles(GetObjectFrame()).HitTest(p);
}

void EditView::FrameSelectedObject() {
  if (core.GetSelection().objectpos >= 0)
    objectrect = GetObjectRect(core.GetSelection().objectpos);
}

Rect EditView::GetObjectFrame() const {
  return IsNull(objectrect) ? Rect(Null) : objectrect.Offseted(GetTextRect().left, -GetScrollPos());
}

void EditView::ShowDropMarker(const Rect& marker) {
  if (marker == dropcaret)
    return;
  if (!IsNull(dropcaret))
    host.ViewRefresh(dropcaret.Offseted(0, -GetScrollPos()));
  if (!IsNull(marker))
    host.ViewRefresh(marker.Offseted(0, -GetScrollPos()));
  dropcaret = marker;
}

void EditView::StoreScrollPos() { scrolldots = GetGeometry().ToDots(GetScrollPos()); }

void EditView::SetScrollTotal() { SetScrollTotal(GetEndSoFar()); }

PagePos EditView::GetEndSoFar() {
  const PagePos end = core.Get().GetHeightSoFar(GetPageRect(), &laid_out);
  if (!laid_out)
    host.ViewSetTimer(kLayoutTimer, 0, [this] { LayOutSlice(); });
  return end;
}

void EditView::LayOutSlice() {
  const Rect page = GetPageRect();
  const auto until = std::chrono::steady_clock::now() + kLayoutSlice;
  while (!core.Get().LayOutAhead(page, kLayoutStepParts) && std::chrono::steady_clock::now() < until) {}
  SetScrollTotal();
  // The end mark, the page frames below the estimate's and the exact page count.
  if (laid_out)
    host.ViewRefresh();
}

void EditView::SetScrollTotal(PagePos end) { scrollbar.SetTotal(SaturatedAdd(GetPosY(end), kScrollTail)); }

void EditView::ShowChange() {
  // Asked once for the scroll bar and the band. An estimate may fall short of the caret,
  // which the layout has reached (Ctrl+End reaches the real end).
  const RichCaret& c = core.GetCursorCaret();
  const PagePos end = std::max(GetEndSoFar(), PagePos(c.page, c.bottom));
  SetScrollTotal(end);
  const Rect r = PlaceCaret();
  const RichCaret first = core.Get().GetCaret(0, GetPageRect());
  if (r.top == GetPosY(PagePos(first.page, first.top)))
    scrollbar.Set(0);
  else
    scrollbar.ScrollInto(r.top, std::max(r.Height(), 1));
  scrollbar.ScrollInto(std::max(r.bottom - 1, r.top));
  StoreScrollPos();
  RefreshChangedBand(end);
  SyncObjectRect();
  SetupRuler();
}

void EditView::RefreshChangedBand(PagePos docend) {
  const Selection& sel = core.GetSelection();
  const int lo = sel.Low(), hi = sel.High();
  if (sel.tablesel)
    host.ViewRefresh();
  else {
    PagePos top, bottom;
    RepeatedBand copies;
    if (core.Get().GetInvalidRange(top, bottom, GetPageRect(), lo, hi, paintedsel_lo, paintedsel_hi,
                                   &copies)) {
      const int sy = GetScrollPos();
      const int width = host.ViewSize().cx;
      host.ViewRefresh(Rect(0, GetPosY(top) - sy, width, GetPosY(bottom) - sy));
      // The copies on the pages in view; those above and below it are painted when shown.
      if (!copies.IsEmpty()) {
        const int last = std::min(copies.last, GetPageY(SaturatedAdd(sy, host.ViewSize().cy)).page);
        for (int p = std::max(copies.first, GetPageY(sy).page); p <= last; p++)
          host.ViewRefresh(
              Rect(0, GetPosY(PagePos(p, copies.top)) - sy, width, GetPosY(PagePos(p, copies.bottom)) - sy));
      }
      // A document that got shorter leaves its old end below the new one. Only a change
      // whose band reaches the end moved it: one above the end leaves all below as it was.
      const int end = GetPosY(docend) - sy;
      if (host.ViewSize().cy > end && GetPosY(bottom) - sy >= end)
        host.ViewRefresh(Rect(0, end, width, host.ViewSize().cy));
    }
  }
  paintedsel_lo = lo;
  paintedsel_hi = hi;
  core.ResetUpdateTracking();
}

void EditView::Reset() {
  objectrect = Null;
  // A new document is drawn with its pictures, not as the outlines of a resize.
  sizetracking = false;
  host.ViewKillTimer(kSizeTrackingTimer);
  paintedsel_lo = paintedsel_hi = 0;
  scrolldots = 0;
}

void EditView::Scroll() {
  int pos = GetScrollPos();
  if (scroller)
    host.ViewScroll(*scroller - pos);
  else
    host.ViewRefresh();
  scroller = pos;
  PlaceCaret();
}

void EditView::ZoomView(int steps) {
  zoom = std::clamp(zoom + kZoomStep * steps, kMinZoom, kMaxZoom);
  host.ViewRefresh();
  core.Finish();
}

void EditView::SetupRuler() {
  EditPageGeometry g = GetGeometry();
  const RulerScale& s = kRulerScales[std::clamp(host.ViewUnit(), 0, int(std::size(kRulerScales)) - 1)];
  const Rect& column = core.GetCursorCaret().textpage;
  host.ViewRuler().SetLayout(SaturatedAdd(g.GetTextRect().left, g.ToPixels(column.left)), column.Width(),
                             g.GetZoom(), s.grid, s.numbers, s.numbermul, s.marks, kRulerSnap);
}

void EditView::Layout() {
  Rect tr = GetTextRect();
  int h = tr.Height();
  scrollbar.SetPage(h > kMinPagedHeight ? h - kPageOverlap : h);
  SetupRuler();
  SetScrollTotal();
  scrollbar.Set(GetGeometry().ToPixels(scrolldots));
  PlaceCaret();
  if (host.ViewSize() != lastsize) {
    sizetracking = true;
    host.ViewSetTimer(kSizeTrackingTimer, kSizeTrackingDelay, [this] { EndSizeTracking(); });
  }
  if (core.GetSelection().objectpos >= 0)
    SyncObjectRect();
}

void EditView::EndSizeTracking() {
  if (!sizetracking)
    return;
  sizetracking = false;
  host.ViewRefresh();
}

void EditView::Paint(Draw& w) {
  Size sz = host.ViewSize();
  lastsize = sz;
  w.DrawRect(0, 0, sz.cx, sz.cy, White());
  EditPageGeometry g = GetGeometry();
  Rect tr = g.GetTextRect();
  int scroll = GetScrollPos();
  Rect page = GetPageRect();
  const PagePos end = GetEndSoFar();
  {
    EditPageDraw pw(w, tr.left, -scroll, tr.Width(), g.GetPageHeight());
    if (viewborder)
      PaintPageFrames(w, g, scroll, end.page, sz.cy);
    PaintInfo pi = paintinfo;
    pi.zoom = g.GetZoom();
    pi.top = g.GetPageY(scroll);
    pi.bottom = g.GetPageY(SaturatedAdd(scroll, sz.cy));
    pi.usecache = true;
    pi.sizetracking = sizetracking;
    pi.showcodes = showcodes;
    pi.showlabels = !IsNull(showcodes) && viewborder > kLabelBorder;
    pi.hyperlink = kHyperlinkColor;
    pi.pagecount_so_far = true; // LayOutSlice repaints once the count is exact
    if (host.ViewSpellCheck())
      pi.spellingchecker = SpellParagraph;
    if (const Selection& sel = core.GetSelection(); sel.IsSelection()) {
      if (sel.tablesel) {
        pi.tablesel = sel.tablesel;
        pi.cells = sel.cellsel;
      } else {
        pi.sell = sel.selbeforetable ? -1 : sel.Low();
        pi.selh = sel.High();
      }
    }
    core.Get().Paint(pw, page, pi);
  }
  if (laid_out)
    w.DrawRect(tr.left, SaturatedAdd(GetPosY(end), -int64(scroll)), kEndMarkWidth, kEndMarkHeight, showcodes);
  if (core.GetSelection().objectpos >= 0 && !IsNull(objectrect)) {
    constexpr int u = 1;
    Rect r = objectrect.Offseted(tr.left, -scroll);
    DrawFrame(w, r, Black());
    r.Deflate(u);
    for (int i = 0; i < 2 * u; ++i)
      DrawFrame(w, r.Deflated(i), White());
    r.Deflate(2 * u);
    DrawFrame(w, r, Black());
    // The handles lie 4u inside the object's frame, as the hit test expects.
    ObjectHandles h(objectrect.Offseted(tr.left, -scroll), u);
    for (const Rect& hr : {h.Bottom(), h.Corner(), h.Right()}) {
      w.DrawRect(hr, kHandleColor);
      DrawFrame(w, hr, STextColor());
    }
  } else if (menucaret) {
    w.DrawRect(GetCaretRect(), InvertColor());
  }
  if (!IsNull(dropcaret))
    FillTiled(w, dropcaret.Offseted(0, -scroll), CheckersImage());
  scroller = scroll;
}

} // namespace quibo
