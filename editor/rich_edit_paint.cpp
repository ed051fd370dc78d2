// RichEdit: painting the view. The pages come from the layout's painter through an
// EditPageDraw; the editor adds the page frames and its overlays (end-of-document mark,
// the selected object's frame and handles, the caret while the context menu is open, the
// drop marker).
#include "editor/rich_edit.h"

#include "editor/edit_page_draw.h"
#include "editor/spell_marks.h"
#include "platform/draw/draw.h"

#include <algorithm>

namespace quibo {

namespace {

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

void RichEdit::Paint(Draw& w) {
  Size sz = GetSize();
  lastsize = sz;
  w.DrawRect(0, 0, sz.cx, sz.cy, White());
  EditPageGeometry g = GetGeometry();
  Rect tr = g.GetTextRect();
  int scroll = GetScrollPos();
  Rect page = GetPageRect();
  PagePos end = text.GetHeight(page);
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
    if (spellcheck)
      pi.spellingchecker = SpellParagraph;
    pi.context = context;
    if (IsSelection()) {
      if (tablesel) {
        pi.tablesel = tablesel;
        pi.cells = cellsel;
      } else {
        pi.sell = selbeforetable ? -1 : std::min(cursor, anchor);
        pi.selh = std::max(cursor, anchor);
      }
    }
    text.Paint(pw, page, pi);
  }
  w.DrawRect(tr.left, SaturatedAdd(GetPosY(end), -int64(scroll)), kEndMarkWidth, kEndMarkHeight, showcodes);
  if (objectpos >= 0 && !IsNull(objectrect)) {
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
