// The spelling checker over the English (US) dictionary: checks with and without the
// answer cache, words typed a letter at a time, a page of prose cold and warm, close-word searches and a
// language without a dictionary. The dictionary is made from Debian's word list into a private folder, as the
// build makes it.
#include "platform/core/file.h"
#include "platform/core/language.h"
#include "speller/dictionary_maker.h"
#include "speller/speller.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace quibo {
namespace {

constexpr const char* kEnglishList = "/usr/share/dict/american-english";
constexpr int kTextWords = 100000;
constexpr int kPageWords = 600;
constexpr int kCachedWords = 1000; // fewer than the cache holds
constexpr double kMisspeltShare = 0.02;
constexpr unsigned kSeed = 21;

// A text drawn from the list with Zipf-like frequencies (rank r weighs 1/r, so a few
// hundred words make up half of it), 2 % of its words with one letter changed.
Vector<WString> MakeText(const Vector<String>& words) {
  std::mt19937 random(kSeed);
  Vector<String> ranked = words;
  std::shuffle(ranked.begin(), ranked.end(), random);
  Vector<double> weight(ranked.size());
  for (size_t r = 0; r < ranked.size(); r++)
    weight[r] = 1.0 / double(r + 1);
  std::discrete_distribution<size_t> pick(weight.begin(), weight.end());
  std::uniform_real_distribution<double> chance(0, 1);
  Vector<WString> text;
  for (int i = 0; i < kTextWords; i++) {
    WString w = FromUtf8(ranked[pick(random)]);
    if (chance(random) < kMisspeltShare)
      w[random() % w.size()] = char32_t('a' + random() % 26);
    text.push_back(w);
  }
  return text;
}

struct English {
  bool ok = false;
  Vector<WString> text;
};

const English& GetEnglish() {
  static English e = [] {
    English e;
    std::optional<String> list = LoadFile(kEnglishList);
    if (!list)
      return e;
    Vector<String> words = PrepareSpellerWords(*list);
    String folder = AppendFileName(GetPrivateTempFolder(), "bench-speller");
    if (!RealizeDirectory(folder) ||
        !SaveFile(AppendFileName(folder, "en-us.udc"), *MakeBlockDictionary(words)))
      return e;
    SetSpellerPlaces([folder] { return SpellerPlaces{folder, String(), String()}; });
    e.text = MakeText(words);
    e.ok = GetSpeller(LNG_ENGLISH) != nullptr;
    return e;
  }();
  return e;
}

bool Ready(benchmark::State& state) {
  if (GetEnglish().ok)
    return true;
  state.SkipWithError("no English word list (Debian's wamerican)");
  return false;
}

void CachedCheck(benchmark::State& state) {
  if (!Ready(state))
    return;
  const Vector<WString>& text = GetEnglish().text;
  for (int i = 0; i < kCachedWords; i++)
    SpellWordCached(text[i], LNG_ENGLISH);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SpellWordCached(text[i], LNG_ENGLISH));
    i = (i + 1) % kCachedWords;
  }
  state.SetItemsProcessed(state.iterations());
}

void UncachedCheck(benchmark::State& state) {
  if (!Ready(state))
    return;
  const Vector<WString>& text = GetEnglish().text;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SpellWordUncached(text[i], LNG_ENGLISH));
    i = (i + 1) % text.size();
  }
  state.SetItemsProcessed(state.iterations());
}

// One page of the text, checked word by word as painting does.
void Page(benchmark::State& state) {
  if (!Ready(state))
    return;
  bool warm = state.range(0) != 0;
  const Vector<WString>& text = GetEnglish().text;
  int page = 0;
  for (auto _ : state) {
    int first = (warm ? 0 : page++ * kPageWords) % (kTextWords - kPageWords);
    if (!warm) {
      state.PauseTiming();
      ClearSpellerCache();
      state.ResumeTiming();
    }
    for (int i = first; i < first + kPageWords; i++)
      benchmark::DoNotOptimize(SpellWordCached(text[i], LNG_ENGLISH));
  }
}

// Words typed a letter at a time, each longer start checked as painting checks the word
// at the caret: most starts are new answers, and their blocks were read a key before.
void TypedWords(benchmark::State& state) {
  if (!Ready(state))
    return;
  const Vector<WString>& text = GetEnglish().text;
  size_t i = 0;
  int64 keys = 0;
  for (auto _ : state) {
    const WString& word = text[i];
    for (size_t n = 1; n <= word.size(); n++)
      benchmark::DoNotOptimize(SpellWordCached(word.substr(0, n), LNG_ENGLISH));
    keys += int64(word.size());
    i = (i + 1) % text.size();
  }
  state.SetItemsProcessed(keys);
}

void FindCloseWords(benchmark::State& state) {
  if (!Ready(state))
    return;
  static const char* const kMisspelt[] = {"recieve", "ocurrance", "teh", "recommendatoin"};
  const char* word = kMisspelt[state.range(0)];
  state.SetLabel(word);
  for (auto _ : state)
    benchmark::DoNotOptimize(SpellerFindCloseWords(LNG_ENGLISH, word, 10));
}

// An uncached check in a language without a dictionary: the whole path is searched once
// per pause (kSpellerSearchPauseMs), not at each check.
void NoDictionary(benchmark::State& state) {
  constexpr int kGerman = LNG_('D', 'E', 'D', 'E');
  for (auto _ : state)
    benchmark::DoNotOptimize(SpellWordUncached(U"Wort", kGerman));
}

BENCHMARK(CachedCheck);
BENCHMARK(UncachedCheck);
BENCHMARK(TypedWords);
BENCHMARK(Page)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FindCloseWords)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(NoDictionary)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quibo

BENCHMARK_MAIN();
