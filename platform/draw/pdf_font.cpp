/*
 * Prepares fonts for embedding in a PDF. EmbeddedFont loads a font file and records, for each
 * glyph used, the character it was drawn for. Its Write emits the font program (a CFF font whole,
 * otherwise a TrueType subset of the used glyphs), a font descriptor and a ToUnicode CMap built
 * from those characters. SizedFont::Write emits a CID font with a /W widths array and a Type 0
 * font over it, and uses the name, descriptor and to_unicode values that EmbeddedFont::Write sets,
 * so the EmbeddedFont must be written first.
 */
#include "platform/draw/pdf_font.h"

#include <cmath>

#include "platform/core/file.h"

namespace quibo::pdf {

namespace {

// Entries per bfchar block, the most a CMap block may hold.
constexpr int kMaxCMapBlock = 100;
// Font descriptor flags: the font uses characters outside the standard Latin set.
constexpr int kSymbolic = 4;
// PDF font descriptor flag values: FixedPitch is bit 1 (value 1) and Italic is bit 7 (value 64).
constexpr int kFixedPitch = 1;
constexpr int kItalic = 64;
// A plausible stem width: readers only use it to synthesise a missing font.
constexpr int kStemV = 80;

void PutHex4(String& out, unsigned v) {
  static const char kHex[] = "0123456789ABCDEF";
  // Writes the low 16 bits as four hex digits, most significant first; 0x1F becomes "001F".
  char b[4] = {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15], kHex[v & 15]};
  out.append(b, 4);
}

// The code point as UTF-16 hex digits.
void PutUtf16(String& out, char32_t c) {
  // Code points above U+10FFFF and surrogates are written as the replacement character.
  if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
    c = kReplacementChar;
  if (c < 0x10000) {
    PutHex4(out, unsigned(c));
    return;
  }
  // Characters above U+FFFF become a surrogate pair; for U+1F600, c becomes 0xF600, which gives
  // D83D then DE00.
  c -= 0x10000;
  PutHex4(out, unsigned(0xD800 + (c >> 10)));
  PutHex4(out, unsigned(0xDC00 + (c & 0x3FF)));
}

} // namespace

EmbeddedFont::EmbeddedFont(const String& path, int index) {
  std::optional<String> data = LoadFile(path);
  // When the file cannot be read or opened, unicode_ stays empty, so Has is false for every glyph
  // and ok stays false.
  if (!data || !file_.Open(std::move(*data), index))
    return;
  ok = true;
  // One slot per glyph, each 0 until Use records a character.
  unicode_.assign(std::size_t(file_.GetGlyphCount()), 0);
}

String EmbeddedFont::ToUnicodeMap() const {
  String out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // Used glyph ids, in ascending order.
  std::vector<unsigned> glyphs;
  for (std::size_t g = 0; g < unicode_.size(); g++)
    if (unicode_[g])
      glyphs.push_back(unsigned(g));
  // For example, 250 used glyphs give blocks of 100, 100 and 50 entries.
  for (std::size_t at = 0; at < glyphs.size(); at += kMaxCMapBlock) {
    std::size_t n = std::min<std::size_t>(kMaxCMapBlock, glyphs.size() - at);
    PutInt(out, std::int64_t(n));
    out += " beginbfchar\n";
    for (std::size_t k = at; k < at + n; k++) {
      out += '<';
      // Glyph ids are written as two-byte codes within the <0000>–<FFFF> codespace.
      PutHex4(out, glyphs[k]);
      out += "> <";
      PutUtf16(out, unicode_[glyphs[k]]);
      out += ">\n";
    }
    out += "endbfchar\n";
  }
  out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return out;
}

void EmbeddedFont::Write(Writer& w, int seq) {
  // CFF outlines are embedded whole as FontFile3 /OpenType; every other font is embedded as a
  // TrueType subset in FontFile2.
  cff = file_.GetOutlines() == SfntFont::CFF;
  // A subset's name carries a tag of six capitals, different for each font of the
  // document; a font embedded whole keeps its own name.
  name.clear();
  if (!cff) {
    // The multiply wraps modulo 2^32 and scatters consecutive seq values; the six letters are
    // base-26 digits, least significant first, so seq 0 gives "AAAAAA+".
    unsigned tag = unsigned(seq) * 2654435761u;
    for (int i = 0; i < 6; i++, tag /= 26)
      name += char('A' + tag % 26);
    name += '+';
  }
  // A font with no PostScript name is called "Font" followed by its seq.
  name += file_.GetPostScriptName().empty() ? "Font" + AsString(seq) : file_.GetPostScriptName();

  // The object numbers are taken before any object is written, so the descriptor can refer to the
  // program, and SizedFont to the descriptor and the map.
  int program = w.NewObject();
  descriptor = w.NewObject();
  to_unicode = w.NewObject();
  if (cff) {
    w.WriteStream(program, " /Subtype /OpenType", file_.WholeFont(), true);
  } else {
    // Only glyphs with a recorded character go into the subset.
    std::vector<bool> used(unicode_.size());
    for (std::size_t g = 0; g < unicode_.size(); g++)
      used[g] = unicode_[g] != 0;
    String subset = file_.SubsetTrueType(used);
    // /Length1 gives the length of the subset before compression.
    String dict = " /Length1 ";
    PutInt(dict, std::int64_t(subset.size()));
    w.WriteStream(program, dict, subset, true);
  }

  // Metrics in whole 1/1000 em units (cut toward zero, as other writers do).
  double k = 1000.0 / file_.GetUnitsPerEm();
  String d = "<< /Type /FontDescriptor /FontName /" + name + " /Flags ";
  PutInt(d,
         kSymbolic | (file_.IsFixedPitch() ? kFixedPitch : 0) | (file_.GetItalicAngle() != 0 ? kItalic : 0));
  d += " /FontBBox [";
  for (int v : {file_.GetXMin(), file_.GetYMin(), file_.GetXMax(), file_.GetYMax()}) {
    PutInt(d, std::int64_t(v * k));
    d += ' ';
  }
  // The trailing space becomes the closing bracket.
  d.back() = ']';
  d += " /ItalicAngle ";
  PutFixed(d, file_.GetItalicAngle());
  d += " /Ascent ";
  PutInt(d, std::int64_t(file_.GetAscent() * k));
  d += " /Descent ";
  PutInt(d, std::int64_t(file_.GetDescent() * k));
  d += " /CapHeight ";
  PutInt(d, std::int64_t(file_.GetCapHeight() * k));
  d += " /StemV ";
  PutInt(d, kStemV);
  d += cff ? " /FontFile3 " : " /FontFile2 ";
  PutInt(d, program);
  d += " 0 R >>";
  w.WriteObject(descriptor, d);
  w.WriteStream(to_unicode, "", ToUnicodeMap(), true);
}

// Builds /W from runs of consecutive used glyphs as "first [w w ...]" and skips unused ones; used
// glyphs 1, 2 and 4 give "[1 [a b] 4 [c]]".
void SizedFont::Write(Writer& w) const {
  String widths_array = "[";
  std::size_t g = 0;
  while (g < widths.size()) {
    if (widths[g] < 0) {
      g++;
      continue;
    }
    PutInt(widths_array, std::int64_t(g));
    widths_array += " [";
    for (; g < widths.size() && widths[g] >= 0; g++) {
      PutMillis(widths_array, widths[g]);
      widths_array += ' ';
    }
    widths_array.back() = ']';
    widths_array += ' ';
  }
  // With no glyph used, the array is "[]".
  widths_array += ']';

  int cid = w.NewObject();
  String c = "<< /Type /Font /Subtype ";
  c += font->cff ? "/CIDFontType0" : "/CIDFontType2";
  c += " /BaseFont /" + font->name +
       " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";
  c += " /FontDescriptor ";
  PutInt(c, font->descriptor);
  c += " 0 R";
  // A TrueType CID font maps each CID straight to the same glyph id, which is correct because the
  // subset keeps glyph ids.
  if (!font->cff)
    c += " /CIDToGIDMap /Identity";
  c += " /W " + widths_array + " >>";
  w.WriteObject(cid, c);

  String t =
      "<< /Type /Font /Subtype /Type0 /BaseFont /" + font->name + " /Encoding /Identity-H /DescendantFonts [";
  PutInt(t, cid);
  t += " 0 R] /ToUnicode ";
  PutInt(t, font->to_unicode);
  t += " 0 R >>";
  // The Type 0 font takes the id given when the SizedFont was made.
  w.WriteObject(id, t);
}

} // namespace quibo::pdf
