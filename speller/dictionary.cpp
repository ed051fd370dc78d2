// The table of dictionaries: the search for a language's file, the two file formats and
// the user's list. Dictionary files are outside input (any ".udc" in the folder the
// program starts in is read), so every length, count and offset is checked against the
// bytes that are there.
#include "platform/core/compress.h"
#include "platform/core/file.h"
#include "platform/core/language.h"
#include "speller/speller.h"
#include "speller/speller_state.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace quibo {

namespace {

// Limit handed to ZDecompress for each of a block's two parts, so a damaged block cannot inflate
// past 16 MiB.
constexpr size_t kMaxInflatedPart = 16 << 20;
// Largest packed file that GetSpeller reads whole and LoadPacked accepts; block files are read one
// block at a time and are not held to it.
constexpr int64 kMaxPackedFile = 64 << 20;
constexpr int64 kMaxUserList = 16 << 20;
constexpr const char* kFixedFolders =
    "/usr/local/share/dad/speller;/usr/local/share/dad;/usr/share/dad/speller;/usr/share/dad";

// Spellers by normalized language code. An entry is made as soon as a file opens, even one whose
// contents give no words, so each language's file is read once until ResetSpellers.
std::map<int, std::unique_ptr<Speller>>& SpellerTable() {
  static std::map<int, std::unique_ptr<Speller>> table;
  return table;
}

// When each language without a dictionary was last searched for.
std::map<int, int64>& LastMisses() {
  // GetSpeller skips a new search while now minus this time is below kSpellerSearchPauseMs; the
  // entry is erased once a file is found.
  static std::map<int, int64> misses;
  return misses;
}

// Set by SetSpellerClock; when empty, NowMs falls back to the steady clock.
std::function<int64()>& ClockSource() {
  static std::function<int64()> source;
  return source;
}

// Only differences between these values are used, against LastMisses, so the epoch does not
// matter.
int64 NowMs() {
  if (ClockSource())
    return ClockSource()();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::function<SpellerPlaces()>& PlacesSource() {
  static std::function<SpellerPlaces()> source;
  return source;
}

// SetSpellerPlaces can replace the executable, config and fixed folders; otherwise the real ones
// are used.
SpellerPlaces GetPlaces() {
  if (PlacesSource())
    return PlacesSource()();
  return SpellerPlaces{GetExeFolder(), GetConfigFolder(), kFixedFolders};
}

// "speller" in folder, the folder, then each enclosing folder up to the root.
void AddFolderAndParents(String& text, String folder) {
  // An empty folder adds nothing. The climb stops when GetFileFolder gives an empty or unchanged
  // folder, which keeps the loop finite at the root.
  if (folder.empty())
    return;
  text += AppendFileName(folder, "speller") + ";";
  for (;;) {
    text += folder + ";";
    String parent = GetFileFolder(folder);
    if (parent.empty() || parent == folder)
      break;
    folder = parent;
  }
}

// Search order: the executable folder chain, the config folder chain, the LIB and PATH variables,
// then kFixedFolders. FindDictionaryFile lists the current folder ahead of all of them.
String BuildSearchText() {
  SpellerPlaces places = GetPlaces();
  String text;
  AddFolderAndParents(text, places.exe_folder);
  AddFolderAndParents(text, places.config_folder);
  for (const char* variable : {"LIB", "PATH"})
    if (const char* value = std::getenv(variable))
      text += String(value) + ";";
  text += places.fixed;
  return text;
}

String FindDictionaryFile(const String& name) {
  Vector<String> folders{GetCurrentFolder()};
  String text = BuildSearchText();
  size_t start = 0;
  // Splits on both ';' and ':' so that PATH-style values work. The i == size case flushes the last
  // piece, and empty pieces from ";;" or a leading separator are dropped.
  for (size_t i = 0; i <= text.size(); i++)
    if (i == text.size() || text[i] == ';' || text[i] == ':') {
      if (i > start)
        folders.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return FindFileInFolders(name, folders);
}

// The bytes of a dictionary file as they are read in order: the open file or memory.
class ByteReader {
 public:
  virtual ~ByteReader() = default;
  // Byte gives 0 to 255, or -1 at the end; Read gives false when fewer than count bytes are there.
  virtual int Byte() = 0; // -1 at the end
  virtual bool Read(String& out, int count) = 0;
  virtual int64 Tell() = 0;

  // A little-endian 32-bit value; -1 when it cannot be read whole.
  int Int32() {
    String b;
    if (!Read(b, 4))
      return -1;
    // Little-endian: the bytes 01 02 00 00 give 0x0201, which is 513.
    return static_cast<int>(dword(byte(b[0])) | dword(byte(b[1])) << 8 | dword(byte(b[2])) << 16 |
                            dword(byte(b[3])) << 24);
  }
};

class FileReader : public ByteReader {
 public:
  // The reader does not own the file; GetSpeller and InflateBlock close it.
  explicit FileReader(std::FILE* f) : f_(f) {}
  int Byte() override {
    int c = std::fgetc(f_);
    return c == EOF ? -1 : c;
  }
  bool Read(String& out, int count) override {
    out.resize(count);
    return std::fread(out.data(), 1, count, f_) == size_t(count);
  }
  // ftell gives -1 on failure, and ReadBlockIndex then stores an offset of -1, which InflateBlock
  // refuses.
  int64 Tell() override { return std::ftell(f_); }

 private:
  std::FILE* f_;
};

class MemoryReader : public ByteReader {
 public:
  explicit MemoryReader(std::string_view data) : data_(data) {}
  int Byte() override { return pos_ < data_.size() ? byte(data_[pos_++]) : -1; }
  bool Read(String& out, int count) override {
    // Comparing against the bytes left avoids overflowing pos_ + count, and a negative count
    // becomes a huge size_t and fails too.
    if (data_.size() - pos_ < size_t(count))
      return false;
    out.assign(data_.substr(pos_, count));
    pos_ += count;
    return true;
  }
  int64 Tell() override { return int64(pos_); }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

// The block index after the 0xFF byte. An index cut short, or one with no data after
// it, gives no blocks.
void ReadBlockIndex(ByteReader& in, Speller& s) {
  // A count below 1 or above kMaxBlocks, or -1 from a short read, leaves the speller with no
  // blocks.
  int n = in.Int32();
  if (n < 1 || n > kMaxBlocks)
    return;
  for (int i = 0; i < n; i++) {
    // Each entry holds a length byte, that many bytes of the block's first key form, then the
    // compressed sizes of its control and text parts. Any short read clears every block read so
    // far, so no partial index is kept.
    int length = in.Byte();
    SpellBlock b;
    if (length < 0 || !in.Read(b.first, length)) {
      s.block.clear();
      return;
    }
    // A short read here gives -1, which InflateBlock later refuses as a length of at most 0.
    b.ctrl_len = in.Int32();
    b.text_len = in.Int32();
    s.block.push_back(std::move(b));
  }
  // Block data starts right after the index, and the blocks follow one another in index order. For
  // example, with data at 100 and a first block of 30 + 70 bytes, the second block starts at 200.
  int64 offset = in.Tell();
  // This byte only checks that some data follows; the offsets come from the position taken before
  // it.
  if (in.Byte() < 0) {
    s.block.clear();
    return;
  }
  for (SpellBlock& b : s.block) {
    // An offset past INT_MAX marks only that block, and every later one, as unreadable.
    b.offset = offset >= 0 && offset <= INT_MAX ? static_cast<int>(offset) : -1;
    offset += int64(b.ctrl_len) + b.text_len;
  }
}

void ReadUserList(std::string_view list, Speller& s) {
  for (WString& word : ParseSpellerUserWords(list))
    s.user.Add(word);
}

void ReadUserListFile(int language, Speller& s) {
  if (std::optional<String> list = LoadFile(GetSpellerUserListPath(language), kMaxUserList))
    ReadUserList(*list, s);
}

std::atomic<int64> spell_reads{0};
std::atomic<int64> spell_inflates{0};

} // namespace

// One recursive lock guards all speller state. It must be recursive because SpellerAddWord holds
// it while calling SpellWord, which takes it again.
RecursiveMutex& SpellerLock() {
  static RecursiveMutex lock;
  return lock;
}

void CountSpellerRead() { spell_reads++; }

int64 GetSpellerReadCount() { return spell_reads; }

int64 GetSpellerInflateCount() { return spell_inflates; }

int SpellerLanguage(int language) {
  // The charset bits are cleared, and a code with no text name becomes 0, which GetSpeller treats
  // as having no dictionary.
  int code = SetLNGCharset(language, 0);
  return LanguageCodeToText(code).empty() ? 0 : code;
}

String GetSpellerUserListPath(int language) {
  return AppendFileName(GetConfigFolder(), LanguageCodeToText(SpellerLanguage(language)) + ".usp");
}

// Takes one word per line and drops a trailing '\r' so that CRLF files read the same. Empty lines
// are skipped, and the last line needs no newline.
Vector<WString> ParseSpellerUserWords(std::string_view list) {
  Vector<WString> words;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string_view::npos)
      end = list.size();
    std::string_view line = list.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!line.empty())
      words.push_back(FromUtf8(line));
    start = end + 1;
  }
  return words;
}

String AppendSpellerUserWord(std::string_view list, const WString& word) {
  String r(list);
  // Without this newline the new word would join the old last line; for example, "a" plus "b"
  // gives "a\nb\n".
  if (!r.empty() && r.back() != '\n')
    r += '\n';
  r += ToUtf8(word);
  r += '\n';
  return r;
}

Speller* GetSpeller(int language) {
  RecursiveMutex::Lock lock(SpellerLock());
  language = SpellerLanguage(language);
  if (language == 0)
    return nullptr;
  auto& table = SpellerTable();
  if (auto q = table.find(language); q != table.end())
    return q->second.get();
  const int64 now = NowMs();
  auto& misses = LastMisses();
  // Within the pause after a failed search, nothing is looked up on disk.
  if (auto miss = misses.find(language); miss != misses.end() && now - miss->second < kSpellerSearchPauseMs)
    return nullptr;
  String path = FindDictionaryFile(ToLowerAscii(LanguageCodeToText(language)) + ".udc");
  std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (!f) {
    misses[language] = now;
    return nullptr;
  }
  misses.erase(language);
  // The entry is made before the file is parsed, so a file with a bad index or bad packed data
  // still yields a speller that holds only the user list.
  Speller& s = *(table[language] = std::make_unique<Speller>());
  ReadUserListFile(language, s);
  FileReader in(f);
  // The first byte picks the format. For a block file only the path and index are kept, and
  // InflateBlock reopens the file for each block. Any other first byte means a packed file, which
  // is read whole after the rewind, since the mark byte has already been consumed.
  if (in.Byte() == kBlockFileMark) {
    s.path = path;
    ReadBlockIndex(in, s);
  } else {
    struct stat st;
    // If fstat fails or the file is too large, the speller is left with no packed data and relies
    // on the user list.
    if (fstat(fileno(f), &st) == 0 && st.st_size <= kMaxPackedFile) {
      String file;
      std::rewind(f);
      if (in.Read(file, static_cast<int>(st.st_size)))
        s.LoadPacked(std::move(file));
    }
  }
  std::fclose(f);
  return &s;
}

Speller* SetSpellerFromMemory(int language, String file, std::string_view user_list) {
  RecursiveMutex::Lock lock(SpellerLock());
  // Replaces any speller already held for the language; the answer cache is cleared below so that
  // old answers do not outlive it.
  Speller& s = *(SpellerTable()[SpellerLanguage(language)] = std::make_unique<Speller>());
  ReadUserList(user_list, s);
  if (!file.empty() && byte(file[0]) == kBlockFileMark) {
    MemoryReader in(file);
    // Skips the mark byte so the index reading starts at the count; the offsets taken from Tell
    // are then positions in the image.
    in.Byte();
    ReadBlockIndex(in, s);
    // With an image set, InflateBlock reads blocks from memory instead of from a path.
    s.image = std::move(file);
  } else if (int64(file.size()) <= kMaxPackedFile) {
    s.LoadPacked(std::move(file));
  }
  SpellCache().Clear();
  return &s;
}

void ResetSpellers() {
  RecursiveMutex::Lock lock(SpellerLock());
  SpellerTable().clear();
  // Clearing the misses makes the next lookup of any language search again at once.
  LastMisses().clear();
  SpellCache().Clear();
}

void ClearSpellerCache() {
  RecursiveMutex::Lock lock(SpellerLock());
  SpellCache().Clear();
}

void SetSpellerPlaces(std::function<SpellerPlaces()> source) {
  RecursiveMutex::Lock lock(SpellerLock());
  PlacesSource() = std::move(source);
}

void SetSpellerClock(std::function<int64()> msecs) {
  RecursiveMutex::Lock lock(SpellerLock());
  ClockSource() = std::move(msecs);
}

// Layout: byte 0 is the charset, byte 1 is not read, and byte 2 is dict. Then come 256 - dict
// NUL-terminated pieces, then records, each a 4-byte key and a 4-byte length followed by that many
// bytes. The voc entries point into data, so data must stay unchanged while they are used, and
// record i of line matches line_range[i].
bool Speller::LoadPacked(String file) {
  data = std::move(file);
  line = Index<dword>();
  line_range.clear();
  std::fill(std::begin(voc), std::end(voc), nullptr);
  std::fill(std::begin(voc_len), std::end(voc_len), 0);
  // On failure data is left empty, so SpellWordUncached falls back to block search and the user
  // list.
  auto fail = [&] {
    data.clear();
    line = Index<dword>();
    line_range.clear();
    std::fill(std::begin(voc), std::end(voc), nullptr);
    return false;
  };
  constexpr size_t kPiecesStart = 3;
  if (data.size() < kPiecesStart || data.size() > size_t(kMaxPackedFile))
    return fail();
  charset = byte(data[0]);
  dict = static_cast<signed char>(data[2]);
  // As a signed char, dict is at most 127, so there are between 129 and 256 pieces.
  if (dict < 0) // more than 256 pieces would not fit voc
    return fail();
  size_t pos = kPiecesStart;
  for (int k = 0; k < 256 - dict; k++) {
    size_t end = data.find('\0', pos);
    if (end == String::npos)
      return fail();
    voc[k] = data.data() + pos;
    voc_len[k] = static_cast<int>(end - pos);
    pos = end + 1;
  }
  constexpr size_t kRecordHeader = 8;
  auto u32 = [&](size_t at) {
    return dword(byte(data[at])) | dword(byte(data[at + 1])) << 8 | dword(byte(data[at + 2])) << 16 |
           dword(byte(data[at + 3])) << 24;
  };
  while (pos < data.size()) {
    if (pos + kRecordHeader >= data.size())
      return fail();
    dword key = u32(pos);
    int length = static_cast<int>(u32(pos + 4));
    size_t begin = pos + kRecordHeader;
    // A length above INT_MAX turns negative and is refused. Comparing with the bytes left after
    // the header avoids overflow.
    if (length < 0 || size_t(length) > data.size() - begin)
      return fail();
    line.Add(key);
    line_range.emplace_back(static_cast<int>(begin), static_cast<int>(begin + length));
    pos = begin + length;
  }
  return true;
}

// Each control byte says how many bytes of the previous word to keep, and the next NUL-terminated
// text string is appended. For example, "cat" and "cats" are stored as control 0 3 and text
// "cat\0s\0". The call returns true as soon as gate does.
bool DecodeSpellBlock(std::string_view ctrl, std::string_view text,
                      const std::function<bool(const String&)>& gate) {
  String word;
  size_t pos = 0;
  for (char c : ctrl) {
    size_t keep = byte(c);
    // The first word must keep 0 bytes, and text that runs out before the control bytes end counts
    // as damage.
    if (keep > kMaxBlockKeep || keep > word.size() || pos >= text.size())
      return false;
    word.resize(keep);
    size_t end = text.find('\0', pos);
    if (end == std::string_view::npos)
      end = text.size();
    word.append(text.substr(pos, end - pos));
    pos = end + 1;
    if (gate(word))
      return true;
  }
  return false;
}

namespace {

// A block's parts read from the file (or the image) and inflated; nothing when they
// cannot be.
std::optional<InflatedSpellBlock> InflateBlock(const Speller& s, const SpellBlock& b) {
  // Also refuses the -1 offset from ReadBlockIndex and the -1 sizes left by short reads.
  if (b.offset < 0 || b.ctrl_len <= 0 || b.text_len <= 0)
    return std::nullopt;
  int64 end = int64(b.offset) + b.ctrl_len + b.text_len;
  if (end > INT_MAX)
    return std::nullopt;
  String bytes;
  if (s.image) {
    if (end > int64(s.image->size()))
      return std::nullopt;
    bytes = s.image->substr(b.offset, end - b.offset);
  } else {
    std::FILE* f = std::fopen(s.path.c_str(), "rb");
    if (!f)
      return std::nullopt;
    struct stat st;
    // Checking the file's current size means a file that shrank after its index was read fails
    // cleanly instead of giving a short read.
    bool ok = fstat(fileno(f), &st) == 0 && end <= st.st_size && std::fseek(f, b.offset, SEEK_SET) == 0;
    if (ok) {
      FileReader in(f);
      ok = in.Read(bytes, static_cast<int>(end - b.offset));
    }
    std::fclose(f);
    if (!ok)
      return std::nullopt;
  }
  spell_inflates++;
  std::string_view all(bytes);
  // The control part comes first, and its size from the index is where the text part starts.
  std::optional<String> ctrl = ZDecompress(all.substr(0, b.ctrl_len), kMaxInflatedPart, ZFormat::ZLIB);
  if (!ctrl)
    return std::nullopt;
  std::optional<String> text = ZDecompress(all.substr(b.ctrl_len), kMaxInflatedPart, ZFormat::ZLIB);
  if (!text)
    return std::nullopt;
  return InflatedSpellBlock{std::move(*ctrl), std::move(*text)};
}

// Enters a block just inflated into the cache.
struct KeepBlock : LRUCache<InflatedSpellBlock, int>::Maker {
  int index = 0;
  InflatedSpellBlock* block = nullptr;
  int Key() const override { return index; }
  // Make moves the block out of *block, so block must point at a freshly inflated block whenever
  // the index is not yet cached.
  int Make(InflatedSpellBlock& object) const override {
    object = std::move(*block);
    return 1;
  }
};

} // namespace

// Counts the read, then uses the cached block if there is one. With keep false, a freshly inflated
// block is decoded and dropped.
bool Speller::ForEachBlockWord(int i, const std::function<bool(const String&)>& gate, bool keep) const {
  CountSpellerRead();
  const InflatedSpellBlock* cached = inflated.Find(i);
  std::optional<InflatedSpellBlock> read;
  if (!cached) {
    read = InflateBlock(*this, block[i]);
    if (!read)
      return false;
    if (!keep)
      return DecodeSpellBlock(read->ctrl, read->text, gate);
    // Shrinks the cache to one below kCachedSpellBlocks, leaving room for the block about to be
    // entered.
    inflated.Shrink(-1, kCachedSpellBlocks - 1);
  }
  if (keep) {
    KeepBlock entry; // a cached block only moves to the front
    entry.index = i;
    entry.block = read ? &*read : nullptr;
    cached = &inflated.Get(entry);
  }
  return DecodeSpellBlock(cached->ctrl, cached->text, gate);
}

} // namespace quibo
