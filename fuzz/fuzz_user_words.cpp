// The user's word list is a file anyone may edit: any bytes must read as words, and a
// word added to it must read back as one line of its own.
#include "platform/core/fatal.h"
#include "platform/core/language.h"
#include "speller/speller.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  constexpr int kLang = LNG_ENGLISH;
  std::string_view list(reinterpret_cast<const char*>(data), size);
  SetSpellerFromMemory(kLang, String(1, '\xFF'), list); // a dictionary without words
  Vector<WString> words = ParseSpellerUserWords(list);
  for (size_t i = 0; i < words.size() && i < 4; i++)
    if (!SpellWordUncached(words[i], kLang))
      Panic("a listed word is not right");
  SpellWordUncached(U"quibo", kLang);
  Vector<WString> after = ParseSpellerUserWords(AppendSpellerUserWord(list, U"quibo"));
  if (after.empty() || after.back() != U"quibo" ||
      std::count(after.begin(), after.end(), U"quibo") !=
          std::count(words.begin(), words.end(), U"quibo") + 1)
    Panic("an added word does not read back");
  return 0;
}
