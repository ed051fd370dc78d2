// RichRuler: the ruler strip above the editor's text, a control that is also a frame of
// the editor. So far it takes its strip and holds the scale the editor hands it; markers,
// painting and mouse tracking come with the ruler's own work.
#pragma once

#include "platform/gui/ctrl.h"
#include "richtext/model/zoom.h"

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

  RichRuler();

  // Stores the scale and repaints; the same eight values again change nothing.
  void SetLayout(int origin, int pagewidth, Zoom scale, double grid, int numbers, double numbermul, int marks,
                 int snap);
  const Layout& GetLayout() const { return layout_; }
  // Height of the strip: a line of the interface font and a small margin.
  int GetHeight() const;

  void Paint(Draw& w) override;

  // CtrlFrame
  void FrameLayout(Rect& r) override;
  void FrameAddSize(Size& sz) override;
  Ctrl* GetFrameCtrl() override { return this; }

 private:
  Layout layout_;
};

} // namespace quibo
