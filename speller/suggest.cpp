// Close-word suggestions: a cheap count of shared letters and letter pairs over every
// word of a block dictionary.
#include "speller/key_form.h"
#include "speller/speller.h"
#include "speller/speller_state.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace quibo {

namespace {

// Candidates whose UTF-8 length differs more than this from the word are not compared.
constexpr int kMaxLengthDifference = 4;
// Longer key forms are not compared, which bounds the pairs touched per candidate.
constexpr int kMaxDistanceLength = 200;

} // namespace

int WordDistance(SpellDistanceWork& work, std::string_view a, std::string_view b) {
  int la = static_cast<int>(a.size());
  int lb = static_cast<int>(b.size());
  if (std::abs(la - lb) > kMaxLengthDifference || la > kMaxDistanceLength || lb > kMaxDistanceLength)
    return kFarWordDistance;
  for (char x : a)
    work.first[byte(x)]++;
  int common = 0;
  for (char y : b)
    if (work.first[byte(y)] > 0) {
      work.first[byte(y)]--;
      work.second[byte(y)]++;
      common++;
    }
  // Pairs of a over its shared letters only: a letter not shared does not end a pair.
  int prev = -1;
  for (char c : a) {
    byte x = byte(c);
    if (work.second[x] == 0)
      continue;
    work.second[x]--;
    if (prev >= 0) {
      dword code = dword(x) * 256 + prev;
      work.pair[code]++;
      work.touched[work.touched_count++] = code;
    }
    prev = x;
  }
  for (int i = 1; i < lb; i++) {
    dword code = dword(byte(b[i])) * 256 + byte(b[i - 1]);
    if (work.pair[code] > 0) {
      work.pair[code]--;
      common++;
    }
  }
  // Only what was touched is cleared: the 64 KiB pair table stays zero between words.
  std::memset(work.first, 0, sizeof work.first);
  std::memset(work.second, 0, sizeof work.second);
  for (dword i = 0; i < work.touched_count; i++)
    work.pair[work.touched[i]] = 0;
  work.touched_count = 0;
  return std::abs(la - lb) - common;
}

bool ForEachSpellerWord(int language, const std::function<bool(const String&)>& gate) {
  RecursiveMutex::Lock lock(SpellerLock());
  const Speller* s = GetSpeller(language);
  if (!s)
    return false;
  // Every block, so that no part of the dictionary is left out of the suggestions.
  for (int i = 0; i < int(s->block.size()); i++)
    if (s->ForEachBlockWord(i, gate, false))
      return true;
  return false;
}

Vector<String> SpellerFindCloseWords(int language, const String& word, int n) {
  Vector<String> words;
  if (n <= 0)
    return words;
  String key = SpellKeyFormUtf8(word);
  auto work = std::make_unique<SpellDistanceWork>(); // zeroed
  Vector<int> distances;
  int length = static_cast<int>(word.size());
  ForEachSpellerWord(language, [&](const String& w) {
    if (std::abs(int(w.size()) - length) > kMaxLengthDifference)
      return false;
    int d = WordDistance(*work, SpellKeyFormUtf8(w), key);
    if (words.empty()) {
      words.push_back(w);
      distances.push_back(d);
    } else if (d <= distances.back()) {
      // In front of the last kept entry, then forward past greater distances only.
      int p = static_cast<int>(words.size()) - 1;
      while (p > 0 && distances[p - 1] > d)
        p--;
      words.insert(words.begin() + p, w);
      distances.insert(distances.begin() + p, d);
      if (int(words.size()) > n) {
        words.resize(n);
        distances.resize(n);
      }
    }
    return false;
  });
  return words;
}

} // namespace quibo
