/*
 * Tests spell checking over both dictionary formats, packed and block, with each parameterized
 * test run once per format. Load writes the dictionary into the test's current folder and, when
 * given, a user word list, and the first Check then finds and loads them. The expectation tables
 * record where the two formats agree and where they differ. The remaining tests cover a hand-made
 * packed file's mark byte and how a user list is split into words.
 */
#include "speller_fixture.h"

namespace quibo {
namespace {

// A 63-letter and a 64-letter word: the packed format rejects only the 64-letter one, yet a
// 65-letter word from the user list passes in both formats.
const String kWord63(63, 'q');
const String kWord64(64, 'q');

class WordsTest : public SpellerTest, public ::testing::WithParamInterface<bool> {
 protected:
  // True runs the test against a packed dictionary, false against a block dictionary.
  bool IsPacked() const { return GetParam(); }
  // The user list is written only when it is non-empty, so a call without one leaves no list file.
  void Load(const Vector<String>& words, std::string_view user_list = {}) {
    PutDictionary(IsPacked() ? *MakePackedDictionary(words) : *MakeBlockDictionary(words));
    if (!user_list.empty())
      Write(UserListPath(), user_list);
  }
};

TEST_P(WordsTest, WordsAsTypedOrInLowerCase) {
  Load({"Paris", "apple", "go", "I", kWord63, kWord64, "naïve", "ĉapo"}, "Quibo\n" + kWord64 + "x\n");
  struct Case {
    String word;
    bool packed, block;
  };
  // Lowercase dictionary words pass in any case, while capitalized ones such as Paris and Quibo
  // pass only as written; "g", the 64-letter word and "ĉapo" are where the formats part.
  const Case cases[] = {
      {"Paris", true, true},       {"paris", false, false}, {"PARIS", false, false}, {"apple", true, true},
      {"Apple", true, true},       {"APPLE", true, true},   {"go", true, true},      {"GO", true, true},
      {"g", true, false},          {"I", true, true},       {kWord63, true, true},   {kWord64, false, true},
      {kWord64 + "x", true, true}, {"naïve", true, true},   {"NAÏVE", true, true},   {"ĉapo", false, true},
      {"Quibo", true, true},       {"quibo", false, false}, {"QUIBO", false, false}, {"pear", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Check(c.word.c_str()), IsPacked() ? c.packed : c.block) << c.word;
}

TEST_P(WordsTest, OneLetterWordsAreLookedUpOnlyInBlocks) {
  Load({"apple"});
  // Loading the speller first keeps the reads of opening the file out of the count taken below.
  ASSERT_NE(GetSpeller(kLang), nullptr);
  int64 reads = GetSpellerReadCount();
  Check("b");
  EXPECT_EQ(GetSpellerReadCount() > reads, !IsPacked());
}

// Names the two instances Packed and Block instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Formats, WordsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Packed" : "Block"; });

TEST_F(SpellerTest, TwoLetterPackedWordsNeedTheirMark) {
  // D = 127: pieces "g", "o", 0x7F coded as 127, 128, 129; first without the mark.
  dword key = 'g' + 256 * 'o' + 65536 * 0x7F;
  PutDictionary(PackedFile(1, 127, {"g", "o"}, {{key, "\x7F\x80"}}));
  EXPECT_FALSE(Check("go"));
  // Drops the loaded speller so the next check reads the rewritten file.
  ResetSpellers();
  // This time the record's bytes end with code 129, the third piece, so its decoded form matches
  // the key.
  PutDictionary(PackedFile(1, 127, {"g", "o", "\x7F"}, {{key, "\x7F\x80\x81"}}));
  EXPECT_TRUE(Check("go"));
}

TEST_F(SpellerTest, UserListLinesAndRepeats) {
  struct Case {
    const char* list;
    std::initializer_list<const char32_t*> words;
  };
  // Blank lines and CR LF endings are dropped, a last line without a newline is kept, repeats
  // stay, and bytes are read as UTF-8.
  const Case cases[] = {
      {"one\r\n\r\ntwo\r\n\n", {U"one", U"two"}}, {"one\ntwo", {U"one", U"two"}},
      {"one\none\n", {U"one", U"one"}},           {"", {}},
      {"\xC3\xA9t\xC3\xA9\n", {U"été"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseSpellerUserWords(c.list), Vector<WString>(c.words.begin(), c.words.end())) << c.list;

  Write(UserListPath(), "one\r\n\r\ntwo");
  PutDictionary(Block({"apple"}));
  EXPECT_TRUE(Check("one"));
  EXPECT_TRUE(Check("two"));
  // The CR is stripped from the list's line, so a word that still ends in CR matches nothing.
  EXPECT_FALSE(Check("one\r"));
}

} // namespace
} // namespace quibo
