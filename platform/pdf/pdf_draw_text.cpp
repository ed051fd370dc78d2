// PdfDraw's text: glyphs of the embedded fonts, synthesised bold and oblique, colour
// glyphs as pictures.
#include "platform/pdf/pdf_draw.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include <cairo.h>

#include "platform/draw/cairo_draw.h"
#include "platform/draw/font_engine.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_font.h"

namespace quibo {

namespace {

// Slant of synthesised oblique text, as x shift per unit of height.
constexpr double kObliqueSlant = 0.2;
// Synthesised bold: outlines stroked with this fraction of the em besides being filled.
constexpr double kBoldStroke = 1.0 / 24;
// Colour glyphs are drawn as pictures up to this height in dots (two inches).
constexpr int kMaxColorGlyph = 1200;

// Bytes of a literal string that need a backslash: the parentheses, the backslash, and
// CR, which a reader would take for a line end.
constexpr bool NeedsEscape(unsigned b) { return b == '(' || b == ')' || b == '\\' || b == '\r'; }

// A glyph id as the two bytes of a literal string (a simple font's code as one).
void PutGlyph(String& out, unsigned gid, bool one_byte) {
  char buf[4];
  int n = 0;
  for (unsigned b : {(gid >> 8) & 255, gid & 255}) {
    if (one_byte) {
      one_byte = false;
      continue;
    }
    if (NeedsEscape(b)) {
      buf[n++] = '\\';
      b = b == '\r' ? 'r' : b;
    }
    buf[n++] = char(b);
  }
  out.append(buf, std::size_t(n));
}

} // namespace

pdf::EmbeddedFont* PdfDraw::GetFont(cairo_font_face_t* face) {
  if (face == last_face_)
    return last_font_;
  pdf::EmbeddedFont* font = nullptr;
  auto it = font_by_face_.find(face);
  if (it != font_by_face_.end()) {
    font = it->second;
  } else {
    font_engine::FaceSource source;
    if (font_engine::GetFaceSource(face, source)) {
      String key = source.path + '\n' + AsString(source.index) + (source.synth_bold ? "b" : "") +
                   (source.synth_oblique ? "i" : "");
      std::lock_guard lock(doc_.mutex);
      auto& slot = doc_.fonts[key];
      if (!slot) {
        slot = std::make_unique<pdf::EmbeddedFont>(source.path, source.index);
        slot->synth_bold = source.synth_bold;
        slot->synth_oblique = source.synth_oblique;
      }
      font = slot->ok ? slot.get() : nullptr;
    }
    font_by_face_[face] = font;
  }
  last_face_ = face;
  last_font_ = font;
  return font;
}

pdf::SizedFont* PdfDraw::GetSized(pdf::EmbeddedFont* font, int size, int page) {
  if (last_sized_ && last_sized_->font == font && last_sized_->size == size && last_sized_->page == page)
    return last_sized_;
  std::lock_guard lock(doc_.mutex);
  auto& slot = doc_.sized[{font, size, page}];
  if (!slot)
    slot = std::make_unique<pdf::SizedFont>(font, size, page);
  last_sized_ = slot.get();
  return last_sized_;
}

bool PdfDraw::UseGlyph(pdf::EmbeddedFont* f, LocalGlyphs* local, unsigned g, char32_t c) {
  if (!local)
    return f->Use(g, c);
  if (g == 0)
    return false;
  std::vector<char32_t>& u = local->unicode;
  if (u.empty())
    u.assign(f->GetGlyphCount(), 0);
  if (!u[g]) {
    u[g] = c ? c : kReplacementChar;
    local->used.push_back(g);
  }
  return u[g] == c;
}

std::int64_t PdfDraw::GlyphWidth(pdf::SizedFont* sf, LocalGlyphs* local, unsigned g, int advance) {
  if (!local)
    return sf->Width(g, advance);
  std::vector<std::int64_t>& w = local->widths;
  if (g >= w.size())
    w.resize(g + 1, -1);
  if (w[g] < 0) {
    w[g] = sf->WidthOf(advance);
    local->used.push_back(g);
  }
  return w[g];
}

void PdfDraw::DrawTextOp(int x, int y, const char32_t* text, int count, Font font, Color ink, const int* dx) {
  int h = font.GetHeight();
  if (!Ready() || count <= 0 || h <= 0 || IsNull(ink))
    return;
  font_engine::ResolveGlyphs(font, text, count, glyphs_);
  x += offset_.x;
  y += offset_.y;
  int baseline = y + font.GetAscent();
  int em = font.GetWidth() > 0 ? font.GetWidth() : h; // along the line
  // Dots per thousandth of a width unit (1/1000 em) along the line.
  double unit = em / 1e6;
  SetFill(ink);
  std::int64_t px = x;
  pdf::SizedFont* seg = nullptr;     // the font of the TJ being written
  double cur = 0;                    // where the reader puts the next glyph of it
  cairo_font_face_t* face = nullptr; // of the glyph before, with its fonts
  pdf::EmbeddedFont* f = nullptr;
  pdf::SizedFont* sf = nullptr;
  // A worker's notes of the font and sized font, which the pages before may contradict.
  LocalGlyphs* local_f = nullptr;
  LocalGlyphs* local_sf = nullptr;
  struct Picture {
    std::int64_t x;
    const font_engine::Glyph* glyph;
  };
  std::vector<Picture> pictures; // colour glyphs, drawn once the text is written
  auto close_segment = [&] {
    if (seg)
      content_ += ")]TJ\n";
    seg = nullptr;
  };
  for (int i = 0; i < count; i++) {
    const font_engine::Glyph& g = glyphs_[i];
    std::int64_t next = px + (dx ? dx[i] : g.advance);
    // Control characters are gaps; a space is drawn, so that copied text keeps it.
    if (!g.face || text[i] < 32 || (text[i] == 32 && g.index == 0)) {
      px = next;
      continue;
    }
    if (g.face != face) {
      face = g.face;
      f = GetFont(face);
      sf = f && !f->simple ? GetSized(f, em, 0) : nullptr;
      local_f = worker_ && f ? &local_[f] : nullptr;
      local_sf = worker_ && sf ? &local_[sf] : nullptr;
      if (local_f)
        local_f->font = f;
      if (local_sf)
        local_sf->sized = sf;
    }
    if (!f || !f->Has(g.index)) {
      px = next;
      continue;
    }
    unsigned key = g.index; // what the string holds: the glyph id, or a simple font's code
    if (f->simple) {
      if (worker_) { // its codes are given out in page order
        out_->redo = true;
        px = next;
        continue;
      }
      int code = f->Code(g.index);
      if (code < 0) {
        px = next;
        continue;
      }
      sf = GetSized(f, em, code >> 8);
      key = unsigned(code & 255);
    }
    // A character the font's Unicode map cannot give back is shown in a span of its own
    // that says which it is.
    bool exact = UseGlyph(f, local_f, g.index, text[i]);
    if (!exact) {
      close_segment();
      BeginText();
      content_ += "/Span <</ActualText <FEFF";
      pdf::PutHex(content_, ToUtf16(text[i], true));
      content_ += ">>> BDC\n";
    }
    if (sf != seg) {
      close_segment();
      BeginText();
      int mode = f->synth_bold ? 2 : 0; // synthesised bold: outlines stroked as well
      if (f->synth_bold) {
        SetStroke(ink);
        SetLineWidth(h * kBoldStroke);
      }
      if (mode != gs_.render_mode) {
        gs_.render_mode = mode;
        pdf::PutInt(content_, mode);
        content_ += " Tr\n";
      }
      // Size 1, the text matrix scales: every number stays whole.
      if (gs_.font != sf) {
        gs_.font = sf;
        PutResource(sf, nullptr);
        content_ += " 1 Tf\n";
      }
      pdf::PutInt(content_, em);
      content_ += " 0 ";
      pdf::PutFixed(content_, f->synth_oblique ? kObliqueSlant * h : 0.0);
      content_ += ' ';
      pdf::PutInt(content_, -h);
      content_ += ' ';
      pdf::PutInt(content_, px);
      content_ += ' ';
      pdf::PutInt(content_, baseline);
      content_ += " Tm [(";
      seg = sf;
      cur = double(px);
    } else {
      // The widths are the layout's advances: an adjustment is needed where the caller
      // gave other advances (spaces, justified text) or the rounding of the widths has
      // added up to a thousandth.
      double off = cur - double(px);
      if (off >= unit / 2 || off <= -unit / 2) {
        std::int64_t adjust = std::llround(off / unit);
        content_ += ')';
        pdf::PutMillis(content_, adjust);
        content_ += '(';
        cur -= double(adjust) * unit;
      }
    }
    PutGlyph(content_, key, f->simple);
    if (f->color)
      pictures.push_back({px, &g});
    cur += double(GlyphWidth(sf, local_sf, key, g.advance)) * unit;
    px = next;
    if (!exact) {
      close_segment();
      content_ += "EMC\n";
    }
  }
  close_segment();
  for (const Picture& p : pictures) {
    const Image& img =
        ColorGlyph(p.glyph->face, p.glyph->index, em, h, p.glyph->advance, font.GetAscent(), font.GetCy());
    if (!img.IsEmpty()) {
      BeginOp();
      offset_ = Point();
      DrawImageOp(int(p.x), y, img.GetWidth(), img.GetHeight(), img, Rect(img.GetSize()), Null);
      EndOp();
    }
  }
  int width = int(px - x);
  if (font.IsUnderline() || font.IsStrikeout()) {
    EndText();
    font_engine::Decoration d = font_engine::GetDecoration(font);
    if (font.IsUnderline()) {
      PutRect(x, baseline + d.underline_offset, width, d.underline_thickness);
      content_ += " re f\n";
    }
    if (font.IsStrikeout()) {
      PutRect(x, baseline + d.strikeout_offset, width, d.strikeout_thickness);
      content_ += " re f\n";
    }
  }
  Touch(Rect(x, y, x + std::max(width, 1), y + font.GetCy()));
}

const Image& PdfDraw::ColorGlyph(cairo_font_face_t* face, unsigned glyph, int em, int h, int advance,
                                 int ascent, int cy) {
  auto key = std::make_tuple(face, glyph, em, h, advance);
  auto it = doc_.color_glyphs.find(key);
  if (it != doc_.color_glyphs.end())
    return it->second;
  Image& img = doc_.color_glyphs[key];
  if (advance <= 0 || cy <= 0 || advance > 4 * kMaxColorGlyph || cy > kMaxColorGlyph)
    return img;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, advance, cy);
  cairo_t* cr = cairo_create(s);
  cairo_set_font_face(cr, face);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, em, h);
  cairo_set_font_matrix(cr, &m);
  // Scaled to the layout's advance, so that the picture fills its place and no more.
  cairo_glyph_t g{glyph, 0, double(ascent)};
  cairo_text_extents_t e;
  cairo_glyph_extents(cr, &g, 1, &e);
  if (e.x_advance > advance) {
    double k = advance / e.x_advance;
    cairo_matrix_init_scale(&m, em * k, h * k);
    cairo_set_font_matrix(cr, &m);
  }
  cairo_show_glyphs(cr, &g, 1);
  cairo_destroy(cr);
  img = CairoSurfaceToImage(s);
  cairo_surface_destroy(s);
  return img;
}

} // namespace quibo
