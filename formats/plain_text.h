// Documents as plain text, for saving as ".txt", for the clipboard and for the HTML
// export's list labels: a list's bullet or number becomes characters that every font
// shows, and the characters that symbol fonts draw for bullets and marks (private use)
// become their visible counterparts. Plain text read as a document: plain_text_read.h.
#pragma once

#include <string_view>

#include "formats/text_encoding.h"
#include "richtext/model/richtext.h"

namespace quibo {

// How a page break before a paragraph shows in plain text.
enum class PageBreaks {
  kLineEnd,  // as any paragraph's start: the clipboard's text, which other programs show
  kFormFeed, // a form feed in place of the line end: a text file's, which reads back as a page break
};

// The text of the document: paragraphs one a line, lines separated by `line_end`, each
// bulleted or numbered paragraph beginning with its label and a TAB. A table is a line a
// row, its cells separated by TABs (a cell that spans columns followed by an empty one
// for each, a cell covered from above empty), as spreadsheets and the paste of plain
// text take them; a cell stays one field: its paragraphs, tables and TABs become blanks.
WString DocumentPlainText(const RichText& doc, LineEnd line_end = LineEnd::kCrLf,
                          PageBreaks page_breaks = PageBreaks::kLineEnd);

// True when the document holds what its text file loses: a character or paragraph
// format other than plain text's (the language aside, and a page break before any
// paragraph but the first, which a form feed keeps), a table, a picture or another object,
// a field, a page header or footer, a page of its own.
bool HoldsMoreThanPlainText(const RichText& doc);

// The label of a paragraph in a list: a bullet character ("•" for the round bullet) or
// the number text for the counters n; empty for a paragraph in no list and for the text
// bullet, whose label is the paragraph's own text.
WString ListLabel(const RichPara::Format& f, const RichPara::Number& n);

// The text with the symbol-font bullets and marks replaced by their characters; any other
// private-use character becomes "•" in a list label and stays as it is elsewhere.
WString VisibleText(std::u32string_view text, bool label = false);

} // namespace quibo
