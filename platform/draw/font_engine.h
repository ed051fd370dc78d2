// The font engine behind Font: the face list from fontconfig, faces opened with
// FreeType, the metrics cache and the per-character choice of glyph (with fallback
// through fontconfig for characters a face lacks). One process-wide instance guarded by
// one mutex. Internal to platform/draw: the cairo target asks it for the glyphs and the
// cairo font faces to draw with, so that drawing uses the measuring's fallback.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/font.h"

typedef struct _cairo_font_face cairo_font_face_t;

namespace quibo::font_engine {

// One glyph to draw: which cairo face (owned by the engine, alive until exit; null when
// no font at all is installed), its index in it and the advance the measuring gives.
struct Glyph {
  cairo_font_face_t* face = nullptr;
  unsigned index = 0;
  int advance = 0;
};

// The glyphs of text in font, one per character, with the same choice of face that
// GetWidth makes, into out (resized to count; a caller reuses it between runs).
void ResolveGlyphs(Font font, const char32_t* text, int count, std::vector<Glyph>& out);
inline std::vector<Glyph> ResolveGlyphs(Font font, const char32_t* text, int count) {
  std::vector<Glyph> out;
  ResolveGlyphs(font, text, count, out);
  return out;
}

// Underline and strikeout lines of a font: offset of the line's top below the baseline
// (negative above) and its thickness, at least 1.
struct Decoration {
  int underline_offset = 0;
  int underline_thickness = 1;
  int strikeout_offset = 0;
  int strikeout_thickness = 1;
};
Decoration GetDecoration(Font font);

// The font file behind a face ResolveGlyphs gave, and what is synthesised on drawing it,
// for targets that embed the font themselves. False for an unknown face.
struct FaceSource {
  String path;
  int index = 0;
  bool synth_bold = false;
  bool synth_oblique = false;
};
bool GetFaceSource(cairo_font_face_t* face, FaceSource& out);

} // namespace quibo::font_engine
