/*
 * Computes where the ruler's markers stand and how far each may be dragged, from one format record
 * and the column width w. A marker gets its mixed image when the matching paravalid bit is clear,
 * meaning the selection's paragraphs differ. Tab markers and the tab display beyond the last stop
 * are used only when the tab stops are uniform.
 */
#include "editor/core/ruler_markers.h"

#include <algorithm>

namespace quibo {

namespace {

using FI = RichText::FormatInfo;

// Paragraphs without bullet and numbering, whose first line may hang left of the margin.
bool AllPlain(const FI& fi) {
  return (fi.paravalid & FI::BULLET) && fi.bullet == BULLET_NONE && (fi.paravalid & FI::NUMBERING) &&
         !fi.IsNumbered();
}

} // namespace

RulerMarkerPlace PlaceLeftMargin(const FI& fi, int w) {
  RulerMarkerPlace m;
  m.pos = fi.lm;
  const int room = w - fi.rm - std::max(fi.indent, 0);
  // With w 1000, rm 100 and indent 50, room is 850, so maxpos is 730. When room is under the
  // 120-dot minimum, maxpos drops to 0.
  m.maxpos = room < kRulerMinTextWidth ? 0 : room - kRulerMinTextWidth;
  m.image = (fi.paravalid & FI::LM) ? MARKER_MARGIN : MARKER_MARGIN_MIXED;
  return m;
}

RulerMarkerPlace PlaceRightMargin(const FI& fi, int w) {
  RulerMarkerPlace m;
  m.pos = w - fi.rm;
  const int first = fi.lm + std::max(fi.indent, 0);
  // The right margin stays 120 dots right of the first line's start. A first position far left of
  // the edge gives minpos 0.
  m.minpos = first < -kRulerMinTextWidth ? 0 : first + kRulerMinTextWidth;
  m.maxpos = w;
  m.image = (fi.paravalid & FI::RM) ? MARKER_MARGIN : MARKER_MARGIN_MIXED;
  return m;
}

RulerMarkerPlace PlaceIndent(const FI& fi, int w) {
  RulerMarkerPlace m;
  m.pos = fi.lm + fi.indent;
  // The indent may reach the column edge when the margin is negative or no paragraph has a bullet
  // or numbering. Otherwise it may not go left of the margin.
  m.minpos = fi.lm < 0 || AllPlain(fi) ? 0 : fi.lm;
  const int right = w - fi.rm;
  m.maxpos = right < kRulerMinTextWidth ? 0 : right - kRulerMinTextWidth;
  m.image = (fi.paravalid & FI::INDENT) ? MARKER_INDENT : MARKER_INDENT_MIXED;
  m.top = true;
  return m;
}

int TabMarkerPos(const RichTab& tab, const FI& fi, int w) {
  // Left-measured stops and Null stops are returned as stored.
  if (!(tab.pos & RichTab::RIGHTPOS) || tab.pos == int(Null))
    return tab.pos;
  // With w 1000, rm 100 and a distance of 200, the marker stands at 700, clamped to 0..w.
  return std::clamp(w - fi.rm - (tab.pos & ~RichTab::RIGHTPOS), 0, std::max(w, 0));
}

RulerMarkerImage TabMarkerImage(int align, bool tracked) {
  switch (align) {
    case RICH_ALIGN_RIGHT: return tracked ? MARKER_RIGHT_TAB_TRACK : MARKER_RIGHT_TAB;
    case RICH_ALIGN_CENTER: return tracked ? MARKER_CENTER_TAB_TRACK : MARKER_CENTER_TAB;
    default: return tracked ? MARKER_LEFT_TAB_TRACK : MARKER_LEFT_TAB;
  }
}

std::vector<RulerMarkerPlace> PlaceRulerMarkers(const FI& fi, int w) {
  std::vector<RulerMarkerPlace> markers = {PlaceLeftMargin(fi, w), PlaceRightMargin(fi, w),
                                           PlaceIndent(fi, w)};
  if (!(fi.paravalid & FI::TABS))
    return markers;
  for (const RichTab& tab : fi.tabs) {
    RulerMarkerPlace m;
    m.pos = TabMarkerPos(tab, fi, w);
    m.maxpos = w;
    m.image = TabMarkerImage(tab.align, false);
    m.deletable = true;
    markers.push_back(m);
  }
  return markers;
}

RulerTabDisplay PlaceTabDisplay(const FI& fi, int w) {
  if (!(fi.paravalid & FI::TABS))
    return kMixedTabDisplay;
  RulerTabDisplay d;
  for (const RichTab& tab : fi.tabs)
    if (tab.pos != int(Null))
      d.tabpos = std::max(d.tabpos, TabMarkerPos(tab, fi, w));
  // A damaged document's tab size of 0 or less draws no default ticks.
  d.tabsize = std::max(fi.tabsize, 0);
  return d;
}

} // namespace quibo
