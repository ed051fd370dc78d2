// Translation of user-visible texts. Code writes its texts in English and passes them
// through t_; t_ gives the text of the current language when a module registered one,
// else the English key itself. Modules register their tables at start-up; the first
// registration of a key in a language wins.
#pragma once

#include "platform/core/text.h"

#include <initializer_list>
#include <utility>

namespace quibo {

struct TranslationEntry {
  const char* english;
  const char* translated; // UTF-8
};

void AddTranslations(int language, std::initializer_list<TranslationEntry> entries);
void AddTranslation(int language, const char* english, const char* translated);

// The language t_ translates into (a language code, see language.h); English (US) at start.
void SetCurrentLanguage(int language);
int GetCurrentLanguage();

// The text of english in the current language. A key with a context (an id followed by
// the byte 7, or a leading byte 11) shows only the text after it. The pointer stays valid
// for the life of the program.
const char* t_(const char* english);

} // namespace quibo
