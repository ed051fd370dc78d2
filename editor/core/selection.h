// Selection: what the editing core has selected, as one value. The core hands it out
// read-only and changes it only through its moves (Move, MoveSetColumn, Select,
// CollapseSelection, SelectObject), which keep its parts in step: the position records
// follow the cursor and the anchor, the cell range and the before-table mark follow both.
// Positions are character offsets into the document.
#pragma once

#include "platform/draw/geometry.h"
#include "richtext/model/richpos.h"

#include <algorithm>

namespace quibo {

struct Selection {
  int cursor = 0; // where typing goes; the moving end of the selection
  int anchor = 0; // the end that stays while the selection grows
  // The records of both ends, as the last Finish found them.
  RichPos cursorpos, anchorpos;
  // A range of cells of table tablesel (0: no cell range); cellsel's right and bottom
  // are inclusive.
  int tablesel = 0;
  Rect cellsel;
  // The selection starts before a table that opens the document.
  bool selbeforetable = false;
  // The selected object's position, -1 when none.
  int objectpos = -1;
  // The column (dots) that vertical moves keep, set where a move other than a vertical
  // one left the caret.
  int verticalx = 0;

  bool IsSelection() const { return cursor != anchor; }
  int Low() const { return std::min(cursor, anchor); }
  int High() const { return std::max(cursor, anchor); }
  // Whether position p is a selected character.
  bool Holds(int p) const { return IsSelection() && p >= Low() && p < High(); }
  // Cursor and anchor at pos: no text, before-table or object selection left. Every edit
  // that puts the cursor somewhere itself goes through here, so none forgets a part.
  void CollapseTo(int pos) {
    cursor = anchor = pos;
    selbeforetable = false;
    objectpos = -1;
  }
};

} // namespace quibo
