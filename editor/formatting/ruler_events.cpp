// The ruler shows the format record as markers and turns presses, drags and its menu into
// paragraph edits (ruler_editing.cpp makes the edits, one undo step per press).
#include "editor/core/ruler_markers.h"
#include "editor/rich_edit.h"
#include "editor/rich_edit_icons.h"

namespace quibo {

namespace {

// MARKER_LEFT_TAB and any value not listed fall through to the left tab image.
const Image& MarkerImage(RulerMarkerImage image) {
  switch (image) {
    case MARKER_MARGIN: return RichEditImg::Margin();
    case MARKER_MARGIN_MIXED: return RichEditImg::MarginMixed();
    case MARKER_MARGIN_TRACK: return RichEditImg::MarginTrack();
    case MARKER_INDENT: return RichEditImg::Indent();
    case MARKER_INDENT_MIXED: return RichEditImg::IndentMixed();
    case MARKER_INDENT_TRACK: return RichEditImg::IndentTrack();
    case MARKER_RIGHT_TAB: return RichEditImg::RightTab();
    case MARKER_CENTER_TAB: return RichEditImg::CenterTab();
    case MARKER_LEFT_TAB_TRACK: return RichEditImg::LeftTabTrack();
    case MARKER_RIGHT_TAB_TRACK: return RichEditImg::RightTabTrack();
    case MARKER_CENTER_TAB_TRACK: return RichEditImg::CenterTabTrack();
    case MARKER_LEFT_TAB: break;
  }
  return RichEditImg::LeftTab();
}

RichRuler::Marker ToMarker(const RulerMarkerPlace& place) {
  RichRuler::Marker m;
  m.pos = place.pos;
  m.minpos = place.minpos;
  m.maxpos = place.maxpos;
  m.image = MarkerImage(place.image);
  m.top = place.top;
  m.deletable = place.deletable;
  return m;
}

// Reading the marker back first keeps its position and limits; only the image changes.
void SetMarkerImage(RichRuler& ruler, int i, const Image& image) {
  RichRuler::Marker m = ruler.GetMarker(i);
  m.image = image;
  ruler.SetMarker(i, m);
}

} // namespace

void RichEdit::ShowRulerMarkers() {
  const int w = GetRulerTextWidth();
  const std::vector<RulerMarkerPlace> places = PlaceRulerMarkers(core.GetFormatInfo(), w);
  // The marker count is reset only when it changes, so the ruler's markers are otherwise
  // overwritten in place.
  if (ruler.GetMarkerCount() != int(places.size()))
    ruler.SetMarkerCount(int(places.size()));
  for (int i = 0; i < int(places.size()); ++i)
    if (i == 2)
      SetIndentMarker();
    else
      ruler.SetMarker(i, ToMarker(places[i]));
  ShowRulerTabs();
}

void RichEdit::ShowRulerTabs() {
  const RulerTabDisplay d = PlaceTabDisplay(core.GetFormatInfo(), GetRulerTextWidth());
  ruler.SetTabs(d.tabpos, d.tabsize);
}

void RichEdit::SetIndentMarker() {
  // Before the markers exist there is no marker 2 to update.
  if (ruler.GetMarkerCount() > 2)
    ruler.SetMarker(2, ToMarker(PlaceIndent(core.GetFormatInfo(), GetRulerTextWidth())));
}

void RichEdit::HighlightTabMarker(int i) {
  const int marker = kFirstTabMarker + i;
  // Tab i is marker kFirstTabMarker + i; a stop outside the format's list or past the ruler's
  // markers is ignored.
  if (i < 0 || std::size_t(i) >= core.GetFormatInfo().tabs.size() || marker >= ruler.GetMarkerCount())
    return;
  SetMarkerImage(ruler, marker, MarkerImage(TabMarkerImage(core.GetFormatInfo().tabs[i].align, true)));
}

void RichEdit::AddTab(int align) { AddTabAt(ruler.GetClickPos(), align); }

void RichEdit::RulerAddTab() {
  // No stop is added when BeginRulerEdit refuses the edit.
  if (BeginRulerEdit())
    AddTab(ruler.GetNewTabAlign());
}

void RichEdit::RulerBeginTrack() {
  if (!BeginRulerEdit())
    return;
  const int k = ruler.GetTrack();
  if (k < 0 || k >= ruler.GetMarkerCount())
    return;
  // Markers 0 and 1 are the margins, 2 the first line, and the rest are tab stops, each shown in
  // its tracking image while dragged.
  if (k < 2)
    SetMarkerImage(ruler, k, RichEditImg::MarginTrack());
  else if (k == 2)
    SetMarkerImage(ruler, k, RichEditImg::IndentTrack());
  else
    HighlightTabMarker(k - kFirstTabMarker);
}

void RichEdit::RulerTrack() {
  const int k = ruler.GetTrack();
  // The ruler is refreshed only when MoveRulerMarker reports a move.
  if (k < 0 || k >= ruler.GetMarkerCount() || !MoveRulerMarker(k, ruler.GetMarker(k).pos))
    return;
  if (k == 0)
    SetIndentMarker(); // the first line moves with the margin
  else if (k >= kFirstTabMarker)
    ShowRulerTabs();
}

void RichEdit::RulerTabMenu() {
  const int k = ruler.GetTrack();
  if (k >= kFirstTabMarker)
    HighlightTabMarker(k - kFirstTabMarker);
  // -1 tells the menu that the press hit no tab stop, so it offers only the kind of a new stop.
  RunRulerTabMenu(k >= kFirstTabMarker ? k - kFirstTabMarker : -1, ruler.GetClickPos());
}

} // namespace quibo
