/*
 * Tests how dictionary files are built from word lists. It covers which input lines count as
 * words, and that the output depends on the set of words and not their order. It also checks the
 * head of a block file. When the system English list is present, it checks in both formats that
 * every listed word is accepted and random strings are not.
 */
#include "platform/core/charset.h"
#include "speller_fixture.h"

#include <random>

namespace quibo {
namespace {

using namespace std::string_view_literals;

constexpr const char* kEnglishList = "/usr/share/dict/american-english";

TEST(DictionaryMaker, PreparationDropsWhatIsNoWord) {
  // Blank lines, CRLF endings, lines with control bytes or NUL, and the repeated b are dropped.
  // First-seen order is kept, so the result is not sorted, and a line of two spaces stays. The sv
  // literal keeps the NUL inside the input.
  EXPECT_EQ(PrepareSpellerWords("b\r\n\r\na\nb\n\nc\x01x\nnul\0x\n\xC3\xA9t\xC3\xA9"
                                "\n  \n"sv),
            (Vector<String>{"b", "a", "\xC3\xA9t\xC3\xA9", "  "}));
}

TEST(DictionaryMaker, SameWordsGiveTheSameBytes) {
  Vector<String> words = {"zebra", "apple", "Apple", "été", "go", "going", "gone", "ab"};
  Vector<String> shuffled = {"gone", "ab", "été", "going", "Apple", "zebra", "go", "apple"};
  EXPECT_EQ(MakeBlockDictionary(words, 3), MakeBlockDictionary(shuffled, 3));
  EXPECT_EQ(MakePackedDictionary(words), MakePackedDictionary(shuffled));
  // A block size of 0 gives no dictionary.
  EXPECT_FALSE(MakeBlockDictionary(words, 0));
  EXPECT_FALSE(MakePackedDictionary(words, 128));
  EXPECT_FALSE(MakePackedDictionary(words, 64, CHARSET_UTF8)); // its id would read as the block mark
}

TEST(DictionaryMaker, BlockFileLayout) {
  String file = *MakeBlockDictionary({"b", "Á", "c", "a"}, 2);
  ASSERT_GE(file.size(), 5u);
  EXPECT_EQ(byte(file[0]), 0xFF);
  // Four words at two to a block make two blocks, and the count is stored in four little-endian
  // bytes.
  EXPECT_EQ(file.substr(1, 4), String("\x02\x00\x00\x00", 4));
  EXPECT_EQ(file.substr(5, 2),
            "\x01"
            "A"); // "a" and "Á" share the key form A
}

class EnglishListTest : public SpellerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EnglishListTest, EveryListedWordIsFoundAndRandomStringsAreNot) {
  std::optional<String> list = LoadFile(kEnglishList);
  if (!list)
    GTEST_SKIP() << "no " << kEnglishList << " (Debian's wamerican)";
  bool packed = GetParam();
  Vector<String> words = PrepareSpellerWords(*list);
  ASSERT_GT(words.size(), 100000u);
  SetSpellerFromMemory(kLang, packed ? *MakePackedDictionary(words) : *MakeBlockDictionary(words));
  int missed = 0;
  for (const String& w : words) {
    WString u = FromUtf8(w);
    // Words in the packed format must convert to the one-byte charset, so words that cannot are
    // skipped there.
    bool storable = std::all_of(u.begin(), u.end(), [](char32_t c) { return UnicodeToChar(c, 1) >= 0; });
    // Only the first nine misses are reported, but missed still counts them all.
    if ((!packed || storable) && !SpellWordUncached(u, kLang) && ++missed < 10)
      ADD_FAILURE() << w;
  }
  EXPECT_EQ(missed, 0);
  // The fixed seed gives the same 2000 strings on every run.
  std::mt19937 random(21);
  for (int i = 0; i < 2000; i++) {
    WString w;
    for (int k = 0; k < 7; k++)
      w += char32_t('a' + random() % 26);
    EXPECT_FALSE(SpellWordUncached(w, kLang)) << ToUtf8(w);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, EnglishListTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Packed" : "Block"; });

} // namespace
} // namespace quibo
