// Helpers of the RTF reader's tests: reading a body wrapped in a document, taking the
// paragraphs apart and writing a document's shape as one line of text.
#pragma once

#include <string>
#include <vector>

#include "formats/rtf_reader.h"
#include "platform/core/text.h"
#include "tests/table_grid.h"

namespace quibo::rtftest {

// The document of "{\rtf1 " + body + "}".
inline RichText Body(const std::string& body) { return ParseRTF("{\\rtf1 " + body + "}"); }

// The paragraphs of a text (tables skipped).
inline std::vector<RichPara> Paras(const RichTxt& t, const RichStyles& styles) {
  std::vector<RichPara> out;
  for (int i = 0; i < t.GetPartCount(); i++)
    if (!t.IsTable(i))
      out.push_back(t.GetPara(i, styles));
  return out;
}
inline std::vector<RichPara> Paras(const RichText& doc) { return Paras(doc, doc.GetStyles()); }

// The first paragraph of a document.
inline RichPara First(const RichText& doc) {
  std::vector<RichPara> p = Paras(doc);
  return p.empty() ? RichPara() : p[0];
}

// The objects of a document's first paragraph.
inline std::vector<RichObject> Objects(const RichText& doc) {
  std::vector<RichObject> out;
  RichPara p = First(doc);
  for (int i = 0; i < p.part.GetCount(); i++)
    if (p.part[i].IsObject())
      out.push_back(p.part[i].object);
  return out;
}

// A paragraph's text, an object or field as U+007F.
using test::ParaText;

// The text's shape: its parts separated by "|", paragraphs as their text and tables as
// their grids (tests/table_grid.h) in brackets.
inline std::string Shape(const RichTxt& t, const RichStyles& styles) {
  return test::PartsOutline(t, styles, "|");
}
inline std::string Shape(const RichText& doc) { return Shape(doc, doc.GetStyles()); }

} // namespace quibo::rtftest
