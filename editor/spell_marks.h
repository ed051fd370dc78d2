// Spelling marks: which characters of a paragraph the painter underlines as misspelt.
//
// One word rule serves painting and the context menu alike, so that the menu checks,
// suggests for and adds exactly the word that painting marked: a word is a run of
// letters, and an apostrophe (U+0027 or U+2019) between two letters stays inside it
// ("we'll" is one word); a leading or trailing apostrophe is not part of the word. An
// embedded object or a field reads as character 127 and so splits a word.
//
// Words are checked by the editor's word-check function: the speller's by default (which
// finds every word right in a language without a dictionary). Tests install their own.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/text.h"

#include <functional>
#include <vector>

namespace quibo {

class RichPara;

// The character that stands for an object or a field in a spelling scan.
constexpr char32_t kSpellObjectChar = 127;

// True when the word is spelt right in the language (a platform language code).
using WordCheck = std::function<bool(const WString& word, int language)>;

// The check in force.
bool CheckWord(const WString& word, int language);
// Replaces the check (an empty function restores the default); for tests and for joining
// the speller to the editor.
void SetWordCheck(WordCheck check);

// The end of the word that starts at the letter s[p]: one past its last character.
int SpellWordEnd(const char32_t* s, int count, int p);
bool IsWordApostrophe(char32_t c);

// A paragraph as the scan sees it: one character and one language per position.
struct SpellText {
  std::vector<char32_t> chars;
  std::vector<int> languages;
};
SpellText GetSpellText(const RichPara& para);

// One bit per character position of the paragraph; a set bit marks a misspelt character.
BitSet SpellParagraph(const RichPara& para);

} // namespace quibo
