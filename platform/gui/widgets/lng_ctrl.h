// LNGCtrl: chooses a language code (platform/core/language.h) from a language list and a
// country list. The pairs offered are the project's table of language and country; a code
// outside the table is still shown and kept.
#pragma once

#include "platform/gui/widgets/drop_list.h"

#include <vector>

namespace quibo {

// The language codes of the table (language and country), sorted by language, then country.
const std::vector<int>& GetLanguageTable();

class LNGCtrl : public Ctrl {
 public:
  LNGCtrl();
  // A language code; 0 (or Null) for none.
  void SetData(const Value& v) override;
  Value GetData() const override;
  // What a user does: chooses a language (the first of its countries follows, or the same
  // country when the language has it) or a country of the shown language.
  void UserSelectLanguage(const String& letters);
  void UserSelectCountry(const String& letters);

  DropList& GetLanguageList() { return language_; }
  DropList& GetCountryList() { return country_; }

 private:
  void FillLanguages(int extra);
  void FillCountries(const String& language, int extra);
  void LanguageChosen();
  DropList language_, country_;
};

} // namespace quibo
