// EditPageGeometry: where the editor's pages lie in its view. The document is laid out
// on a page rectangle of `pagesize` dots and shown as a vertical strip of pages scaled
// to a column centred in the view; this class converts between view pixels and page
// positions. It is a plain value over the view size and the view settings, so the
// arithmetic is tested without a display.
//
// Every conversion is integer arithmetic with a 64-bit intermediate, truncating toward
// zero; a zero divisor (a page or a column of width 0) gives 0, never a fault. Sums that
// could pass the int range (the endless page of INT_MAX dots) are saturated.
#pragma once

#include "platform/draw/geometry.h"
#include "richtext/layout/page.h"
#include "richtext/model/page_pos.h"
#include "richtext/model/zoom.h"

#include <climits>

namespace quibo {

// Pixel pitch of the endless page: one page holds every y the view can scroll to.
constexpr int kEndlessPagePitch = 1073741826;
// The first page starts this far down; pages are kPageGap pixels apart.
constexpr int kStripTop = 2;
constexpr int kPageGap = 3;

// A page of this height is one endless page.
constexpr bool IsEndlessPage(int page_cy) { return page_cy == INT_MAX; }

// Adds in 64 bits and clamps to the int range.
int SaturatedAdd(int64 a, int64 b);

struct EditPageGeometry {
  Size view;           // view size in pixels
  int viewborder = 16; // blank border on each side of the column
  int zoom = 100;      // column width in percent of the view less the borders
  Size pagesize;       // page rectangle in dots
  // GUI-zoomed limits: a view narrower than narrow_view gets a column of narrow_column
  // pixels; the column is never lower than min_height.
  int narrow_view = 80;
  int narrow_column = 48;
  int min_height = 16;

  // The column in view pixels (top 0).
  Rect GetTextRect() const;
  // Pixels per dot: column width over page width.
  Zoom GetZoom() const;
  int ToPixels(int dots) const { return GetZoom().Scale(dots); }
  int ToDots(int pixels) const { return GetZoom().Unscale(pixels); }
  // Height of one page in pixels (INT_MAX for the endless page).
  int GetPageHeight() const;
  // Distance in pixels from one page's top to the next.
  int GetPagePitch() const;
  // Unscrolled view y of a page position, and the inverse.
  int GetPosY(PagePos pp) const;
  PagePos GetPageY(int y) const;
  // View x to dots within the page; the snapped form rounds toward zero to 32 dots.
  int GetDotX(int x) const;
  int GetSnapDotX(int x) const;
  // A caret record as a view rectangle. `cover` asks for the overwrite caret that covers
  // the character; otherwise the caret is 1 pixel wide (2 when over 20 pixels high).
  Rect CaretToView(const RichCaret& c, bool cover, int scroll) const;
  // The page rectangle the document is laid out on.
  Rect GetPageRect() const { return Rect(0, 0, pagesize.cx, pagesize.cy); }
};

// The resize handles of a selected object, from its frame in view pixels (column offset
// and scrolling applied): the frame shrunk by 4 units on each side and its centre.
struct ObjectHandles {
  int L = 0, T = 0, R = 0, B = 0, Mx = 0, My = 0;
  int u = 1; // one unit: 1 pixel (the platform scales logical pixels itself)

  ObjectHandles(const Rect& frame, int unit = 1);
  // The painted 8u squares.
  Rect Bottom() const;
  Rect Corner() const;
  Rect Right() const;
  // 0 corner, 1 bottom (height), 2 right (width), -1 none; the corner wins where the
  // regions overlap.
  int HitTest(Point p) const;
};

} // namespace quibo
