// A target for tests that writes each call as a line of text.
#pragma once

#include <sstream>
#include <string>

#include "platform/draw/draw.h"

namespace quibo {

// Each drawing call is written to log as one line: the call's name, then its numbers separated by
// spaces, colours as their raw values, so a test compares text. Every clip and painting query
// answers true, so no drawing is skipped.
class LogDraw : public Draw {
 public:
  std::string log;

  unsigned GetInfo() const override { return 0; }
  Size GetPageSize() const override { return Size(1000, 1000); }
  void BeginOp() override { log += "begin\n"; }
  void EndOp() override { log += "end\n"; }
  void OffsetOp(Point p) override { Line("offset", p.x, p.y); }
  bool ClipOp(const Rect& r) override {
    Line("clip", r.left, r.top, r.right, r.bottom);
    return true;
  }
  bool ClipoffOp(const Rect& r) override {
    Line("clipoff", r.left, r.top, r.right, r.bottom);
    return true;
  }
  bool IsPaintingOp(const Rect&) const override { return true; }
  void DrawRectOp(int x, int y, int cx, int cy, Color c) override { Line("rect", x, y, cx, cy, c.GetRaw()); }
  void DrawImageOp(int x, int y, int cx, int cy, const Image& img, const Rect& s, Color c) override {
    Line("image", x, y, cx, cy, img.GetWidth(), img.GetHeight(), s.left, s.top, s.right, s.bottom,
         c.GetRaw());
  }
  void DrawLineOp(int x1, int y1, int x2, int y2, int w, Color c) override {
    Line("line", x1, y1, x2, y2, w, c.GetRaw());
  }
  // Points as x,y pairs, then fill, pen width and outline colour.
  void DrawPolygonOp(const Point* p, int n, Color fill, int w, Color o) override {
    std::ostringstream s;
    s << "polygon";
    for (int i = 0; i < n; i++)
      s << " " << p[i].x << "," << p[i].y;
    s << " " << fill.GetRaw() << " " << w << " " << o.GetRaw() << "\n";
    log += s.str();
  }
  void DrawEllipseOp(const Rect& r, Color f, int pen, Color pc) override {
    Line("ellipse", r.left, r.top, r.right, r.bottom, f.GetRaw(), pen, pc.GetRaw());
  }
  // Each character is narrowed to char, so only its low byte is written; a font width of zero is
  // left out, and the advances follow when dx is given.
  void DrawTextOp(int x, int y, const char32_t* t, int n, Font f, Color ink, const int* dx) override {
    std::ostringstream s;
    s << "text " << x << " " << y << " h" << f.GetHeight() << " ";
    if (f.GetWidth())
      s << "w" << f.GetWidth() << " ";
    for (int i = 0; i < n; i++)
      s << char(t[i]);
    if (dx)
      for (int i = 0; i < n; i++)
        s << " " << dx[i];
    s << "\n";
    log += s.str();
  }
  void EscapeOp(std::string_view d) override { log += "escape " + std::string(d) + "\n"; }

 private:
  // The fold expression writes each argument after a space, in order.
  template <class... A>
  void Line(const char* name, A... a) {
    std::ostringstream s;
    s << name;
    ((s << " " << a), ...);
    s << "\n";
    log += s.str();
  }
};

} // namespace quibo
