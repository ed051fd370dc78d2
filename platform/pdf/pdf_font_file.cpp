/*
 * Parses an sfnt font file, whether a lone font or one member of a collection, into a table
 * directory and the metrics a PDF font descriptor needs, and builds the bytes to embed from it.
 * Open must succeed first: it fills tables_ and the cached metrics. Every later read goes through
 * Find and Bytes over data_, with FontBytes giving 0 past the end. SubsetTrueType rebuilds glyf
 * and loca around the used glyphs and WholeFont copies every table; both hand their tables to
 * Assemble, which writes a fresh directory. Subset instead passes the file to HarfBuzz's subsetter
 * and reads back its glyph map.
 */
#include "platform/pdf/pdf_font_file.h"

#include <hb-subset.h>

#include <algorithm>

#include "platform/pdf/pdf_font_bytes.h"

namespace quibo::pdf {

namespace {

// Packs a four-character tag into the big-endian integer a table directory stores, so "head"
// becomes 0x68656164; t must hold at least four characters.
constexpr std::uint32_t Tag(std::string_view t) {
  return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
         (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint8_t(t[3]);
}

constexpr std::uint32_t kCollection = Tag("ttcf");
constexpr std::uint32_t kCffFlavour = Tag("OTTO");
// Tables large enough to carry anything, but not more than a file can hold.
constexpr std::size_t kMaxTables = 1024;
// Composite glyph flags.
constexpr unsigned kArgsAreWords = 0x0001;
// Each picks the transform that follows a component's arguments: one 2.14 scale (2 bytes),
// separate x and y scales (4) or a 2x2 matrix (8); SubsetTrueType only steps over them.
constexpr unsigned kHaveScale = 0x0008;
constexpr unsigned kMoreComponents = 0x0020;
constexpr unsigned kHaveXYScale = 0x0040;
constexpr unsigned kHaveTwoByTwo = 0x0080;
// A composite whose parts are composites again, so deep, is damaged.
constexpr int kMaxCompositeDepth = 16;

using Reader = FontBytes;

// Only v's low 16 bits are written, high byte first; Put32 relies on this by passing the upper
// half, then the whole value.
void Put16(String& out, std::uint32_t v) {
  out += char(v >> 8);
  out += char(v);
}
void Put32(String& out, std::uint32_t v) {
  Put16(out, v >> 16);
  Put16(out, v);
}
// Writes nothing when the two bytes would pass the end, so a short head table is copied unchanged
// rather than grown.
void Set16(String& s, std::size_t at, std::uint32_t v) {
  if (at + 2 <= s.size()) {
    s[at] = char(v >> 8);
    s[at + 1] = char(v);
  }
}

// The sfnt table checksum: big-endian 32-bit words summed with wraparound modulo 2^32.
std::uint32_t Checksum(std::string_view s) {
  Reader r{s};
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < s.size(); i += 4)
    sum += r.U32(i); // the tail is padded with zeros, as U8 gives past the end
  return sum;
}

} // namespace

// A linear search where the first record with the tag wins if a directory repeats one.
const SfntFont::Table* SfntFont::Find(std::string_view tag) const {
  std::uint32_t t = Tag(tag);
  for (const Table& table : tables_)
    if (table.tag == t)
      return &table;
  return nullptr;
}

// A null table gives an empty view; Open has already checked each record's offset and length
// against data_, so substr stays in range.
std::string_view SfntFont::Bytes(const Table* t) const {
  return t ? std::string_view(data_).substr(t->offset, t->length) : std::string_view();
}

bool SfntFont::Open(String data, int index) {
  return Open(std::make_shared<const FontFileBytes>(std::move(data)), index);
}

bool SfntFont::Open(std::shared_ptr<const FontFileBytes> file, int index) {
  file_ = std::move(file);
  // A file that is not intact gives empty bytes, so the directory checks below fail and Open
  // returns false.
  data_ = file_ && file_->Intact() ? file_->Bytes() : std::string_view();
  index_ = index;
  tables_.clear();
  Reader r{data_};
  std::size_t dir = 0;
  // A collection header holds the font count at byte 8 and each member's directory offset from
  // byte 12; index 1, for example, reads its offset at byte 16.
  if (r.U32(0) == kCollection) {
    if (index < 0 || std::uint32_t(index) >= r.U32(8))
      return false;
    dir = r.U32(12 + 4 * std::size_t(index));
  }
  std::uint32_t flavour = r.U32(dir);
  std::size_t count = r.U16(dir + 4);
  // The directory is a 12-byte header, then 16-byte records of tag, checksum, offset and length;
  // capping count keeps count * 16 small and refuses a junk header.
  if (count == 0 || count > kMaxTables || !r.Has(dir + 12, count * 16))
    return false;
  for (std::size_t i = 0; i < count; i++) {
    std::size_t e = dir + 12 + i * 16;
    // The checksum at e + 4 is skipped: it is not checked, and Assemble writes fresh ones.
    Table t{r.U32(e), r.U32(e + 8), r.U32(e + 12)};
    if (!r.Has(t.offset, t.length))
      return false;
    tables_.push_back(t);
  }
  Reader head{Bytes(Find("head"))}, hhea{Bytes(Find("hhea"))}, maxp{Bytes(Find("maxp"))};
  // Each size reaches the last field read below: head's indexToLocFormat at 50, hhea's
  // numberOfHMetrics at 34, maxp's numGlyphs at 4.
  if (head.s.size() < 54 || hhea.s.size() < 36 || maxp.s.size() < 6 || !Find("hmtx"))
    return false;
  bool cff = Find("CFF ") != nullptr;
  // CFF outlines need the OTTO flavour; otherwise the font must carry glyf and loca for
  // GlyphRange.
  if (cff ? flavour != kCffFlavour : !Find("glyf") || !Find("loca"))
    return false;
  outlines_ = cff ? CFF : TRUETYPE;
  upem_ = int(head.U16(18));
  if (upem_ < 16 || upem_ > 16384)
    return false;
  x_min_ = head.S16(36);
  y_min_ = head.S16(38);
  x_max_ = head.S16(40);
  y_max_ = head.S16(42);
  // indexToLocFormat 1 means loca holds 32-bit offsets, 0 means 16-bit halved offsets.
  long_loca_ = head.S16(50) == 1;
  glyph_count_ = int(maxp.U16(4));
  ascent_ = hhea.S16(4);
  descent_ = hhea.S16(6);
  metric_count_ = int(hhea.U16(34));
  // Requiring metric_count_ full 4-byte hmtx records keeps GetAdvance's reads inside the table,
  // and at least one record means metric_count_ - 1 is never negative.
  if (glyph_count_ == 0 || metric_count_ == 0 || Find("hmtx")->length < std::uint32_t(metric_count_) * 4)
    return false;
  cap_height_ = ascent_;
  Reader os2{Bytes(Find("OS/2"))};
  // sCapHeight at 88 exists only from OS/2 version 2, in a table of at least 90 bytes; without it
  // the ascent stands in.
  if (os2.s.size() >= 90 && os2.U16(0) >= 2 && os2.S16(88) > 0)
    cap_height_ = os2.S16(88);
  Reader post{Bytes(Find("post"))};
  if (post.s.size() >= 16) {
    // italicAngle is a signed 16.16 fixed-point number, so 0xFFF40000 reads as -12.0 degrees.
    italic_angle_ = double(std::int32_t(post.U32(4))) / 65536.0;
    fixed_pitch_ = post.U32(12) != 0;
  }
  ps_name_.clear();
  Reader name{Bytes(Find("name"))};
  // The name table keeps its record count at 2 and its string storage offset at 4, with 12-byte
  // records from byte 6; the loop stops at the first nameID 6 record that yields any character.
  std::size_t names = name.U16(2), strings = name.U16(4);
  for (std::size_t i = 0; i < names && ps_name_.empty(); i++) {
    std::size_t e = 6 + i * 12;
    if (name.U16(e + 6) != 6) // the PostScript name
      continue;
    std::uint32_t platform = name.U16(e), length = name.U16(e + 8), at = strings + name.U16(e + 10);
    // Platforms 0 and 3 store UTF-16BE, so only odd bytes are read and kept when the byte before
    // is zero: "A" stored as 00 41 gives 'A', while a non-Latin character is dropped.
    bool wide = platform == 0 || platform == 3;
    for (std::uint32_t k = wide ? 1 : 0; k < length && name.Has(at, length); k += wide ? 2 : 1) {
      char c = char(name.U8(at + k));
      bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
      if (plain && (!wide || name.U8(at + k - 1) == 0))
        ps_name_ += c;
    }
  }
  return true;
}

// Glyphs past the last hmtx record share its advance: with metric_count_ 3, glyph 10 reads record
// 2 at byte 8.
int SfntFont::GetAdvance(unsigned glyph) const {
  if (glyph >= unsigned(glyph_count_))
    return 0;
  Reader hmtx{Bytes(Find("hmtx"))};
  unsigned m = std::min(glyph, unsigned(metric_count_ - 1));
  return int(hmtx.U16(std::size_t(m) * 4));
}

// Short loca entries store half the offset: entries 0x0010 and 0x0018 give bytes 32 to 48 of glyf.
// Start equal to end is an empty glyph; a range running backwards or past glyf is refused.
bool SfntFont::GlyphRange(unsigned glyph, std::uint32_t& start, std::uint32_t& end) const {
  const Table* glyf = Find("glyf");
  if (!glyf)
    return false;
  Reader loca{Bytes(Find("loca"))};
  std::size_t glyf_length = glyf->length;
  if (long_loca_) {
    if (!loca.Has(std::size_t(glyph) * 4, 8))
      return false;
    start = loca.U32(std::size_t(glyph) * 4);
    end = loca.U32(std::size_t(glyph) * 4 + 4);
  } else {
    if (!loca.Has(std::size_t(glyph) * 2, 4))
      return false;
    start = loca.U16(std::size_t(glyph) * 2) * 2;
    end = loca.U16(std::size_t(glyph) * 2 + 2) * 2;
  }
  return start <= end && end <= glyf_length;
}

String SfntFont::SubsetTrueType(const std::vector<bool>& used) const {
  if (!file_ || !file_->Intact())
    return String();
  if (outlines_ != TRUETYPE || glyph_count_ == 0)
    return WholeFont();
  std::string_view glyf = Bytes(Find("glyf"));
  // 1 marks .notdef as kept without visiting it; 2 marks a glyph whose outline was kept and whose
  // parts were queued, so a part shared by several composites is read once.
  std::vector<char> keep(std::size_t(glyph_count_), 0);
  keep[0] = 1;                                // .notdef
  std::vector<std::pair<unsigned, int>> todo; // glyph, depth
  for (std::size_t g = 1; g < used.size() && g < keep.size(); g++)
    if (used[g])
      todo.push_back({unsigned(g), 0});
  // Parts of composites are kept with them.
  while (!todo.empty()) {
    auto [g, depth] = todo.back();
    todo.pop_back();
    std::uint32_t start = 0, end = 0;
    if (keep[g] == 2 || !GlyphRange(g, start, end))
      continue;
    keep[g] = 2;
    Reader r{glyf.substr(start, end - start)};
    // A negative numberOfContours marks a composite; its components start after the 10-byte glyph
    // header.
    if (r.s.size() < 10 || r.S16(0) >= 0 || depth >= kMaxCompositeDepth)
      continue;
    std::size_t at = 10;
    for (;;) {
      if (!r.Has(at, 4))
        break;
      // A component is its flags and glyph id, then two arguments of one or two bytes each, then
      // the optional transform.
      unsigned flags = r.U16(at), part = r.U16(at + 2);
      if (part < keep.size() && keep[part] != 2)
        todo.push_back({part, depth + 1});
      at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
      // Flags 0x0001 | 0x0008, for example, step 4 + 4 + 2 = 10 bytes to the next component.
      at += (flags & kHaveTwoByTwo) ? 8 : (flags & kHaveXYScale) ? 4 : (flags & kHaveScale) ? 2 : 0;
      if (!(flags & kMoreComponents))
        break;
    }
  }
  String new_glyf, new_loca;
  new_loca.reserve(std::size_t(glyph_count_ + 1) * 4);
  // Every glyph id keeps a loca entry, so ids are unchanged; a glyph left out gets two equal
  // offsets and draws as empty.
  for (int g = 0; g < glyph_count_; g++) {
    Put32(new_loca, std::uint32_t(new_glyf.size()));
    std::uint32_t start = 0, end = 0;
    if (keep[std::size_t(g)] && GlyphRange(unsigned(g), start, end)) {
      new_glyf.append(glyf.substr(start, end - start));
      // Each outline is padded to four bytes, which is why loca is written with long offsets.
      new_glyf.resize((new_glyf.size() + 3) & ~std::size_t(3));
    }
  }
  Put32(new_loca, std::uint32_t(new_glyf.size()));
  String head(Bytes(Find("head")));
  Set16(head, 8, 0); // checkSumAdjustment: readers do not check it
  Set16(head, 10, 0);
  Set16(head, 50, 1); // long offsets
  std::vector<std::pair<std::uint32_t, String>> tables;
  tables.push_back({Tag("glyf"), std::move(new_glyf)});
  tables.push_back({Tag("head"), std::move(head)});
  tables.push_back({Tag("loca"), std::move(new_loca)});
  // Hinting programs and metrics are copied as they are, as they are indexed by the unchanged
  // glyph ids.
  for (const char* t : {"cvt ", "fpgm", "hhea", "hmtx", "maxp", "prep"})
    if (const Table* table = Find(t))
      tables.push_back({table->tag, String(Bytes(table))});
  return Assemble(std::move(tables));
}

String SfntFont::WholeFont() const {
  if (!file_ || !file_->Intact())
    return String();
  std::vector<std::pair<std::uint32_t, String>> tables;
  for (const Table& t : tables_)
    tables.push_back({t.tag, String(Bytes(&t))});
  return Assemble(std::move(tables));
}

// Tables are sorted by tag, the order the directory must have for binary search; the search fields
// follow from the largest power of two not above n.
String SfntFont::Assemble(std::vector<std::pair<std::uint32_t, String>> tables) {
  std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::uint32_t n = std::uint32_t(tables.size());
  std::uint32_t power = 1, log = 0;
  // For n = 9 this gives power 8 and log 3, so searchRange is 128 and rangeShift is 9 * 16 - 128 =
  // 16.
  while (power * 2 <= n) {
    power *= 2;
    log++;
  }
  bool cff = std::any_of(tables.begin(), tables.end(), [](const auto& t) { return t.first == Tag("CFF "); });
  String out;
  Put32(out, cff ? kCffFlavour : 0x00010000);
  Put16(out, n);
  Put16(out, power * 16);
  Put16(out, log);
  Put16(out, n * 16 - power * 16);
  // Data begins after the 12-byte header and one 16-byte record per table, and each table starts
  // on a four-byte boundary, matching the padding added below.
  std::uint32_t offset = 12 + n * 16;
  for (const auto& [tag, bytes] : tables) {
    Put32(out, tag);
    Put32(out, Checksum(bytes));
    Put32(out, offset);
    Put32(out, std::uint32_t(bytes.size()));
    offset += (std::uint32_t(bytes.size()) + 3) & ~3u;
  }
  for (const auto& t : tables) {
    out += t.second;
    out.resize((out.size() + 3) & ~std::size_t(3));
  }
  return out;
}

String SfntFont::Subset(const std::vector<unsigned>& glyphs, bool keep_ids,
                        std::vector<unsigned>& new_id) const {
  new_id.clear();
  String out;
  if (!file_ || !file_->Intact())
    return out;
  // The blob points at data_ without copying, and is destroyed before this returns.
  hb_blob_t* blob =
      hb_blob_create(data_.data(), unsigned(data_.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  // A negative index, as for a lone font, becomes face 0.
  hb_face_t* face = hb_face_create(blob, unsigned(std::max(index_, 0)));
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (input) {
    hb_set_t* set = hb_subset_input_glyph_set(input);
    // .notdef is always kept; glyph ids past the font are ignored.
    hb_set_add(set, 0);
    for (unsigned g : glyphs)
      if (g < unsigned(glyph_count_))
        hb_set_add(set, g);
    // Text is shown by glyph id at the layout's places: shaping, kerning and the
    // character map are of no use to a PDF reader.
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "BASE", "JSTF", "MATH", "morx", "DSIG", "vhea",
                            "vmtx", "VORG", "hdmx", "LTSH", "VDMX", "PCLT", "gasp"})
      hb_set_add(drop, hb_tag_from_string(tag, 4));
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NOTDEF_OUTLINE |
                                         (keep_ids ? HB_SUBSET_FLAGS_RETAIN_GIDS : HB_SUBSET_FLAGS_DEFAULT));
    if (hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(face, input)) {
      if (hb_face_t* subset = hb_subset_plan_execute_or_fail(plan)) {
        hb_blob_t* bytes = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char* data = hb_blob_get_data(bytes, &length);
        out.assign(data ? data : "", data ? length : 0);
        hb_blob_destroy(bytes);
        hb_face_destroy(subset);
        // The plan maps each old id to its id in the subset; glyphs left out get 0, the missing
        // glyph.
        const hb_map_t* map = hb_subset_plan_old_to_new_glyph_mapping(plan);
        new_id.assign(std::size_t(glyph_count_), 0);
        for (unsigned g = 0; g < unsigned(glyph_count_); g++) {
          hb_codepoint_t n = hb_map_get(map, g);
          new_id[g] = n == HB_MAP_VALUE_INVALID ? 0 : n;
        }
      }
      hb_subset_plan_destroy(plan);
    }
    hb_subset_input_destroy(input);
  }
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  // When HarfBuzz refuses the font, new_id is cleared as well, so an empty result comes with an
  // empty map.
  if (out.empty())
    new_id.clear();
  return out;
}

} // namespace quibo::pdf
