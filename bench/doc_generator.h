// Realistic documents of a given number of pages for the benchmarks: headings and body
// paragraphs in several styles, bold and italic runs, bulleted and numbered lists, tab
// stops with leaders, tables with spans and nested tables, and a picture every few pages.
// Made as QTF, the system's own markup, so that both writers start from the same parsed
// document.
#pragma once

#include "platform/core/text.h"
#include "richtext/model/richtext.h"

namespace quibo {

// QTF of a document of about pages pages of A4 text. The same pages give the same text.
String GenerateBenchQtf(int pages);

// The parsed document of GenerateBenchQtf(pages), made once per page count (bench
// programs run on one thread).
const RichText& BenchDocument(int pages);

} // namespace quibo
