// Fixtures of the editor tests without a window: a QTF document with marks for the anchor
// and the cursor, an editing core made from it, and the core's document as text.
//
// Marks: "«" is the anchor and "»" the cursor; they are taken out of the document and
// give the positions where they stood. With only "»" the anchor is at the cursor; with
// no mark both are 0.
#pragma once

#include "editor/core/edit_core.h"

#include <memory>
#include <string>

namespace quibo::test {

constexpr const char* kAnchorMark = "\u00ab";
constexpr const char* kCursorMark = "\u00bb";

// A document with its marks taken out.
struct MarkedText {
  RichText text;
  int anchor = 0;
  int cursor = 0;
};
MarkedText ParseMarked(const String& qtf);

// A core holding the fixture, with cursor and anchor placed (the anchor first, so that the
// selection runs from it to the cursor).
std::unique_ptr<EditCore> MakeCore(const String& qtf);

// The document as QTF, for exact comparisons.
std::string Qtf(const EditCore& c);
// The plain text on one line: '|' for a paragraph end, '#' beyond ASCII.
std::string Plain(const EditCore& c);

enum class SelectionKind { None, Text, Cells, Object, BeforeTable };
SelectionKind GetSelectionKind(const EditCore& c);
const char* ToString(SelectionKind k);

} // namespace quibo::test
