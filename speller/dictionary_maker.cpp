/*
 * Builds dictionary files in the two formats that GetSpeller and SetSpellerFromMemory read.
 * PrepareSpellerWords turns a newline-separated list into distinct words with no control
 * characters. MakeBlockDictionary sorts words by key form, cuts them into blocks of
 * words_per_block, front-codes each block into a control part and a text part, compresses both
 * with zlib, and writes an index of each block's first key form. MakePackedDictionary converts
 * words into a single-byte charset, groups them by PackedSpellKey into records, and codes each
 * word with a table of one- to three-byte pieces.
 */
#include "speller/dictionary_maker.h"

#include "platform/core/compress.h"
#include "speller/key_form.h"
#include "speller/speller_state.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

namespace quibo {

namespace {

// The index stores a key form's length in one byte.
constexpr size_t kMaxIndexedKey = 255;
// dict is written as one byte that LoadPacked reads as signed, so it must stay at most 127.
constexpr int kMaxFirstPiece = 127;
constexpr int kCompressLevel = 9;
constexpr size_t kLongestPiece = 3;

bool HasControlCharacter(std::string_view word) {
  for (char c : word)
    if (byte(c) < 0x20 || byte(c) == 0x7F)
      return true;
  return false;
}

size_t CommonPrefix(std::string_view a, std::string_view b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n])
    n++;
  return n;
}

void PutInt32(String& out, int v) {
  dword u = static_cast<dword>(v);
  for (int i = 0; i < 4; i++)
    out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

} // namespace

// Every '\r' in a line is dropped, not only a trailing one. Of two equal words, the first one
// keeps its place in input order.
Vector<String> PrepareSpellerWords(std::string_view list) {
  Vector<String> words;
  std::unordered_set<String> seen;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string_view::npos)
      end = list.size();
    String word;
    for (char c : list.substr(start, end - start))
      if (c != '\r')
        word += c;
    start = end + 1;
    if (!word.empty() && !HasControlCharacter(word) && seen.insert(word).second)
      words.push_back(std::move(word));
  }
  return words;
}

std::optional<String> MakeBlockDictionary(const Vector<String>& words, int words_per_block) {
  if (words_per_block < 1)
    return std::nullopt;
  Vector<std::pair<String, String>> sorted; // key form, word
  for (const String& w : words)
    sorted.emplace_back(SpellKeyFormUtf8(w), w);
  // Sorting by key form, then by word, gives ascending first key forms, which the search in
  // SearchBlocks relies on.
  std::sort(sorted.begin(), sorted.end());

  String index, blocks;
  int count = 0;
  size_t next = 0;
  while (next < sorted.size()) {
    // The index holds a key form of at most 255 bytes, so such a word cannot start a block.
    if (sorted[next].first.size() > kMaxIndexedKey) {
      next++;
      continue;
    }
    String ctrl, text;
    const String* previous = nullptr;
    size_t end = std::min(sorted.size(), next + size_t(words_per_block));
    for (size_t i = next; i < end; i++) {
      const String& w = sorted[i].second;
      // The cap matches the check in DecodeSpellBlock, and the first word of a block always keeps
      // 0 bytes.
      size_t keep = previous ? std::min(CommonPrefix(*previous, w), kMaxBlockKeep) : 0;
      ctrl += static_cast<char>(keep);
      text.append(w, keep);
      text += '\0';
      previous = &w;
    }
    String ctrl_z = ZCompress(ctrl, ZFormat::ZLIB, kCompressLevel);
    String text_z = ZCompress(text, ZFormat::ZLIB, kCompressLevel);
    const String& first = sorted[next].first;
    // Writes the entry in the layout that ReadBlockIndex reads: the length byte, the key form,
    // then the two compressed sizes.
    index += static_cast<char>(first.size());
    index += first;
    PutInt32(index, static_cast<int>(ctrl_z.size()));
    PutInt32(index, static_cast<int>(text_z.size()));
    blocks += ctrl_z;
    blocks += text_z;
    // Fails once the block count passes kMaxBlocks, the reader's own limit.
    if (++count > kMaxBlocks)
      return std::nullopt;
    next = end;
  }
  // The mark and count come first, then the index, then the blocks; the reader works out block
  // offsets from where the index ends.
  String file(1, static_cast<char>(kBlockFileMark));
  PutInt32(file, count);
  return file + index + blocks;
}

std::optional<String> MakePackedDictionary(const Vector<String>& words, int first_piece, int charset) {
  if (first_piece < 1 || first_piece > kMaxFirstPiece || charset <= CHARSET_DEFAULT ||
      charset >= CHARSET_COUNT || IsDoubleByteCharset(charset))
    return std::nullopt;
  // Records by key, each a sorted set of words in the charset.
  std::map<dword, std::set<String>> records;
  std::set<byte> used;
  for (const String& w : words) {
    WString u = FromUtf8(w);
    // Words outside the length range are left out; CheckPacked accepts shorter words without a
    // lookup.
    if (int(u.size()) < kPackedMinChars || int(u.size()) > kPackedMaxChars)
      continue;
    if (std::any_of(u.begin(), u.end(), [&](char32_t c) { return UnicodeToChar(c, charset) < 0; }))
      continue;
    String stored = WStringToCharset(u, charset);
    String lowered = WStringToCharset(ToLower(u), charset);
    if (int(u.size()) == kPackedMinChars) {
      stored += kPackedShortWordMark;
      lowered += kPackedShortWordMark;
    }
    // A NUL byte would become a one-byte piece, which cannot be stored in a NUL-terminated piece
    // table.
    if (stored.find('\0') != String::npos)
      continue;
    for (char c : stored)
      used.insert(byte(c));
    records[PackedSpellKey(lowered, charset)].insert(stored);
  }

  // Pieces: every byte used, then the most frequent pairs and triples in the room left.
  int dict = std::min(first_piece, 256 - int(used.size()));
  Vector<String> pieces;
  for (byte b : used)
    pieces.emplace_back(1, static_cast<char>(b));
  std::map<String, int> frequency;
  for (const auto& [key, record] : records)
    for (const String& w : record)
      for (size_t n = 2; n <= kLongestPiece; n++)
        for (size_t i = 0; i + n <= w.size(); i++)
          frequency[w.substr(i, n)]++;
  Vector<std::pair<int, String>> ranked;
  for (const auto& [piece, count] : frequency)
    ranked.emplace_back(-count, piece);
  // Counts are negated, so the most frequent pieces come first and ties go by text, which keeps
  // the output the same from run to run.
  std::sort(ranked.begin(), ranked.end());
  for (size_t i = 0; i < ranked.size() && int(pieces.size()) < 256 - dict; i++)
    pieces.push_back(ranked[i].second);
  std::map<String, int> code;
  for (int k = 0; k < int(pieces.size()); k++)
    code[pieces[k]] = dict + k;
  // LoadPacked reads exactly 256 - dict pieces.
  pieces.resize(256 - dict); // unused codes are empty pieces

  String file;
  file += static_cast<char>(charset);
  file += '\0';
  file += static_cast<char>(dict);
  for (const String& piece : pieces) {
    file += piece;
    file += '\0';
  }
  for (const auto& [key, record] : records) {
    String coded;
    const String* previous = nullptr;
    for (const String& w : record) {
      size_t keep = 0;
      if (previous) {
        // Keeping the prefix below dict means the byte reads as a prefix length, not a piece. A
        // record's first word has no prefix byte, because the decoder starts from an empty word.
        keep = std::min(CommonPrefix(*previous, w), size_t(dict - 1));
        coded += static_cast<char>(keep);
      }
      for (size_t i = keep; i < w.size();) { // greedy: the longest piece that fits
        size_t n = std::min(kLongestPiece, w.size() - i);
        // Each single byte is a piece, so n stops at 1 at worst and code.at never throws.
        while (n > 1 && !code.count(w.substr(i, n)))
          n--;
        coded += static_cast<char>(code.at(w.substr(i, n)));
        i += n;
      }
      previous = &w;
    }
    // Records are written in ascending key order, each with the header LoadPacked reads.
    PutInt32(file, static_cast<int>(key));
    PutInt32(file, static_cast<int>(coded.size()));
    file += coded;
  }
  return file;
}

} // namespace quibo
