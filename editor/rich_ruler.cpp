/*
 * Paints the ruler strip and turns mouse input into marker drags, tab-kind changes and reported
 * events. The owner sets the scale, default tabs and markers through setters that repaint only
 * when something changed. Paint takes tick, number and default-tab positions from the ruler_scale
 * functions and adds the selector and markers. A press finds the marker under the point: with
 * none, it either cycles the tab kind in the selector or stores a snapped click position; on a
 * marker, it captures the mouse so MouseMove can drag that marker until LeftUp. Fire skips unset
 * callbacks.
 */
#include "editor/rich_ruler.h"

#include "editor/rich_edit_icons.h"
#include "editor/ruler_scale.h"
#include "platform/draw/draw.h"
#include "platform/draw/font.h"
#include "platform/gui/gui_start.h"
#include "platform/core/keys.h"
#include "platform/gui/widgets/static_ctrls.h"

#include <algorithm>

namespace quibo {

namespace {

// Distances of the strip (before the GUI zoom).
constexpr int kNumberFontHeight = 9;
constexpr int kHeightFontSize = 10;
constexpr int kRulerMargin = 8;
constexpr int kBandInset = 3;     // paper band below the top and above the bottom
constexpr int kNumberTop = 4;     // numbers' box from the top
constexpr int kNumberSpace = 4;   // least gap between two numbers
constexpr int kTopMarkerY = 1;    // top markers' hot spot
constexpr int kBottomMarkerY = 4; // bottom markers' hot spot and default tab ticks, from the bottom
constexpr int kTabTickHeight = 3;
constexpr int kSelectorX = 4, kSelectorY = 6;
constexpr int kSelectorWidth = 16; // presses left of this and of the markers cycle the tab kind
constexpr int kDragOff = 10;       // a deletable marker this far off the strip goes

Color ShadowColor() { return SGray(); }

} // namespace

RichRuler::RichRuler() { NoWantFocus(); }

void RichRuler::SetLayout(int origin, int pagewidth, Zoom scale, double grid, int numbers, double numbermul,
                          int marks, int snap) {
  Layout l{origin, pagewidth, scale, grid, numbers, numbermul, marks, snap};
  if (l == layout_)
    return;
  layout_ = l;
  Refresh();
}

void RichRuler::SetTabs(int tabpos, int tabsize) {
  if (tabpos == tabpos_ && tabsize == tabsize_)
    return;
  tabpos_ = tabpos;
  tabsize_ = tabsize;
  Refresh();
}

void RichRuler::SetMarkerCount(int n) {
  markers_.resize(std::max(n, 0));
  // Shrinking the list below the dragged marker's index ends the drag: track_ becomes at most n-1,
  // and -1 when no markers remain.
  track_ = std::min(track_, GetMarkerCount() - 1);
  Refresh();
}

void RichRuler::SetMarker(int i, const Marker& m) {
  if (i < 0)
    return;
  if (i < GetMarkerCount() && markers_[i] == m)
    return;
  // An index past the end grows the list; the markers added in between keep a Null pos, so they
  // are neither drawn nor hit.
  if (i >= GetMarkerCount())
    markers_.resize(i + 1);
  markers_[i] = m;
  Refresh();
}

int RichRuler::GetPixelX(int dots) const {
  // The sum is made in 64 bits and clamped, so an origin near the int limits cannot overflow.
  return static_cast<int>(
      std::clamp<int64>(int64(layout_.origin) + RulerToPixels(dots, layout_.scale), INT_MIN, INT_MAX));
}

int RichRuler::GetDots(int x) const { return RulerToDots(int64(x) - layout_.origin, layout_.scale); }

int RichRuler::GetHeight() const { return SansSerif(Zy(kHeightFontSize)).GetLineHeight() + Zy(kRulerMargin); }

int RichRuler::FindMarker(Point p) const {
  const int h = GetSize().cy;
  for (int i = 0; i < GetMarkerCount(); ++i) {
    const Marker& m = markers_[i];
    // A top marker is hit only in the upper half of the strip and a bottom one only in the lower
    // half; with h 20, p.y 9 counts as top.
    if (IsNull(m.pos) || m.top != (p.y < h / 2))
      continue;
    int64 left = int64(RulerToPixels(m.pos, layout_.scale)) - m.image.GetHotSpot().x;
    int64 x = int64(p.x) - layout_.origin;
    if (x >= left && x < left + m.image.GetSize().cx)
      return i;
  }
  return -1;
}

void RichRuler::Paint(Draw& w) {
  const Size sz = GetSize();
  const int h = sz.cy;
  const Layout& l = layout_;
  const int band = RulerToPixels(l.pagewidth, l.scale);
  w.DrawRect(0, 0, sz.cx, h, SFaceColor());
  w.DrawRect(0, h - Zy(1), sz.cx, Zy(1), ShadowColor());
  const Rect paper(l.origin - Zx(1), Zy(kBandInset), l.origin - Zx(1) + band + Zx(3), h - Zy(kBandInset));
  w.DrawRect(paper, SPaperColor());
  // The band's inner height is split in three. With h 24 at zoom 1, third is (24-6)/3 = 6: short
  // ticks run from 9 to 15, and long ones from 8 to 16.
  const int third = (h - Zy(2 * kBandInset)) / 3;
  for (const RulerTick& t : RulerTicks(l.grid, l.marks, l.scale, band)) {
    if (t.big)
      w.DrawRect(l.origin + t.x, Zy(2) + third, Zx(1), third + Zy(2), SHighlight());
    else
      w.DrawRect(l.origin + t.x, Zy(3) + third, Zx(1), third, SHighlight());
  }
  const Font font = SansSerif(Zy(kNumberFontHeight));
  const int th = font.GetLineHeight();
  // Cleared on each paint, so the list holds only what this paint drew.
  painted_numbers_.clear();
  for (const RulerNumber& n : RulerNumbers(l.grid, l.numbers, l.numbermul, l.scale, band, Zx(kNumberSpace),
                                           [&](const String& s) { return font.GetTextWidth(s); })) {
    const int tw = font.GetTextWidth(n.text);
    const int left = l.origin + n.left;
    // The paper-coloured box under each number hides the ticks behind its text.
    w.DrawRect(left, Zy(kNumberTop), tw, h - Zy(2 * kNumberTop), SPaperColor());
    w.DrawText(left, Zy(kNumberTop) + (h - Zy(2 * kNumberTop) - th) / 2, n.text, font, STextColor());
    painted_numbers_.push_back(n.text);
  }
  DrawEditFrame(w, paper);
  // Under the markers: where they meet at a scale that starts close to the edge, the marker
  // is what a user drags.
  const Rect sel = GetSelectorRect();
  w.DrawImage(sel.left, sel.top, SelectorImage());
  // Drawn from last to first, so the lowest index ends on top, which is the marker FindMarker
  // returns first.
  for (int i = GetMarkerCount() - 1; i >= 0; --i) {
    const Marker& m = markers_[i];
    if (IsNull(m.pos))
      continue;
    const Point hs = m.image.GetHotSpot();
    const int y = m.top ? Zy(kTopMarkerY) : h - Zy(kBottomMarkerY);
    w.DrawImage(GetPixelX(m.pos) - hs.x, y - hs.y, m.image);
  }
  for (int x : RulerDefaultTabs(tabpos_, tabsize_, l.scale, band))
    w.DrawRect(l.origin + x, h - Zy(kBottomMarkerY), Zx(1), Zy(kTabTickHeight), ShadowColor());
}

const Image& RichRuler::SelectorImage() const {
  return newtabalign_ == RIGHT_TAB    ? RichEditImg::RightTab()
         : newtabalign_ == CENTER_TAB ? RichEditImg::CenterTab()
                                      : RichEditImg::LeftTab();
}

int RichRuler::GetMarkersLeft() const {
  const int reach = std::max(RichEditImg::Margin().GetHotSpot().x, RichEditImg::Indent().GetHotSpot().x);
  return layout_.origin - reach - Zx(1);
}

Rect RichRuler::GetSelectorRect() const {
  const Size sz = SelectorImage().GetSize();
  const int x = std::max(0, std::min(Zx(kSelectorX), GetMarkersLeft() - sz.cx));
  return RectC(x, Zy(kSelectorY), sz.cx, sz.cy);
}

bool RichRuler::InSelector(Point p) const {
  return p.x < std::max(GetSelectorRect().right, std::min(Zx(kSelectorWidth), GetMarkersLeft()));
}

void RichRuler::CycleTabAlign(int step) {
  // Maps the kinds 1..3 onto 0..2, steps, wraps and maps back; the +3 keeps a step of -1 from
  // going negative. LEFT_TAB with -1 gives (0-1+3)%3+1 = 3, CENTER_TAB.
  newtabalign_ = (newtabalign_ - 1 + step + 3) % 3 + 1;
  Refresh();
}

void RichRuler::LeftDown(Point p, dword) {
  track_ = FindMarker(p);
  if (track_ < 0 && InSelector(p)) {
    CycleTabAlign(+1);
  } else if (track_ < 0) {
    // The owner's OnLeftDown reads this snapped dot position through GetClickPos.
    clickpos_ = RulerSnap(GetDots(p.x), layout_.snap);
    Fire(OnLeftDown);
  } else {
    // Keeps the offset between the press and the marker's pixel, so the marker does not jump under
    // the pointer on the first move.
    trackdelta_ = GetPixelX(markers_[track_].pos) - p.x;
    SetCapture();
    Fire(OnBeginTrack);
  }
}

void RichRuler::LeftDouble(Point p, dword) {
  if (FindMarker(p) < 0 && InSelector(p))
    CycleTabAlign(+1);
  else
    Fire(OnLeftDouble);
}

void RichRuler::RightDown(Point p, dword) {
  track_ = FindMarker(p);
  if (track_ < 0 && InSelector(p)) {
    CycleTabAlign(-1);
    return;
  }
  // A right press on a marker leaves clickpos_ from an earlier press; GetTrack tells the owner
  // which case it got.
  if (track_ < 0)
    clickpos_ = RulerSnap(GetDots(p.x), layout_.snap);
  Fire(OnRightDown);
}

void RichRuler::MouseMove(Point p, dword keyflags) {
  // Moves without a capture, or after SetMarkerCount dropped the dragged marker, change nothing.
  if (!HasCapture() || track_ < 0 || track_ >= GetMarkerCount())
    return;
  Marker& m = markers_[track_];
  const int h = GetSize().cy;
  const bool inside = p.y >= -Zy(kDragOff) && p.y < h + Zy(kDragOff);
  // Coming back within range sets a position again through the else branch.
  if (!inside && m.deletable) {
    m.pos = Null;
  } else {
    int v = GetDots(static_cast<int>(std::clamp<int64>(int64(p.x) + trackdelta_, INT_MIN, INT_MAX)));
    // Holding Alt places the marker on the exact dot, without snapping.
    if (!(keyflags & K_ALT))
      v = RulerSnap(v, layout_.snap);
    // A range turned upside down gives its minimum (std::clamp has no answer there).
    m.pos = m.minpos > m.maxpos ? m.minpos : std::clamp(v, m.minpos, m.maxpos);
  }
  Refresh();
  Fire(OnTrack);
}

void RichRuler::LeftUp(Point, dword) {
  // OnEndTrack fires on every left release, also after a press that started no drag.
  track_ = -1;
  Fire(OnEndTrack);
}

void RichRuler::FrameLayout(Rect& r) {
  if (!IsShown())
    return;
  // Takes at most GetHeight() from the top of the frame rectangle and leaves the rest below it.
  int bottom = std::min(r.bottom, r.top + GetHeight());
  SetFrameRect(Rect(r.left, r.top, r.right, bottom));
  r.top = bottom;
}

void RichRuler::FrameAddSize(Size& sz) {
  if (IsShown())
    sz.cy += GetHeight();
}

} // namespace quibo
