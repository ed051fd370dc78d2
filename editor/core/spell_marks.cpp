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
  WordCheck check;
  {
    std::lock_guard<std::mutex> lock(CheckMutex());
    check = CheckSlot();
  }
  language = SpellLanguage(language);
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

int SpellWordEnd(const char32_t* s, int count, int p) {
  auto at = [s](int i) { return s[i]; };
  int q = p;
  while (IsSpellWordChar(at, count, q))
    ++q;
  return q;
}

SpellText GetSpellText(const RichPara& para) {
  SpellText t;
  for (const RichPara::Part& part : para.part) {
    if (part.IsText()) {
      for (char32_t c : part.text) {
        t.chars.push_back(c);
        t.languages.push_back(part.format.language);
      }
    } else {
      t.chars.push_back(kSpellObjectChar);
      t.languages.push_back(0);
    }
  }
  return t;
}

BitSet SpellParagraph(const RichPara& para) {
  SpellText t = GetSpellText(para);
  const char32_t* s = t.chars.data();
  int n = static_cast<int>(t.chars.size());
  BitSet marks;
  int p = 0;
  while (p < n) {
    if (!IsLetter(s[p])) {
      ++p;
      continue;
    }
    int q = SpellWordEnd(s, n, p);
    if (!CheckWord(WString(s + p, s + q), t.languages[p]))
      marks.Set(p, true, q - p);
    p = q;
  }
  return marks;
}

} // namespace quibo
