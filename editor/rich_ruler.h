// RichRuler: the ruler strip above the editor's text, a control that is also a frame of
// the editor. It paints a paper band with a scale in the editor's unit, draggable markers
// (margins, indents, tab stops), the default tab stops after the last explicit one, and
// the selector of the kind of tab stop a click adds. It knows nothing of paragraphs: it
// keeps positions in dots, snaps mouse positions to its grid and reports through six
// events; the editor places the markers and reacts.
#pragma once

#include "platform/draw/image.h"
#include "platform/gui/ctrl.h"
#include "richtext/model/zoom.h"

#include <functional>
#include <vector>

namespace quibo {

class RichRuler : public Ctrl, public CtrlFrame {
 public:
  // The scale: dot 0 at view x `origin`, `pagewidth` dots wide, dots to pixels by
  // `scale`, a tick every `grid` dots, a number every `numbers` ticks counting
  // `numbermul` per tick, a long tick every `marks` ticks, mouse positions snapped to
  // `snap` dots.
  struct Layout {
    int origin = 0;
    int pagewidth = 0;
    Zoom scale = Zoom(1, 1);
    double grid = 0;
    int numbers = 1;
    double numbermul = 0;
    int marks = 1;
    int snap = 1;
    friend bool operator==(const Layout&, const Layout&) = default;
  };

  // A marker: drawn with its image's hot spot on `pos` (Null: not shown, not hit), at the
  // top edge or the bottom edge; a drag keeps it in [minpos, maxpos]; a deletable one
  // dragged off the ruler gets Null.
  struct Marker {
    int pos = Null;
    int minpos = 0, maxpos = 0;
    Image image;
    bool top = false;
    bool deletable = false;
    friend bool operator==(const Marker&, const Marker&) = default;
  };

  // Kinds of tab stop the selector offers.
  enum { LEFT_TAB = 1, RIGHT_TAB = 2, CENTER_TAB = 3 };

  RichRuler();

  // Stores the scale and repaints; the same eight values again change nothing.
  void SetLayout(int origin, int pagewidth, Zoom scale, double grid, int numbers, double numbermul, int marks,
                 int snap);
  const Layout& GetLayout() const { return layout_; }
  // The default tab stops after tabpos, every tabsize dots (0: none).
  void SetTabs(int tabpos, int tabsize);
  int GetTabPos() const { return tabpos_; }
  int GetTabSize() const { return tabsize_; }

  void SetMarkerCount(int n);
  int GetMarkerCount() const { return static_cast<int>(markers_.size()); }
  // Repaints only when the marker changed.
  void SetMarker(int i, const Marker& m);
  const Marker& GetMarker(int i) const { return markers_[i]; }
  // The marker being dragged or pressed last, -1 when none.
  int GetTrack() const { return track_; }
  // The snapped position of the last press on empty ruler space.
  int GetClickPos() const { return clickpos_; }
  int GetNewTabAlign() const { return newtabalign_; }
  // The marker under a point, -1 when none.
  int FindMarker(Point p) const;

  // Pixels (view x) of a position in dots, and the dots of a view x.
  int GetPixelX(int dots) const;
  int GetDots(int x) const;
  // The tab-kind selector: at the strip's left end, clear of the markers at the start of
  // the scale as far as the room there allows.
  Rect GetSelectorRect() const;
  // Height of the strip: a line of the sans-serif font of the numbers' size and a margin.
  int GetHeight() const;
  // The numbers the last Paint drew (tests see what was left out).
  const std::vector<String>& GetPaintedNumbers() const { return painted_numbers_; }

  void Paint(Draw& w) override;
  void LeftDown(Point p, dword keyflags) override;
  void LeftDouble(Point p, dword keyflags) override;
  void RightDown(Point p, dword keyflags) override;
  void MouseMove(Point p, dword keyflags) override;
  void LeftUp(Point p, dword keyflags) override;

  // CtrlFrame
  void FrameLayout(Rect& r) override;
  void FrameAddSize(Size& sz) override;
  Ctrl* GetFrameCtrl() override { return this; }

  std::function<void()> OnLeftDown, OnLeftDouble, OnRightDown, OnBeginTrack, OnTrack, OnEndTrack;

 private:
  bool InSelector(Point p) const;
  const Image& SelectorImage() const;
  // The left end of the margin and indent markers at the start of the scale.
  int GetMarkersLeft() const;
  void CycleTabAlign(int step);
  static void Fire(const std::function<void()>& f) {
    if (f)
      f();
  }

  Layout layout_;
  std::vector<Marker> markers_;
  int track_ = -1;
  int clickpos_ = -1;
  int trackdelta_ = 0;
  int tabpos_ = 0;
  int tabsize_ = 0;
  int newtabalign_ = LEFT_TAB;
  std::vector<String> painted_numbers_;
};

} // namespace quibo
