// The spelling checker: one dictionary per language, found on a search path and loaded
// on first use, the user's own words, a cache of recent answers and close-word
// suggestions. It never reports an error: a language without a dictionary file accepts
// every word, a damaged file gives a dictionary that holds only the user's words.
//
// Dictionary files ("en-us.udc") come in two formats, told by the first byte:
//  - packed (any first byte but 0xFF): the whole file in memory; words in a one-byte
//    charset, grouped in records by their first three lower-cased bytes and coded with
//    keep counts and vocabulary pieces;
//  - blocks (0xFF): an index of blocks of UTF-8 words, each block two zlib streams (keep
//    counts, then the rest of each word up to NUL), read from the file when needed.
// The user's list ("EN-US.usp" in the configuration folder) holds one UTF-8 word a line.
//
// All entries lock one mutex over the table of dictionaries and the answer cache; they
// are called from the GUI thread.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/lru_cache.h"
#include "platform/core/text.h"

#include <functional>
#include <optional>
#include <utility>

namespace quibo {

// The key of a cached answer.
struct SpellKey {
  int language = 0;
  WString word;
  bool operator==(const SpellKey&) const = default;
};

} // namespace quibo

template <>
struct std::hash<quibo::SpellKey> {
  std::size_t operator()(const quibo::SpellKey& k) const noexcept {
    return std::hash<std::u32string>{}(k.word) * 31 + static_cast<std::size_t>(k.language);
  }
};

namespace quibo {

struct SpellBlock {
  String first;     // key form of the block's first word
  int offset = -1;  // file offset of the block's data; -1 when it lies beyond 32 bits
  int ctrl_len = 0; // compressed keep counts
  int text_len = 0; // compressed word texts
};

// A block's two parts inflated: keep counts, then each word's rest up to NUL.
struct InflatedSpellBlock {
  String ctrl;
  String text;
};

// Inflated blocks a speller keeps: typing checks a new word at each key, and its block is
// nearly always one read a moment before.
constexpr int kCachedSpellBlocks = 64;

struct Speller {
  String data;                            // a packed file, whole; empty for blocks or a failed parse
  byte charset = 0;                       // charset of the packed words
  const char* voc[256] = {};              // packed vocabulary pieces, NUL-terminated inside data
  int voc_len[256] = {};                  // their lengths, so a long piece is measured once
  int dict = 0;                           // first piece code; lower codes are keep counts
  Index<dword> line;                      // packed record keys ...
  Vector<std::pair<int, int>> line_range; // ... and their coded bytes in data, [begin, end)
  Index<WString> user;                    // the user's words, exactly as written
  String path;                            // the block file, opened again for each block read
  Vector<SpellBlock> block;               // the block index in file order
  // The block file's bytes when the dictionary is held in memory (fuzzing); blocks are
  // then read from here instead of from path.
  std::optional<String> image;
  // The blocks inflated last, at most kCachedSpellBlocks, keyed by index.
  mutable LRUCache<InflatedSpellBlock, int> inflated;

  Speller() = default;
  Speller(const Speller&) = delete; // voc points into data
  Speller& operator=(const Speller&) = delete;

  // Parses a packed file; false (and no packed words) when it is damaged.
  bool LoadPacked(String file);
  // The answer of the packed words and the user's list.
  bool CheckPacked(const WString& word) const;
  // Calls gate with each (UTF-8) word of a block until it gives true; true then. A block
  // that cannot be read or inflated holds no words. With keep, a block read from the
  // file stays in the cache; a walk over the whole dictionary passes false, so that it
  // does not push out the blocks that typing needs.
  bool ForEachBlockWord(int i, const std::function<bool(const String&)>& gate, bool keep = true) const;
};

// The dictionary of a language, loaded on first use; null when no dictionary file is
// found. A language without one is searched for again once kSpellerSearchPauseMs have
// passed since its last search: a file put in place later is found, and typing, which
// checks a new word at nearly every key, does not search dozens of folders at each.
Speller* GetSpeller(int language);
constexpr int64 kSpellerSearchPauseMs = 3000;

// True when the word is spelled right (or the language has no dictionary).
bool SpellWord(const char32_t* characters, int count, int language);
bool SpellWordCached(const WString& word, int language);
bool SpellWordUncached(const WString& word, int language);
// Adds a misspelled word to the language's user list (file and memory).
void SpellerAddWord(const WString& word, int language);

// Up to n dictionary words close to word (UTF-8), closest first; only block dictionaries
// offer any.
Vector<String> SpellerFindCloseWords(int language, const String& word, int n);
// Calls gate with every dictionary word (block dictionaries only) until it gives true.
bool ForEachSpellerWord(int language, const std::function<bool(const String&)>& gate);

// The scratch memory of one close-word search, zeroed before the first candidate; each
// distance leaves it zeroed again.
struct SpellDistanceWork {
  byte first[256];
  byte second[256];
  byte pair[65536];
  dword touched[256];
  dword touched_count;
};
constexpr int kFarWordDistance = 2147483647;
// Distance of candidate a from word b (key forms): smaller is closer; equal words of
// length L give 1 - 2L.
int WordDistance(SpellDistanceWork& work, std::string_view a, std::string_view b);

// The cache's maker.
struct SpellMaker : LRUCache<bool, SpellKey>::Maker {
  int language = 0;
  WString word;
  SpellKey Key() const override;
  int Make(bool& object) const override;
};

// The user's list file of a language (configuration folder, "EN-US.usp").
String GetSpellerUserListPath(int language);
// The words of a user's list file: LF lines, a CR before LF dropped, empty lines skipped.
Vector<WString> ParseSpellerUserWords(std::string_view list);
// The list with word appended as a line of its own (a missing final LF added first).
String AppendSpellerUserWord(std::string_view list, const WString& word);

// Seams for tests and fuzzing -------------------------------------------------------------

// Where the search looks besides the current folder, LIB and PATH.
struct SpellerPlaces {
  String exe_folder;
  String config_folder;
  String fixed; // ';'-separated folders searched last
};
// Replaces where the places come from; a null source restores the program's own.
void SetSpellerPlaces(std::function<SpellerPlaces()> source);
// Replaces the monotonic milliseconds the pause between searches is measured in; a null
// source restores the steady clock.
void SetSpellerClock(std::function<int64()> msecs);
// Forgets every dictionary, every search that found none and every cached answer.
void ResetSpellers();
// Forgets the cached answers only.
void ClearSpellerCache();
// Enters a dictionary held in memory for a language (replacing one held before) and
// gives it; user_list is the text of its user's list.
Speller* SetSpellerFromMemory(int language, String file, std::string_view user_list = {});
// Block visits (inflated anew or found in the cache) plus packed record decodes since the
// program started.
int64 GetSpellerReadCount();
// Blocks read and inflated since the program started.
int64 GetSpellerInflateCount();

} // namespace quibo
