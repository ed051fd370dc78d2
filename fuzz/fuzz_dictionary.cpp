// A ".udc" file in whatever folder the program starts in is read, so any bytes must load
// as a dictionary (its first byte chooses the format) that checks words, lists its words
// and offers suggestions without a fault.
#include "platform/core/language.h"
#include "speller/speller.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  constexpr int kLang = LNG_ENGLISH;
  constexpr size_t kInputWordBytes = 24;
  String file(reinterpret_cast<const char*>(data), size);
  SetSpellerFromMemory(kLang, file, "mine\n");
  const WString words[] = {
      U"a",
      U"go",
      WString(63, U'q'),
      WString(64, U'q'),
      U"café",
      U"Apple",
      FromUtf8(file.substr(file.size() > kInputWordBytes ? file.size() - kInputWordBytes : 0))};
  for (const WString& w : words)
    SpellWordUncached(w, kLang);
  ForEachSpellerWord(kLang, [](const String&) { return false; });
  SpellerFindCloseWords(kLang, "recieve", 10);
  return 0;
}
