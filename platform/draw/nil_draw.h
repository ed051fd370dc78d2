// NilDraw: a target that draws nothing and paints no area; the printing code hands it
// out for the pages that are not being printed.
#pragma once

#include "platform/draw/draw.h"

namespace quibo {

class NilDraw : public Draw {
 public:
  explicit NilDraw(Size page = Size(), unsigned info = 0) : page_(page), info_(info) {}

  unsigned GetInfo() const override { return info_; }
  Size GetPageSize() const override { return page_; }
  void BeginOp() override {}
  void EndOp() override {}
  void OffsetOp(Point) override {}
  bool ClipOp(const Rect&) override { return false; }
  bool ClipoffOp(const Rect&) override { return false; }
  bool IsPaintingOp(const Rect&) const override { return false; }
  void DrawRectOp(int, int, int, int, Color) override {}
  void DrawImageOp(int, int, int, int, const Image&, const Rect&, Color) override {}
  void DrawLineOp(int, int, int, int, int, Color) override {}
  void DrawPolygonOp(const Point*, int, Color, int, Color) override {}
  void DrawEllipseOp(const Rect&, Color, int, Color) override {}
  void DrawTextOp(int, int, const char32_t*, int, Font, Color, const int*) override {}
  void DrawDrawingOp(const Rect&, const Drawing&) override {}

 private:
  Size page_;
  unsigned info_;
};

} // namespace quibo
