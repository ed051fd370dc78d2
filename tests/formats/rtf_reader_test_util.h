// Helpers of the RTF reader's tests: reading a body wrapped in a document, taking the
// paragraphs apart and writing a document's shape as one line of text.
#pragma once

#include <string>
#include <vector>

#include "formats/rtf_reader.h"
#include "platform/core/text.h"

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

inline std::string Utf8(const RichPara& p) {
  std::u32string s;
  for (int i = 0; i < p.part.GetCount(); i++)
    s += p.part[i].IsText() ? p.part[i].text : std::u32string(1, U'\x7f');
  return ToUtf8(s);
}

// The text's shape: paragraphs as their text, tables as "[rows x columns: cells]" with
// each starting cell's text (its paragraphs joined with "/") and its spans as "+h,v",
// parts separated by "|".
inline std::string Shape(const RichTxt& t, const RichStyles& styles) {
  std::string out;
  for (int i = 0; i < t.GetPartCount(); i++) {
    if (i)
      out += "|";
    if (!t.IsTable(i)) {
      out += Utf8(t.GetPara(i, styles));
      continue;
    }
    const RichTable& table = t.GetPartTable(i);
    out += "[" + std::to_string(table.GetRows()) + "x" + std::to_string(table.GetColumns()) + ":";
    for (int r = 0; r < table.GetRows(); r++) {
      if (r)
        out += ";";
      bool first = true;
      for (int c = 0; c < table.GetColumns(); c++) {
        if (!table.IsStartingCell(r, c))
          continue;
        const RichCell& cell = table.GetCell(r, c);
        if (!first)
          out += ",";
        first = false;
        std::string text = Shape(cell.text, styles);
        for (char& ch : text)
          if (ch == '|')
            ch = '/';
        out += text;
        if (cell.hspan || cell.vspan)
          out += "+" + std::to_string(cell.hspan) + "," + std::to_string(cell.vspan);
      }
    }
    out += "]";
  }
  return out;
}
inline std::string Shape(const RichText& doc) { return Shape(doc, doc.GetStyles()); }

} // namespace quibo::rtftest
