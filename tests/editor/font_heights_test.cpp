/*
 * Checks the conversions between font dots and tool-bar points, with their rounding and limits,
 * and the language list: None first, then the codes in order, each code with its charset.
 */
#include <gtest/gtest.h>

#include "editor/font_heights.h"
#include "editor/language_list.h"
#include "platform/core/charset.h"
#include "platform/core/language.h"
#include "platform/core/null.h"

namespace quibo {
namespace {

// 100 dots are 12 points, and tenths are cut: 104 dots are 12.48 points, shown as 12.4. Points
// stay between 0.9 and 960, so 7, -50 and Null dots show as 0.9, and 9000 dots (1080 points) as
// 960.
TEST(FontHeightsTest, DotsAndPointsConvertAsTheToolBarShowsThem) {
  struct ToPoints {
    int dots;
    double points;
  } to_points[] = {{100, 12.0}, {25, 3.0},     {8, 0.9},    {7, 0.9},
                   {-50, 0.9},  {9000, 960.0}, {104, 12.4}, {INT_NULL, 0.9}};
  for (const ToPoints& c : to_points)
    EXPECT_DOUBLE_EQ(DotsToPoints(c.dots), c.points) << c.dots;
  struct ToDots {
    double points;
    int dots;
  } to_dots[] = {{12, 100}, {10.5, 88}, {11, 92}, {1, 9}, {72, 600}, {0, 0}};
  for (const ToDots& c : to_dots)
    EXPECT_EQ(PointsToDots(c.points), c.dots) << c.points;
  EXPECT_EQ(PointsToDots(Null), INT_NULL);
  // A huge point value saturates at INT_MAX instead of overflowing.
  EXPECT_EQ(PointsToDots(1e300), INT_MAX);
  // Every size of the list reads back as itself.
  for (int h : CommonFontHeights())
    EXPECT_DOUBLE_EQ(DotsToPoints(PointsToDots(h)), h);
  EXPECT_EQ(CommonFontHeights().size(), 20u);
}

TEST(LanguageListTest, NoneFirstThenCodesInOrderWithTheirCharsets) {
  int cz = LanguageCodeFromText("CS-CZ");
  int cz_1250 = SetLNGCharset(cz, CHARSET_WIN1250);
  Vector<int> codes = {LNG_ENGLISH, cz_1250, 0};
  auto entries = LanguageListEntries(codes);
  ASSERT_EQ(entries.size(), 3u);
  // LanguageListEntries reorders the caller's vector, moving 0 to the front. A code carrying a
  // charset shows the charset's name after its text.
  EXPECT_EQ(codes, (Vector<int>{0, LNG_ENGLISH, cz_1250}));
  EXPECT_EQ(entries[0], std::make_pair(0, String("None")));
  EXPECT_EQ(entries[1], std::make_pair(LNG_ENGLISH, String("EN-US")));
  EXPECT_EQ(entries[2].second, "CS-CZ " + String(CharsetName(CHARSET_WIN1250)));
  Vector<int> none;
  // An empty vector gives no entries at all, not even None.
  EXPECT_TRUE(LanguageListEntries(none).empty());
}

} // namespace
} // namespace quibo
