/*
 * Places each page of the layout at its spot in the view's strip. Page ends the two states opened
 * by the constructor and opens a clip (just an offset for an endless page) plus a column offset in
 * their place.
 */
#include "editor/edit_page_draw.h"

#include "editor/page_geometry.h"
#include "platform/draw/draw.h"

namespace quibo {

// Wide enough for any column: the page clip limits only the height.
constexpr int kPageClipWidth = 9999;

EditPageDraw::EditPageDraw(Draw& w, int x, int y, int cx, int page_cy)
    : w_(w), x_(x), y_(y), cx_(cx), page_cy_(page_cy) {
  w_.Begin();
  w_.Begin();
}

EditPageDraw::~EditPageDraw() { Close(); }

void EditPageDraw::Close() {
  if (!open_)
    return;
  w_.End();
  w_.End();
  open_ = false;
}

Draw& EditPageDraw::Page(int page) {
  if (page == page_ || !open_)
    return w_;
  page_ = page;
  w_.End();
  w_.End();
  if (IsEndlessPage(page_cy_))
    w_.Offset(0, SaturatedAdd(y_, kStripTop));
  else {
    // The top is worked out in 64 bits, so a page number times the page pitch cannot overflow
    // before it is saturated.
    int64 top = int64(y_) + int64(page_cy_ + kPageGap) * page + kStripTop;
    w_.Clipoff(0, SaturatedAdd(top, 0), kPageClipWidth, page_cy_);
  }
  w_.Offset(x_, 0);
  return w_;
}

} // namespace quibo
