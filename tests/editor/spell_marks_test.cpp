// The spelling scan: which words go to the word checker, in which language, and which
// characters come back marked.
#include "editor/core/spell_marks.h"

#include "platform/core/language.h"
#include "platform/core/translate.h"
#include "richtext/model/richtext.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

RichPara FirstPara(const RichText& t) { return t.GetPara(0, t.GetStyles()); }

std::vector<WString> CheckedWords(const char* qtf) {
  test::StubWordCheck stub;
  RichText t = ParseQTF(qtf);
  SpellParagraph(FirstPara(t));
  std::vector<WString> words;
  for (const auto& c : stub.Calls())
    words.push_back(c.word);
  return words;
}

TEST(SpellMarks, WordsGoToTheCheckerByOneRule) {
  struct Case {
    const char* qtf;
    std::vector<WString> words;
  } cases[] = {
      {"we'll go", {U"we'll", U"go"}},
      {"rock'n'roll", {U"rock'n'roll"}},
      {"we\xE2\x80\x99ll", {U"we\u2019ll"}}, // the typographic apostrophe
      {"'tis done", {U"tis", U"done"}},      // a leading apostrophe is skipped
      {"dogs' bone", {U"dogs", U"bone"}},    // a trailing one is left out
      {"end'", {U"end"}},                    // also at the paragraph's end
      {"a''b", {U"a", U"b"}},                // two apostrophes split
      {"x1y 2z", {U"x", U"y", U"z"}},        // digits are no letters
      {"\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD", {U"\u017elu\u0165ou\u010dk\u00fd"}},
      {"ab{:VALUE:X:}cd", {U"ab", U"cd"}}, // a field splits the word
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckedWords(c.qtf), c.words) << c.qtf;
}

TEST(SpellMarks, AnObjectSplitsAWord) {
  RichText t = ParseQTF("ab@@foo:100*100(YWJj)cd");
  RichPara p = FirstPara(t);
  ASSERT_EQ(p.GetLength(), 5);
  ASSERT_TRUE(p.part[1].IsObject());
  SpellText st = GetSpellText(p);
  EXPECT_EQ(st.chars[2], kSpellObjectChar);
  test::StubWordCheck stub;
  SpellParagraph(p);
  ASSERT_EQ(stub.Calls().size(), 2u);
  EXPECT_EQ(stub.Calls()[0].word, U"ab");
  EXPECT_EQ(stub.Calls()[1].word, U"cd");
}

TEST(SpellMarks, EachWordInTheLanguageOfItsFirstCharacter) {
  RichText t = ParseQTF("[%EN-US hello ab][%CS-CZ cd ahoj]");
  RichPara p = FirstPara(t);
  int en = p.part[0].format.language, cs = p.part[1].format.language;
  ASSERT_NE(en, cs);
  test::StubWordCheck stub;
  SpellParagraph(p);
  ASSERT_EQ(stub.Calls().size(), 3u);
  EXPECT_EQ(stub.Calls()[0].language, en);
  EXPECT_EQ(stub.Calls()[1].word, U"abcd");
  EXPECT_EQ(stub.Calls()[1].language, en);
  EXPECT_EQ(stub.Calls()[2].language, cs);
}

TEST(SpellMarks, TextWithoutALanguageIsCheckedInTheDefaultOne) {
  RichText t = ParseQTF("[%- hello]");
  RichPara p = FirstPara(t);
  ASSERT_EQ(p.part[0].format.language, 0);
  test::StubWordCheck stub;
  SpellParagraph(p);
  ASSERT_EQ(stub.Calls().size(), 1u);
  EXPECT_EQ(stub.Calls()[0].language, GetCurrentLanguage());
  EXPECT_EQ(GetCurrentLanguage(), LNG_ENGLISH);
}

TEST(SpellMarks, WrongWordsAreMarked) {
  test::StubWordCheck stub({U"teh", U"dosen't"});
  RichText t = ParseQTF("teh cat dosen't 'teh'");
  BitSet marks = SpellParagraph(FirstPara(t));
  String got;
  for (int i = 0; i < t.GetLength(); ++i)
    got += marks[i] ? 'x' : '.';
  EXPECT_EQ(got, "xxx.....xxxxxxx..xxx.");
}

TEST(SpellMarks, WithoutACheckerEveryWordIsRight) {
  RichText t = ParseQTF("qwzx xkcd");
  BitSet marks = SpellParagraph(FirstPara(t));
  for (int i = 0; i < t.GetLength(); ++i)
    EXPECT_FALSE(marks[i]) << i;
}

// A range checks only the words that meet it, each whole however far it reaches beyond
// the range, and marks them as a check of the whole paragraph does.
TEST(SpellMarks, ARangeChecksTheWordsThatMeetIt) {
  const std::string longword(200, 'q');
  const std::string text = "teh cat " + longword + " we'll teh " + longword;
  test::StubWordCheck stub({U"teh", WString(200, U'q')});
  RichText t = ParseQTF(text.c_str());
  const RichPara p = FirstPara(t);
  const BitSet whole = SpellParagraph(p);
  const int n = p.GetLength();
  struct Case {
    int from, to;
    size_t words;
  } cases[] = {{0, 1, 1}, {3, 4, 0}, {2, 9, 3}, {100, 101, 1}, {205, 221, 4}, {n - 1, n, 1}, {0, n, 6}};
  for (const Case& c : cases) {
    const size_t before = stub.Calls().size();
    const BitSet marks = SpellParagraph(p, c.from, c.to);
    EXPECT_EQ(stub.Calls().size() - before, c.words) << c.from;
    for (int i = 0; i < n; i++) {
      // The run of non-blanks holding i meets the range.
      int a = i, b = i;
      while (a > 0 && text[a - 1] != ' ')
        a--;
      while (b < n && text[b] != ' ')
        b++;
      const bool meets = text[i] != ' ' && a < c.to && b > c.from;
      EXPECT_EQ(marks[i], whole[i] && meets) << c.from << ".." << c.to << " at " << i;
    }
  }
}

} // namespace
} // namespace quibo
