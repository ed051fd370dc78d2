/*
 * Implements the Draw operations on a cairo context: offsets and clips, rectangles, lines,
 * polygons, ellipses, images and glyph text. Each Begin, Offset, Clip or Clipoff pushes the
 * page-space offset and clip on stack_ together with a cairo_save, and EndOp pops both, so
 * IsPainting can test the tracked clip without asking cairo. Images are converted to cairo
 * surfaces and kept in a least-recently-used cache keyed by the image's serial and whether it is
 * used as a mask. Text drawing reuses the buffers in TextBuffers from one call to the next.
 */
#include "platform/draw/cairo_draw.h"

#include <cairo.h>

#include "platform/draw/font_engine.h"

namespace quibo {

namespace {

// Rendered forms of images kept per target: a page may draw the same icon many times.
constexpr int kMaxCachedSurfaces = 64;
// 64 MiB of estimated pixel data; GetSurface evicts from the least recently used end when this or
// the count limit is passed.
constexpr std::int64_t kMaxCachedBytes = 64 << 20;

// Hinting would snap outlines and advances to the pixel grid, so drawn text would drift from the
// unhinted measurements.
void SetNoHinting(cairo_t* cr) {
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

} // namespace

struct CairoDraw::TextBuffers {
  std::vector<font_engine::Glyph> glyphs;
  std::vector<cairo_glyph_t> run;
  std::vector<cairo_text_cluster_t> clusters;
  String utf8;
};

cairo_surface_t* ImageToCairoSurface(const Image& img, bool alpha_mask) {
  if (img.IsEmpty())
    return nullptr;
  int w = img.GetWidth(), h = img.GetHeight();
  cairo_surface_t* s = cairo_image_surface_create(alpha_mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  // The surface is flushed before its memory is written directly and marked dirty afterwards, as
  // cairo requires for direct pixel access.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; y++) {
    const RGBA* src = img[y];
    unsigned char* row = data + std::int64_t(y) * stride;
    if (alpha_mask) {
      for (int x = 0; x < w; x++)
        row[x] = src[x].a;
      continue;
    }
    auto* out = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < w; x++) {
      RGBA p = src[x];
      std::uint32_t a = p.a;
      if (a == 255) {
        out[x] = 0xFF000000u | (std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b;
        continue;
      }
      // Rounded premultiply: red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      out[x] = (a << 24) | (pm(p.r) << 16) | (pm(p.g) << 8) | pm(p.b);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

Image CairoSurfaceToImage(cairo_surface_t* s) {
  if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE)
    return Image();
  cairo_format_t format = cairo_image_surface_get_format(s);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
    return Image();
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  ImageBuffer b(w, h);
  if (b.IsEmpty())
    return Image();
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; y++) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(data + std::int64_t(y) * stride);
    RGBA* out = b[y];
    for (int x = 0; x < w; x++) {
      std::uint32_t v = in[x];
      std::uint32_t a = format == CAIRO_FORMAT_RGB24 ? 255 : v >> 24;
      if (a == 255) { // most pixels of a page: nothing to divide
        out[x] = RGBA{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), 255};
        continue;
      }
      // Undoes premultiplication with rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199. A
      // channel above its alpha clamps to 255, and a fully transparent pixel becomes 0.
      auto un = [a](std::uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
      out[x] = RGBA{std::uint8_t(un((v >> 16) & 255)), std::uint8_t(un((v >> 8) & 255)),
                    std::uint8_t(un(v & 255)), std::uint8_t(a)};
    }
  }
  return Image(std::move(b));
}

CairoDraw::CairoDraw(cairo_t* cr, Size page, unsigned info) : CairoDraw(page, info) {
  Attach(cairo_reference(cr));
}

CairoDraw::CairoDraw(Size page, unsigned info)
    : page_(page), info_(info), clip_(page), text_(std::make_unique<TextBuffers>()) {
  // Read once, so a later change of the system text colour does not reach this target.
  default_ink_ = STextColor();
}

void CairoDraw::Attach(cairo_t* cr) {
  cr_ = cr;
  SetNoHinting(cr_);
}

CairoDraw::~CairoDraw() {
  for (CachedSurface& c : surfaces_)
    cairo_surface_destroy(c.surface);
  if (cr_) {
    // Open saves are restored before the reference is dropped, so a context shared with the caller
    // is left at the save depth it came with.
    ResetState();
    cairo_destroy(cr_);
  }
}

void CairoDraw::SetPaintingArea(const Rect& r) { clip_ = r & Rect(page_); }

void CairoDraw::ResetState() {
  while (!stack_.empty())
    EndOp();
}

void CairoDraw::BeginOp() {
  // stack_ and cairo's save stack move together; each Offset, Clip and Clipoff opens one level
  // that a single EndOp closes.
  stack_.push_back(State{offset_, clip_});
  cairo_save(cr_);
}

void CairoDraw::EndOp() {
  if (stack_.empty())
    return; // an unpaired End changes nothing
  offset_ = stack_.back().offset;
  clip_ = stack_.back().clip;
  stack_.pop_back();
  cairo_restore(cr_);
}

void CairoDraw::OffsetOp(Point p) {
  BeginOp();
  offset_ += p;
  cairo_translate(cr_, p.x, p.y);
}

bool CairoDraw::ClipOp(const Rect& r) {
  BeginOp();
  Rect q = r;
  q.Normalize();
  // clip_ is kept in page coordinates, so the rectangle is moved by the offset, while cairo
  // receives it in its already translated coordinates.
  clip_ = clip_ & q.Offseted(offset_);
  cairo_rectangle(cr_, q.left, q.top, q.Width(), q.Height());
  cairo_clip(cr_);
  return !clip_.IsEmpty();
}

bool CairoDraw::ClipoffOp(const Rect& r) {
  bool visible = ClipOp(r);
  // Shares the level pushed by ClipOp, so one EndOp undoes both the clip and the move.
  offset_ += r.TopLeft();
  cairo_translate(cr_, r.left, r.top);
  return visible;
}

bool CairoDraw::IsPaintingOp(const Rect& r) const { return r.Offseted(offset_).Intersects(clip_); }

Color CairoDraw::Resolve(Color c) const {
  // InvertColor gets here only when it is not painted as an inversion, and becomes light grey;
  // other special values fall back to the text colour.
  if (c == DefaultInk())
    return default_ink_;
  if (c == InvertColor())
    return LtGray();
  if (c.IsSpecial())
    return STextColor();
  return c;
}

void CairoDraw::SetColor(Color c) {
  c = Resolve(c);
  cairo_set_source_rgb(cr_, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0);
}

void CairoDraw::DrawRectOp(int x, int y, int cx, int cy, Color color) {
  if (color == InvertColor() && can_invert_) {
    cairo_save(cr_);
    // Difference with white turns each channel into 255 minus what lies below; save and restore
    // keep the operator from reaching later drawing.
    cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_rectangle(cr_, x, y, cx, cy);
    cairo_fill(cr_);
    cairo_restore(cr_);
    return;
  }
  SetColor(color);
  cairo_rectangle(cr_, x, y, cx, cy);
  cairo_fill(cr_);
}

cairo_surface_t* CairoDraw::GetSurface(const Image& img, bool mask) {
  std::uint64_t serial = img.GetSerialId();
  for (auto it = surfaces_.begin(); it != surfaces_.end(); ++it)
    if (it->serial == serial && it->mask == mask) {
      // A hit moves to the front, so the back is always the least recently used.
      surfaces_.splice(surfaces_.begin(), surfaces_, it);
      return surfaces_.front().surface;
    }
  cairo_surface_t* s = ImageToCairoSurface(img, mask);
  if (!s)
    return nullptr;
  std::int64_t bytes = img.GetLength() * (mask ? 1 : 4);
  surfaces_.push_front(CachedSurface{serial, mask, s, bytes});
  surface_bytes_ += bytes;
  // The surface just added is never evicted, so an image above the byte limit still draws; the
  // pointer stays owned by the cache and lasts only until a later call evicts it.
  while (surfaces_.size() > 1 &&
         (int(surfaces_.size()) > kMaxCachedSurfaces || surface_bytes_ > kMaxCachedBytes)) {
    surface_bytes_ -= surfaces_.back().bytes;
    cairo_surface_destroy(surfaces_.back().surface);
    surfaces_.pop_back();
  }
  return s;
}

void CairoDraw::DrawImageOp(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color) {
  bool tint = !IsNull(color);
  cairo_surface_t* s = GetSurface(img, tint);
  if (!s || src.IsEmpty())
    return;
  cairo_save(cr_);
  cairo_rectangle(cr_, x, y, cx, cy);
  cairo_clip(cr_);
  cairo_translate(cr_, x, y);
  // Maps src onto the destination: a 16 by 16 src at cx = cy = 32 scales by 2, and the offset of
  // minus src's corner puts that corner at x, y.
  cairo_scale(cr_, double(cx) / src.Width(), double(cy) / src.Height());
  if (tint) {
    SetColor(color);
    cairo_mask_surface(cr_, s, -src.left, -src.top);
  } else {
    cairo_set_source_surface(cr_, s, -src.left, -src.top);
    // Padded so that the edges of a scaled picture stay sharp.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_paint(cr_);
  }
  cairo_restore(cr_);
}

void CairoDraw::DrawLineOp(int x1, int y1, int x2, int y2, int width, Color color) {
  SetColor(color);
  // Odd widths sit on pixel centres so that axis-parallel lines stay sharp.
  double h = (width & 1) ? 0.5 : 0.0;
  // A horizontal line moves only down half a pixel, a vertical one only right, a slanted one both:
  // width 1 from (0, 5) to (10, 5) strokes at y 5.5 and covers row 5 exactly.
  double hx = x1 == x2 || y1 != y2 ? h : 0.0;
  double hy = y1 == y2 || x1 != x2 ? h : 0.0;
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr_, x1 + hx, y1 + hy);
  cairo_line_to(cr_, x2 + hx, y2 + hy);
  cairo_stroke(cr_);
}

void CairoDraw::DrawPolygonOp(const Point* points, int count, Color fill, int width, Color outline) {
  cairo_new_path(cr_);
  for (int i = 0; i < count; i++)
    cairo_line_to(cr_, points[i].x, points[i].y);
  cairo_close_path(cr_);
  if (!IsNull(fill)) {
    SetColor(fill);
    if (width > 0 && !IsNull(outline))
      cairo_fill_preserve(cr_);
    else
      cairo_fill(cr_);
  }
  if (width > 0 && !IsNull(outline)) {
    SetColor(outline);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr_);
  }
  cairo_new_path(cr_);
}

void CairoDraw::DrawEllipseOp(const Rect& r, Color fill, int pen, Color pencolor) {
  auto path = [&](double inset) {
    double w = r.Width() - 2 * inset, h = r.Height() - 2 * inset;
    if (w <= 0 || h <= 0)
      return false;
    cairo_save(cr_);
    cairo_translate(cr_, r.left + inset + w / 2, r.top + inset + h / 2);
    cairo_scale(cr_, w / 2, h / 2);
    cairo_new_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * 3.14159265358979323846);
    // The path keeps its scaled shape, but restoring first means the stroke width is applied
    // unscaled, so the pen is equally thick all round.
    cairo_restore(cr_);
    return true;
  };
  if (!IsNull(fill) && path(0)) {
    SetColor(fill);
    cairo_fill(cr_);
  }
  // Inset by half the pen so the stroke stays within r: a 10 by 10 rect with pen 2 gets an 8 by 8
  // path whose stroke spans 0 to 10.
  if (pen > 0 && !IsNull(pencolor) && path(pen / 2.0)) {
    SetColor(pencolor);
    cairo_set_line_width(cr_, pen);
    cairo_stroke(cr_);
  }
}

void CairoDraw::DrawTextOp(int x, int y, const char32_t* text, int count, Font font, Color ink,
                           const int* dx) {
  int h = font.GetHeight();
  TextBuffers& b = *text_;
  font_engine::ResolveGlyphs(font, text, count, b.glyphs);
  double baseline = y + font.GetAscent();
  SetColor(ink);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, font.GetWidth() > 0 ? font.GetWidth() : h, h);
  std::int64_t px = x;
  int i = 0;
  while (i < count) {
    // Each pass takes the longest run of consecutive glyphs sharing one face and shows it in a
    // single call.
    cairo_font_face_t* face = b.glyphs[i].face;
    b.run.clear();
    b.clusters.clear();
    b.utf8.clear();
    for (; i < count && b.glyphs[i].face == face; i++) {
      // Spaces, control characters and glyphs with no face add no glyph but still advance the pen.
      if (face && text[i] > 32) {
        b.run.push_back(cairo_glyph_t{b.glyphs[i].index, double(px), baseline});
        std::size_t before = b.utf8.size();
        b.utf8 += ToUtf8(text[i]); // at most 4 bytes: no allocation
        b.clusters.push_back(cairo_text_cluster_t{int(b.utf8.size() - before), 1});
      }
      px += dx ? dx[i] : b.glyphs[i].advance;
    }
    if (!b.run.empty()) {
      cairo_set_font_face(cr_, face);
      cairo_set_font_matrix(cr_, &m);
      // With the text and its clusters a PDF keeps the characters for search and copy.
      cairo_show_text_glyphs(cr_, b.utf8.data(), int(b.utf8.size()), b.run.data(), int(b.run.size()),
                             b.clusters.data(), int(b.clusters.size()), cairo_text_cluster_flags_t(0));
    }
  }
  if (font.IsUnderline() || font.IsStrikeout()) {
    font_engine::Decoration d = font_engine::GetDecoration(font);
    // The bands run from x to where the pen stopped, filled with the ink set above, which showing
    // glyphs leaves as the source.
    double width = double(px - x);
    if (font.IsUnderline()) {
      cairo_rectangle(cr_, x, baseline + d.underline_offset, width, d.underline_thickness);
      cairo_fill(cr_);
    }
    if (font.IsStrikeout()) {
      cairo_rectangle(cr_, x, baseline + d.strikeout_offset, width, d.strikeout_thickness);
      cairo_fill(cr_);
    }
  }
}

} // namespace quibo
