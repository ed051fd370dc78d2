/*
 * Checks the QTF lookup tables directly: which ASCII bytes may stand unescaped in text, how colors
 * map to digit codes and letters, and which heights have a digit code.
 */
#include "formats/qtf_tables.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(QtfPlainChars, HoldsLettersDigitsAndThirteenOthers) {
  int count = 0;
  for (int c = 0; c < 128; c++)
    count += IsQtfPlainChar(c);
  // The thirteen others are the ones listed next, and values outside 0..127, including -1, are
  // never plain.
  EXPECT_EQ(count, 26 + 26 + 10 + 13);
  for (char c : {' ', '!', '#', '%', '(', ')', ',', '.', '/', ';', '<', '>', '?'})
    EXPECT_TRUE(IsQtfPlainChar(c)) << c;
  for (char c : {'[', ']', '&', ':', '`', '\\', '_', '-', '@', '$', '^', '{', '}', '|', '+', '\t', '\n'})
    EXPECT_FALSE(IsQtfPlainChar(c)) << int(c);
  EXPECT_FALSE(IsQtfPlainChar(200));
  EXPECT_FALSE(IsQtfPlainChar(-1));
}

TEST(QtfColors, DigitsAndLetters) {
  EXPECT_EQ(QtfDigitOfColor({255, 255, 255}), 2); // a gray that equals a digit takes it
  EXPECT_EQ(QtfDigitOfColor({192, 192, 192}), 1);
  EXPECT_EQ(QtfDigitOfColor({17, 17, 17}), -1);
  bool null = false;
  EXPECT_EQ(QtfColorLetter('Y', null), (QtfRgb{255, 255, 192}));
  EXPECT_FALSE(null);
  EXPECT_EQ(QtfColorLetter('x', null), (QtfRgb{255, 255, 255}));
  // "n" sets the null flag instead of giving a color.
  QtfColorLetter('n', null);
  EXPECT_TRUE(null);
}

TEST(QtfFontSizes, DigitsOfHeights) {
  EXPECT_EQ(QtfDigitOfHeight(100), 3);
  EXPECT_EQ(QtfDigitOfHeight(400), 9);
  EXPECT_EQ(QtfDigitOfHeight(110), -1);
}

} // namespace
} // namespace quibo
