// SfntFont: what a PDF needs of a TrueType or OpenType font file: its metrics and
// PostScript name, the advance of each glyph, and the bytes to embed (for TrueType
// outlines a subset that keeps the glyph ids, the glyphs not used left empty; for CFF
// outlines the whole font). The file is outside input: every read is bounds-checked and
// a damaged file is refused (Open gives false), never read past its end.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/text.h"
#include "platform/draw/font_file_bytes.h"

namespace quibo::pdf {

class SfntFont {
 public:
  enum Outlines { TRUETYPE, CFF };

  // data is the whole file; index picks the font of a collection. False when the bytes
  // are not a font this can embed (the object is then left empty).
  bool Open(String data, int index);
  bool Open(std::shared_ptr<const FontFileBytes> file, int index);

  Outlines GetOutlines() const { return outlines_; }
  int GetUnitsPerEm() const { return upem_; }
  int GetGlyphCount() const { return glyph_count_; }
  // Font bounding box, ascender, descender (negative), cap height, in font units.
  int GetXMin() const { return x_min_; }
  int GetYMin() const { return y_min_; }
  int GetXMax() const { return x_max_; }
  int GetYMax() const { return y_max_; }
  int GetAscent() const { return ascent_; }
  int GetDescent() const { return descent_; }
  int GetCapHeight() const { return cap_height_; }
  double GetItalicAngle() const { return italic_angle_; }
  bool IsFixedPitch() const { return fixed_pitch_; }
  // The PostScript name with only the characters a PDF name takes; may be empty.
  const String& GetPostScriptName() const { return ps_name_; }
  // Advance width of a glyph in font units (0 for an id out of range).
  int GetAdvance(unsigned glyph) const;

  // TrueType outlines: a standalone font keeping every glyph id, where the glyphs not in
  // used (and not parts of used composites) have no outline. Only the tables a PDF
  // reader draws with are kept.
  String SubsetTrueType(const std::vector<bool>& used) const;
  // A subset of the glyphs (ids, with what they are made of) by HarfBuzz's subsetter, with
  // only the tables a PDF reader draws with. keep_ids keeps every glyph's id; otherwise
  // new_id[g] gets each glyph's id in the subset (0 for those left out). Empty when the
  // subsetter refuses the font.
  String Subset(const std::vector<unsigned>& glyphs, bool keep_ids, std::vector<unsigned>& new_id) const;
  // The bytes of a table (empty when the font has none).
  std::string_view GetTable(std::string_view tag) const { return Bytes(Find(tag)); }
  // The font as a standalone file with all its tables (a member of a collection is cut
  // out of it).
  String WholeFont() const;

 private:
  struct Table {
    std::uint32_t tag = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };
  const Table* Find(std::string_view tag) const;
  std::string_view Bytes(const Table* t) const;
  bool GlyphRange(unsigned glyph, std::uint32_t& start, std::uint32_t& end) const;
  static String Assemble(std::vector<std::pair<std::uint32_t, String>> tables);

  std::shared_ptr<const FontFileBytes> file_;
  std::string_view data_; // the file's bytes
  int index_ = 0;
  std::vector<Table> tables_;
  Outlines outlines_ = TRUETYPE;
  int upem_ = 1000;
  int glyph_count_ = 0;
  int x_min_ = 0, y_min_ = 0, x_max_ = 0, y_max_ = 0;
  int ascent_ = 0, descent_ = 0, cap_height_ = 0;
  double italic_angle_ = 0;
  bool fixed_pitch_ = false;
  bool long_loca_ = false;
  int metric_count_ = 0; // hhea's numberOfHMetrics
  String ps_name_;
};

} // namespace quibo::pdf
