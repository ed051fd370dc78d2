// The key form of a word: each letter as the upper-case ASCII letter it is built on
// (diacritics dropped, "é" gives 'E'), every other character a blank; one byte per
// character. The block index is sorted by it and the close-word search compares it, so
// the checker, the suggestions and the dictionary generator share this one function.
#pragma once

#include "platform/core/text.h"

#include <string_view>

namespace quibo {

// The ASCII base letter of c, upper-cased; ' ' when c is not built on one.
char SpellKeyChar(char32_t c);
String SpellKeyForm(std::u32string_view word);
String SpellKeyFormUtf8(std::string_view utf8_word);

} // namespace quibo
