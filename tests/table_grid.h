// The tests' one notation for tables, written on one line:
//
//   "A:v2 b / ~ c / ~ d"
//
// Rows are separated by " / ", slots by spaces. A starting cell is its text with ":vN"
// and ":hN" for the further rows and columns it covers; "~" is a slot covered by an
// earlier cell. A cell's text is its parts joined by "+" ("_" when it is empty): a
// paragraph as its text (an object or field as U+007F), a nested table as its grid in
// brackets.
#pragma once

#include "richtext/model/richtext.h"
#include "tests/richtext/model/doc_builder.h"

#include <sstream>
#include <string>
#include <vector>

namespace quibo::test {

// A paragraph's text, an object or field as U+007F.
inline std::string ParaText(const RichPara& p) {
  std::u32string s;
  for (int i = 0; i < p.part.GetCount(); i++)
    s += p.part[i].IsText() ? p.part[i].text : std::u32string(1, U'\x7f');
  return ToUtf8(s);
}

inline std::string Grid(const RichTable& t, const RichStyles& styles);

// A text's parts joined by sep, nested tables as their grids in brackets.
inline std::string PartsOutline(const RichTxt& t, const RichStyles& styles, const char* sep) {
  std::string out;
  for (int i = 0; i < t.GetPartCount(); i++) {
    if (i)
      out += sep;
    out += t.IsTable(i) ? "[" + Grid(t.GetPartTable(i), styles) + "]" : ParaText(t.GetPara(i, styles));
  }
  return out;
}

inline std::string CellOutline(const RichCell& c, const RichStyles& styles) {
  std::string s = PartsOutline(c.text, styles, "+");
  if (s.empty())
    s = "_";
  if (c.vspan)
    s += ":v" + std::to_string(c.vspan);
  if (c.hspan)
    s += ":h" + std::to_string(c.hspan);
  return s;
}

inline std::string Grid(const RichTable& t, const RichStyles& styles) {
  std::string out;
  for (int r = 0; r < t.GetRows(); r++) {
    if (r)
      out += " / ";
    for (int c = 0; c < t.GetColumns(); c++) {
      if (c)
        out += " ";
      out += t.IsStartingCell(r, c) ? CellOutline(t.GetCell(r, c), styles) : "~";
    }
  }
  return out;
}

// The grid of a table whose cells use no styles.
inline std::string Grid(const RichTable& t) {
  static const RichStyles none;
  return Grid(t, none);
}

// The table of a grid line, normalized; every column of width 1 before normalizing
// unless widths are given.
inline RichTable GridTable(const std::string& grid, std::vector<int> widths = {}) {
  RichTable t;
  std::vector<std::vector<std::string>> rows(1);
  std::istringstream in(grid);
  std::string token;
  while (in >> token) {
    if (token == "/")
      rows.emplace_back();
    else
      rows.back().push_back(token);
  }
  size_t columns = 0;
  for (const auto& row : rows)
    columns = std::max(columns, row.size());
  for (size_t c = 0; c < columns; c++)
    t.AddColumn(c < widths.size() ? widths[c] : 1);
  static const RichStyles none;
  for (int r = 0; r < int(rows.size()); r++)
    for (int c = 0; c < int(rows[r].size()); c++) {
      std::string tok = rows[r][c];
      int vspan = 0, hspan = 0;
      size_t colon;
      while ((colon = tok.rfind(':')) != std::string::npos && colon + 1 < tok.size()) {
        int v = std::stoi(tok.substr(colon + 2));
        (tok[colon + 1] == 'v' ? vspan : hspan) = v;
        tok.resize(colon);
      }
      RichTxt text;
      if (tok != "~" && tok != "_") {
        std::string::size_type start = 0;
        for (;;) {
          std::string::size_type plus = tok.find('+', start);
          std::string para = tok.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
          text.SetPara(text.GetPartCount(), MakePara(FromUtf8(para)), none);
          if (plus == std::string::npos)
            break;
          start = plus + 1;
        }
      } else
        text.SetPara(0, MakePara(U""), none);
      t.SetCellText(r, c, std::move(text));
      t.SetSpan(r, c, vspan, hspan);
    }
  t.Normalize();
  return t;
}

} // namespace quibo::test
