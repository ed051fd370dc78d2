/*
 * Builds a language-and-country chooser from two drop lists. A table of codes is parsed once from
 * a string of pairs. The language list is filled from that table, and the country list is filled
 * for the language shown. SetData refills both lists and adds a code missing from the table as an
 * extra entry, so it still shows. GetData joins the two lists' values with a hyphen and turns them
 * back into a code, or gives 0 when either list is blank. Choosing a language refills the
 * countries and keeps the previous country when the new language has it.
 */
#include "platform/gui/widgets/lng_ctrl.h"

#include "platform/core/language.h"

#include <algorithm>

namespace quibo {

namespace {

// Language and country pairs of the locales the system lists, once taken from Debian's
// locales package.
const char* const kLanguagePairs =
    "AA-DJ AA-ER AA-ET AF-ZA AK-GH AM-ET AN-ES AR-AE AR-BH AR-DZ AR-EG AR-IN AR-IQ AR-JO AR-KW "
    "AR-LB AR-LY AR-MA AR-OM AR-QA AR-SA AR-SD AR-SS AR-SY AR-TN AR-YE AS-IN AZ-AZ AZ-IR BE-BY "
    "BG-BG BI-VU BN-BD BN-IN BO-CN BO-IN BR-FR BS-BA CA-AD CA-ES CA-FR CA-IT CE-RU CS-CZ CV-RU "
    "CY-GB DA-DK DE-AT DE-BE DE-CH DE-DE DE-IT DE-LI DE-LU DV-MV DZ-BT EL-CY EL-GR EN-AG EN-AU "
    "EN-BW EN-CA EN-DK EN-GB EN-HK EN-IE EN-IL EN-IN EN-NG EN-NZ EN-PH EN-SC EN-SG EN-US EN-ZA "
    "EN-ZM EN-ZW ES-AR ES-BO ES-CL ES-CO ES-CR ES-CU ES-DO ES-EC ES-ES ES-GT ES-HN ES-MX ES-NI "
    "ES-PA ES-PE ES-PR ES-PY ES-SV ES-US ES-UY ES-VE ET-EE EU-ES EU-FR FA-IR FF-SN FI-FI FO-FO "
    "FR-BE FR-CA FR-CH FR-FR FR-LU FY-DE FY-NL GA-IE GD-GB GL-ES GU-IN GV-GB HA-NG HE-IL HI-IN "
    "HR-HR HT-HT HU-HU HY-AM IA-FR ID-ID IG-NG IK-CA IS-IS IT-CH IT-IT IU-CA JA-JP KA-GE KK-KZ "
    "KL-GL KM-KH KN-IN KO-KR KS-IN KU-TR KW-GB KY-KG LB-LU LG-UG LI-BE LI-NL LN-CD LO-LA LT-LT "
    "LV-LV MG-MG MI-NZ MK-MK ML-IN MN-MN MR-IN MS-MY MT-MT MY-MM NB-NO NE-NP NL-AW NL-BE NL-NL "
    "NN-NO NR-ZA OC-FR OM-ET OM-KE OR-IN OS-RU PA-IN PA-PK PL-PL PS-AF PT-BR PT-PT RO-RO RU-RU "
    "RU-UA RW-RW SA-IN SC-IT SD-IN SE-NO SI-LK SK-SK SL-SI SM-WS SO-DJ SO-ET SO-KE SO-SO SQ-AL "
    "SQ-MK SR-ME SR-RS SS-ZA ST-ZA SV-FI SV-SE SW-KE SW-TZ TA-IN TA-LK TE-IN TG-TJ TH-TH TI-ER "
    "TI-ET TK-TM TL-PH TN-ZA TO-TO TR-CY TR-TR TS-ZA TT-RU UG-CN UK-UA UR-IN UR-PK UZ-UZ VE-ZA "
    "VI-VN WA-BE WO-SN XH-ZA YI-US YO-NG ZH-CN ZH-HK ZH-SG ZH-TW ZU-ZA";

// The language list sits at the left, kLanguageWidth wide; the country list starts kListGap
// further right and stretches to the right edge.
constexpr int kLanguageWidth = 56; // layout units; the country list takes the rest
constexpr int kListGap = 4;

// Both helpers mask the code the same way SetData does and cut its text: for a text such as
// "PT-BR" the language is "PT" and the country "BR"; a text shorter than five characters has no
// country and gives an empty string.
String LanguageLetters(int code) { return LanguageCodeToText(code & 0xFFFFF).substr(0, 2); }
String CountryLetters(int code) {
  String t = LanguageCodeToText(code & 0xFFFFF);
  return t.size() >= 5 ? t.substr(3, 2) : String();
}

} // namespace

// The lambda runs only on the first call, through the static local's initialisation.
const std::vector<int>& GetLanguageTable() {
  static const std::vector<int> table = [] {
    std::vector<int> r;
    std::string_view s(kLanguagePairs);
    // Each entry is five characters and a space; the test i + 5 <= size still takes the last
    // entry, which has no trailing space. Pairs that LanguageCodeFromText turns into 0 are left
    // out.
    for (size_t i = 0; i + 5 <= s.size(); i += 6)
      if (int code = LanguageCodeFromText(s.substr(i, 5)))
        r.push_back(code);
    // Sorting by text orders by language, then country; equal codes end up adjacent, so unique
    // drops every duplicate.
    std::sort(r.begin(), r.end(), [](int a, int b) { return LanguageCodeToText(a) < LanguageCodeToText(b); });
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
  }();
  return table;
}

// Only a language choice refills the countries; a country choice just passes the action on. The
// lists are filled here so the control offers languages before any SetData.
LNGCtrl::LNGCtrl() {
  Add(language_.LeftPosZ(0, kLanguageWidth).VSizePos());
  Add(country_.HSizePosZ(kLanguageWidth + kListGap, 0).VSizePos());
  language_.WhenAction = [this] { LanguageChosen(); };
  country_.WhenAction = [this] { UpdateAction(); };
  FillLanguages(0);
}

// The languages of the table, and the extra code's language when the table lacks it.
void LNGCtrl::FillLanguages(int extra) {
  // Many codes share a language, so the letters are sorted and made unique before the list is
  // rebuilt from scratch.
  std::vector<String> letters;
  for (int code : GetLanguageTable())
    letters.push_back(LanguageLetters(code));
  if (extra)
    letters.push_back(LanguageLetters(extra));
  std::sort(letters.begin(), letters.end());
  letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
  language_.ClearList();
  for (const String& l : letters)
    language_.Add(l);
}

void LNGCtrl::FillCountries(const String& language, int extra) {
  std::vector<String> letters;
  for (int code : GetLanguageTable())
    if (LanguageLetters(code) == language)
      letters.push_back(CountryLetters(code));
  // The extra code adds its country only when it belongs to the language being listed.
  if (extra && LanguageLetters(extra) == language)
    letters.push_back(CountryLetters(extra));
  std::sort(letters.begin(), letters.end());
  letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
  country_.ClearList();
  for (const String& l : letters)
    country_.Add(l);
}

void LNGCtrl::SetData(const Value& v) {
  // Null, and a code whose text is empty, both count as no code.
  int code = IsNull(v) ? 0 : v.GetInt() & 0xFFFFF;
  if (LanguageCodeToText(code).empty())
    code = 0;
  bool listed =
      std::find(GetLanguageTable().begin(), GetLanguageTable().end(), code) != GetLanguageTable().end();
  // Both lists are refilled on every call, so an extra entry from an earlier SetData does not stay
  // in the list.
  int extra = code && !listed ? code : 0;
  FillLanguages(extra);
  // With no code, the language shows blank and the country list is emptied.
  if (!code) {
    language_.SetData(Value());
    country_.ClearList();
    country_.SetData(Value());
    return;
  }
  language_.SetData(LanguageLetters(code));
  FillCountries(LanguageLetters(code), extra);
  country_.SetData(CountryLetters(code));
}

Value LNGCtrl::GetData() const {
  Value l = language_.GetData(), c = country_.GetData();
  // Either list blank gives 0. Otherwise, for example, "DE" and "AT" are joined as "DE-AT" and
  // converted.
  if (IsNull(l) || IsNull(c))
    return 0;
  return LanguageCodeFromText(l.GetString() + "-" + c.GetString());
}

void LNGCtrl::LanguageChosen() {
  // The old country is read before the refill. For example, going from DE with CH chosen to FR
  // keeps CH, because FR lists it; going to JA falls back to the first entry, JP.
  Value old = country_.GetData();
  FillCountries(language_.GetData().GetString(), 0);
  int i = country_.FindKey(old);
  country_.SetIndex(i >= 0 ? i : 0);
  UpdateAction();
}

void LNGCtrl::UserSelectLanguage(const String& letters) { language_.UserSelect(language_.FindKey(letters)); }

void LNGCtrl::UserSelectCountry(const String& letters) { country_.UserSelect(country_.FindKey(letters)); }

} // namespace quibo
