// CairoDraw: the drawing target over a cairo context, shared by the screen (the GUI
// hands in the context of a widget) and images (ImageDraw).
//
// Text is drawn glyph by glyph at the caller's advances with the faces the font
// measuring chose (fallbacks included), unhinted, so that what is drawn matches what
// the layout measured at any scale. Underline and strikeout are drawn here as bands.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "platform/draw/draw.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace quibo {

class CairoDraw : public Draw {
 public:
  // Draws on cr (a reference is taken and dropped in the destructor). page is the size of
  // the area in the target's units; IsPainting answers for the page until
  // SetPaintingArea narrows it.
  CairoDraw(cairo_t* cr, Size page, unsigned info);
  ~CairoDraw() override;

  // The area that needs painting (the screen's invalid rectangle), in page units.
  void SetPaintingArea(const Rect& r);

  unsigned GetInfo() const override { return info_; }
  Size GetPageSize() const override { return page_; }

  void BeginOp() override;
  void EndOp() override;
  void OffsetOp(Point p) override;
  bool ClipOp(const Rect& r) override;
  bool ClipoffOp(const Rect& r) override;
  bool IsPaintingOp(const Rect& r) const override;

  void DrawRectOp(int x, int y, int cx, int cy, Color color) override;
  void DrawImageOp(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color) override;
  void DrawLineOp(int x1, int y1, int x2, int y2, int width, Color color) override;
  void DrawPolygonOp(const Point* points, int count, Color fill, int width, Color outline) override;
  void DrawEllipseOp(const Rect& r, Color fill, int pen, Color pencolor) override;
  void DrawTextOp(int x, int y, const char32_t* text, int count, Font font, Color ink,
                  const int* dx) override;

  cairo_t* GetCairo() const { return cr_; }

 protected:
  // For targets that make their context after construction (ImageDraw).
  CairoDraw(Size page, unsigned info);
  void Attach(cairo_t* cr);
  // Pops every pushed state (a page ends, or the target is finished).
  void ResetState();
  // The colour DefaultInk() stands for on this target.
  Color default_ink_;
  // Whether InvertColor() inverts (raster targets) or paints light grey (paper).
  bool can_invert_ = true;

 private:
  struct State {
    Point offset;
    Rect clip;
  };
  struct CachedSurface {
    std::uint64_t serial = 0;
    bool mask = false;
    cairo_surface_t* surface = nullptr;
    std::int64_t bytes = 0;
  };

  void SetColor(Color c);
  Color Resolve(Color c) const;
  cairo_surface_t* GetSurface(const Image& img, bool mask);

  // Kept between text runs so that drawing text allocates nothing once warm.
  struct TextBuffers;

  cairo_t* cr_ = nullptr;
  Size page_;
  unsigned info_ = 0;
  Point offset_;
  Rect clip_;
  std::vector<State> stack_;
  std::list<CachedSurface> surfaces_; // most recently used first
  std::int64_t surface_bytes_ = 0;
  std::unique_ptr<TextBuffers> text_;
};

// Converts an Image to a cairo image surface (premultiplied ARGB32), or an A8 mask of
// its alpha. The caller owns the surface. Null for an empty image.
cairo_surface_t* ImageToCairoSurface(const Image& img, bool alpha_mask = false);
// The pixels of a cairo ARGB32 or RGB24 image surface as an Image.
Image CairoSurfaceToImage(cairo_surface_t* surface);

} // namespace quibo
