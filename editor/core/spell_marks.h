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
// Text without a language is checked in the editor's default language.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/text.h"

#include <climits>
#include <functional>
#include <vector>

namespace quibo {

class RichPara;

// The character that stands for an object or a field in a spelling scan.
constexpr char32_t kSpellObjectChar = 127;

// True when the word is spelt right in the language (a platform language code).
using WordCheck = std::function<bool(const WString& word, int language)>;

// The form in which the speller sees a word: its dictionaries spell the apostrophe as
// U+0027 only, so the typographic one (U+2019) becomes that.
WString SpellerForm(const WString& word);
// The language a word is checked in: its own, or for text that carries none (language 0,
// as RTF without language codes reads) the editor's default, the current language.
int SpellLanguage(int language);

// The check in force, in the word's spelling language.
bool CheckWord(const WString& word, int language);
// Adds the word to the user's list in the same form and language as the speller checks
// it, so that its mark goes.
void AddUserWord(const WString& word, int language);
// The speller's close words (at most max), looked up like the check.
Vector<String> FindCloseWords(const WString& word, int language, int max);
// Replaces the check (an empty function restores the default); for tests and for joining
// the speller to the editor.
void SetWordCheck(WordCheck check);

bool IsWordApostrophe(char32_t c);
// Whether position p of a text of count characters, read through at(position), belongs
// to a word of the rule above: a letter, or an apostrophe between two letters.
template <class At>
bool IsSpellWordChar(const At& at, int count, int p) {
  auto letter = [&](int q) { return q >= 0 && q < count && IsLetter(at(q)); };
  return letter(p) || (p >= 0 && p < count && IsWordApostrophe(at(p)) && letter(p - 1) && letter(p + 1));
}
// The end of the word that starts at the letter s[p]: one past its last character.
int SpellWordEnd(const char32_t* s, int count, int p);

// A paragraph as the scan sees it: one character and one language per position.
struct SpellText {
  std::vector<char32_t> chars;
  std::vector<int> languages;
};
// Positions from..to of it (from included, to not).
SpellText GetSpellText(const RichPara& para, int from = 0, int to = INT_MAX);

// One bit per character position of the paragraph; a set bit marks a misspelt character.
// Only the words that meet positions from..to are checked (each whole), so that painting
// a page of a long paragraph checks that page.
BitSet SpellParagraph(const RichPara& para, int from = 0, int to = INT_MAX);

} // namespace quibo
