// RichHotPos: the table column border (or table frame edge) under a point, as the
// editor needs it to drag a column wider or narrower. Answered by the text walk
// (RichTxt::GetHotPos), the table (its column borders and frame edges) and the
// document (RichText::GetHotPos).
#pragma once

#include "platform/core/null.h"

namespace quibo {

struct RichHotPos {
  // Number of the table in document order, from 1 (a table counted before the tables
  // nested in its cells); 0 = no table.
  int table = 0;
  // The column whose right border is under the point; kLeftEdge / kRightEdge for the
  // table's frame edges; Null when nothing is under the point.
  int column = Null;
  int delta = 0;    // the point's x minus the border's x
  int left = 0;     // left of the table's inner rectangle on its first page (0 at a frame edge)
  int cx = 0;       // width of that rectangle (0 at a frame edge)
  int textleft = 0; // left of the text column holding the table
  int textcx = 0;   // width of that text column

  static constexpr int kLeftEdge = -1;
  static constexpr int kRightEdge = -2;

  RichHotPos() = default;
  RichHotPos(NullType) {}

  // Nothing under the point: no column border and no frame edge.
  bool IsNullInstance() const { return column < kRightEdge; }
};

// The editor's name for it: the border it drags.
using ColumnBorderPos = RichHotPos;

} // namespace quibo
