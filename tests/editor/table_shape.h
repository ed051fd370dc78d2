// A table's shape as text and the one-undo-step check, for the table tests of the core and
// of the control alike.
#pragma once

#include "editor/core/edit_core.h"
#include "tests/editor/marked_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quibo::test {

// A cell's text, paragraphs joined by '|' ("_" when empty).
inline std::string CellText(const RichTxt& t) {
  std::string out;
  for (char32_t c : t.GetPlainText(false))
    out += c == '\n' ? '|' : c < 128 ? char(c) : '#';
  return out.empty() ? "_" : out;
}

// Table n row by row (" / " between rows): each starting cell's text with ":vN" and ":hN"
// for the further rows and columns it covers, "~" for a covered slot.
inline std::string Shape(const RichText& text, int n = 1) {
  if (!text.IsTableNumber(n))
    return "(no table)";
  const RichTable& t = text.GetTable(n);
  std::string out;
  for (int r = 0; r < t.GetRows(); r++) {
    if (r)
      out += " / ";
    for (int c = 0; c < t.GetColumns(); c++) {
      if (c)
        out += ' ';
      if (!t.IsStartingCell(r, c)) {
        out += '~';
        continue;
      }
      const RichCell& cell = t.GetCell(r, c);
      out += CellText(cell.text);
      if (cell.vspan > 0)
        out += ":v" + std::to_string(cell.vspan);
      if (cell.hspan > 0)
        out += ":h" + std::to_string(cell.hspan);
    }
  }
  return out;
}

// The cursor's cell as "row,column".
inline std::string CursorCell(const EditCore& e) {
  if (!e.GetSelection().cursorpos.table)
    return "(not in a table)";
  return std::to_string(e.GetSelection().cursorpos.cell_row) + "," +
         std::to_string(e.GetSelection().cursorpos.cell_col);
}

// One Undo gives back `start` (and the history as it was), Redo gives back the result.
inline void ExpectOneUndoStep(EditCore& e, const std::string& start) {
  const std::string result = Qtf(e);
  const int records = e.GetUndoCount();
  EXPECT_GT(records, 0);
  e.Undo();
  EXPECT_EQ(Qtf(e), start) << "after undo";
  EXPECT_EQ(e.GetUndoCount(), 0) << "one undo step";
  e.Redo();
  EXPECT_EQ(Qtf(e), result) << "after redo";
  EXPECT_EQ(e.GetUndoCount(), records);
}

} // namespace quibo::test
