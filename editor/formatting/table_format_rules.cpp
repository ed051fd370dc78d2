/*
 * Filters and reads the column-ratio text into one weight per column, and scans the rows below a
 * header-row count for a cell that count would cut, with the message for it counted from 1.
 */
#include "editor/formatting/table_format_rules.h"

#include "platform/core/printf_format.h"

#include <algorithm>

namespace quibo {

int RatioCharFilter(int c) { return (c >= '0' && c <= '9') || c == ':' ? c : 0; }

String EqualRatiosText(int columns) {
  String s;
  for (int i = 0; i < columns; i++) {
    if (i)
      s += ':';
    s += '1';
  }
  return s;
}

// Every width starts at 1, so columns without a piece keep 1. With 3 columns, "2::3" skips the
// empty piece and gives 2, 3, 1. A piece of "0" becomes 1.
Vector<int> ParseColumnRatios(const String& text, int columns) {
  Vector<int> widths(std::max(columns, 0), 1);
  int piece = 0;
  size_t i = 0;
  while (i < text.size() && piece < columns) {
    if (text[i] == ':') {
      i++;
      continue;
    }
    int value = 0;
    bool digits = false;
    // A piece runs up to the next ':', and any non-digit inside it is skipped. A piece with no
    // digits still uses up its column, which stays at 1.
    for (; i < text.size() && text[i] != ':'; i++)
      if (text[i] >= '0' && text[i] <= '9') {
        digits = true;
        // Clamping at each digit keeps value from overflowing, however long the piece is.
        value = std::min(value * 10 + (text[i] - '0'), kMaxColumnRatio);
      }
    if (digits)
      widths[piece] = std::max(value, 1);
    piece++;
  }
  return widths;
}

std::optional<HeaderRowFault> FindHeaderRowFault(const RichTable& table, int header) {
  // A header row count cutting a cell would have the table's normal form shorten it, so a
  // cell starting in a header row must end inside them.
  for (int r = 0; r < header && r < table.GetRows(); r++)
    for (int c = 0; c < table.GetColumns(); c++)
      if (table.IsStartingCell(r, c)) {
        const int vspan = table.GetCell(r, c).vspan;
        // With header 2, a cell at row 1 with vspan 1 gives 2 >= 2, so it is refused; the same
        // cell with vspan 0 passes.
        if (r + vspan >= header)
          return HeaderRowFault{r, c, vspan};
      }
  return std::nullopt;
}

String HeaderRowFaultText(int header, const HeaderRowFault& fault) {
  return Format("Invalid header row count %d, cell at rw %d, co %d has vspan = %d.", header, fault.row + 1,
                fault.column + 1, fault.vspan);
}

} // namespace quibo
