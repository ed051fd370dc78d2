/*
 * Opens a font with FreeType to draw its glyphs as PDF Type 3 glyph procedures and to give the
 * metrics, box and glyph names a simple font needs. The constructor creates a library and a face
 * held in Face, whose scale maps font units to the 1/1000 em of glyph space; the other methods
 * read through that face, and IsOpen tells whether it exists. GlyphProcedure loads a glyph
 * unscaled and unhinted, then turns its outline into path operators through the PathBuilder
 * callbacks, which track the current point so quadratic curves can become cubics.
 */
#include "platform/pdf/pdf_glyph_outlines.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_TYPE1_TABLES_H

#include "platform/pdf/pdf_writer.h"

#include <algorithm>
#include <cstring>

namespace quibo::pdf {

struct GlyphOutlines::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  double scale = 1; // font units to 1/1000 em
};

GlyphOutlines::GlyphOutlines(const String& path, int index) : face_(std::make_unique<Face>()) {
  if (FT_Init_FreeType(&face_->library) != 0) {
    face_->library = nullptr;
    return;
  }
  // On failure the face stays null, so IsOpen is false; the library is still freed by the
  // destructor.
  if (FT_New_Face(face_->library, path.c_str(), index, &face_->face) != 0) {
    face_->face = nullptr;
    return;
  }
  // Colour fonts of bitmaps have no outlines: their glyphs are drawn as pictures, and
  // their empty Type 3 glyphs carry the characters.
  bool color = FT_HAS_COLOR(face_->face);
  if (!color && (!FT_IS_SCALABLE(face_->face) || face_->face->units_per_EM == 0)) {
    FT_Done_Face(face_->face);
    face_->face = nullptr;
    return;
  }
  // A 2048-unit em, for example, gives a scale of 1000 / 2048 = 0.48828125.
  if (face_->face->units_per_EM != 0)
    face_->scale = 1000.0 / face_->face->units_per_EM;
}

// The face is released before the library it was made from.
GlyphOutlines::~GlyphOutlines() {
  if (face_->face)
    FT_Done_Face(face_->face);
  if (face_->library)
    FT_Done_FreeType(face_->library);
}

bool GlyphOutlines::IsOpen() const { return face_->face != nullptr; }

bool GlyphOutlines::IsColor() const { return IsOpen() && FT_HAS_COLOR(face_->face); }

int GlyphOutlines::GetGlyphCount() const { return IsOpen() ? int(face_->face->num_glyphs) : 0; }

void GlyphOutlines::GetBox(int box[4]) const {
  const FT_BBox& b = face_->face->bbox;
  if (b.xMin == b.xMax || b.yMin == b.yMax) {
    // A face of bitmaps: the box of an em, as readers place text lines by it.
    const int em[4] = {0, -200, 1000, 800};
    std::copy(em, em + 4, box);
    return;
  }
  double k = face_->scale;
  box[0] = int(b.xMin * k);
  box[1] = int(b.yMin * k);
  box[2] = int(b.xMax * k);
  box[3] = int(b.yMax * k);
}

bool GlyphOutlines::IsType1() const {
  const char* format = IsOpen() ? FT_Get_Font_Format(face_->face) : nullptr;
  return format && std::strcmp(format, "Type 1") == 0;
}

// Empty when the face has no glyph names, the id is out of range or FreeType cannot give the name.
String GlyphOutlines::GlyphName(unsigned glyph) const {
  char name[128] = {};
  if (!IsOpen() || !FT_HAS_GLYPH_NAMES(face_->face) || glyph >= unsigned(face_->face->num_glyphs) ||
      FT_Get_Glyph_Name(face_->face, glyph, name, sizeof name) != 0)
    return {};
  return name;
}

GlyphOutlines::Metrics GlyphOutlines::GetMetrics() const {
  Metrics m;
  FT_Face f = face_->face;
  if (!f)
    return m;
  double k = face_->scale;
  if (const char* name = FT_Get_Postscript_Name(f))
    for (; *name; name++)
      if ((*name >= '0' && *name <= '9') || (*name >= 'A' && *name <= 'Z') ||
          (*name >= 'a' && *name <= 'z') || *name == '-')
        m.ps_name += *name;
  m.ascent = int(f->ascender * k);
  m.descent = int(f->descender * k);
  m.cap_height = m.ascent;
  // The height of "H" where the font has one.
  FT_UInt h = FT_Get_Char_Index(f, 'H');
  // With FT_LOAD_NO_SCALE the box is in font units, which k then scales; a bitmap glyph or a
  // missing 'H' leaves the ascent.
  if (h && FT_Load_Glyph(f, h, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0 &&
      f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&f->glyph->outline, &box);
    if (box.yMax > 0)
      m.cap_height = int(box.yMax * k);
  }
  PS_FontInfoRec info;
  // Only PostScript faces give this record; for others the italic angle keeps the value Metrics
  // starts with.
  if (FT_Get_PS_Font_Info(f, &info) == 0) {
    m.italic_angle = double(info.italic_angle);
    m.fixed_pitch = info.is_fixed_pitch;
  } else {
    m.fixed_pitch = FT_IS_FIXED_WIDTH(f);
  }
  return m;
}

namespace {

struct PathBuilder {
  String* out;
  double k;
  FT_Vector last{};
  void Point(double x, double y) {
    PutFixed(*out, x * k);
    *out += ' ';
    PutFixed(*out, y * k);
  }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* p = static_cast<PathBuilder*>(user);
  p->Point(double(to->x), double(to->y));
  *p->out += " m\n";
  // The pen position is kept for ConicTo, which needs the curve's start point.
  p->last = *to;
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* p = static_cast<PathBuilder*>(user);
  p->Point(double(to->x), double(to->y));
  *p->out += " l\n";
  p->last = *to;
  return 0;
}

// A quadratic curve as the cubic that draws it.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* p = static_cast<PathBuilder*>(user);
  double x0 = double(p->last.x), y0 = double(p->last.y);
  double cx = double(control->x), cy = double(control->y);
  double x3 = double(to->x), y3 = double(to->y);
  // Each cubic control point lies two thirds of the way from an end point to the quadratic's
  // control: from (0,0) with control (300,300) to (600,0) they are (200,200) and (400,200).
  p->Point(x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0));
  *p->out += ' ';
  p->Point(x3 + 2.0 / 3 * (cx - x3), y3 + 2.0 / 3 * (cy - y3));
  *p->out += ' ';
  p->Point(x3, y3);
  *p->out += " c\n";
  p->last = *to;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* p = static_cast<PathBuilder*>(user);
  p->Point(double(c1->x), double(c1->y));
  *p->out += ' ';
  p->Point(double(c2->x), double(c2->y));
  *p->out += ' ';
  p->Point(double(to->x), double(to->y));
  *p->out += " c\n";
  p->last = *to;
  return 0;
}

} // namespace

// d1 sets the glyph's width and box, and forbids colour in the procedure; a glyph that cannot be
// loaded as an outline becomes an empty glyph of zero width.
String GlyphOutlines::GlyphProcedure(unsigned glyph) const {
  String out;
  FT_Face f = face_->face;
  if (!f || glyph >= unsigned(f->num_glyphs) ||
      FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      f->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return "0 0 0 0 0 0 d1\n";
  double k = face_->scale;
  FT_BBox box;
  FT_Outline_Get_CBox(&f->glyph->outline, &box);
  PutFixed(out, double(f->glyph->advance.x) * k);
  out += " 0 ";
  for (FT_Pos v : {box.xMin, box.yMin, box.xMax, box.yMax}) {
    PutFixed(out, double(v) * k);
    out += ' ';
  }
  out += "d1\n";
  // A glyph without contours, such as a space, keeps only its width and box.
  if (f->glyph->outline.n_contours == 0)
    return out;
  PathBuilder builder{&out, k};
  // Zero shift and delta pass FreeType's coordinates unchanged; scaling happens in Point.
  FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  FT_Outline_Decompose(&f->glyph->outline, &funcs, &builder);
  // The fill rule the outline asks for: TrueType outlines fill by winding, others may not.
  out += (f->glyph->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) ? "f*\n" : "f\n";
  return out;
}

} // namespace quibo::pdf
