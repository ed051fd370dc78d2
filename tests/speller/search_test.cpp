/*
 * Tests where the speller looks for a language's dictionary file and when it looks again. Places
 * lists ten folders in the order they are searched, each with the one word its test dictionary
 * holds. The word the speller accepts therefore shows which file was loaded. The searches counter
 * and now_ms show that a failed search is retried only after kSpellerSearchPauseMs, only for that
 * language, and that ResetSpellers forgets it.
 */
#include "speller_fixture.h"

namespace quibo {
namespace {

struct Place {
  const char* word; // the one word of the dictionary put there
  String folder;
};

class SearchTest : public SpellerTest {
 protected:
  Vector<Place> Places() {
    String config = AppendFileName(root, "config/quibo");
    return {
        {"current", cwd},
        {"exespeller", AppendFileName(exe, "speller")},
        {"exefolder", exe},
        {"exeparent", GetFileFolder(exe)},
        {"configspeller", AppendFileName(config, "speller")},
        {"configfolder", config},
        {"libc", AppendFileName(root, "lib/c")},
        {"librelative", AppendFileName(cwd, "rel")},
        {"pathfolder", AppendFileName(root, "path")},
        {"fixedfolder", fixed},
    };
  }
};

TEST_F(SearchTest, FirstPlaceHoldingTheFileWins) {
  // LIB mixes both separators and an empty entry. Its last entry, rel, is taken from the current
  // folder, giving the librelative place.
  SaveVariable("LIB", (AppendFileName(root, "lib/a") + ":" + AppendFileName(root, "lib/b") + ";;" +
                       AppendFileName(root, "lib/c") + ";rel")
                          .c_str());
  struct Case {
    std::initializer_list<const char*> present;
    const char* found;
  };
  // Each case puts the expected winner with one or two later places, which must lose to it.
  const Case cases[] = {
      {{"current", "exespeller", "exefolder"}, "current"},
      {{"exespeller", "exefolder"}, "exespeller"},
      {{"exefolder", "exeparent"}, "exefolder"},
      {{"exeparent", "configspeller"}, "exeparent"},
      {{"configspeller", "configfolder"}, "configspeller"},
      {{"configfolder", "libc"}, "configfolder"},
      {{"libc", "librelative", "pathfolder"}, "libc"},
      {{"librelative", "pathfolder"}, "librelative"},
      {{"pathfolder", "fixedfolder"}, "pathfolder"},
      {{"fixedfolder"}, "fixedfolder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found);
    // Every place is cleared first, so no file from the last case is found.
    for (const Place& p : Places())
      DeleteFile(AppendFileName(p.folder, "en-us.udc"));
    for (const char* present : c.present)
      for (const Place& p : Places())
        if (String(p.word) == present)
          Write(AppendFileName(p.folder, "en-us.udc"), Block({p.word}));
    ResetSpellers();
    ASSERT_NE(GetSpeller(kLang), nullptr);
    for (const char* present : c.present)
      EXPECT_EQ(Check(present), String(present) == c.found) << present;
  }
}

TEST_F(SearchTest, AFolderNamedLikeTheFileIsPassedOver) {
  // A folder with the file's name in the first place is skipped, and the search goes on to the
  // executable's folder.
  ASSERT_TRUE(RealizeDirectory(AppendFileName(cwd, "en-us.udc")));
  Write(AppendFileName(exe, "en-us.udc"), Block({"beside"}));
  EXPECT_TRUE(Check("beside"));
  EXPECT_FALSE(Check("elsewhere"));
}

TEST_F(SearchTest, NothingFoundIsSearchedAgainAfterAPause) {
  EXPECT_EQ(GetSpeller(kLang), nullptr);
  // No dictionary is found, so the speller is null after one search.
  EXPECT_EQ(searches, 1);
  // Typing checks a new word at each key: none of them searches again.
  EXPECT_TRUE(Check("anything"));
  EXPECT_TRUE(CheckCached("anythin"));
  EXPECT_TRUE(SpellerFindCloseWords(kLang, "anything", 10).empty());
  EXPECT_EQ(searches, 1);
  PutDictionary(Block({"something"}));
  // One millisecond short of the pause, the old result still stands.
  now_ms += kSpellerSearchPauseMs - 1;
  EXPECT_TRUE(Check("anything"));
  EXPECT_EQ(searches, 1);
  // A file put in place meanwhile is found by the first check after the pause.
  now_ms += 1;
  EXPECT_FALSE(Check("anything"));
  EXPECT_TRUE(Check("something"));
  EXPECT_NE(GetSpeller(kLang), nullptr);
  EXPECT_EQ(searches, 2);
}

TEST_F(SearchTest, APauseHoldsBackOnlyItsOwnLanguage) {
  constexpr int kGerman = LNG_('D', 'E', 'D', 'E');
  EXPECT_EQ(GetSpeller(kLang), nullptr);
  Write(AppendFileName(cwd, "de-de.udc"), Block({"wort"}));
  // The failed English search does not hold back German, which searches at once.
  EXPECT_NE(GetSpeller(kGerman), nullptr);
  EXPECT_EQ(searches, 2);
  // Forgetting the dictionaries forgets the searches that found none.
  PutDictionary(Block({"word"}));
  ResetSpellers();
  EXPECT_FALSE(Check("wort"));
  EXPECT_TRUE(Check("word"));
  // The reset dropped the failed English search, so the next check searches without waiting.
  EXPECT_EQ(searches, 3);
}

TEST_F(SearchTest, LanguageWithoutTextIsNeverSearched) {
  Write(AppendFileName(cwd, ".udc"), Block({"hidden"}));
  // Language 0 has no text, so the file named only .udc is never looked for, and every word counts
  // as right.
  EXPECT_EQ(GetSpeller(0), nullptr);
  EXPECT_TRUE(SpellWordUncached(U"nonsense", 0));
}

TEST_F(SearchTest, FileNamesAndCharsetBits) {
  EXPECT_EQ(GetFileName(UserListPath()), "EN-US.usp");
  // The user list is named in capitals under the config folder, while the dictionary is found
  // under its lower-case name in the current folder.
  EXPECT_EQ(GetFileFolder(UserListPath()), AppendFileName(root, "config/quibo"));
  PutDictionary(Block({"word"}));
  Speller* s = GetSpeller(kLang);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->path, AppendFileName(cwd, "en-us.udc"));
  EXPECT_EQ(GetSpeller(SetLNGCharset(kLang, 3)), s); // charset bits do not name another language
  EXPECT_EQ(GetSpellerUserListPath(SetLNGCharset(kLang, 3)), UserListPath());
}

} // namespace
} // namespace quibo
