/*
 * Finds which characters of a paragraph are misspelt. SpellParagraph flattens the paragraph with
 * GetSpellText into one character and one language per position, widens the asked range until it
 * starts and ends outside words, splits the words with SpellWordEnd and asks CheckWord about each.
 * CheckWord runs the function installed by SetWordCheck, which is kept in one slot under a mutex,
 * or the speller's cached check when none is set. The speller always gets words in SpellerForm, so
 * checking, adding and suggesting all see the same word and language.
 */
#include "editor/core/spell_marks.h"

#include "platform/core/mutex.h"
#include "platform/core/translate.h"
#include "richtext/model/para.h"
#include "speller/speller.h"

#include <algorithm>

namespace quibo {

namespace {

constexpr char32_t kApostrophe = U'\'';
constexpr char32_t kRightSingleQuote = U'\u2019';

// Function-local statics are built on first use, so the mutex and the slot exist before any caller
// needs them.
std::mutex& CheckMutex() {
  static std::mutex m;
  return m;
}

WordCheck& CheckSlot() {
  static WordCheck check;
  return check;
}

bool SpellerCheck(const WString& word, int language) { return SpellWordCached(SpellerForm(word), language); }

} // namespace

WString SpellerForm(const WString& word) {
  WString w = word;
  std::replace(w.begin(), w.end(), kRightSingleQuote, kApostrophe);
  return w;
}

int SpellLanguage(int language) { return language ? language : GetCurrentLanguage(); }

bool CheckWord(const WString& word, int language) {
  // The check is copied under the lock and called outside it, so a slow check never holds the
  // mutex, and a SetWordCheck made meanwhile cannot destroy the function while it runs.
  WordCheck check;
  {
    std::lock_guard<std::mutex> lock(CheckMutex());
    check = CheckSlot();
  }
  language = SpellLanguage(language);
  // An empty function converts to false, so it falls back to the speller.
  return check ? check(word, language) : SpellerCheck(word, language);
}

void AddUserWord(const WString& word, int language) {
  SpellerAddWord(SpellerForm(word), SpellLanguage(language));
}

Vector<String> FindCloseWords(const WString& word, int language, int max) {
  return SpellerFindCloseWords(SpellLanguage(language), ToUtf8(SpellerForm(word)), max);
}

void SetWordCheck(WordCheck check) {
  std::lock_guard<std::mutex> lock(CheckMutex());
  CheckSlot() = std::move(check);
}

bool IsWordApostrophe(char32_t c) { return c == kApostrophe || c == kRightSingleQuote; }

// Example: for "we'll," starting at p = 0, the apostrophe at 2 lies between the letters e and l
// and is kept; the comma at 5 stops the scan, so the answer is 5.
int SpellWordEnd(const char32_t* s, int count, int p) {
  auto at = [s](int i) { return s[i]; };
  int q = p;
  while (IsSpellWordChar(at, count, q))
    ++q;
  return q;
}

SpellText GetSpellText(const RichPara& para, int from, int to) {
  SpellText t;
  int pos = 0;
  for (const RichPara::Part& part : para.part) {
    if (pos >= to)
      break;
    if (part.IsText()) {
      const int n = part.GetLength();
      // A part that lies wholly before from yields no characters, since its start index is then at
      // least n.
      for (int i = std::max(0, from - pos); i < n && pos + i < to; i++) {
        t.chars.push_back(part.text[i]);
        t.languages.push_back(part.format.language);
      }
      pos += n;
    } else {
      // An object or field takes one position, with language 0.
      if (pos >= from) {
        t.chars.push_back(kSpellObjectChar);
        t.languages.push_back(0);
      }
      pos++;
    }
  }
  return t;
}

BitSet SpellParagraph(const RichPara& para, int from, int to) {
  const int length = para.GetLength();
  from = std::clamp(from, 0, length);
  to = std::clamp(to, from, length);
  // The scan starts and ends on characters that no word holds (or at the paragraph's
  // ends), so that it splits the words as a scan of the whole paragraph does.
  auto outside_words = [](char32_t c) { return !IsLetter(c) && !IsWordApostrophe(c); };
  SpellText t;
  int lo = 0;
  // Example: for from = 100 and to = 110, the first window is 36..174, then 0..238. The loop ends
  // once both sides hold a character that lies outside words, or once the margin exceeds the
  // paragraph's length.
  for (int margin = 64;; margin *= 2) {
    lo = int(std::max<int64>(0, int64(from) - margin));
    const int hi = int(std::min<int64>(length, int64(to) + margin));
    t = GetSpellText(para, lo, hi);
    const int n = int(t.chars.size());
    const bool whole_front =
        lo == 0 || std::any_of(t.chars.begin(), t.chars.begin() + std::min(n, from - lo), outside_words);
    const bool whole_back =
        hi == length || std::any_of(t.chars.begin() + std::min(n, to - lo), t.chars.end(), outside_words);
    if ((whole_front && whole_back) || margin > length)
      break;
  }
  const char32_t* s = t.chars.data();
  const int n = static_cast<int>(t.chars.size());
  BitSet marks;
  int p = 0;
  while (p < n) {
    // A word starts only at a letter, so a leading apostrophe is never marked.
    if (!IsLetter(s[p])) {
      ++p;
      continue;
    }
    int q = SpellWordEnd(s, n, p);
    // A word is checked only when it overlaps from..to. The max(to, from + 1) term lets an empty
    // range still check the word at from. The word's language is the language of its first
    // character.
    if (lo + q > from && lo + p < std::max(to, from + 1) && !CheckWord(WString(s + p, s + q), t.languages[p]))
      marks.Set(lo + p, true, q - p);
    p = q;
  }
  return marks;
}

} // namespace quibo
