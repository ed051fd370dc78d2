// A drawing target for the painting tests that records what is drawn, in device units,
// with the offsets of Clipoff and Offset applied.
#pragma once

#include <string>
#include <vector>

#include "platform/draw/draw.h"

namespace quibo::test {

// One record per drawing call; fields a kind does not use keep their defaults, and dx is filled
// only when the caller passed per-character advances.
struct DrawnOp {
  enum Kind { RECT, TEXT, IMAGE, ELLIPSE, ESCAPE, CLIP } kind;
  Rect r; // in device units of the target (offsets applied)
  Color color;
  std::u32string text;
  std::vector<int> dx;
  Font font;
  std::string escape;
};

// Each of BeginOp, OffsetOp, ClipOp and ClipoffOp pushes the current origin and EndOp pops it
// back, so offsets nest as the caller's begin/end pairs do; ClipOp records nothing and clips
// nothing.
class RecordingDraw : public Draw {
 public:
  std::vector<DrawnOp> ops;
  bool dots = false;

  // Setting dots makes GetInfo report DOTS to the code being tested.
  unsigned GetInfo() const override { return dots ? unsigned(DOTS) : 0u; }
  Size GetPageSize() const override { return Size(10000, 10000); }
  void BeginOp() override { stack_.push_back(origin_); }
  // An unmatched EndOp on an empty stack leaves the origin as it is.
  void EndOp() override {
    if (!stack_.empty()) {
      origin_ = stack_.back();
      stack_.pop_back();
    }
  }
  void OffsetOp(Point p) override {
    stack_.push_back(origin_);
    origin_ += p;
  }
  bool ClipOp(const Rect& r) override {
    stack_.push_back(origin_);
    return true;
  }
  // The clip rectangle is recorded in device units before the origin moves to its corner: with
  // origin (10, 20) and a clip at (5, 5), the CLIP op starts at (15, 25) and later ops are offset
  // by (15, 25).
  bool ClipoffOp(const Rect& r) override {
    stack_.push_back(origin_);
    ops.push_back(DrawnOp{DrawnOp::CLIP, r.Offseted(origin_), Color(), {}, {}, Font(), {}});
    origin_ += r.TopLeft();
    return true;
  }
  bool IsPaintingOp(const Rect&) const override { return true; }
  void DrawRectOp(int x, int y, int cx, int cy, Color color) override {
    ops.push_back(DrawnOp{DrawnOp::RECT, RectC(x, y, cx, cy).Offseted(origin_), color, {}, {}, Font(), {}});
  }
  void DrawImageOp(int x, int y, int cx, int cy, const Image&, const Rect&, Color color) override {
    ops.push_back(DrawnOp{DrawnOp::IMAGE, RectC(x, y, cx, cy).Offseted(origin_), color, {}, {}, Font(), {}});
  }
  // Lines and polygons are dropped, not recorded.
  void DrawLineOp(int, int, int, int, int, Color) override {}
  void DrawPolygonOp(const Point*, int, Color, int, Color) override {}
  void DrawEllipseOp(const Rect& r, Color fill, int, Color) override {
    ops.push_back(DrawnOp{DrawnOp::ELLIPSE, r.Offseted(origin_), fill, {}, {}, Font(), {}});
  }
  void DrawTextOp(int x, int y, const char32_t* text, int count, Font font, Color ink,
                  const int* dx) override {
    DrawnOp op{
        DrawnOp::TEXT, RectC(x, y, 0, 0).Offseted(origin_), ink, std::u32string(text, count), {}, font, {}};
    if (dx)
      op.dx.assign(dx, dx + count);
    ops.push_back(op);
  }
  void EscapeOp(std::string_view data) override {
    ops.push_back(DrawnOp{DrawnOp::ESCAPE, Rect(), Color(), {}, {}, Font(), std::string(data)});
  }

  // Copies of the ops of one kind, in drawing order.
  std::vector<DrawnOp> Of(DrawnOp::Kind k) const {
    std::vector<DrawnOp> r;
    for (const DrawnOp& op : ops)
      if (op.kind == k)
        r.push_back(op);
    return r;
  }
  std::vector<DrawnOp> RectsOf(Color c) const {
    std::vector<DrawnOp> r;
    for (const DrawnOp& op : ops)
      if (op.kind == DrawnOp::RECT && op.color == c)
        r.push_back(op);
    return r;
  }

 private:
  Point origin_;
  std::vector<Point> stack_;
};

} // namespace quibo::test
