// What the speller's files share: the one lock over the dictionary table and the answer
// cache, the cache itself and the read counter. Not for callers outside speller/.
#pragma once

#include "platform/core/lru_cache.h"
#include "platform/core/mutex.h"
#include "speller/speller.h"

namespace quibo {

// Recursive: a cache miss loads the dictionary under the lock it already holds.
RecursiveMutex& SpellerLock();
LRUCache<bool, SpellKey>& SpellCache();
void CountSpellerRead();
// The language as the table, the file names and the user's list know it (charset bits
// dropped); 0 for a code that names no language, which is never searched for.
int SpellerLanguage(int language);
// The decoded words of one block (keep counts, then each word's rest up to NUL); stops
// and gives true when gate does. A keep count above the current word or of 128 or more
// ends the block.
bool DecodeSpellBlock(std::string_view ctrl, std::string_view text,
                      const std::function<bool(const String&)>& gate);

// Block format: the first byte, the most blocks an index may name and the largest keep count.
constexpr int kBlockFileMark = 0xFF;
constexpr int kMaxBlocks = 99999;
constexpr size_t kMaxBlockKeep = 127;

// Packed format: words of 2 to 63 characters, a 2-character word stored with 0x7F after it.
constexpr int kPackedMinChars = 2;
constexpr int kPackedMaxChars = 63;
constexpr char kPackedShortWordMark = 0x7F;
// A record's key: the first three bytes of the lower-cased word, each lower-cased again
// in the charset (a missing byte counts as 0).
dword PackedSpellKey(std::string_view lowered, int charset);

} // namespace quibo
