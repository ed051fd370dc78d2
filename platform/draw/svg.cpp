/*
 * Tests whether bytes are SVG text by walking the XML prologue, then hands them to librsvg to
 * measure or render. Open refuses empty, oversized or non-SVG text and sets 96 dpi on the handle
 * it returns. GetSvgBoundingBox tries the pixel size librsvg reports, then the viewBox, then the
 * ink extents of a layout. RenderSvgImage and PaintSvg both draw through Render, which scales a
 * measured box onto the target size. Every public call opens its own handle and releases it before
 * returning.
 */
#include "platform/draw/svg.h"

#include <cctype>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "platform/core/text.h"
#include "platform/draw/cairo_draw.h"

namespace quibo {

namespace {

// Text much larger than any picture the editor holds is refused before parsing.
constexpr std::size_t kMaxSvgBytes = std::size_t(64) << 20;

RsvgHandle* Open(std::string_view svg) {
  // Empty text, text over 64 MiB (64 << 20 bytes) and text whose first element is not svg return
  // nullptr without reaching librsvg.
  if (svg.empty() || svg.size() > kMaxSvgBytes || !IsSvgText(svg))
    return nullptr;
  GError* error = nullptr;
  // No base file: references to other files cannot be resolved, so none are read.
  RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  // The error's message is not kept; callers see only whether a handle came back.
  if (error)
    g_error_free(error);
  // At 96 dpi the pixel sizes read later equal user units at 96 per inch, as the header states.
  if (h)
    rsvg_handle_set_dpi(h, 96);
  return h;
}

// Returns the first non-space index at or after at, or s.size() when only white space remains.
std::size_t SkipSpace(std::string_view s, std::size_t at) {
  while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at])))
    at++;
  return at;
}

} // namespace

bool IsSvgText(std::string_view s) {
  std::size_t at = 0;
  if (s.starts_with(kUtf8ByteOrderMark))
    at = kUtf8ByteOrderMark.size();
  // Only the prologue is walked, and only so far.
  for (int guard = 0; guard < 1000; guard++) {
    at = SkipSpace(s, at);
    // Anything but markup before the first element, or running out of text, means not SVG.
    if (at >= s.size() || s[at] != '<')
      return false;
    std::string_view rest = s.substr(at);
    std::size_t end;
    // Each branch sets end just past its construct, relative to rest, or npos when it never
    // closes: for "<!-- a -->", "-->" is found at 7, so end is 10.
    if (rest.substr(0, 4) == "<!--")
      end = rest.find("-->", 4), end = end == std::string_view::npos ? end : end + 3;
    else if (rest.substr(0, 2) == "<?")
      end = rest.find("?>", 2), end = end == std::string_view::npos ? end : end + 2;
    else if (rest.substr(0, 9) == "<!DOCTYPE") {
      // An internal subset in brackets may hold '>' characters.
      std::size_t bracket = rest.find('[');
      std::size_t close = rest.find('>');
      // Only a '[' before the first '>' opens an internal subset; the DOCTYPE then ends at the
      // first '>' after the first ']'.
      if (bracket != std::string_view::npos && bracket < close) {
        end = rest.find("]", bracket);
        end = end == std::string_view::npos ? end : rest.find('>', end);
      } else {
        end = close;
      }
      end = end == std::string_view::npos ? end : end + 1;
    } else {
      // Anything else is the first element, whose name runs up to white space, '>' or '/'.
      std::size_t name_end = 1;
      while (name_end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[name_end])) &&
             rest[name_end] != '>' && rest[name_end] != '/')
        name_end++;
      std::string_view name = rest.substr(1, name_end - 1);
      // A prefix such as svg:svg is dropped, so any prefix matches; no namespace URI is looked at.
      std::size_t colon = name.find(':');
      if (colon != std::string_view::npos)
        name = name.substr(colon + 1);
      return name == "svg";
    }
    if (end == std::string_view::npos)
      return false;
    at += end;
  }
  return false;
}

Rectf GetSvgBoundingBox(std::string_view svg) {
  RsvgHandle* h = Open(svg);
  if (!h)
    return Rectf();
  Rectf box;
  gdouble w = 0, hh = 0;
  // The reported pixel size is used only when both width and height are positive.
  if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh) && w > 0 && hh > 0) {
    box = Rectf{0, 0, w, hh};
  } else {
    gboolean has_w, has_h, has_vb;
    RsvgLength lw, lh;
    RsvgRectangle vb;
    rsvg_handle_get_intrinsic_dimensions(h, &has_w, &lw, &has_h, &lh, &has_vb, &vb);
    // The viewBox's size is placed at the origin; its own x and y are not used.
    if (has_vb && vb.width > 0 && vb.height > 0) {
      box = Rectf{0, 0, vb.width, vb.height};
    } else {
      RsvgRectangle ink, logical;
      GError* error = nullptr;
      // The ink extents are taken from a layout in a 1000 by 1000 viewport; if that fails, box
      // stays all zeros.
      RsvgRectangle viewport{0, 0, 1000, 1000};
      if (rsvg_handle_get_geometry_for_layer(h, nullptr, &viewport, &ink, &logical, &error))
        box = Rectf{ink.x, ink.y, ink.x + ink.width, ink.y + ink.height};
      if (error)
        g_error_free(error);
    }
  }
  g_object_unref(h);
  return box;
}

namespace {

// Renders the opened picture: at its own box scaled apart in each direction onto cx x cy
// where box has a size, else into that viewport.
bool Render(RsvgHandle* h, cairo_t* cr, const Rectf& box, double cx, double cy) {
  RsvgRectangle viewport{0, 0, cx, cy};
  // The save and restore keep the scale from reaching the caller's context, which PaintSvg passes
  // in.
  cairo_save(cr);
  if (box.Width() > 0 && box.Height() > 0) {
    // For example, a 100 by 50 box painted onto 200 by 200 scales by 2 across and 4 down.
    cairo_scale(cr, cx / box.Width(), cy / box.Height());
    viewport = RsvgRectangle{0, 0, box.Width(), box.Height()};
  }
  GError* error = nullptr;
  bool ok = rsvg_handle_render_document(h, cr, &viewport, &error);
  if (error)
    g_error_free(error);
  cairo_restore(cr);
  return ok;
}

} // namespace

Image RenderSvgImage(std::string_view svg, Size sz, SvgFit fit) {
  // Sizes over the image limits are refused before any parsing.
  if (!IsImageSizeAllowed(sz.cx, sz.cy))
    return Image();
  // Only kFill measures the box; kKeepAspect passes an empty box, so Render lays the document out
  // in a viewport of the image's own size.
  Rectf box = fit == SvgFit::kFill ? GetSvgBoundingBox(svg) : Rectf();
  RsvgHandle* h = Open(svg);
  if (!h)
    return Image();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sz.cx, sz.cy);
  cairo_t* cr = cairo_create(s);
  bool ok = Render(h, cr, box, sz.cx, sz.cy);
  cairo_destroy(cr);
  // A failed render yields an empty image, not a partly drawn one.
  Image img = ok ? CairoSurfaceToImage(s) : Image();
  cairo_surface_destroy(s);
  g_object_unref(h);
  return img;
}

bool PaintSvg(std::string_view svg, cairo_t* cr, double cx, double cy) {
  Rectf box = GetSvgBoundingBox(svg);
  // PaintSvg always stretches, so a picture without a positive box is refused before the second
  // open.
  if (!(box.Width() > 0 && box.Height() > 0))
    return false;
  RsvgHandle* h = Open(svg);
  if (!h)
    return false;
  bool ok = Render(h, cr, box, cx, cy);
  g_object_unref(h);
  return ok;
}

} // namespace quibo
