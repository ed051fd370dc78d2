// The rules the table dialogs apply to what the user typed, without a window: the
// characters of the column-ratio field and its reading into widths, and the header-row
// count that must not cut a cell spanning rows.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/text.h"
#include "richtext/model/table.h"

#include <optional>

namespace quibo {

// The largest weight one ratio piece gives: the widths' total in normal form.
constexpr int kMaxColumnRatio = 10000;

// Keeps '0'..'9' and ':'; 0 (refused) for any other character.
int RatioCharFilter(int c);

// "1" per column joined by ':' ("1:1:1" for three columns).
String EqualRatiosText(int columns);

// Column widths from a ratio text: pieces split at ':' (empty ones dropped), piece i gives
// column i; a piece below 1 counts as 1, columns without a piece get 1, extra pieces are
// ignored. A piece's value stops growing at kMaxColumnRatio.
Vector<int> ParseColumnRatios(const String& text, int columns);

// A cell that a header-row count would cut: it starts in a header row and reaches below
// the header rows.
struct HeaderRowFault {
  int row = 0;
  int column = 0;
  int vspan = 0;
};

// The first such cell in row-major order, none when the count is acceptable.
std::optional<HeaderRowFault> FindHeaderRowFault(const RichTable& table, int header);

// The message shown for a refused count.
String HeaderRowFaultText(int header, const HeaderRowFault& fault);

} // namespace quibo
