/*
 * Finds plain text in a rich text model without an editor. FindText builds a RichFindIterator from
 * the pattern's upper- and lower-case forms, or the pattern twice when case matters. WalkFrom then
 * hands it paragraphs in document order, going down into table cells. Visit scans each paragraph
 * from the start offset, and MatchesAt accepts a character equal to either form. The first hit is
 * stored in match, and that ends the walk.
 */
#include "editor/core/find_iterator.h"

#include "platform/core/text.h"
#include "richtext/model/para.h"
#include "richtext/model/table.h"

#include <algorithm>

namespace quibo {

namespace {

// Objects and fields stand in the paragraph's text as this character; it is no letter.
constexpr char32_t kObjectChar = 127;

// The object placeholder counts as a non-letter, so a word may end against an object or field.
bool IsWordLetter(char32_t c) { return c != kObjectChar && IsLetter(c); }

bool WalkFrom(const RichTxt& txt, RichTxt::Iterator& iter, int& pos, int start, const RichStyles& styles) {
  for (int i = 0; i < txt.GetPartCount(); i++) {
    const int partlen = txt.GetPartLength(i);
    // The sum is widened to int64 so a huge part cannot overflow. A part ending exactly at start
    // is still visited: with pos 0, partlen 5 and start 6 it is skipped and pos becomes 6.
    if (int64(pos) + partlen < start) {
      pos += partlen + 1; // what the full walk would advance over this part
      continue;
    }
    if (txt.IsTable(i)) {
      const RichTable& tab = txt.GetPartTable(i);
      bool any_cell = false;
      for (int r = 0; r < tab.GetRows(); r++)
        for (int c = 0; c < tab.cell[r].GetCount(); c++) {
          if (!tab.IsStartingCell(r, c))
            continue;
          any_cell = true;
          const RichTxt& cell = tab.cell[r][c].text;
          // Each cell walks on its own copy of pos, and pos then moves past the cell's length plus
          // one.
          int cellpos = pos;
          if (WalkFrom(cell, iter, cellpos, start, styles))
            return true;
          pos += cell.GetLength() + 1;
        }
      // A table with no starting cell still advances one position.
      if (!any_cell)
        pos += 1;
    } else if (txt.IsPara(i)) {
      if (iter.Visit(pos, txt.GetPara(i, styles)))
        return true;
      pos += partlen + 1;
    }
  }
  return false;
}

} // namespace

RichFindIterator::RichFindIterator(const WString& upper, const WString& lower, bool wholeword, int start)
    : start(start), upper(upper), lower(lower), wholeword(wholeword), length(int(upper.size())) {}

bool RichFindIterator::MatchesAt(const WString& text, int q) const {
  for (int i = 0; i < length; i++) {
    const char32_t c = text[q + i];
    if (c != upper[i] && c != lower[i])
      return false;
  }
  if (!wholeword)
    return true;
  const int n = int(text.size());
  // A match is a whole word only if it has no letter on either side, or touches the paragraph's
  // ends.
  const bool starts_word = q == 0 || !IsWordLetter(text[q - 1]);
  const bool ends_word = q + length == n || !IsWordLetter(text[q + length]);
  return starts_word && ends_word;
}

bool RichFindIterator::Visit(int pos, const RichPara& para) {
  const WString text = para.GetText();
  const int n = int(text.size());
  if (int64(pos) + n <= start || n < length || length <= 0)
    return false;
  // The scan begins at start's offset inside the paragraph: with pos 10 and start 13, q runs from
  // 3.
  for (int q = std::max(0, start - pos); q <= n - length; q++)
    if (MatchesAt(text, q)) {
      match = pos + q;
      return true;
    }
  return false;
}

bool IterateFrom(const RichTxt& txt, RichTxt::Iterator& iter, int pos, int start, const RichStyles& styles) {
  return WalkFrom(txt, iter, pos, start, styles);
}

int FindText(const RichTxt& txt, const RichStyles& styles, const WString& pattern, bool wholeword,
             bool ignorecase, int start) {
  if (pattern.empty())
    return -1;
  RichFindIterator it(ignorecase ? ToUpper(pattern) : pattern, ignorecase ? ToLower(pattern) : pattern,
                      wholeword, start);
  return IterateFrom(txt, it, 0, start, styles) ? it.match : -1;
}

} // namespace quibo
