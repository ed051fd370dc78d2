// Language codes: a language and a country, two letters each, packed five bits a letter
// ('A' = 1 ... 'Z' = 26) into the low 20 bits of an int, highest letter first; bits 20 to
// 27 may carry a charset identifier. 0 means no language. English (US), "EN-US", is
// 178867.
#pragma once

#include "platform/core/text.h"

#include <string_view>

namespace quibo {

constexpr int LNG_(int a, int b, int c, int d) {
  return (((a - 'A' + 1) & 31) << 15) | (((b - 'A' + 1) & 31) << 10) | (((c - 'A' + 1) & 31) << 5) |
         ((d - 'A' + 1) & 31);
}

constexpr int LNG_ENGLISH = LNG_('E', 'N', 'U', 'S');
static_assert(LNG_ENGLISH == 178867);

constexpr int GetLNGCharset(int language) { return (language >> 20) & 0xFF; }
constexpr int SetLNGCharset(int language, int charset) {
  return (language & 0xFFFFF) | ((charset & 0xFF) << 20);
}

// "EN-US"; with a charset in the code, a blank and the charset's name follow
// ("CS-CZ windows-1250"). "" for 0 or a code whose letters are not A to Z.
String LanguageCodeToText(int language);
// The inverse: two letters, '-' (or '_'), two letters, in either case, optionally a blank
// and a charset name; 0 for anything else.
int LanguageCodeFromText(std::string_view text);
// The language of the user's locale ($LC_ALL, $LC_MESSAGES or $LANG, "en_US.UTF-8"
// form), English (US) when it names none.
int GetSystemLanguage();

// The Windows locale number of a language (1033 for EN-US), as RTF and other Windows
// formats store languages; 0 for a language the table lacks. The charset bits are
// ignored.
int LanguageToLcid(int language);
// The inverse; 0 for a number the table lacks.
int LanguageFromLcid(int lcid);

} // namespace quibo
