/*
 * Maps RTF "\langN" locale numbers to the system's language codes and back through one table of
 * pairs. LanguageFromRtfLang finds the number and converts its text code; RtfLangFromLanguage
 * searches the table by language code and returns the first number that matches.
 */
#include "formats/rtf_language.h"

#include "platform/core/language.h"

namespace quibo {

namespace {

// One row of the table: a locale number and its language's text code.
struct LangEntry {
  int lcid;
  const char* code;
};

// Where a language has several locale numbers, the first is the one written.
constexpr LangEntry kLanguages[] = {
    {1025, "AR-SA"}, {1026, "BG-BG"}, {1027, "CA-ES"}, {1028, "ZH-TW"}, {1029, "CS-CZ"}, {1030, "DA-DK"},
    {1031, "DE-DE"}, {1032, "EL-GR"}, {1033, "EN-US"}, {1034, "ES-ES"}, {3082, "ES-ES"}, {1035, "FI-FI"},
    {1036, "FR-FR"}, {1037, "HE-IL"}, {1038, "HU-HU"}, {1039, "IS-IS"}, {1040, "IT-IT"}, {1041, "JA-JP"},
    {1042, "KO-KR"}, {1043, "NL-NL"}, {1044, "NB-NO"}, {1045, "PL-PL"}, {1046, "PT-BR"}, {1048, "RO-RO"},
    {1049, "RU-RU"}, {1050, "HR-HR"}, {1051, "SK-SK"}, {1053, "SV-SE"}, {1054, "TH-TH"}, {1055, "TR-TR"},
    {1057, "ID-ID"}, {1058, "UK-UA"}, {1060, "SL-SI"}, {1061, "ET-EE"}, {1062, "LV-LV"}, {1063, "LT-LT"},
    {1066, "VI-VN"}, {1081, "HI-IN"}, {1086, "MS-MY"}, {2052, "ZH-CN"}, {2055, "DE-CH"}, {2057, "EN-GB"},
    {2058, "ES-MX"}, {2060, "FR-BE"}, {2067, "NL-BE"}, {2068, "NN-NO"}, {2070, "PT-PT"}, {3076, "ZH-HK"},
    {3079, "DE-AT"}, {3081, "EN-AU"}, {3084, "FR-CA"}, {4100, "ZH-SG"}, {4105, "EN-CA"}, {4108, "FR-CH"},
    {5129, "EN-NZ"}, {6153, "EN-IE"}, {7177, "EN-ZA"}, {1052, "SQ-AL"}, {1071, "MK-MK"}, {2074, "SR-RS"},
    {3098, "SR-RS"}, {1059, "BE-BY"}, {1067, "HY-AM"}, {1079, "KA-GE"}, {1087, "KK-KZ"}, {1110, "GL-ES"},
    {1069, "EU-ES"}, {1106, "CY-GB"}, {2108, "GA-IE"}, {1082, "MT-MT"}, {1078, "AF-ZA"}, {1089, "SW-KE"},
    {1065, "FA-IR"}, {1056, "UR-PK"}, {1093, "BN-IN"}, {1097, "TA-IN"},
};

} // namespace

// Linear scan, so 1024 and any unlisted number fall through to 0.
int LanguageFromRtfLang(int lcid) {
  for (const LangEntry& e : kLanguages)
    if (e.lcid == lcid)
      return LanguageCodeFromText(e.code);
  return 0;
}

int RtfLangFromLanguage(int language) {
  // A code that is 0 here has no entry worth searching for.
  int code = SetLNGCharset(language, 0);
  if (code == 0)
    return 0;
  // Earlier rows win: the ES-ES code gives 1034, never 3082.
  for (const LangEntry& e : kLanguages)
    if (LanguageCodeFromText(e.code) == code)
      return e.lcid;
  return 0;
}

} // namespace quibo
