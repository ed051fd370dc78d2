// Writing RTF: the document as an RTF text that other word processors and our own reader
// (rtf_reader.h) read back. Carried: text, character formats (face, size, script, bold,
// italic, underline, strikeout, small capitals, ink, paper, language, links as HYPERLINK
// fields), paragraph formats (alignment, indents, spacing, line spacing, page break before,
// keeping together and with the next, tab stops, rules as top borders),
// bullets, numbering ("\pn": level, style, texts before and after, start), the page size
// and margins, the header and footer distances, the page headers and footers of the document and of the parts
// that start new ones (sections) with their page number and page count fields, the first page's own header
// and footer ("\titlepg"), tables with spans, borders, shading, cell margins, centred and right-aligned rows
// and nesting, and objects as pictures (PNG and JPEG bytes that an image object holds go out unchanged,
// anything else is rendered to PNG), a row's least height. Not carried: labels, index
// entries, other fields, table spacing and header rows.
#pragma once

#include <string_view>

#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/core/uuid.h"
#include "platform/draw/geometry.h"
#include "richtext/model/richtext.h"

namespace quibo {

// The document on its own page (none when the page was implied by a file that named none),
// else on the locale's (LocalePage()), in the code page of the system's charset.
String EncodeRTF(const RichText& text);
// The document with the given charset (a platform identifier), page size and margins in
// dots.
String EncodeRTF(const RichText& text, byte charset, Size page, const Rect& margins);

// The twips of a length in dots (2.4 twips a dot).
int DotsToTwips(int dots);
// The half-points of a font height in dots.
int DotsToHalfPoints(int height);

} // namespace quibo
