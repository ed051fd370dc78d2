// TextArrayOps: a text seen as an array of characters, for word and text searches that
// work on any control holding text. Stand-in of the editor until the GUI floor provides
// the shared interface; then this header goes and the editor uses that one.
#pragma once

#include "platform/core/text.h"

namespace quibo {

class TextArrayOps {
 public:
  virtual ~TextArrayOps() = default;
  virtual int64 GetTotal() const = 0;
  virtual int GetCharAt(int64 pos) const = 0;

  // A word character: a letter, a digit or '_'.
  bool IsWordChar(int64 pos) const {
    const int c = GetCharAt(pos);
    return c == '_' || (c > 0 && (IsLetter(char32_t(c)) || IsDigit(char32_t(c))));
  }
  // Back over the non-word characters, then over the word before them.
  int64 GetPrevWord(int64 pos) const {
    while (pos > 0 && !IsWordChar(pos - 1))
      pos--;
    while (pos > 0 && IsWordChar(pos - 1))
      pos--;
    return pos;
  }
  // On a word: past it and the blanks after it; elsewhere past the non-word characters.
  int64 GetNextWord(int64 pos) const {
    const int64 total = GetTotal();
    if (pos < total && IsWordChar(pos)) {
      while (pos < total && IsWordChar(pos))
        pos++;
      while (pos < total && GetCharAt(pos) == ' ')
        pos++;
    } else
      while (pos < total && !IsWordChar(pos))
        pos++;
    return pos;
  }
};

} // namespace quibo
