// The word check, the cache of recent answers and adding a word to the user's list.
#include "platform/core/charset.h"
#include "platform/core/file.h"
#include "speller/key_form.h"
#include "speller/speller.h"
#include "speller/speller_state.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace quibo {

namespace {

// The cache holds this many answers before a lookup (one more after it).
constexpr int kCachedAnswers = 2000;
// A packed word being decoded is kept up to this many bytes; longer ones can match no
// word of at most kPackedMaxChars characters, and the cap bounds memory on damaged files.
constexpr size_t kMaxPackedWordBytes = 512;
constexpr int64 kMaxUserList = 16 << 20;
constexpr auto kLockWait = std::chrono::milliseconds(200);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

byte LowerCharsetByte(byte b, int charset) {
  char32_t c = CharToUnicode(b, charset);
  if (c == kReplacementChar)
    return b;
  int lower = UnicodeToChar(ToLower(c), charset);
  return lower < 0 ? b : byte(lower);
}

bool IsListableWord(const WString& word) {
  if (word.empty())
    return false;
  for (char32_t c : word)
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) // a control character would break the lines
      return false;
  return true;
}

// An exclusive lock of the file beside the list, waited for a short while.
class ListLock {
 public:
  explicit ListLock(const String& path) {
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
      return;
    auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (std::chrono::steady_clock::now() >= deadline)
        return;
      std::this_thread::sleep_for(kLockRetry);
    }
    locked_ = true;
  }
  ~ListLock() {
    if (locked_)
      flock(fd_, LOCK_UN);
    if (fd_ >= 0)
      close(fd_);
  }
  bool IsLocked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

// Rewrites the list with the word added, keeping words another instance added meanwhile.
// The old file stays as it was when anything fails.
bool WriteUserWord(const String& path, const WString& word) {
  ListLock lock(path + ".lock");
  if (!lock.IsLocked())
    return false;
  String list;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    std::optional<String> old = LoadFile(path, kMaxUserList);
    if (!old)
      return false;
    list = std::move(*old);
  } else if (errno != ENOENT) {
    return false;
  }
  return SaveFile(path, AppendSpellerUserWord(list, word));
}

bool SearchBlocks(const Speller& s, const WString& word) {
  String key = SpellKeyForm(word);
  String utf8 = ToUtf8(word);
  String lower = ToUtf8(ToLower(word));
  int n = static_cast<int>(s.block.size());
  int i = 1;
  while (i < n && s.block[i].first < key)
    i++;
  auto is_word = [&](const String& w) { return w == utf8 || w == lower; };
  for (int j = i - 1; j >= 0 && j < n && s.block[j].first <= key; j++)
    if (s.ForEachBlockWord(j, is_word))
      return true;
  return false;
}

} // namespace

LRUCache<bool, SpellKey>& SpellCache() {
  static LRUCache<bool, SpellKey> cache;
  return cache;
}

dword PackedSpellKey(std::string_view lowered, int charset) {
  dword key = 0;
  for (int i = 0; i < 3 && i < int(lowered.size()); i++)
    key |= dword(LowerCharsetByte(byte(lowered[i]), charset)) << (8 * i);
  return key;
}

bool Speller::CheckPacked(const WString& word) const {
  int length = static_cast<int>(word.size());
  if (length < kPackedMinChars)
    return true;
  if (length <= kPackedMaxChars) {
    String typed = WStringToCharset(word, charset, kDefaultMissingChar);
    String lowered = WStringToCharset(ToLower(word), charset, kDefaultMissingChar);
    if (length == kPackedMinChars) {
      typed += kPackedShortWordMark;
      lowered += kPackedShortWordMark;
    }
    int i = line.Find(PackedSpellKey(lowered, charset));
    if (i >= 0) {
      CountSpellerRead();
      auto [begin, end] = line_range[i];
      String current;            // the word's first kMaxPackedWordBytes bytes
      size_t current_length = 0; // its whole length
      auto matches = [&] {
        return (current_length == typed.size() && current == typed) ||
               (current_length == lowered.size() && current == lowered);
      };
      for (int p = begin; p < end; p++) {
        int b = byte(data[p]);
        if (b < dict) {
          if (matches())
            return true;
          if (size_t(b) > current_length) // outside the format: the record ends here
            break;
          current.resize(std::min(current.size(), size_t(b)));
          current_length = b;
        } else {
          int piece = b - dict;
          current_length += voc_len[piece];
          if (current.size() < kMaxPackedWordBytes)
            current.append(voc[piece],
                           std::min(size_t(voc_len[piece]), kMaxPackedWordBytes - current.size()));
        }
        if (p + 1 == end && matches())
          return true;
      }
    }
  }
  return user.Find(word) >= 0;
}

SpellKey SpellMaker::Key() const { return SpellKey{language, word}; }

int SpellMaker::Make(bool& object) const {
  object = SpellWordUncached(word, language);
  return 1;
}

bool SpellWord(const char32_t* characters, int count, int language) {
  return SpellWordCached(WString(characters, std::max(count, 0)), language);
}

bool SpellWordCached(const WString& word, int language) {
  RecursiveMutex::Lock lock(SpellerLock());
  LRUCache<bool, SpellKey>& cache = SpellCache();
  cache.Shrink(-1, kCachedAnswers);
  SpellMaker maker;
  maker.language = language;
  maker.word = word;
  return cache.Get(maker);
}

bool SpellWordUncached(const WString& word, int language) {
  RecursiveMutex::Lock lock(SpellerLock());
  const Speller* s = GetSpeller(language);
  if (!s)
    return true;
  if (!s->data.empty())
    return s->CheckPacked(word);
  return SearchBlocks(*s, word) || s->user.Find(word) >= 0;
}

void SpellerAddWord(const WString& word, int language) {
  RecursiveMutex::Lock lock(SpellerLock());
  if (SpellWord(word.data(), static_cast<int>(word.size()), language))
    return;
  Speller* s = GetSpeller(language);
  if (!s || !IsListableWord(word))
    return;
  // A word that could not be written still counts until the program ends.
  WriteUserWord(GetSpellerUserListPath(language), word);
  s->user.Add(word);
  SpellCache().Clear();
}

} // namespace quibo
