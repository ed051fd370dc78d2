// Random text, and the table they share, for the layout tests that edit documents at random;
// the text the fields of a paragraph show.
#pragma once

#include <random>
#include <string>

#include "richtext/model/para.h"
#include "richtext/model/richtext.h"
#include "richtext/model/table.h"

namespace quibo::test {

// Letters whose glyphs stay inside the test face's line box at any size: the drawn
// glyphs come from a real font, and descenders would reach into the line below.
inline constexpr char32_t kRandomLetters[] = U"abcdefhiklmnortuvwxz";

// `chars` characters of those letters, a blank after every sixth.
inline std::u32string RandomWords(std::mt19937& rng, int chars) {
  std::u32string s;
  for (int i = 0; i < chars; i++)
    s += i % 7 == 6 ? U' ' : kRandomLetters[rng() % (std::size(kRandomLetters) - 1)];
  return s;
}

// A paragraph of plain text in the given format.
inline RichPara TextPara(const std::u32string& text, RichPara::Format f = RichPara::Format()) {
  RichPara p;
  p.format = f;
  p.AppendText(WString(text.c_str()), RichPara::CharFormat());
  return p;
}

// The text the fields of the first paragraph show, as last evaluated.
inline std::u32string FieldText(const RichText& t) {
  std::u32string s;
  for (const RichPara::Part& p : t.GetPara(0, t.GetStyles()).part)
    for (const RichPara::Part& f : p.fieldpart)
      s += std::u32string(f.text.begin(), f.text.end());
  return s;
}

// A 3 x 3 table whose cells wrap; the fancy one has a header row repeated on the following
// pages, a cell spanning two rows and a table nested in a cell.
inline RichTable WrappingTable(bool fancy, const RichStyles& styles) {
  RichTable table = ParseQTF(
                        "{{1:1:1 kilo lima mike:: nova:: oscar tuba vela:: alfa:: bravo:: delta "
                        "echo zulu:: kilo:: lima mike:: nova}}")
                        .GetPartTable(0);
  if (fancy) {
    RichTable::Format tf = table.GetFormat();
    tf.header = 1;
    table.SetFormat(tf);
    table.SetSpan(1, 0, 1, 0);
    RichTxt cell;
    cell.SetPara(0, TextPara(U"inner"), styles);
    cell.SetPartTable(1, ParseQTF("{{1:1 aa:: bb:: cc:: dd}}").GetPartTable(0));
    cell.Normalize();
    table.SetCellText(2, 2, std::move(cell));
    table.Normalize();
  }
  return table;
}

} // namespace quibo::test
