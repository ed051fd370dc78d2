// Geometry of one paragraph on the pages: the line pagination shared by painting and
// the queries, the marked values (labels, index entries) with their places.
// The queries themselves (caret, point to position, vertical move, position query,
// gathering) are members of RichPara (para.h), defined in para_geometry.cpp over the
// laid-out paragraph below.
#pragma once

#include "platform/core/text.h"
#include "richtext/layout/line_layout.h"
#include "richtext/layout/page.h"

namespace quibo {

// A label or an index entry with the place of its line.
struct RichValuePos {
  PagePos py;
  int pos = 0;
  WString data;
};

// True when line i of the layout must move to the next page at rc's position: it does
// not fit, or it would stand alone at a page bottom (first line) or top (last line)
// while the paragraph's orphan flag is off. Lines as tall as the page never move.
bool LineNeedsNewPage(const RichPara::LineLayout& pl, int i, const RichPara::Format& format,
                      const RichLayoutContext& rc);
bool LineNeedsNewPage(const RichPara::LineLayout& pl, int i, bool orphan, const RichLayoutContext& rc);

// Of a windowed layout (a long paragraph kept packed): where its lines stand when walked
// from rc (after the ruler and the space before), from its placement, made by one walk of
// all the lines when the lines or the context changed.
const RichPara::LineLayout::Placement& PlaceLines(RichPara::LineLayout& pl, bool orphan,
                                                  const RichLayoutContext& rc);
// Moves rc, standing where the placement's walk started, to a mark of it.
void MoveToMark(RichLayoutContext& rc, const RichPara::LineLayout::Placement::Mark& mark);
// The walk from rc standing before line i of a windowed layout, past the lines above it.
RichLayoutContext ContextBeforeLine(RichPara::LineLayout& pl, bool orphan, const RichLayoutContext& rc,
                                    int i);

// The paragraph position under x in line i (x0 = left + the line's xpos): the first
// character whose right edge passes x; past the end, the character after the line
// (before a trailing break space), or the paragraph length on the last line. src gives
// the line's characters.
int GetPosInLine(LineSource src, RichPara::LineLayout& pl, int i, int left, int x);

// A paragraph as its painting and queries read it: its format and length, its lines at
// the page's width, and where the characters of its lines come from. RichPara's queries
// and painting pass the paragraph itself; a long paragraph kept packed passes the lines
// it keeps and its windows.
struct LaidOutPara {
  const RichPara::Format& format;
  int length;
  RichPara::LineLayout& lines;
  LineSource chars;
};

// The queries of RichPara (para.h) on a laid-out paragraph.
RichCaret GetCaretIn(const LaidOutPara& para, int pos, RichLayoutContext rc);
int GetPosIn(const LaidOutPara& para, int x, PagePos py, RichLayoutContext rc);
int GetVertMoveIn(const LaidOutPara& para, int pos, int gx, const Rect& page, int dir);

} // namespace quibo
