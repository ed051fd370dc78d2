// A small builder of texts and documents for the model's tests: paragraphs of plain
// text and tables of cells, nested to any depth.
//
//   RichText doc = Doc({U"ab", Table({{Cell({U"c"}), Cell({U"d"})}}), U""});
#pragma once

#include "richtext/model/richtext.h"

#include <initializer_list>
#include <memory>
#include <string_view>

namespace quibo::test {

inline RichPara MakePara(std::u32string_view text, const RichPara::Format& format = RichPara::Format()) {
  RichPara para;
  para.format = format;
  if (!text.empty())
    para.AppendText(WString(text), format);
  return para;
}

// One part of a text being built: a paragraph of plain text or a table.
struct PartSpec {
  WString text;
  std::shared_ptr<RichTable> table;

  PartSpec(const char32_t* text) : text(text) {}
  PartSpec(RichTable table) : table(std::make_shared<RichTable>(std::move(table))) {}
};

// Appends the parts to t, paragraphs packed against the built-in default format.
inline void Fill(RichTxt& t, std::initializer_list<PartSpec> parts) {
  static const RichStyles none;
  for (const PartSpec& p : parts) {
    if (p.table)
      t.SetPartTable(t.GetPartCount(), *p.table);
    else
      t.SetPara(t.GetPartCount(), MakePara(p.text), none);
  }
}

inline RichTxt Cell(std::initializer_list<PartSpec> parts) {
  RichTxt t;
  Fill(t, parts);
  return t;
}

inline RichText Doc(std::initializer_list<PartSpec> parts) {
  RichText d;
  Fill(d, parts);
  return d;
}

// A table with the given rows of cell texts; the column count is the longest row's.
// The table is not normalized (storing it into a text does that).
inline RichTable Table(std::initializer_list<std::initializer_list<RichTxt>> rows) {
  RichTable t;
  int columns = 0;
  for (const auto& row : rows)
    columns = std::max(columns, int(row.size()));
  for (int c = 0; c < columns; c++)
    t.AddColumn(1);
  int r = 0;
  for (const auto& row : rows) {
    int c = 0;
    for (const RichTxt& text : row)
      t.SetCellText(r, c++, RichTxt(text));
    r++;
  }
  return t;
}

} // namespace quibo::test
