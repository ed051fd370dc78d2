#include "platform/core/translate.h"

#include "platform/core/language.h"
#include "platform/core/mutex.h"

#include <atomic>
#include <cstring>
#include <unordered_map>

namespace quibo {

namespace {

struct Translations {
  Mutex mutex;
  // Node-based maps: the texts never move once added, so t_ may hand out pointers.
  std::unordered_map<int, std::unordered_map<String, String>> by_language;
};

std::atomic<int> current_language{LNG_ENGLISH};

} // namespace

void AddTranslation(int language, const char* english, const char* translated) {
  if (!english || !translated)
    return;
  Translations& t = Single<Translations>();
  Mutex::Lock lock(t.mutex);
  t.by_language[language].emplace(english, translated);
}

void AddTranslations(int language, std::initializer_list<TranslationEntry> entries) {
  for (const TranslationEntry& e : entries)
    AddTranslation(language, e.english, e.translated);
}

void SetCurrentLanguage(int language) { current_language.store(language); }
int GetCurrentLanguage() { return current_language.load(); }

namespace {

// A key may carry a context that tells apart texts that read the same in English: an id
// ended by the byte 7 ("Layout_rm\aRight margin"), or a leading byte 11 (an empty
// context). Only the text after it is shown.
const char* WithoutContext(const char* text) {
  if (*text == '\v')
    return text + 1;
  const char* bell = std::strchr(text, '\a');
  return bell ? bell + 1 : text;
}

const char* Lookup(const char* english) {
  Translations& t = Single<Translations>();
  Mutex::Lock lock(t.mutex);
  auto lang = t.by_language.find(GetCurrentLanguage());
  if (lang == t.by_language.end())
    return english;
  auto q = lang->second.find(english);
  return q == lang->second.end() ? english : q->second.c_str();
}

} // namespace

const char* t_(const char* english) {
  if (!english)
    return "";
  return WithoutContext(Lookup(english));
}

} // namespace quibo
