// Where the ruler's markers go for a format record: left margin (0), right margin (1),
// first-line indent (2) and, when the tab stops are uniform, one marker per stop (3 + i),
// with the range a drag may reach. Positions are dots from the text column's left edge;
// w is the column's width. Pure computation, so it tests without the ruler.
#pragma once

#include "richtext/model/range_format.h"

#include <vector>

namespace quibo {

enum RulerMarkerImage {
  MARKER_MARGIN,
  MARKER_MARGIN_MIXED,
  MARKER_MARGIN_TRACK,
  MARKER_INDENT,
  MARKER_INDENT_MIXED,
  MARKER_INDENT_TRACK,
  MARKER_LEFT_TAB,
  MARKER_RIGHT_TAB,
  MARKER_CENTER_TAB,
  MARKER_LEFT_TAB_TRACK,
  MARKER_RIGHT_TAB_TRACK,
  MARKER_CENTER_TAB_TRACK,
};

struct RulerMarkerPlace {
  int pos = 0;
  int minpos = 0;
  int maxpos = 0;
  RulerMarkerImage image = MARKER_MARGIN;
  bool top = false;
  bool deletable = false;
  bool operator==(const RulerMarkerPlace&) const = default;
};

// The tab display beyond the last explicit stop.
struct RulerTabDisplay {
  int tabpos = 0;
  int tabsize = 0;
  bool operator==(const RulerTabDisplay&) const = default;
};

// Closest the first-line position may come to the right margin (dots).
constexpr int kRulerMinTextWidth = 120;
// Tab display over stops that differ: no default ticks.
constexpr RulerTabDisplay kMixedTabDisplay = {0x3FFFFFFF, 1};

// Index of the first tab marker.
constexpr int kFirstTabMarker = 3;

RulerMarkerPlace PlaceLeftMargin(const RichText::FormatInfo& fi, int w);
RulerMarkerPlace PlaceRightMargin(const RichText::FormatInfo& fi, int w);
RulerMarkerPlace PlaceIndent(const RichText::FormatInfo& fi, int w);
// Where a tab stop's marker stands: a stop measured from the right at w - rm - distance,
// kept within the column.
int TabMarkerPos(const RichTab& tab, const RichText::FormatInfo& fi, int w);
// Every marker in index order (three when the tab stops differ).
std::vector<RulerMarkerPlace> PlaceRulerMarkers(const RichText::FormatInfo& fi, int w);
RulerTabDisplay PlaceTabDisplay(const RichText::FormatInfo& fi, int w);
// The image of a tab marker, plain or while tracked.
RulerMarkerImage TabMarkerImage(int align, bool tracked);

} // namespace quibo
