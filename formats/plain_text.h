// Documents as plain text, for saving as ".txt" and for the HTML export's list labels:
// a list's bullet or number becomes characters that every font shows, and the characters
// that symbol fonts draw for bullets and marks (private use) become their visible
// counterparts. And plain text as a document, for opening a ".txt".
#pragma once

#include <string_view>

#include "richtext/model/richtext.h"

namespace quibo {

// The text of the document: paragraphs and table cells one a line, lines separated by
// CR LF, each bulleted or numbered paragraph beginning with its label and a TAB.
WString DocumentPlainText(const RichText& doc);

// The document of a text (UTF-8; a byte that starts no UTF-8 sequence read as
// windows-1252): a paragraph per line in the default format, a TAB kept, CR and other
// control characters left out, and what text parts cannot hold (the range packed storage
// reserves) as U+FFFD. It is the document QTF gives for the text escaped (qtf_escape.h).
RichText PlainTextDocument(std::string_view text);

// The label of a paragraph in a list: a bullet character ("•" for the round bullet) or
// the number text for the counters n; empty for a paragraph in no list and for the text
// bullet, whose label is the paragraph's own text.
WString ListLabel(const RichPara::Format& f, const RichPara::Number& n);

// The text with the symbol-font bullets and marks replaced by their characters; any other
// private-use character becomes "•" in a list label and stays as it is elsewhere.
WString VisibleText(std::u32string_view text, bool label = false);

} // namespace quibo
