/*
 * Records drawing calls by appending each one to the Drawing's op stream as an opcode byte and
 * fixed 32-bit fields, in the order drawing_ops.h lays out. Images are stored once in the
 * Drawing's image list and referred to by index, with image_index_ mapping serial ids to those
 * indices. GetResult hands the recording over and restarts an empty one of the same size, so
 * image_index_ must be cleared along with the drawing or it would point at images that are gone.
 */
#include "platform/draw/drawing_draw.h"

#include "platform/draw/drawing_ops.h"
#include "platform/draw/png_layout.h"

namespace quibo {

using namespace drawing_ops;

namespace {

// Writes the four sides in order left, top, right, bottom; some callers store a size in right and
// bottom.
void PutRect(String& s, const Rect& r) {
  Put32(s, r.left);
  Put32(s, r.top);
  Put32(s, r.right);
  Put32(s, r.bottom);
}

// A file drawn in a rectangle: the op, the rectangle (as a position and size), the
// file's length and its bytes.
void PutFile(String& s, int op, const Rect& r, std::string_view bytes) {
  s.push_back(char(op));
  // Width and height go into the right and bottom slots, so (10,20)-(110,70) is written as 10 20
  // 100 50.
  PutRect(s, Rect(r.left, r.top, r.Width(), r.Height()));
  Put32(s, std::int32_t(bytes.size()));
  s.append(bytes);
}

void PutColor(String& s, Color c) { Put32(s, std::int32_t(c.GetRaw())); }

} // namespace

void DrawingDraw::Create(Size sz, bool dots) {
  drawing_ = Drawing();
  drawing_.SetSize(sz);
  dots_ = dots;
  // Indices in the map refer to the old drawing's image list, so they are dropped with it.
  image_index_.clear();
}

Drawing DrawingDraw::GetResult() {
  Size sz = drawing_.GetSize();
  Drawing d = std::move(drawing_);
  d.SetSize(sz);
  // Leaves the recorder empty at the same size and dots setting, ready for further drawing.
  Create(sz, dots_);
  return d;
}

void DrawingDraw::BeginOp() { drawing_.Ops().push_back(char(BEGIN)); }
void DrawingDraw::EndOp() { drawing_.Ops().push_back(char(END)); }

void DrawingDraw::OffsetOp(Point p) {
  String& s = drawing_.Ops();
  s.push_back(char(OFFSET));
  Put32(s, p.x);
  Put32(s, p.y);
}

bool DrawingDraw::ClipOp(const Rect& r) {
  String& s = drawing_.Ops();
  s.push_back(char(CLIP));
  PutRect(s, r);
  // The result tells the caller whether anything can be drawn inside the clip.
  return !r.IsEmpty();
}

bool DrawingDraw::ClipoffOp(const Rect& r) {
  String& s = drawing_.Ops();
  s.push_back(char(CLIPOFF));
  PutRect(s, r);
  return !r.IsEmpty();
}

void DrawingDraw::DrawRectOp(int x, int y, int cx, int cy, Color color) {
  String& s = drawing_.Ops();
  s.push_back(char(RECT));
  // Rect is given x, y, cx and cy as its sides, so the stream holds position and size as RECT
  // expects.
  PutRect(s, Rect(x, y, cx, cy));
  PutColor(s, color);
}

void DrawingDraw::DrawImageOp(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color) {
  if (img.IsEmpty())
    return;
  // A new serial takes the next free index; drawing the same image twice reuses index 0 and stores
  // one copy.
  auto [it, added] = image_index_.try_emplace(img.GetSerialId(), int(drawing_.GetImages().size()));
  if (added)
    drawing_.Images().push_back(img);
  String& s = drawing_.Ops();
  s.push_back(char(IMAGE));
  PutRect(s, Rect(x, y, cx, cy));
  Put32(s, it->second);
  PutRect(s, src);
  PutColor(s, color);
}

void DrawingDraw::DrawLineOp(int x1, int y1, int x2, int y2, int width, Color color) {
  String& s = drawing_.Ops();
  s.push_back(char(LINE));
  PutRect(s, Rect(x1, y1, x2, y2));
  Put32(s, width);
  PutColor(s, color);
}

void DrawingDraw::DrawPolygonOp(const Point* points, int count, Color fill, int width, Color outline) {
  String& s = drawing_.Ops();
  s.push_back(char(POLYGON));
  // The count comes first so a reader knows how many point pairs follow.
  Put32(s, count);
  for (int i = 0; i < count; i++) {
    Put32(s, points[i].x);
    Put32(s, points[i].y);
  }
  PutColor(s, fill);
  Put32(s, width);
  PutColor(s, outline);
}

void DrawingDraw::DrawEllipseOp(const Rect& r, Color fill, int pen, Color pencolor) {
  String& s = drawing_.Ops();
  s.push_back(char(ELLIPSE));
  PutRect(s, r);
  PutColor(s, fill);
  Put32(s, pen);
  PutColor(s, pencolor);
}

void DrawingDraw::DrawTextOp(int x, int y, const char32_t* text, int count, Font font, Color ink,
                             const int* dx) {
  String& s = drawing_.Ops();
  s.push_back(char(TEXT));
  Put32(s, x);
  Put32(s, y);
  Put64(s, font.AsInt64());
  PutColor(s, ink);
  Put32(s, count);
  // The flag tells a reader whether a second array of count advances follows the characters.
  Put32(s, dx ? 1 : 0);
  for (int i = 0; i < count; i++)
    Put32(s, std::int32_t(text[i]));
  if (dx)
    for (int i = 0; i < count; i++)
      Put32(s, dx[i]);
}

void DrawingDraw::DrawDrawingOp(const Rect& r, const Drawing& drawing) {
  // The nested drawing is serialised whole and length-prefixed so it can be skipped or parsed as
  // one block.
  String data = drawing.Serialize();
  String& s = drawing_.Ops();
  s.push_back(char(DRAWING));
  PutRect(s, r);
  Put32(s, std::int32_t(data.size()));
  s += data;
}

void DrawingDraw::EscapeOp(std::string_view data) {
  String& s = drawing_.Ops();
  s.push_back(char(ESCAPE));
  Put32(s, std::int32_t(data.size()));
  s.append(data);
}

void DrawingDraw::DrawJpeg(const Rect& r, std::string_view jpeg) { PutFile(drawing_.Ops(), JPEG, r, jpeg); }

void DrawingDraw::DrawPng(const Rect& r, std::string_view png) { PutFile(drawing_.Ops(), PNG, r, png); }

void DrawingDraw::DrawMetafile(const Rect& r, std::string_view bytes) {
  PutFile(drawing_.Ops(), METAFILE, r, bytes);
}

bool DrawingDraw::DrawJpegFile(const Rect& r, const String& jpeg, Size) {
  DrawJpeg(r, jpeg);
  return true;
}

bool DrawingDraw::DrawPngFile(const Rect& r, const String& png) {
  PngLayout layout;
  // Returning false records nothing, leaving the caller to draw the pixels; recording needs the
  // PRINTER bit and a PNG whose layout ReadPngLayout accepts.
  if (!(GetInfo() & PRINTER) || !ReadPngLayout(png, layout))
    return false;
  DrawPng(r, png);
  return true;
}

bool DrawingDraw::DrawMetafileFile(const Rect& r, std::string_view bytes) {
  if (!(GetInfo() & PRINTER))
    return false;
  DrawMetafile(r, bytes);
  return true;
}

} // namespace quibo
