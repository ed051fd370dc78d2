#include "platform/core/language.h"

#include "platform/core/charset.h"

#include <cstdlib>

namespace quibo {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

} // namespace

String LanguageCodeToText(int language) {
  if (language == 0)
    return String();
  String r;
  for (int shift : {15, 10, 5, 0}) {
    int v = (language >> shift) & 31;
    if (v < 1 || v > 26)
      return String();
    if (shift == 5)
      r += '-';
    r += static_cast<char>('A' + v - 1);
  }
  if (int cs = GetLNGCharset(language)) {
    const char* name = CharsetName(cs);
    if (*name) {
      r += ' ';
      r += name;
    }
  }
  return r;
}

int LanguageCodeFromText(std::string_view text) {
  if (text.size() < 5 || !IsAsciiLetter(text[0]) || !IsAsciiLetter(text[1]) ||
      (text[2] != '-' && text[2] != '_') || !IsAsciiLetter(text[3]) || !IsAsciiLetter(text[4]))
    return 0;
  int code = LNG_(Upper(text[0]), Upper(text[1]), Upper(text[3]), Upper(text[4]));
  if (text.size() == 5)
    return code;
  if (text[5] != ' ')
    return 0;
  int cs = CharsetByName(text.substr(6));
  return cs > 0 ? SetLNGCharset(code, cs) : 0;
}

int GetSystemLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v)
      continue;
    std::string_view s(v);
    s = s.substr(0, s.find_first_of(".@"));
    if (int code = LanguageCodeFromText(s); code && s.size() == 5)
      return code;
    break; // the first variable set decides, as the C library does
  }
  return LNG_ENGLISH;
}

} // namespace quibo
