// RectTracker: modal tracking of a rectangle with the mouse, started inside LeftDown while
// the left button is held (resizing an object in the editor). The edges named follow the
// pointer; the outline is drawn dashed over the control's Paint and moves every 40 ms.
// Releasing the button gives the final rectangle, Escape the start rectangle.
#pragma once

#include "platform/gui/ctrl.h"

namespace quibo {

class RectTracker {
 public:
  enum Edges { RIGHT = 1, BOTTOM = 2 };
  static constexpr int kAnimationStep = 40; // ms between moves of the dashes

  // Tracks in the view of `master`.
  explicit RectTracker(Ctrl& master) : master_(master) {}
  ~RectTracker();
  RectTracker(const RectTracker&) = delete;
  RectTracker& operator=(const RectTracker&) = delete;

  RectTracker& MinSize(Size sz) {
    min_ = sz;
    return *this;
  }
  // 0 x 0: no limit.
  RectTracker& MaxSize(Size sz) {
    max_ = sz;
    return *this;
  }
  RectTracker& KeepRatio(bool b = true) {
    keep_ratio_ = b;
    return *this;
  }
  RectTracker& SetCursorImage(Cursor c) {
    cursor_ = c;
    return *this;
  }
  RectTracker& Animation(int ms = kAnimationStep) {
    animation_ = ms;
    return *this;
  }

  // Runs until the left button is released (the rectangle then) or Escape (start).
  Rect Track(const Rect& start, int edges = RIGHT | BOTTOM);
  // The rectangle tracked from `start` when the pointer moved by `delta`, within the limits.
  Rect Compute(const Rect& start, int edges, Point delta) const;
  // The rectangle tracked now.
  Rect Get() const { return rect_; }

  // Draws the outline of the running tracker of `c` (from Ctrl::PaintView).
  static void PaintOver(Ctrl& c, Draw& w);

 private:
  void Move(Point delta);
  void Animate();
  Rect OutlineArea() const { return rect_.Inflated(1); }

  Ctrl& master_;
  Size min_{0, 0}, max_{0, 0};
  bool keep_ratio_ = false;
  Cursor cursor_ = Cursor::SizeBottomRight();
  int animation_ = kAnimationStep;
  Rect start_;
  Rect rect_;
  int edges_ = RIGHT | BOTTOM;
  int phase_ = 0;
  friend struct TrackerLoop;
};

} // namespace quibo
