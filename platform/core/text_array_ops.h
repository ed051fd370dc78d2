// TextArrayOps: word steps over any text that can tell its length and its characters
// (the editor's document). Word characters are letters, digits and '_'; blanks are space
// and tab.
#pragma once

#include "platform/core/text.h"

namespace quibo {

class TextArrayOps {
 public:
  virtual ~TextArrayOps() = default;
  virtual int64 GetTotal() const = 0;
  virtual int GetCharAt(int64 pos) const = 0;

  // Back over the non-word characters before c, then over the word before them.
  int64 GetPrevWord(int64 c) const;
  // From a word character: past the word and the blanks after it; otherwise past the
  // non-word characters.
  int64 GetNextWord(int64 c) const;
  // The word holding c (or ending at c): l its start, h its end plus the blanks after
  // it. False when there is no such word.
  bool GetWordSelection(int64 c, int64& l, int64& h) const;

  static bool IsWordChar(int ch);
  static bool IsBlank(int ch) { return ch == ' ' || ch == '\t'; }

 private:
  bool IsWordAt(int64 pos) const { return pos >= 0 && pos < GetTotal() && IsWordChar(GetCharAt(pos)); }
};

} // namespace quibo
