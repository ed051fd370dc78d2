#include "speller/key_form.h"
#include "speller_fixture.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace quibo {
namespace {

TEST(WordDistance, SharedLettersAndPairs) {
  auto work = std::make_unique<SpellDistanceWork>();
  struct Case {
    String a, b;
    int distance;
  };
  const Case cases[] = {
      {"A", "A", -1},
      {"THE", "THE", -5},
      {"ABCDEFGHIJ", "ABCDEFGHIJ", -19},
      {"TEH", "THE", -3}, // three shared letters, but TEH's pairs TE and EH are not in THE
      {"ABC", "ABCDEFGH", kFarWordDistance},
      {String(201, 'A'), String(201, 'A'), kFarWordDistance},
      {"AXB", "AB", -2},  // X is passed over: A and B still make a pair
      {"ABAB", "AB", -1}, // two shared letters, one shared pair, length 2 apart
  };
  for (const Case& c : cases)
    EXPECT_EQ(WordDistance(*work, c.a, c.b), c.distance) << c.a << " " << c.b;
  // Every counter is back at zero after each distance, and the touched list is empty.
  auto zero = std::make_unique<SpellDistanceWork>();
  EXPECT_EQ(std::memcmp(work->pair, zero->pair, sizeof zero->pair), 0);
  EXPECT_EQ(std::memcmp(work->first, zero->first, sizeof zero->first), 0);
  EXPECT_EQ(std::memcmp(work->second, zero->second, sizeof zero->second), 0);
  EXPECT_EQ(work->touched_count, 0u);
}

class SuggestTest : public SpellerTest {
 protected:
  static Vector<String> Close(const char* word, int n = 10) { return SpellerFindCloseWords(kLang, word, n); }
};

TEST_F(SuggestTest, NothingToSuggest) {
  EXPECT_TRUE(Close("aple").empty()); // no dictionary
  PutDictionary(Packed({"apple", "maple"}));
  EXPECT_TRUE(Close("aple").empty());
  ResetSpellers();
  PutDictionary(Block({"apple", "maple"}));
  EXPECT_FALSE(Close("aple").empty());
  EXPECT_TRUE(Close("aple", 0).empty());
  EXPECT_TRUE(Close("aple", -1).empty());
}

TEST_F(SuggestTest, SameKeyFormComesFirstAndTiesGoInFrontOfTheLast) {
  // Equal key forms tie at 1 - 2L; each newcomer goes in front of the last kept one.
  PutDictionary(Block({"abc", "ABC", "Abc", "aBc", "abC", "ábc", "abd"}));
  EXPECT_EQ(Close("ABC"), (Vector<String>{"Abc", "aBc", "abC", "abc", "ábc", "ABC"}));
  EXPECT_EQ(Close("ABC", 2), (Vector<String>{"Abc", "ábc"})); // each cut drops the one behind
}

TEST_F(SuggestTest, AFartherWordIsSkippedEvenWhileRoomIsLeft) {
  PutDictionary(Block({"apple", "applet", "maple", "zzzzzzzzzzzz"}));
  EXPECT_EQ(Close("apple"), (Vector<String>{"apple"}));
  EXPECT_EQ(Close("bpple"), (Vector<String>{"apple"})); // applet (farther) came after apple
}

TEST_F(SuggestTest, WordsOfEveryBlockAreVisited) {
  PutDictionary(Block({"one", "two", "three", "four", "five", "six"}, 2));
  Vector<String> words;
  EXPECT_FALSE(ForEachSpellerWord(kLang, [&](const String& w) {
    words.push_back(w);
    return false;
  }));
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (Vector<String>{"five", "four", "one", "six", "three", "two"}));
  EXPECT_TRUE(ForEachSpellerWord(kLang, [](const String& w) { return w == "six"; }));
}

TEST_F(SuggestTest, EnglishSuggestions) {
  std::optional<String> list = LoadFile("/usr/share/dict/american-english");
  if (!list)
    GTEST_SKIP() << "no English word list (Debian's wamerican)";
  SetSpellerFromMemory(kLang, *MakeBlockDictionary(PrepareSpellerWords(*list)));
  Vector<String> close = Close("recieve");
  ASSERT_FALSE(close.empty());
  EXPECT_EQ(close[0], "receive");
  for (const char* word : {"ocurrance", "teh", "recieve"}) {
    Vector<String> few = Close(word, 3);
    EXPECT_LE(few.size(), 3u);
    auto work = std::make_unique<SpellDistanceWork>();
    for (size_t i = 1; i < few.size(); i++)
      EXPECT_LE(WordDistance(*work, SpellKeyFormUtf8(few[i - 1]), SpellKeyFormUtf8(word)),
                WordDistance(*work, SpellKeyFormUtf8(few[i]), SpellKeyFormUtf8(word)));
  }
}

} // namespace
} // namespace quibo
