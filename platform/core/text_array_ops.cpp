/*
 * Word navigation over the character source given by GetTotal and GetCharAt. Each method clamps or
 * checks its position, then walks with IsWordAt, which treats any position outside 0..GetTotal()
 * as a non-word character.
 */
#include "platform/core/text_array_ops.h"

#include <algorithm>

namespace quibo {

bool TextArrayOps::IsWordChar(int ch) {
  return ch == '_' || (ch > 0 && (IsLetter(static_cast<char32_t>(ch)) || IsDigit(static_cast<char32_t>(ch))));
}

int64 TextArrayOps::GetPrevWord(int64 c) const {
  c = std::clamp<int64>(c, 0, GetTotal());
  while (c > 0 && !IsWordAt(c - 1))
    --c;
  while (c > 0 && IsWordAt(c - 1))
    --c;
  return c;
}

int64 TextArrayOps::GetNextWord(int64 c) const {
  int64 total = GetTotal();
  c = std::clamp<int64>(c, 0, total);
  if (IsWordAt(c)) {
    while (c < total && IsWordAt(c))
      ++c;
    while (c < total && IsBlank(GetCharAt(c)))
      ++c;
  } else {
    while (c < total && !IsWordAt(c))
      ++c;
  }
  return c;
}

bool TextArrayOps::GetWordSelection(int64 c, int64& l, int64& h) const {
  int64 total = GetTotal();
  // c may sit just after a word: in "ab cd", c = 2 gives l = 0 and h = 3, which is the word plus
  // one blank.
  if (c < 0 || c > total || (!IsWordAt(c) && !IsWordAt(c - 1)))
    return false;
  l = c;
  while (l > 0 && IsWordAt(l - 1))
    --l;
  h = c;
  while (h < total && IsWordAt(h))
    ++h;
  while (h < total && IsBlank(GetCharAt(h)))
    ++h;
  return true;
}

} // namespace quibo
