/*
 * Writes the fonts of the document into the PDF. A face that opens as an sfnt file becomes a Type
 * 0 font over a CID font whose program is a subset of the glyphs used. Any other face whose
 * outlines open becomes a simple font: Type 1 when its program reads as one, Type 3 built from
 * glyph procedures otherwise, split into pages of 256 codes. Drawing records each used glyph's
 * character in unicode_, and for simple fonts its code in code_of_. EmbeddedFont::Write then
 * writes the program, descriptor and ToUnicode objects and sets name, descriptor, pages and
 * cid_to_gid, all of which SizedFont::Write refers to, so it must come first.
 */
#include "platform/pdf/pdf_font.h"

#include <cmath>
#include <cstring>

#include "platform/core/file.h"
#include "platform/pdf/pdf_cff.h"
#include "platform/pdf/pdf_type1.h"

namespace quibo::pdf {

namespace {

// Entries per bfchar block, the most a CMap block may hold.
constexpr int kMaxCMapBlock = 100;
// Font descriptor flags: the font uses characters outside the standard Latin set.
constexpr int kSymbolic = 4;
constexpr int kFixedPitch = 1;
constexpr int kItalic = 64;
// A plausible stem width: readers only use it to synthesise a missing font.
constexpr int kStemV = 80;

const char kHexDigits[] = "0123456789ABCDEF";

// Four uppercase hex digits of the low 16 bits of v, most significant first: 0x1A3 gives 01A3;
// ToUnicodeMap writes glyph ids with it.
void PutHex4(String& out, unsigned v) {
  char b[4] = {kHexDigits[(v >> 12) & 15], kHexDigits[(v >> 8) & 15], kHexDigits[(v >> 4) & 15],
               kHexDigits[v & 15]};
  out.append(b, 4);
}

// A glyph name as a PDF name: characters outside the plain ones written as #XX.
void PutName(String& out, std::string_view name) {
  out += '/';
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    // Control bytes and space, DEL and above, the delimiters and # itself are escaped, so a name
    // "a b" becomes /a#20b.
    if (u <= ' ' || u >= 0x7F || std::strchr("#/()<>[]{}%", c)) {
      out += '#';
      out += kHexDigits[u >> 4];
      out += kHexDigits[u & 15];
    } else {
      out += c;
    }
  }
}

// A box as an array: [left bottom right top].
void PutBox(String& out, const int (&box)[4]) {
  out += '[';
  for (int v : box) {
    PutInt(out, v);
    out += ' ';
  }
  out.back() = ']';
}

// What a font descriptor says of a face; lengths in whole 1/1000 em units.
struct Descriptor {
  // Name and box are held by reference, so a Descriptor is built inside the DescriptorObject call,
  // as both uses here do.
  const String& name;
  bool fixed_pitch;
  double italic_angle;
  const int (&box)[4];
  int ascent, descent, cap_height;
  const char* file_key; // FontFile, FontFile2 or FontFile3
  int program;
};

String DescriptorObject(const Descriptor& f) {
  String d = "<< /Type /FontDescriptor /FontName /" + f.name + " /Flags ";
  // Symbolic is always set; fixed pitch and a nonzero italic angle add their bits, so an upright
  // monospaced face gets 5.
  PutInt(d, kSymbolic | (f.fixed_pitch ? kFixedPitch : 0) | (f.italic_angle != 0 ? kItalic : 0));
  d += " /FontBBox ";
  PutBox(d, f.box);
  d += " /ItalicAngle ";
  PutFixed(d, f.italic_angle);
  d += " /Ascent ";
  PutInt(d, f.ascent);
  d += " /Descent ";
  PutInt(d, f.descent);
  d += " /CapHeight ";
  PutInt(d, f.cap_height);
  d += " /StemV ";
  PutInt(d, kStemV);
  d += " /";
  d += f.file_key;
  d += ' ';
  PutInt(d, f.program);
  d += " 0 R >>";
  return d;
}

// The name tag of a subset: six capitals, different for each font of the document.
String SubsetTag(int seq) {
  String out;
  // seq is scrambled by a multiplication that wraps at 32 bits; its six lowest base-26 digits,
  // lowest first, become letters, and the '+' separates the tag from the PostScript name.
  unsigned tag = unsigned(seq) * 2654435761u;
  for (int i = 0; i < 6; i++, tag /= 26)
    out += char('A' + tag % 26);
  return out + '+';
}

} // namespace

EmbeddedFont::EmbeddedFont(const String& path, int index) {
  // A face that opens as an sfnt file is written as a CID font; unicode_ then holds, by glyph id,
  // the character each used glyph stands for.
  if (file_.Open(FontFileBytes::Map(path), index)) {
    ok = true;
    unicode_.assign(std::size_t(file_.GetGlyphCount()), 0);
    return;
  }
  // If the outlines do not open either, ok stays false and GetFont gives the face no font, so its
  // glyphs are skipped.
  file_ = SfntFont();
  outlines_ = std::make_unique<GlyphOutlines>(path, index);
  if (!outlines_->IsOpen())
    return;
  ok = simple = true;
  if (outlines_->IsType1()) {
    std::optional<String> data = LoadFile(path);
    // Only a file that reads as a Type 1 program is embedded as Type 1; any other simple face is
    // drawn by Type 3 procedures and may be a colour one.
    type1 = data && ReadType1(*data, type1_);
  }
  color = !type1 && outlines_->IsColor();
  unicode_.assign(std::size_t(outlines_->GetGlyphCount()), 0);
  code_of_.assign(unicode_.size(), -1);
  outlines_->GetBox(box);
}

EmbeddedFont::~EmbeddedFont() = default;

int EmbeddedFont::Code(unsigned g) {
  // Codes are given out in order of first use, so they follow the order of drawing. code >> 8
  // picks the page (one font dictionary) and code & 255 the byte in the string. Once
  // kMaxSimplePages pages are full, a new glyph gets -1 and DrawTextOp skips it.
  if (code_of_[g] < 0) {
    if (glyph_of_code_.size() >= std::size_t(kMaxSimplePages) * 256)
      return -1;
    code_of_[g] = int(glyph_of_code_.size());
    glyph_of_code_.push_back(g);
  }
  return code_of_[g];
}

String EmbeddedFont::SimpleToUnicodeMap(std::size_t page) const {
  String out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
  // Only this page's codes, each written as its low byte: with 300 codes in all, page 1 covers
  // codes 256 to 299.
  std::size_t first = page * 256, end = std::min(glyph_of_code_.size(), first + 256);
  // Entries go in blocks of at most kMaxCMapBlock, so 230 codes make blocks of 100, 100 and 30.
  for (std::size_t at = first; at < end; at += kMaxCMapBlock) {
    std::size_t n = std::min<std::size_t>(kMaxCMapBlock, end - at);
    PutInt(out, std::int64_t(n));
    out += " beginbfchar\n";
    for (std::size_t k = at; k < at + n; k++) {
      out += '<';
      out += kHexDigits[(k & 255) >> 4];
      out += kHexDigits[k & 15];
      out += "> <";
      PutHex(out, ToUtf16(unicode_[glyph_of_code_[k]], true));
      out += ">\n";
    }
    out += "endbfchar\n";
  }
  out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return out;
}

void EmbeddedFont::WriteSimple(Writer& w, int seq) {
  // The Type 1 program and descriptor come first, so name and descriptor are set before
  // SizedFont::Write uses them.
  if (type1)
    WriteType1(w, seq);
  for (std::size_t page = 0; page * 256 < glyph_of_code_.size(); page++) {
    // The braced list is evaluated left to right, so objects are numbered in the order char_procs,
    // encoding, to_unicode. A Type 1 page has no CharProcs and keeps 0.
    SimplePage p{type1 ? 0 : w.NewObject(), w.NewObject(), w.NewObject()};
    std::size_t first = page * 256, end = std::min(glyph_of_code_.size(), first + 256);
    // A Type 1 font names its glyphs; a Type 3 font's names lead to their procedures.
    String procs = "<<", differences = "<< /Type /Encoding /Differences [0 ";
    for (std::size_t k = first; k < end; k++) {
      if (type1) {
        String glyph_name = outlines_->GlyphName(glyph_of_code_[k]);
        PutName(differences, glyph_name.empty() ? ".notdef" : glyph_name);
        continue;
      }
      int id = w.NewObject();
      w.WriteStream(id, "", outlines_->GlyphProcedure(glyph_of_code_[k]), true);
      // Type 3 names are local to the page, /g0 to /g255 by code, each leading through CharProcs
      // to the glyph's procedure stream.
      String glyph_name = "/g" + AsString(int(k - first));
      procs += ' ' + glyph_name + ' ';
      PutInt(procs, id);
      procs += " 0 R";
      differences += glyph_name;
    }
    if (!type1)
      w.WriteObject(p.char_procs, procs + " >>");
    w.WriteObject(p.encoding, differences + "] >>");
    w.WriteStream(p.to_unicode, "", SimpleToUnicodeMap(page), true);
    pages.push_back(p);
  }
}

void EmbeddedFont::WriteType1(Writer& w, int seq) {
  GlyphOutlines::Metrics m = outlines_->GetMetrics();
  std::vector<String> glyph_names;
  for (unsigned g : glyph_of_code_)
    glyph_names.push_back(outlines_->GlyphName(g));
  Type1Program subset;
  // When subsetting fails the whole program is embedded, and its name carries no tag.
  bool is_subset = SubsetType1(type1_, glyph_names, subset);
  const Type1Program& embedded = is_subset ? subset : type1_;
  name = is_subset ? SubsetTag(seq) : String();
  name += m.ps_name.empty() ? "Font" + AsString(seq) : m.ps_name;
  int program = w.NewObject();
  descriptor = w.NewObject();
  String dict = " /Length1 ";
  PutInt(dict, std::int64_t(embedded.clear.size()));
  dict += " /Length2 ";
  PutInt(dict, std::int64_t(embedded.encrypted.size()));
  dict += " /Length3 0";
  w.WriteStream(program, dict, embedded.clear + embedded.encrypted, true);
  w.WriteObject(descriptor, DescriptorObject({name, m.fixed_pitch, m.italic_angle, box, m.ascent, m.descent,
                                              m.cap_height, "FontFile", program}));
}

String EmbeddedFont::ToUnicodeMap() const {
  String out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<unsigned> glyphs;
  // Only glyphs given a character are mapped, in id order.
  for (std::size_t g = 0; g < unicode_.size(); g++)
    if (unicode_[g])
      glyphs.push_back(unsigned(g));
  for (std::size_t at = 0; at < glyphs.size(); at += kMaxCMapBlock) {
    std::size_t n = std::min<std::size_t>(kMaxCMapBlock, glyphs.size() - at);
    PutInt(out, std::int64_t(n));
    out += " beginbfchar\n";
    for (std::size_t k = at; k < at + n; k++) {
      out += '<';
      PutHex4(out, glyphs[k]);
      out += "> <";
      PutHex(out, ToUtf16(unicode_[glyphs[k]], true));
      out += ">\n";
    }
    out += "endbfchar\n";
  }
  out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return out;
}

void EmbeddedFont::Write(Writer& w, int seq) {
  if (simple) {
    WriteSimple(w, seq);
    return;
  }
  cff = file_.GetOutlines() == SfntFont::CFF;
  // The content shows glyphs by their ids in the whole font. A subset numbers its glyphs
  // afresh: for TrueType a map takes the ids there, a CFF subset's glyphs carry them as
  // their CIDs.
  std::vector<unsigned> used, new_id;
  // Ids start at 1, so glyph 0 is never passed in used.
  for (std::size_t g = 1; g < unicode_.size(); g++)
    if (unicode_[g])
      used.push_back(unsigned(g));
  String subset = file_.Subset(used, false, new_id);
  String program_dict;
  if (cff) {
    SfntFont opened;
    String cid_keyed;
    if (!subset.empty() && opened.Open(subset, 0)) {
      // cids is indexed by the subset's glyph number and holds the id in the whole font, which is
      // what the content shows: with new_id[7] = 2, subset glyph 2 gets CID 7.
      std::vector<unsigned> cids(std::size_t(opened.GetGlyphCount()), 0);
      for (std::size_t g = 1; g < new_id.size(); g++)
        if (new_id[g] && new_id[g] < cids.size())
          cids[new_id[g]] = unsigned(g);
      cid_keyed = CidKeyedCff(opened.GetTable("CFF "), cids);
    }
    if (!cid_keyed.empty()) {
      subset = std::move(cid_keyed);
      program_dict = " /Subtype /CIDFontType0C";
    } else {
      // A program this cannot rewrite keeps every glyph's id.
      subset = file_.Subset(used, true, new_id);
      program_dict = " /Subtype /OpenType";
    }
  }
  // A subset's name carries a tag of six capitals, different for each font of the
  // document; a font embedded whole keeps its own name.
  name = !cff || !subset.empty() ? SubsetTag(seq) : String();
  name += file_.GetPostScriptName().empty() ? "Font" + AsString(seq) : file_.GetPostScriptName();

  int program = w.NewObject();
  descriptor = w.NewObject();
  to_unicode = w.NewObject();
  if (cff) {
    w.WriteStream(program, program_dict, subset.empty() ? file_.WholeFont() : subset, true);
  } else {
    if (subset.empty()) {
      // Without a renumbered subset, SubsetTrueType gets one flag per id for the glyphs to keep,
      // and no CIDToGIDMap stream is made here.
      std::vector<bool> keep(unicode_.size());
      for (unsigned g : used)
        keep[g] = true;
      subset = file_.SubsetTrueType(keep);
    } else {
      // Two big-endian bytes per CID up to the highest used id, each the glyph's number in the
      // subset, and 0 for unused CIDs. used {3, 5} with new ids 1 and 2 gives 12 bytes, with 00 01
      // at offset 6 and 00 02 at offset 10.
      String map(2 * std::size_t(used.empty() ? 1 : used.back() + 1), '\0');
      for (unsigned g : used) {
        map[2 * g] = char(new_id[g] >> 8);
        map[2 * g + 1] = char(new_id[g] & 255);
      }
      cid_to_gid = w.NewObject();
      w.WriteStream(cid_to_gid, "", map, true);
    }
    String dict = " /Length1 ";
    PutInt(dict, std::int64_t(subset.size()));
    w.WriteStream(program, dict, subset, true);
  }

  // Metrics in whole 1/1000 em units (cut toward zero, as other writers do).
  double k = 1000.0 / file_.GetUnitsPerEm();
  const int font_box[4] = {int(file_.GetXMin() * k), int(file_.GetYMin() * k), int(file_.GetXMax() * k),
                           int(file_.GetYMax() * k)};
  w.WriteObject(descriptor,
                DescriptorObject({name, file_.IsFixedPitch(), file_.GetItalicAngle(), font_box,
                                  int(file_.GetAscent() * k), int(file_.GetDescent() * k),
                                  int(file_.GetCapHeight() * k), cff ? "FontFile3" : "FontFile2", program}));
  w.WriteStream(to_unicode, "", ToUnicodeMap(), true);
  // The subset and the metrics need file_, so Write can run only once for a non-simple font.
  file_ = SfntFont(); // the subset is written: the file's mapping may go
}

void SizedFont::Write(Writer& w) const {
  if (font->simple) {
    // A page that WriteSimple did not write has no objects to refer to, so nothing is written for
    // it.
    if (std::size_t(page) >= font->pages.size())
      return;
    const EmbeddedFont::SimplePage& p = font->pages[std::size_t(page)];
    String t = "<< /Type /Font";
    if (font->type1) {
      t += " /Subtype /Type1 /BaseFont /" + font->name + " /FontDescriptor ";
      PutInt(t, font->descriptor);
      t += " 0 R";
    } else {
      t += " /Subtype /Type3 /FontBBox ";
      PutBox(t, font->box);
      t += " /FontMatrix [0.001 0 0 0.001 0 0] /Resources << >> /CharProcs ";
      PutInt(t, p.char_procs);
      t += " 0 R";
    }
    t += " /Encoding ";
    PutInt(t, p.encoding);
    t += " 0 R /ToUnicode ";
    PutInt(t, p.to_unicode);
    t += " 0 R /FirstChar 0 /LastChar ";
    // Widths are indexed by code from 0, so three widths give LastChar 2. An unset (negative)
    // width is written as 0, and an empty list as the single width 0.
    PutInt(t, std::max<std::int64_t>(0, std::int64_t(widths.size()) - 1));
    t += " /Widths [";
    for (std::int64_t v : widths) {
      PutMillis(t, std::max<std::int64_t>(v, 0));
      t += ' ';
    }
    if (widths.empty())
      t += "0 ";
    t.back() = ']';
    t += " >>";
    w.WriteObject(id, t);
    return;
  }
  String widths_array = "[";
  std::size_t g = 0;
  // Runs of set widths become entries of a first CID and a list, and negative ones are skipped:
  // widths {-1, a, b, -1, c} give [1 [a b] 4 [c] ].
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
  widths_array += ']';

  int cid = w.NewObject();
  String c = "<< /Type /Font /Subtype ";
  c += font->cff ? "/CIDFontType0" : "/CIDFontType2";
  c += " /BaseFont /" + font->name +
       " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";
  c += " /FontDescriptor ";
  PutInt(c, font->descriptor);
  c += " 0 R";
  // A renumbered TrueType subset maps CIDs to its glyphs through the stream EmbeddedFont::Write
  // made. Otherwise TrueType CIDs are the glyph ids, and a CFF font carries its CIDs itself.
  if (!font->cff && font->cid_to_gid) {
    c += " /CIDToGIDMap ";
    PutInt(c, font->cid_to_gid);
    c += " 0 R";
  } else if (!font->cff) {
    c += " /CIDToGIDMap /Identity";
  }
  c += " /W " + widths_array + " >>";
  w.WriteObject(cid, c);

  String t =
      "<< /Type /Font /Subtype /Type0 /BaseFont /" + font->name + " /Encoding /Identity-H /DescendantFonts [";
  PutInt(t, cid);
  t += " 0 R] /ToUnicode ";
  PutInt(t, font->to_unicode);
  t += " 0 R >>";
  w.WriteObject(id, t);
}

} // namespace quibo::pdf
