/*
 * Converts packed language codes to and from "EN-US" text, reads the user's language from the
 * locale environment, and maps codes to Windows locale numbers through a fixed table.
 * LanguageCodeFromText is the common parser: GetSystemLanguage and both table lookups turn text
 * into codes with it, the table rows included, on every call.
 */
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
  // Letters come highest first, five bits each: 178867 splits into 5, 14, 21 and 19, giving
  // "EN-US"; any field outside 1 to 26 rejects the whole code.
  for (int shift : {15, 10, 5, 0}) {
    int v = (language >> shift) & 31;
    if (v < 1 || v > 26)
      return String();
    if (shift == 5)
      r += '-';
    r += static_cast<char>('A' + v - 1);
  }
  // The charset follows only when bits 20 to 27 are non-zero and CharsetName gives a non-empty
  // name.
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
  // Text after the five characters must start with one blank and name a known charset
  // (CharsetByName above 0); otherwise the whole text gives 0.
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
    // "en_US.UTF-8" and "de_DE@euro" become "en_US" and "de_DE"; a value with neither character
    // stays whole.
    s = s.substr(0, s.find_first_of(".@"));
    // The size check keeps a charset suffix out of the result, so the returned code never carries
    // charset bits.
    if (int code = LanguageCodeFromText(s); code && s.size() == 5)
      return code;
    break; // the first variable set decides, as the C library does
  }
  return LNG_ENGLISH;
}

} // namespace quibo

namespace quibo {

namespace {

struct LcidRow {
  int lcid;
  const char* code;
};

// The locales of the languages people write documents in; the first row of a language
// is its main country, which a reader of only the language's number takes.
constexpr LcidRow kLcids[] = {
    {0x0436, "AF-ZA"}, {0x041C, "SQ-AL"}, {0x0401, "AR-SA"}, {0x0801, "AR-IQ"}, {0x0C01, "AR-EG"},
    {0x042B, "HY-AM"}, {0x042D, "EU-ES"}, {0x0423, "BE-BY"}, {0x0402, "BG-BG"}, {0x0403, "CA-ES"},
    {0x0804, "ZH-CN"}, {0x0404, "ZH-TW"}, {0x0C04, "ZH-HK"}, {0x1004, "ZH-SG"}, {0x041A, "HR-HR"},
    {0x0405, "CS-CZ"}, {0x0406, "DA-DK"}, {0x0413, "NL-NL"}, {0x0813, "NL-BE"}, {0x0409, "EN-US"},
    {0x0809, "EN-GB"}, {0x0C09, "EN-AU"}, {0x1009, "EN-CA"}, {0x1409, "EN-NZ"}, {0x1809, "EN-IE"},
    {0x1C09, "EN-ZA"}, {0x4009, "EN-IN"}, {0x0425, "ET-EE"}, {0x0438, "FO-FO"}, {0x040B, "FI-FI"},
    {0x040C, "FR-FR"}, {0x080C, "FR-BE"}, {0x0C0C, "FR-CA"}, {0x100C, "FR-CH"}, {0x140C, "FR-LU"},
    {0x0456, "GL-ES"}, {0x0437, "KA-GE"}, {0x0407, "DE-DE"}, {0x0807, "DE-CH"}, {0x0C07, "DE-AT"},
    {0x1007, "DE-LU"}, {0x1407, "DE-LI"}, {0x0408, "EL-GR"}, {0x040D, "HE-IL"}, {0x0439, "HI-IN"},
    {0x040E, "HU-HU"}, {0x040F, "IS-IS"}, {0x0421, "ID-ID"}, {0x083C, "GA-IE"}, {0x0410, "IT-IT"},
    {0x0810, "IT-CH"}, {0x0411, "JA-JP"}, {0x043F, "KK-KZ"}, {0x0412, "KO-KR"}, {0x0426, "LV-LV"},
    {0x0427, "LT-LT"}, {0x042F, "MK-MK"}, {0x043E, "MS-MY"}, {0x043A, "MT-MT"}, {0x0414, "NB-NO"},
    {0x0814, "NN-NO"}, {0x0429, "FA-IR"}, {0x0415, "PL-PL"}, {0x0816, "PT-PT"}, {0x0416, "PT-BR"},
    {0x0418, "RO-RO"}, {0x0419, "RU-RU"}, {0x0C1A, "SR-RS"}, {0x041B, "SK-SK"}, {0x0424, "SL-SI"},
    {0x0C0A, "ES-ES"}, {0x040A, "ES-ES"}, {0x080A, "ES-MX"}, {0x2C0A, "ES-AR"}, {0x0441, "SW-KE"},
    {0x041D, "SV-SE"}, {0x081D, "SV-FI"}, {0x041E, "TH-TH"}, {0x041F, "TR-TR"}, {0x0422, "UK-UA"},
    {0x0420, "UR-PK"}, {0x0443, "UZ-UZ"}, {0x042A, "VI-VN"}, {0x0452, "CY-GB"},
};

} // namespace

int LanguageToLcid(int language) {
  // Charset bits are masked off before comparing, and the first matching row wins, so ES-ES, which
  // is listed twice, gives 0x0C0A.
  int code = language & 0xFFFFF;
  for (const LcidRow& row : kLcids)
    if (LanguageCodeFromText(row.code) == code)
      return row.lcid;
  return 0;
}

int LanguageFromLcid(int lcid) {
  // 0x2009 is not in the table, but its low ten bits, 0x009, match 0x0409 first, so it gives
  // EN-US.
  for (const LcidRow& row : kLcids)
    if (row.lcid == lcid)
      return LanguageCodeFromText(row.code);
  // Another country of a known language: the language's main country.
  for (const LcidRow& row : kLcids)
    if ((row.lcid & 0x3FF) == (lcid & 0x3FF))
      return LanguageCodeFromText(row.code);
  return 0;
}

} // namespace quibo
