// Tables written as one line, for the tests of the table operations:
//
//   "A:v2 b / ~ c / ~ d"
//
// Rows are separated by " / ", slots by spaces. A starting cell is its text (paragraphs
// separated by "+", "_" for an empty text) with ":vN" and ":hN" for its spans; "~" is a
// slot covered by an earlier cell.
#pragma once

#include "richtext/model/richtext.h"
#include "tests/richtext/model/doc_builder.h"

#include <sstream>
#include <string>
#include <vector>

namespace quibo::test {

inline std::string CellOutline(const RichCell& c) {
  std::string s(ToUtf8(c.text.GetPlainText()).c_str());
  for (char& ch : s)
    if (ch == '\n')
      ch = '+';
  if (s.empty())
    s = "_";
  if (c.vspan)
    s += ":v" + std::to_string(c.vspan);
  if (c.hspan)
    s += ":h" + std::to_string(c.hspan);
  return s;
}

inline std::string Grid(const RichTable& t) {
  std::string out;
  for (int r = 0; r < t.GetRows(); r++) {
    if (r)
      out += " / ";
    for (int c = 0; c < t.GetColumns(); c++) {
      if (c)
        out += " ";
      out += t.IsStartingCell(r, c) ? CellOutline(t.GetCell(r, c)) : "~";
    }
  }
  return out;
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
