#include "platform/core/text_array_ops.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

class TextOps : public TextArrayOps {
 public:
  explicit TextOps(const char* s) : text_(FromUtf8(s)) {}
  int64 GetTotal() const override { return static_cast<int64>(text_.size()); }
  int GetCharAt(int64 i) const override { return static_cast<int>(text_[static_cast<size_t>(i)]); }

 private:
  WString text_;
};

struct WordCase {
  const char* text;
  int64 c;
  int64 prev, next;
  bool found;
  int64 l, h;
};

TEST(TextArrayOps, WordStepsAndSelection) {
  const WordCase cases[] = {
      {"foo bar", 0, 0, 4, true, 0, 4},              // at a word's start
      {"foo bar", 2, 0, 4, true, 0, 4},              // inside a word
      {"foo bar", 3, 0, 4, true, 0, 4},              // at a blank: the word ending there
      {"foo bar", 5, 4, 7, true, 4, 7},              // last word, nothing after it
      {"foo bar", 7, 4, 7, true, 4, 7},              // at the end
      {"foo_bar  baz", 1, 0, 9, true, 0, 9},         // '_' joins, both blanks follow
      {"foo_bar  baz", 8, 0, 9, false, 0, 0},        // between two blanks: no word
      {"a1 b2", 3, 0, 5, true, 3, 5},                // digits are word characters
      {"a1 b2", 2, 0, 3, true, 0, 3},                // just after a1
      {"x, y", 1, 0, 3, true, 0, 1},                 // a comma is skipped, not a blank
      {"", 0, 0, 0, false, 0, 0},                    // empty text
      {"  \xc3\xa9t\xc3\xa9!", 2, 0, 5, true, 2, 5}, // accented letters are letters
  };
  for (const WordCase& k : cases) {
    SCOPED_TRACE(std::string(k.text) + " at " + std::to_string(k.c));
    TextOps t(k.text);
    EXPECT_EQ(t.GetPrevWord(k.c), k.prev);
    EXPECT_EQ(t.GetNextWord(k.c), k.next);
    int64 l = 0, h = 0;
    EXPECT_EQ(t.GetWordSelection(k.c, l, h), k.found);
    if (k.found) {
      EXPECT_EQ(l, k.l);
      EXPECT_EQ(h, k.h);
    }
  }
}

TEST(TextArrayOps, PositionsOutsideTheTextAreClamped) {
  TextOps t("ab cd");
  EXPECT_EQ(t.GetPrevWord(99), 3);
  EXPECT_EQ(t.GetNextWord(-4), 3);
  int64 l, h;
  EXPECT_FALSE(t.GetWordSelection(99, l, h));
}

} // namespace
} // namespace quibo
