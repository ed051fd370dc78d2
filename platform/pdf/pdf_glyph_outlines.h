// GlyphOutlines: glyphs of any scalable font FreeType reads, as PDF path operators in
// 1/1000 em units, for fonts the PDF cannot embed as they are: they go into the
// document as Type 3 fonts drawn from these outlines. For a Type 1 font, which is
// embedded as it is, the glyph names and metrics its PDF font needs.
#pragma once

#include <memory>

#include "platform/core/text.h"

namespace quibo::pdf {

class GlyphOutlines {
 public:
  // Opens the font; IsOpen is false when FreeType cannot read it or it has no outlines.
  GlyphOutlines(const String& path, int index);
  ~GlyphOutlines();
  GlyphOutlines(const GlyphOutlines&) = delete;
  GlyphOutlines& operator=(const GlyphOutlines&) = delete;

  bool IsOpen() const;
  // A colour font (bitmaps or layers), whose glyphs are drawn as pictures.
  bool IsColor() const;
  int GetGlyphCount() const;
  // The font's bounding box in 1/1000 em: left, bottom, right, top.
  void GetBox(int box[4]) const;
  // A Type 1 font (binary or hexadecimal form).
  bool IsType1() const;
  // The glyph's name in the font; empty when it has none.
  String GlyphName(unsigned glyph) const;
  // What a font descriptor says of the face; lengths in 1/1000 em.
  struct Metrics {
    String ps_name; // with only the characters a PDF name takes; may be empty
    int ascent = 0, descent = 0, cap_height = 0;
    double italic_angle = 0;
    bool fixed_pitch = false;
  };
  Metrics GetMetrics() const;
  // The glyph procedure of a Type 3 font: the advance and box ("d1"), then the outline
  // filled. An empty procedure for a glyph that does not load.
  String GlyphProcedure(unsigned glyph) const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
};

} // namespace quibo::pdf
