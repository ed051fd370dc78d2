// Fonts of a PDF. EmbeddedFont: one font file as the PDF carries it: the font program (a
// TrueType subset keeping the glyph ids, or a CFF-based OpenType font whole), its
// descriptor, and a ToUnicode map from the characters drawn. SizedFont: a font resource
// of it at one size: a Type 0 font with Identity-H encoding over a CID font whose CIDs
// are the glyph ids, with the widths the layout gave the glyphs at that size. As the
// layout places glyphs on whole dots, those widths put text where the layout did with
// hardly any positioning in the content.
//
// Glyphs are noted as text is drawn; the objects are written once at the end, when the
// subset is known.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/text.h"
#include "platform/draw/pdf_font_file.h"
#include "platform/draw/pdf_writer.h"

namespace quibo::pdf {

struct EmbeddedFont {
  // Reads the font file; ok stays false when it cannot be read or embedded.
  EmbeddedFont(const String& path, int index);

  bool Has(unsigned g) const { return g < unicode_.size(); }
  // Notes glyph g as drawn for character c.
  void Use(unsigned g, char32_t c) {
    if (!unicode_[g])
      unicode_[g] = c ? c : kReplacementChar;
  }
  // Writes the program, descriptor and ToUnicode map; seq makes the subset's name tag.
  void Write(Writer& w, int seq);

  bool ok = false;
  bool synth_bold = false, synth_oblique = false;
  // Set by Write.
  String name;
  int descriptor = 0, to_unicode = 0;
  bool cff = false;

 private:
  String ToUnicodeMap() const;

  SfntFont file_;
  std::vector<char32_t> unicode_; // 0 while the glyph is not used
};

struct SizedFont {
  SizedFont(EmbeddedFont* f, int id, int size) : font(f), id(id), size(size) {}
  // The width the PDF gives glyph g, in thousandths of its 1/1000 em units, from the
  // glyph's advance in dots (the first one given for it).
  std::int64_t Width(unsigned g, int advance) {
    if (g >= widths.size())
      widths.resize(g + 1, -1);
    if (widths[g] < 0)
      widths[g] = std::llround(advance * 1e6 / size);
    return widths[g];
  }
  // Writes the Type 0 font and its CID font; the EmbeddedFont is written already.
  void Write(Writer& w) const;

  EmbeddedFont* font;
  int id;                           // the Type 0 font object
  int size;                         // the em in dots along the line (the font's width, or its height)
  std::vector<std::int64_t> widths; // -1 while the glyph is not used
};

} // namespace quibo::pdf
