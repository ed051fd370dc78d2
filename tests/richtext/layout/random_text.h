// Random text for the layout tests that edit documents at random.
#pragma once

#include <random>
#include <string>

#include "richtext/model/para.h"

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

} // namespace quibo::test
