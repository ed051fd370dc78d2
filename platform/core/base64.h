// Base64 (RFC 4648, standard alphabet, '=' padding), as object data travels in QTF.
#pragma once

#include "platform/core/text.h"

#include <string_view>

namespace quibo {

String Base64Encode(std::string_view data);
// The value 0..63 of one character of the alphabet; -1 for any other character.
int Base64Sextet(char c);
// What a character outside the alphabet does while decoding.
enum class Base64Foreign {
  kSkip, // it is skipped
  kStop, // blanks and control characters are skipped; any other ends decoding
};
// Decodes leniently: characters outside the alphabet (line breaks, blanks) are skipped or
// end decoding as `foreign` says, and decoding ends at the first '='. A final group of one
// character (which cannot hold a byte) is dropped.
String Base64Decode(std::string_view text, Base64Foreign foreign = Base64Foreign::kSkip);

} // namespace quibo
