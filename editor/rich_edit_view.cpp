// RichEdit: the page view. The geometry itself is EditPageGeometry; these members feed it
// the editor's state and keep the scroll bar, the caret, the selected object's frame and
// the ruler in step with it.
#include "editor/rich_edit.h"

#include "editor/spell_marks.h"
#include "platform/gui/gui_start.h"

#include <algorithm>

namespace quibo {

namespace {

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

} // namespace

EditPageGeometry RichEdit::GetGeometry() const {
  EditPageGeometry g;
  g.view = GetSize();
  g.viewborder = viewborder;
  g.zoom = zoom;
  g.pagesize = pagesize;
  g.narrow_view = Zx(80);
  g.narrow_column = Zx(48);
  g.min_height = Zy(16);
  return g;
}

Rect RichEdit::GetTextRect() const { return GetGeometry().GetTextRect(); }
Zoom RichEdit::GetZoom() const { return GetGeometry().GetZoom(); }
int RichEdit::GetPosY(PagePos pp) const { return GetGeometry().GetPosY(pp); }
PagePos RichEdit::GetPageY(int y) const { return GetGeometry().GetPageY(y); }
int RichEdit::GetDotX(int x) const { return GetGeometry().GetDotX(x); }
int RichEdit::GetSnapDotX(int x) const { return GetGeometry().GetSnapDotX(x); }

void RichEdit::GetTextPoint(Point p, PagePos& pp, int& x) const {
  pp = GetPageY(SaturatedAdd(GetScrollPos(), p.y));
  x = GetDotX(p.x);
}

int RichEdit::GetMousePos(Point p) const {
  PagePos pp;
  int x;
  GetTextPoint(p, pp, x);
  return GetNearestPos(x, pp);
}

int RichEdit::GetNearestPos(int x, PagePos pp) const {
  Rect page = GetPageRect();
  int pos = text.GetPos(x, pp, page);
  if (pos < 0 || pos >= text.GetLength() - 1)
    return pos;
  RichPos rp = text.GetRichPos(pos);
  if (rp.chr < 0)
    return pos; // an object or a field: the click lands before it
  if (rp.table && (rp.pos_in_cell == 0 || rp.pos_in_cell == rp.cell_len))
    return pos;
  RichCaret a = text.GetCaret(pos, page);
  RichCaret b = text.GetCaret(pos + 1, page);
  if (a.page == b.page && a.top == b.top && x - a.left > b.left - x)
    return pos + 1;
  return pos;
}

Rect RichEdit::CaretToView(const RichCaret& c) const {
  bool cover = overwrite && GetCharAt(cursor) != kParaEnd;
  return GetGeometry().CaretToView(c, cover, GetScrollPos());
}

// Finish keeps the cursor's caret after every change: asking the layout again would walk
// to the cursor's page once more.
Rect RichEdit::GetCaretRect() const { return CaretToView(cursorcaret); }

Rect RichEdit::PlaceCaret() {
  EditPageGeometry g = GetGeometry();
  Rect r(g.ToPixels(cursorcaret.left), g.GetPosY(PagePos(cursorcaret.page, cursorcaret.top)),
         g.ToPixels(cursorcaret.right), g.GetPosY(PagePos(cursorcaret.page, cursorcaret.bottom)));
  if (objectpos >= 0) {
    caret = Null;
    return r;
  }
  if (!IsNull(objectrect)) {
    objectrect = Null;
    Refresh();
  }
  caret = IsSelection() ? Rect(Null) : CaretToView(cursorcaret);
  return r;
}

Rect RichEdit::GetObjectRect(int pos) const {
  EditPageGeometry g = GetGeometry();
  RichCaret c = text.GetCaret(pos, GetPageRect());
  int baseline = c.top + c.lineascent;
  return Rect(g.ToPixels(c.left), g.GetPosY(PagePos(c.page, baseline - c.objectcy + c.objectyd)),
              g.ToPixels(c.right), g.GetPosY(PagePos(c.page, baseline + c.objectyd)));
}

void RichEdit::SyncObjectRect() {
  if (objectpos < 0)
    return;
  Rect r = GetObjectRect(objectpos);
  if (r == objectrect)
    return;
  objectrect = r;
  Refresh(r.Offseted(GetTextRect().left, -GetScrollPos()));
}

int RichEdit::GetObjectHandle(Point p) const {
  if (objectpos < 0 || IsNull(objectrect))
    return -1;
  return ObjectHandles(objectrect.Offseted(GetTextRect().left, -GetScrollPos())).HitTest(p);
}

void RichEdit::StoreScrollPos() { scrolldots = GetGeometry().ToDots(GetScrollPos()); }

void RichEdit::SetScrollTotal() { SetScrollTotal(text.GetHeight(GetPageRect())); }

void RichEdit::SetScrollTotal(PagePos end) { scrollbar.SetTotal(SaturatedAdd(GetPosY(end), kScrollTail)); }

void RichEdit::Scroll() {
  int pos = GetScrollPos();
  if (scroller)
    ScrollView(Rect(GetSize()), 0, *scroller - pos);
  else
    Refresh();
  scroller = pos;
  PlaceCaret();
}

void RichEdit::ZoomView(int steps) {
  zoom = std::clamp(zoom + kZoomStep * steps, kMinZoom, kMaxZoom);
  Refresh();
  Finish();
}

void RichEdit::SetupRuler() {
  EditPageGeometry g = GetGeometry();
  const RulerScale& s = kRulerScales[std::clamp(unit, 0, int(std::size(kRulerScales)) - 1)];
  const Rect& column = cursorcaret.textpage;
  ruler.SetLayout(SaturatedAdd(g.GetTextRect().left, g.ToPixels(column.left)), column.Width(), g.GetZoom(),
                  s.grid, s.numbers, s.numbermul, s.marks, kRulerSnap);
}

void RichEdit::Layout() {
  Rect tr = GetTextRect();
  int h = tr.Height();
  scrollbar.SetPage(h > kMinPagedHeight ? h - kPageOverlap : h);
  SetupRuler();
  SetScrollTotal();
  scrollbar.Set(GetGeometry().ToPixels(scrolldots));
  PlaceCaret();
  if (GetSize() != lastsize) {
    sizetracking = true;
    SetTimeCallback(
        kSizeTrackingDelay, [this] { EndSizeTracking(); }, kSizeTrackingTimer);
  }
  if (objectpos >= 0)
    SyncObjectRect();
}

void RichEdit::EndSizeTracking() {
  if (!sizetracking)
    return;
  sizetracking = false;
  Refresh();
}

} // namespace quibo
