// The editor's translation module: the English key texts of every user-visible string of
// the editor and its dialogs, and their translations, one table per language. The code
// writes each text as its English key and shows it through t_ (platform/core/translate.h).
#pragma once

#include <span>

#include "platform/core/translate.h"

namespace quibo {

struct EditorTranslationTable {
  int language; // a language code of platform/core/language.h
  std::span<const TranslationEntry> entries;
};

// The keys in the module's order.
std::span<const char* const> EditorTextKeys();
// The languages with translations.
std::span<const EditorTranslationTable> EditorTranslationTables();
std::span<const TranslationEntry> GermanEditorTexts();
std::span<const TranslationEntry> FrenchEditorTexts();

// Enters every key under English (US) as itself, then the translations. Runs once at
// the editor package's start-up (EditorInitHook).
void RegisterEditorTranslations();

} // namespace quibo
