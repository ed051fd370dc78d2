// The documents whose costs must stay in proportion to what they show: fifteen lines in
// fifteen CJK faces, a Japanese and a Latin page, one very long paragraph (RTF) and line
// (text) beside the same text in many paragraphs and lines, a paragraph of 10 MB, a line
// of 200 MB, a text of empty lines, pictures whose data comes in lines beside the same on
// one line (and in RGB, as other word processors write opaque pictures), one table row of many cells beside
// as many rows of one cell, and a short and a long table, with and without a header row, to type in their
// first and last rows.
#pragma once

#include "platform/core/text.h"

namespace quibo {

// Words of plain text up to about bytes; every paragraph_bytes a paragraph ends (never
// when paragraph_bytes is 0), written as the RTF or text separator.
String LongText(std::size_t bytes, std::size_t paragraph_bytes, const char* separator);

// Writes them into dir; false when one cannot be written.
bool WriteCostDocs(const String& dir);

// The megabytes of text in the long paragraph and the long line.
constexpr int kLongTextMegabytes = 50;
// The megabytes of the long paragraph that is opened to be edited.
constexpr int kEditedParagraphMegabytes = 10;
// The megabytes of the longest line, near the document cap, opened in the window.
constexpr int kLongestLineMegabytes = 200;
// The lines of the text of empty lines.
constexpr int kEmptyLines = 1000000;
// The pictures (PNG, each its own) of the picture documents.
constexpr int kPictures = 500;
// The cells of the one-row table and the rows of the one-cell table.
constexpr int kRowCells = 40000;
// The rows of the short and the long table (table-N.rtf, table-header-N.rtf).
constexpr int kShortTableRows = 20;
constexpr int kLongTableRows = 8000;

} // namespace quibo
