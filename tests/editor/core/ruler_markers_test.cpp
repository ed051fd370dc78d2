// Marker placement from a format record: positions, drag ranges (with their "or 0"
// branches), images for uniform and mixed values, tab markers only for uniform stops.
#include "editor/core/ruler_markers.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

using FI = RichText::FormatInfo;

FI Record(int lm, int rm, int indent) {
  FI fi;
  fi.Set(RichPara::Format());
  fi.lm = lm;
  fi.rm = rm;
  fi.indent = indent;
  return fi;
}

TEST(RulerMarkers, RangesKeepTheFirstLineAwayFromTheRightMargin) {
  struct Case {
    int w, lm, rm, indent;
    RulerMarkerPlace left, right, indent_marker;
  };
  const Case cases[] = {
      {3000,
       200,
       300,
       100,
       {200, 0, 2480, MARKER_MARGIN},
       {2700, 420, 3000, MARKER_MARGIN},
       {300, 0, 2580, MARKER_INDENT, true}}, // a plain paragraph's first line may hang
      // Too narrow: the maxima fall back to 0.
      {300,
       0,
       200,
       50,
       {0, 0, 0, MARKER_MARGIN},
       {100, 170, 300, MARKER_MARGIN},
       {50, 0, 0, MARKER_INDENT, true}},
      // A first line far left of the column: the later lines at lm keep the margins
      // apart; a negative left margin gives the indent a minimum of 0.
      {3000,
       -100,
       0,
       -200,
       {-100, 0, 2880, MARKER_MARGIN},
       {3000, 20, 3000, MARKER_MARGIN},
       {-300, 0, 2880, MARKER_INDENT, true}},
      // A hanging first line: its marker may go left of the margin's, down to 0; the
      // margins keep room for the later lines.
      {3000,
       300,
       0,
       -300,
       {300, 0, 2880, MARKER_MARGIN},
       {3000, 420, 3000, MARKER_MARGIN},
       {0, 0, 2880, MARKER_INDENT, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    const FI fi = Record(c.lm, c.rm, c.indent);
    const auto m = PlaceRulerMarkers(fi, c.w);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0], c.left);
    EXPECT_EQ(m[1], c.right);
    EXPECT_EQ(m[2], c.indent_marker);
  }
  // Under a bullet or a number the first line stays right of the margin.
  FI bulleted = Record(300, 0, 100);
  bulleted.bullet = BULLET_ROUND;
  EXPECT_EQ(PlaceRulerMarkers(bulleted, 3000)[2].minpos, 300);
  FI numbered = Record(300, 0, 100);
  numbered.level_style[0] = NUMBER_1;
  EXPECT_EQ(PlaceRulerMarkers(numbered, 3000)[2].minpos, 300);
}

TEST(RulerMarkers, MixedValuesAndTabStops) {
  FI fi = Record(0, 0, 0);
  fi.tabs = {RichTab{600, RICH_ALIGN_LEFT, 0}, RichTab{1200, RICH_ALIGN_CENTER, 1},
             RichTab{RichTab::RIGHTPOS | 100, RICH_ALIGN_RIGHT, 0}};
  fi.tabsize = 296;
  auto m = PlaceRulerMarkers(fi, 3000);
  ASSERT_EQ(m.size(), 6u);
  EXPECT_EQ(m[3], (RulerMarkerPlace{600, 0, 3000, MARKER_LEFT_TAB, false, true}));
  EXPECT_EQ(m[4].image, MARKER_CENTER_TAB);
  EXPECT_EQ(m[5].pos, 2900);
  EXPECT_EQ(m[5].image, MARKER_RIGHT_TAB);
  EXPECT_EQ(PlaceTabDisplay(fi, 3000), (RulerTabDisplay{2900, 296}));

  fi.paravalid &= ~(FI::LM | FI::RM | FI::INDENT | FI::TABS);
  m = PlaceRulerMarkers(fi, 3000);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].image, MARKER_MARGIN_MIXED);
  EXPECT_EQ(m[1].image, MARKER_MARGIN_MIXED);
  EXPECT_EQ(m[2].image, MARKER_INDENT_MIXED);
  EXPECT_EQ(PlaceTabDisplay(fi, 3000), kMixedTabDisplay);

  // No stops, or a damaged tab size: no position, no ticks.
  FI plain = Record(0, 0, 0);
  plain.tabsize = -5;
  EXPECT_EQ(PlaceTabDisplay(plain, 3000), (RulerTabDisplay{0, 0}));
}

} // namespace
} // namespace quibo
