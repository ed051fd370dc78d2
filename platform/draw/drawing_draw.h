// DrawingDraw: a target that records what is drawn on it into a Drawing of a given
// size, to be replayed later at any size (DrawDrawing).
#pragma once

#include <map>

#include "platform/draw/draw.h"
#include "platform/draw/drawing.h"
#include "platform/draw/picture_file_target.h"

namespace quibo {

class DrawingDraw : public Draw, public PictureFileTarget {
 public:
  explicit DrawingDraw(Size sz = Size(), bool dots = false) { Create(sz, dots); }
  DrawingDraw(int cx, int cy, bool dots = false) { Create(Size(cx, cy), dots); }

  // Starts a new recording (what was recorded so far is dropped).
  void Create(Size sz, bool dots = false);
  // The recording so far; the target starts again empty at the same size.
  Drawing GetResult();

  unsigned GetInfo() const override { return dots_ ? unsigned(DOTS) : 0u; }
  Size GetPageSize() const override { return drawing_.GetSize(); }
  void BeginOp() override;
  void EndOp() override;
  void OffsetOp(Point p) override;
  bool ClipOp(const Rect& r) override;
  bool ClipoffOp(const Rect& r) override;
  bool IsPaintingOp(const Rect& r) const override { return true; }
  void DrawRectOp(int x, int y, int cx, int cy, Color color) override;
  void DrawImageOp(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color) override;
  void DrawLineOp(int x1, int y1, int x2, int y2, int width, Color color) override;
  void DrawPolygonOp(const Point* points, int count, Color fill, int width, Color outline) override;
  void DrawEllipseOp(const Rect& r, Color fill, int pen, Color pencolor) override;
  void DrawTextOp(int x, int y, const char32_t* text, int count, Font font, Color ink,
                  const int* dx) override;
  void DrawDrawingOp(const Rect& r, const Drawing& drawing) override;
  void EscapeOp(std::string_view data) override;
  // Records the JPEG file as it is, scaled into r, to be decoded, or passed on to a PDF,
  // when replayed.
  void DrawJpeg(const Rect& r, std::string_view jpeg);
  // Records the PNG file as it is, scaled into r, to be passed on to a PDF, or decoded,
  // when replayed.
  void DrawPng(const Rect& r, std::string_view png);
  // Records the metafile as it is, scaled into r, to be drawn as vectors on a PDF when
  // replayed (DrawMetafileVectors), and as pixels elsewhere.
  void DrawMetafile(const Rect& r, std::string_view bytes);
  // A JPEG is always recorded; a metafile only on a printer's page, where it stays vectors,
  // and a PNG only there and when a PDF may take it as it is (png_layout.h): on other
  // targets its pixels are drawn as before.
  bool DrawJpegFile(const Rect& r, const String& jpeg, Size pixels) override;
  bool DrawPngFile(const Rect& r, const String& png) override;
  bool DrawMetafileFile(const Rect& r, std::string_view bytes) override;

 private:
  Drawing drawing_;
  bool dots_ = false;
  std::map<std::uint64_t, int> image_index_; // image serial -> index in the drawing
};

} // namespace quibo
