// PaintInfo: the parameters of one painting, carried through the text, table and
// paragraph painters; and the drawing helpers the painters share.
#pragma once

#include <climits>
#include <functional>

#include "platform/core/containers.h"
#include "platform/core/text.h"
#include "platform/draw/color.h"
#include "platform/draw/draw.h"
#include "platform/draw/geometry.h"
#include "richtext/model/page_pos.h"
#include "richtext/model/zoom.h"

namespace quibo {

class RichPara;

// Fills a selected rectangle with the inverting colour (the screen target inverts what
// lies under it).
void DefaultDrawSelection(Draw& w, int x, int y, int cx, int cy);

struct PaintInfo {
  Zoom zoom;        // document dots to device units
  int sell = 0;     // selection start (relative to the text painted)
  int selh = 0;     // selection end; sell >= selh: no selection
  int tablesel = 0; // number of the table whose cells are selected
  Rect cells;       // the selected cell block (columns and rows)
  PagePos top;      // first point of the painted range
  PagePos bottom = PagePos(INT_MAX, INT_MAX);
  Color hyperlink;           // ink of links; Null = links are not recoloured
  Color indexentry;          // mark of index-entry text; Null = no mark
  Color coloroverride;       // ink override; Null = none
  bool indexentrybg = false; // index entries get a whole-line background
  bool usecache = false;     // objects through the image cache
  bool sizetracking = false; // objects as plain rectangles
  Color showcodes;           // colour of formatting marks; Null = none
  // The spelling marks of the words of para that meet positions from..to.
  BitSet (*spellingchecker)(const RichPara& para, int from, int to) = nullptr;
  int highlightpara = -1; // the paragraph holding this position is highlighted
  std::function<bool(const String& label)> WhenHighlight;
  Color highlight;                       // highlight background
  bool darktheme = false;                // explicit colours are adapted to a dark background
  void* context = nullptr;               // handed to object painting
  bool showlabels = false;               // label and header/footer icons in the left margin
  bool shrink_oversized_objects = false; // clip objects at the page's right edge
  // Page-count fields in headers and footers show the count estimated from what is laid
  // out so far instead of laying out to the end (a view that repaints when it is done).
  bool pagecount_so_far = false;
  void (*DrawSelection)(Draw& w, int x, int y, int cx, int cy) = DefaultDrawSelection;

  PaintInfo();

  // The ink rule: the override when set; else c (adapted in dark mode) when not Null;
  // else the system text colour.
  Color ResolveInk(Color c) const;
  // An explicit colour such as a paper, adapted in dark mode.
  Color ResolvePaper(Color c) const;
};

// A horizontal line drawn as rectangles: style 1 dotted (dashes and gaps as long as the
// thickness), 2 dashed (twice the thickness), anything else solid. Dotted and dashed
// lines draw nothing for a width or a thickness of 0 or less.
void DrawHorzLineStyled(Draw& w, int x, int y, int cx, int cy, Color color, int style);

} // namespace quibo
