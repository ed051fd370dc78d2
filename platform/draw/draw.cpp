/*
 * Implements the calls that painting code makes on Draw. Each call drops input that would draw
 * nothing, such as a Null colour, a non-positive size, an empty image or empty text. It then
 * adjusts widths and source rectangles and passes the call to the matching virtual ...Op that a
 * target implements. Page, escape and drawing-replay handlers have defaults, so a simple target
 * need not override them. Also holds the millimetre page size and the frame and placeholder
 * helpers, which are built from DrawRect and DrawText.
 */
#include "platform/draw/draw.h"

#include "platform/draw/drawing.h"

namespace quibo {

Draw::~Draw() = default;

void Draw::StartPage() {}
void Draw::EndPage() {}
void Draw::EscapeOp(std::string_view) {}

void Draw::DrawDrawingOp(const Rect& r, const Drawing& drawing) { ReplayDrawing(*this, r, drawing); }

Size Draw::GetPageSizeMM() const {
  // Example: a screen page 794 pixels wide gives (794 * 254 + 480) / 960 = 210 mm.
  Size sz = GetPageSize();
  // 600 dots or 96 pixels per inch, 25.4 mm per inch; rounded to the nearest millimetre
  // so that a page made from millimetres (A4: 4960 x 7015 dots) gives them back.
  std::int64_t per_inch10 = (Dots() ? 600 : 96) * 10;
  auto mm = [&](int v) { return int((std::int64_t(v) * 254 + per_inch10 / 2) / per_inch10); };
  return Size(mm(sz.cx), mm(sz.cy));
}

void Draw::DrawRect(int x, int y, int cx, int cy, Color color) {
  // A Null colour or a width or height of 0 or less returns here and never reaches the target.
  if (IsNull(color) || cx <= 0 || cy <= 0)
    return;
  DrawRectOp(x, y, cx, cy, color);
}

void Draw::DrawImage(int x, int y, const Image& img) { DrawImage(x, y, img, Rect(img.GetSize())); }

void Draw::DrawImage(int x, int y, const Image& img, const Rect& src) {
  // The source is clipped to the image and drawn unscaled at its clipped size. Example: src (-5,
  // -5, 10, 10) on an 8 x 8 image gives (0, 0, 8, 8), drawn 8 x 8 at (x, y).
  Rect s = src & Rect(img.GetSize());
  if (img.IsEmpty() || s.IsEmpty())
    return;
  DrawImageOp(x, y, s.Width(), s.Height(), img, s, Null);
}

void Draw::DrawImage(int x, int y, int cx, int cy, const Image& img) {
  DrawImage(x, y, cx, cy, img, Rect(img.GetSize()));
}

void Draw::DrawImage(int x, int y, int cx, int cy, const Image& img, const Rect& src) {
  // Unlike the unscaled form, the clipped source is stretched into cx by cy.
  Rect s = src & Rect(img.GetSize());
  if (img.IsEmpty() || s.IsEmpty() || cx <= 0 || cy <= 0)
    return;
  DrawImageOp(x, y, cx, cy, img, s, Null);
}

void Draw::DrawImage(int x, int y, const Image& img, Color color) {
  DrawImage(x, y, img.GetWidth(), img.GetHeight(), img, color);
}

void Draw::DrawImage(int x, int y, int cx, int cy, const Image& img, Color color) {
  // The tint takes the whole image as its mask; there is no source rectangle here.
  if (img.IsEmpty() || cx <= 0 || cy <= 0)
    return;
  // A tint of Null means "no tint", which is the plain drawing.
  DrawImageOp(x, y, cx, cy, img, Rect(img.GetSize()), color);
}

void Draw::DrawLine(int x1, int y1, int x2, int y2, int width, Color color) {
  if (IsNull(color))
    return;
  // A width of 0 or less reaches the target as 1.
  DrawLineOp(x1, y1, x2, y2, width <= 0 ? 1 : width, color);
}

void Draw::DrawEllipse(const Rect& r, Color fill, int pen, Color pencolor) {
  // Nothing is drawn unless there is a fill or an outline with both a positive pen and a colour. A
  // pen of 0 or less reaches the target as pen 0 with a Null colour.
  if (r.IsEmpty() || (IsNull(fill) && (pen <= 0 || IsNull(pencolor))))
    return;
  DrawEllipseOp(r, fill, pen <= 0 ? 0 : pen, pen <= 0 ? Color(Null) : pencolor);
}

void Draw::DrawPolygon(const std::vector<Point>& points, Color fill, int width, Color outline) {
  // Fewer than two points draw nothing. As with ellipses, a width of 0 or less drops the outline.
  if (points.size() < 2 || (IsNull(fill) && (width <= 0 || IsNull(outline))))
    return;
  DrawPolygonOp(points.data(), int(points.size()), fill, width <= 0 ? 0 : width,
                width <= 0 ? Color(Null) : outline);
}

void Draw::DrawText(int x, int y, const char32_t* text, int count, Font font, Color ink, const int* dx) {
  // A font height of 0 or less is dropped here as well, so negative heights never reach
  // DrawTextOp.
  if (count <= 0 || IsNull(ink) || font.GetHeight() <= 0)
    return;
  DrawTextOp(x, y, text, count, font, ink, dx);
}

void Draw::DrawText(int x, int y, std::string_view utf8, Font font, Color ink, const int* dx) {
  // The text is converted to UTF-32 first, so count and dx both go by code points.
  WString w = FromUtf8(utf8);
  DrawText(x, y, w.data(), int(w.size()), font, ink, dx);
}

void DrawFrame(Draw& w, const Rect& r, Color color) { DrawThickFrame(w, r, color, 1); }

void DrawFrame(Draw& w, int x, int y, int cx, int cy, Color color) {
  DrawThickFrame(w, RectC(x, y, cx, cy), color, 1);
}

void DrawPlaceholder(Draw& w, const Rect& r, const String& text) {
  // The order is fill, then frame, then text, so the text lies on top of both.
  w.DrawRect(r, SFaceColor());
  DrawFrame(w, r, STextColor());
  w.DrawText(r.left + 2, r.top + 2, text, StandardFont(), DefaultInk());
}

// Bands are sized in the order top, bottom, left, right, each taking only what the earlier ones
// leave. Example: r 10 x 3 with n = 2 gives top 2 and bottom 1, so the side bands are 0 high and
// DrawRect drops them.
void DrawThickFrame(Draw& w, const Rect& r, Color color, int n) {
  if (n <= 0 || r.IsEmpty())
    return;
  // Bands never overlap, so that an inverting colour inverts each pixel once.
  int top = std::min(n, r.Height());
  int bottom = std::min(n, r.Height() - top);
  int left = std::min(n, r.Width());
  int right = std::min(n, r.Width() - left);
  int inner = r.Height() - top - bottom;
  w.DrawRect(r.left, r.top, r.Width(), top, color);
  w.DrawRect(r.left, r.bottom - bottom, r.Width(), bottom, color);
  w.DrawRect(r.left, r.top + top, left, inner, color);
  w.DrawRect(r.right - right, r.top + top, right, inner, color);
}

} // namespace quibo
