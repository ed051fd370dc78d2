// Fonts of a PDF. EmbeddedFont: one font file as the PDF carries it: the font program (a
// subset made by HarfBuzz: TrueType with a map from the glyph ids, CFF as a CID-keyed
// program whose CIDs are the glyph ids), its descriptor, and a ToUnicode map from the
// characters drawn. SizedFont: a font resource of it at one size: a Type 0 font with
// Identity-H encoding over a CID font whose CIDs are the glyph ids, with the widths the
// layout gave the glyphs at that size. As the layout places glyphs on whole dots, those
// widths put text where the layout did with hardly any positioning in the content.
//
// A Type 1 font file goes in as it is, under simple fonts of one-byte codes given out in
// turn, 256 to a font ("page"), each page with an encoding naming its glyphs and a
// ToUnicode map. Any other font file goes in the same way as Type 3 fonts drawn from
// its outlines, each page with its glyph procedures.
//
// Glyphs are noted as text is drawn; the objects are written once at the end, when the
// subset is known.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/text.h"
#include "platform/pdf/pdf_font_file.h"
#include "platform/pdf/pdf_glyph_outlines.h"
#include "platform/pdf/pdf_type1.h"
#include "platform/pdf/pdf_writer.h"

namespace quibo::pdf {

struct EmbeddedFont {
  // Reads the font file; ok stays false when it can neither be embedded nor drawn from
  // its outlines (or as pictures, for a colour font).
  EmbeddedFont(const String& path, int index);
  ~EmbeddedFont();

  bool Has(unsigned g) const { return g < unicode_.size(); }
  std::size_t GetGlyphCount() const { return unicode_.size(); }
  // True when Use(g, c) would find the Unicode map agree (or free).
  bool Agrees(unsigned g, char32_t c) const { return g == 0 || !unicode_[g] || unicode_[g] == c; }
  // Notes glyph g as drawn for character c. False when the Unicode map cannot give c
  // back for it: the glyph stands for another character already, or it is the missing
  // glyph (which the map leaves out).
  bool Use(unsigned g, char32_t c) {
    if (g == 0) {
      notdef_used_ = true;
      return false;
    }
    if (!unicode_[g])
      unicode_[g] = c ? c : kReplacementChar;
    return unicode_[g] == c;
  }
  // Simple fonts only: the code of glyph g, given out when first asked (code / 256 is
  // the page); -1 when the page count would pass kMaxSimplePages.
  int Code(unsigned g);
  // Writes the program, descriptor and ToUnicode map (for simple fonts each page's
  // encoding and map, and a Type 3 font's glyph procedures); seq makes the subset's
  // name tag. Once; the font file is let go.
  void Write(Writer& w, int seq);

  bool ok = false;
  bool simple = false; // Type 1 or Type 3: one-byte codes by page
  bool type1 = false;
  bool color = false; // Type 3 of a colour font: its glyphs are drawn as pictures
  bool synth_bold = false, synth_oblique = false;
  // Set by Write.
  String name;
  int descriptor = 0, to_unicode = 0;
  int cid_to_gid = 0; // TrueType: the map from the content's glyph ids to the subset's
  bool cff = false;
  struct SimplePage {
    int char_procs = 0, encoding = 0, to_unicode = 0; // char_procs: Type 3 only
  };
  std::vector<SimplePage> pages;
  int box[4] = {}; // simple fonts: the font's box in 1/1000 em

 private:
  String ToUnicodeMap() const;
  String SimpleToUnicodeMap(std::size_t page) const;
  void WriteSimple(Writer& w, int seq);
  void WriteType1(Writer& w, int seq);

  SfntFont file_;
  std::unique_ptr<GlyphOutlines> outlines_; // simple fonts
  Type1Program type1_;
  std::vector<char32_t> unicode_; // 0 while the glyph is not used
  bool notdef_used_ = false;
  std::vector<int> code_of_;            // simple fonts: by glyph, -1 while it has none
  std::vector<unsigned> glyph_of_code_; // simple fonts
};

// Codes a simple font may give out: past that (a font of more than 16384 glyphs all in
// use), glyphs are left out.
constexpr int kMaxSimplePages = 64;

struct SizedFont {
  SizedFont(EmbeddedFont* f, int size, int page) : font(f), size(size), page(page) {}
  // The width of an advance in dots, in thousandths of 1/1000 em units.
  std::int64_t WidthOf(int advance) const { return std::llround(advance * 1e6 / size); }
  // The width the PDF gives glyph g (for a simple font the code within the page), in thousandths
  // of its 1/1000 em units, from the glyph's advance in dots (the first one given for it).
  std::int64_t Width(unsigned g, int advance) {
    Note(g, WidthOf(advance));
    return widths[g];
  }
  // Gives glyph g width w unless it has one.
  void Note(unsigned g, std::int64_t w) {
    if (g >= widths.size())
      widths.resize(g + 1, -1);
    if (widths[g] < 0)
      widths[g] = w;
  }
  // True when glyph g has no width yet or has w.
  bool Agrees(unsigned g, std::int64_t w) const {
    return g >= widths.size() || widths[g] < 0 || widths[g] == w;
  }
  // Writes the Type 0 font and its CID font, or the simple font; the EmbeddedFont is
  // written already.
  void Write(Writer& w) const;

  EmbeddedFont* font;
  int id = 0;                       // the Type 0 font object, given at its first page
  int size;                         // the em in dots along the line (the font's width, or its height)
  int page;                         // simple fonts: which 256 codes
  std::vector<std::int64_t> widths; // -1 while the glyph is not used
};

} // namespace quibo::pdf
