// Makes dictionary files from a word list, in either format, with the checker's own key
// form and charset code. The build makes the English dictionary with it and the tests
// make every fixture with it; the same words always give the same bytes.
#pragma once

#include "platform/core/charset.h"
#include "platform/core/containers.h"
#include "platform/core/text.h"

#include <optional>
#include <string_view>

namespace quibo {

constexpr int kDefaultWordsPerBlock = 256;
constexpr int kDefaultFirstPiece = 64;
constexpr int kDefaultPackedCharset = CHARSET_ISO8859_1;

// The words of a UTF-8 list, one a line: CRs, blank lines, repeats and words holding a
// control character dropped; in the list's order.
Vector<String> PrepareSpellerWords(std::string_view list);

// Block format: words sorted by key form, then by bytes, words_per_block to a block.
// Nothing when the words need more blocks than a file can index or words_per_block < 1.
std::optional<String> MakeBlockDictionary(const Vector<String>& words,
                                          int words_per_block = kDefaultWordsPerBlock);

// Packed format in a one-byte charset: words of 2 to 63 characters that the charset can
// hold. first_piece (D, 1 to 127; a keep count needs a code) is lowered when the bytes used need more pieces.
// Nothing for a charset that is not a one-byte set or a D out of range.
std::optional<String> MakePackedDictionary(const Vector<String>& words, int first_piece = kDefaultFirstPiece,
                                           int charset = kDefaultPackedCharset);

} // namespace quibo
