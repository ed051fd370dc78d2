// Change tracking between the model and the layout: what the edits since the last
// ResetUpdateTracking changed, so that the editor repaints only that band of the pages.
// The model's edits record it (RichTxt::MarkPartChanged, RichTable::MarkCellChanged), the
// layout reads it (RichText::GetInvalidRange) and the editor resets it after each repaint
// (RichTxt::ResetUpdateTracking). docs/architecture.md describes the protocol.
#pragma once

#include "platform/draw/geometry.h"
#include "richtext/model/page_pos.h"

namespace quibo {

// What changed in a text's parts, from least to most.
enum class TextChange {
  kNothing,    // nothing: nothing is repainted
  kOnePart,    // exactly part `part`: it is repainted, and from it on when its size or flow moved
  kPartsFrom,  // every part from `part` on: repainted from that part to the end
  kEverything, // unknown extent (new text, a header or footer changed): the whole text
};

struct TextChanges {
  TextChange state = TextChange::kEverything;
  int part = 0;
  // The changed paragraph as it was laid out before the change (kOnePart): while its
  // width, height and page-flow flags stay, the parts after it stay where they were.
  int cx = -1, cy = -1;
  bool keep = false, keepnext = false, newpage = false, firstonpage = false;

  void Reset() { *this = TextChanges(); }
};

// What changed in a table.
enum class TableChange {
  kNothing,    // nothing since the tracking was reset: the table is not repainted
  kOneCell,    // only cell (row, column): its rows are repainted while the table's place stayed
  kWholeTable, // the table is laid out and repainted whole
};

struct TableChanges {
  TableChange state = TableChange::kWholeTable;
  int row = -1, column = -1;
  // The layout as it was when the changed cell was recorded (kOneCell): while the fresh
  // layout gives the same, the cell's rows are all that moved.
  Rect first_page = Rect(0, 0, 0, 0);
  Rect next_page = Rect(0, 0, 0, 0);
  PagePos py = PagePos(-1, 0);
  PagePos end;

  void Reset() { *this = TableChanges(); }
};

} // namespace quibo
