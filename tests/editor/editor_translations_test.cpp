/*
 * Checks the editor's text keys and its translation tables through t_. In English each key shows
 * its visible part. A language with a table shows the table's text, and a language without one
 * falls back to English. Every entry of every table must name a real key and keep that key's
 * placeholders, '&' marks, line breaks and '\1' marks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "editor/editor_init.h"
#include "editor/editor_translations.h"
#include "platform/core/language.h"
#include "platform/core/translate.h"

namespace quibo {
namespace {

// Sets a language for one test and puts English (US) back.
struct LanguageScope {
  // The destructor puts English back even when an ASSERT leaves the test early.
  explicit LanguageScope(int language) { SetCurrentLanguage(language); }
  ~LanguageScope() { SetCurrentLanguage(LNG_ENGLISH); }
};

// Context before the '\a' is not shown: t_ gives "Right margin".
const char* kRightMarginKey = "ParaLayout_rm_1_SetLabel\aRight margin";
// A leading '\v' is not shown: t_ gives "Bullet".
const char* kBulletKey = "\vBullet";

// The text t_ shows for an untranslated key: after a leading '\v', else after the first '\a', else
// the key itself.
std::string Shown(const char* key) {
  std::string s = key;
  if (!s.empty() && s[0] == '\v')
    return s.substr(1);
  std::size_t bell = s.find('\a');
  return bell == std::string::npos ? s : s.substr(bell + 1);
}

TEST(EditorTranslationsTest, EveryKeyShowsUnchangedInEnglish) {
  EditorInitHook();
  auto keys = EditorTextKeys();
  // The count and the first and last keys are pinned, so adding or removing a key shows up here.
  EXPECT_EQ(keys.size(), 176u);
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()); // no key twice
  EXPECT_STREQ(keys.front(), "Units");
  EXPECT_STREQ(keys.back(), "First page...");
  LanguageScope english(LNG_ENGLISH);
  for (const char* key : keys)
    EXPECT_EQ(t_(key), Shown(key)) << key;
  EXPECT_STREQ(t_(kRightMarginKey), "Right margin");
  EXPECT_STREQ(t_(kBulletKey), "Bullet");
}

TEST(EditorTranslationsTest, TranslatedWhereATableHasTheKeyElseEnglish) {
  EditorInitHook();
  LanguageScope german(LNG_('D', 'E', 'D', 'E'));
  EXPECT_STREQ(t_("Bold"), "Fett");
  EXPECT_STREQ(t_(kRightMarginKey), "Rechter Rand");
  EXPECT_STREQ(t_(kBulletKey), "Aufzählungszeichen");
  EXPECT_STREQ(t_("...."), "...."); // the same in every language
  EXPECT_STREQ(t_("A text no module has"), "A text no module has");
  // FI-FI has no table, so even keys that German translates fall back to English.
  SetCurrentLanguage(LNG_('F', 'I', 'F', 'I')); // a language without a table
  EXPECT_STREQ(t_("Bold"), "Bold");
  EXPECT_STREQ(t_(kRightMarginKey), "Right margin");
}

// What a translation must keep of its key: the printf placeholders in order, one access
// key when the key has one, and as many lines.
std::string Placeholders(const std::string& s) {
  // Each '%' is kept with the character after it, and that character is skipped, so "%%" counts
  // once: "%d of %s" gives "%d%s".
  std::string r;
  for (std::size_t i = 0; i + 1 < s.size(); i++)
    if (s[i] == '%') {
      r += s.substr(i, 2);
      i++;
    }
  return r;
}

TEST(EditorTranslationsTest, TranslationsKeepPlaceholdersAccessKeysAndLines) {
  auto keys = EditorTextKeys();
  for (const EditorTranslationTable& table : EditorTranslationTables()) {
    // A table may lack at most ten of the keys.
    EXPECT_GE(table.entries.size(), keys.size() - 10) << LanguageCodeToText(table.language);
    for (const TranslationEntry& e : table.entries) {
      std::string key = e.english, text = e.translated;
      EXPECT_NE(std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == k; }), keys.end())
          << "not a key: " << key;
      EXPECT_FALSE(text.empty()) << key;
      EXPECT_EQ(Placeholders(text), Placeholders(key)) << key;
      EXPECT_EQ(std::count(text.begin(), text.end(), '&'), std::count(key.begin(), key.end(), '&')) << key;
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(key.begin(), key.end(), '\n')) << key;
      EXPECT_EQ(std::count(text.begin(), text.end(), '\1'), std::count(key.begin(), key.end(), '\1')) << key;
      // Only keys carry '\a' or '\v' context marks; a translation holds just the shown text.
      EXPECT_EQ(text.find_first_of("\a\v"), std::string::npos) << key;
    }
  }
}

} // namespace
} // namespace quibo
