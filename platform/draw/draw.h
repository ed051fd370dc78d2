// Draw: the abstract drawing target. Painting code calls the plain functions (DrawRect,
// DrawText, Clipoff, End, ...); targets implement the virtual ...Op functions.
//
// Units are the target's own: pixels for the screen and images, dots (1/600 inch) for
// PDF and printers (the DOTS bit of GetInfo tells which). Rectangles are right/bottom
// exclusive. The state stack: Begin, Clip, Clipoff and Offset each push a state that
// one End pops. Colours: Null draws nothing; DefaultInk() is the target's text colour;
// InvertColor() inverts what lies under it on the screen (a light grey elsewhere).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/text.h"
#include "platform/draw/color.h"
#include "platform/draw/font.h"
#include "platform/draw/geometry.h"
#include "platform/draw/image.h"

namespace quibo {

class Drawing;

class Draw {
 public:
  enum Info : unsigned {
    DOTS = 0x0001,    // units are dots of 1/600 inch
    PRINTER = 0x0002, // paged output (PDF, printer)
  };

  Draw() = default;
  Draw(const Draw&) = delete;
  Draw& operator=(const Draw&) = delete;
  virtual ~Draw();

  // ---- what targets implement ----
  virtual unsigned GetInfo() const = 0;
  // The page (or image, or window) size in the target's units.
  virtual Size GetPageSize() const = 0;
  virtual void StartPage();
  virtual void EndPage();

  virtual void BeginOp() = 0;
  virtual void EndOp() = 0;
  virtual void OffsetOp(Point p) = 0;
  // Both return false when the resulting clip is empty (the state is pushed anyway).
  virtual bool ClipOp(const Rect& r) = 0;
  virtual bool ClipoffOp(const Rect& r) = 0;
  virtual bool IsPaintingOp(const Rect& r) const = 0;

  virtual void DrawRectOp(int x, int y, int cx, int cy, Color color) = 0;
  // The part src of img drawn scaled into (x, y, cx, cy). A non-Null color tints: the
  // image's alpha is used as a mask filled with that colour.
  virtual void DrawImageOp(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color) = 0;
  virtual void DrawLineOp(int x1, int y1, int x2, int y2, int width, Color color) = 0;
  virtual void DrawPolygonOp(const Point* points, int count, Color fill, int width, Color outline) = 0;
  virtual void DrawEllipseOp(const Rect& r, Color fill, int pen, Color pencolor) = 0;
  // count characters; y is the top of the text cell (baseline = y + ascent); dx gives
  // each character's advance (nullptr: the font's own advances).
  virtual void DrawTextOp(int x, int y, const char32_t* text, int count, Font font, Color ink,
                          const int* dx) = 0;
  // The drawing replayed scaled into r. The default replays its operations onto this.
  virtual void DrawDrawingOp(const Rect& r, const Drawing& drawing);
  // Out-of-band data such as "url:<target>" (a link over what follows; "url:" alone
  // ends it). Ignored by targets that have no use for it.
  virtual void EscapeOp(std::string_view data);

  // ---- what painting code calls ----
  bool Dots() const { return GetInfo() & DOTS; }
  bool IsPrinter() const { return GetInfo() & PRINTER; }
  // Physical page size in millimetres, rounded: from dots for DOTS targets, from 96
  // pixels per inch for the others.
  Size GetPageSizeMM() const;

  void Begin() { BeginOp(); }
  void End() { EndOp(); }
  void Offset(Point p) { OffsetOp(p); }
  void Offset(int x, int y) { OffsetOp(Point(x, y)); }
  bool Clip(const Rect& r) { return ClipOp(r); }
  bool Clip(int x, int y, int cx, int cy) { return ClipOp(RectC(x, y, cx, cy)); }
  bool Clipoff(const Rect& r) { return ClipoffOp(r); }
  bool Clipoff(int x, int y, int cx, int cy) { return ClipoffOp(RectC(x, y, cx, cy)); }
  bool IsPainting(const Rect& r) const { return IsPaintingOp(r); }
  bool IsPainting(int x, int y, int cx, int cy) const { return IsPaintingOp(RectC(x, y, cx, cy)); }

  void DrawRect(int x, int y, int cx, int cy, Color color);
  void DrawRect(const Rect& r, Color color) { DrawRect(r.left, r.top, r.Width(), r.Height(), color); }

  void DrawImage(int x, int y, const Image& img);
  void DrawImage(int x, int y, const Image& img, const Rect& src);
  void DrawImage(int x, int y, int cx, int cy, const Image& img);
  void DrawImage(int x, int y, int cx, int cy, const Image& img, const Rect& src);
  void DrawImage(const Rect& r, const Image& img) { DrawImage(r.left, r.top, r.Width(), r.Height(), img); }
  // Tinted: the image's alpha filled with color.
  void DrawImage(int x, int y, const Image& img, Color color);
  void DrawImage(int x, int y, int cx, int cy, const Image& img, Color color);

  // width 0 or less draws the thinnest line (1 unit).
  void DrawLine(int x1, int y1, int x2, int y2, int width = 0, Color color = DefaultInk());
  void DrawLine(Point a, Point b, int width = 0, Color color = DefaultInk()) {
    DrawLine(a.x, a.y, b.x, b.y, width, color);
  }
  // An outline is drawn when pen > 0 and pencolor is not Null.
  void DrawEllipse(const Rect& r, Color fill, int pen = 0, Color pencolor = Null);
  void DrawEllipse(int x, int y, int cx, int cy, Color fill, int pen = 0, Color pencolor = Null) {
    DrawEllipse(RectC(x, y, cx, cy), fill, pen, pencolor);
  }
  void DrawPolygon(const std::vector<Point>& points, Color fill, int width = 0, Color outline = Null);

  void DrawText(int x, int y, const char32_t* text, int count, Font font, Color ink = DefaultInk(),
                const int* dx = nullptr);
  void DrawText(int x, int y, const WString& text, Font font, Color ink = DefaultInk(),
                const int* dx = nullptr) {
    DrawText(x, y, text.data(), int(text.size()), font, ink, dx);
  }
  // UTF-8 text; dx, when given, holds one advance per code point.
  void DrawText(int x, int y, std::string_view utf8, Font font, Color ink = DefaultInk(),
                const int* dx = nullptr);
  void DrawText(int x, int y, const char* utf8, Font font, Color ink = DefaultInk(),
                const int* dx = nullptr) {
    DrawText(x, y, std::string_view(utf8), font, ink, dx);
  }

  void DrawDrawing(const Rect& r, const Drawing& drawing) { DrawDrawingOp(r, drawing); }
  void DrawDrawing(int x, int y, int cx, int cy, const Drawing& drawing) {
    DrawDrawingOp(RectC(x, y, cx, cy), drawing);
  }

  void Escape(std::string_view data) { EscapeOp(data); }
};

// A one-unit frame inside r.
void DrawFrame(Draw& w, const Rect& r, Color color);
void DrawFrame(Draw& w, int x, int y, int cx, int cy, Color color);
// A frame n units thick inside r: four bands (nothing when n <= 0).
void DrawThickFrame(Draw& w, const Rect& r, Color color, int n);
// What stands for a picture that cannot be shown: r face-coloured and framed, the text
// at its top left corner.
void DrawPlaceholder(Draw& w, const Rect& r, const String& text);

} // namespace quibo
