#include "platform/pdf/pdf_font_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <unistd.h>

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "platform/core/file.h"
#include "platform/draw/font_engine.h"

namespace quibo::pdf {
namespace {

// The file of the face that draws c in font, and the glyph.
struct FontOf {
  font_engine::FaceSource source;
  unsigned glyph = 0;
};
FontOf Lookup(Font font, char32_t c) {
  FontOf out;
  std::vector<font_engine::Glyph> g = font_engine::ResolveGlyphs(font, &c, 1);
  EXPECT_TRUE(font_engine::GetFaceSource(g[0].face, out.source));
  out.glyph = g[0].index;
  return out;
}

// Points of a glyph's outline as FreeType reads it from the font bytes (-1 when the
// font or the glyph does not load).
class Outlines {
 public:
  explicit Outlines(const String& font) : bytes_(font) {
    FT_Init_FreeType(&lib_);
    ok_ = FT_New_Memory_Face(lib_, reinterpret_cast<const FT_Byte*>(bytes_.data()), FT_Long(bytes_.size()), 0,
                             &face_) == 0;
  }
  ~Outlines() {
    if (ok_)
      FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
  }
  int Points(unsigned glyph) {
    if (!ok_ || FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
      return -1;
    return face_->glyph->outline.n_points;
  }
  long Advance(unsigned glyph) {
    if (!ok_ || FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
      return -1;
    return face_->glyph->advance.x;
  }
  int GlyphCount() const { return ok_ ? int(face_->num_glyphs) : -1; }

 private:
  String bytes_;
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
};

// The subset keeps every glyph id; the glyphs drawn keep their outlines (a composite
// its parts too), the others are empty, the advances stay.
TEST(SfntFont, TrueTypeSubsetKeepsTheGlyphsUsed) {
  FontOf a = Lookup(SansSerif(100), U'A'), b = Lookup(SansSerif(100), U'B');
  FontOf e_acute = Lookup(SansSerif(100), U'\u00E9'), e = Lookup(SansSerif(100), U'e');
  ASSERT_EQ(a.source.path, e_acute.source.path);
  SfntFont font;
  ASSERT_TRUE(font.Open(*LoadFile(a.source.path), a.source.index)) << a.source.path;
  if (font.GetOutlines() != SfntFont::TRUETYPE)
    GTEST_SKIP() << "the sans-serif face has no TrueType outlines";
  std::vector<bool> used(std::size_t(font.GetGlyphCount()));
  used[a.glyph] = used[e_acute.glyph] = true;
  String subset = font.SubsetTrueType(used);
  Outlines whole(*LoadFile(a.source.path)), part(subset);
  ASSERT_EQ(part.GlyphCount(), font.GetGlyphCount());
  EXPECT_EQ(part.Points(a.glyph), whole.Points(a.glyph));
  EXPECT_GT(part.Points(a.glyph), 0);
  EXPECT_EQ(part.Points(e_acute.glyph), whole.Points(e_acute.glyph)); // a composite in most fonts
  EXPECT_EQ(part.Points(b.glyph), 0);
  EXPECT_EQ(part.Advance(b.glyph), whole.Advance(b.glyph));
  EXPECT_EQ(part.Advance(a.glyph), font.GetAdvance(a.glyph));
  EXPECT_LT(subset.size(), font.WholeFont().size() / 2);
  // e is kept when é is built from it, else it is empty.
  EXPECT_TRUE(part.Points(e.glyph) == 0 || part.Points(e.glyph) == whole.Points(e.glyph));

  SfntFont reread;
  ASSERT_TRUE(reread.Open(subset, 0));
  EXPECT_EQ(reread.GetUnitsPerEm(), font.GetUnitsPerEm());
  EXPECT_EQ(reread.GetAdvance(a.glyph), font.GetAdvance(a.glyph));
}

// HarfBuzz's subsets: TrueType glyphs numbered afresh (new_id says where each went), CFF
// glyphs keeping their ids; the glyphs drawn keep their outlines, the file shrinks.
TEST(SfntFont, SubsetsKeepTheGlyphsDrawnUnderTheirIds) {
  FontOf a = Lookup(SansSerif(100), U'A'), e_acute = Lookup(SansSerif(100), U'\u00E9');
  struct Case {
    String path;
    int index;
    std::vector<unsigned> glyphs;
    bool keep_ids;
  } cases[] = {{a.source.path, a.source.index, {a.glyph, e_acute.glyph}, false},
               {"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", 0, {36, 37, 100}, true}};
  for (const Case& c : cases) {
    std::optional<String> bytes = LoadFile(c.path);
    if (!bytes) {
      ADD_FAILURE() << "no font " << c.path;
      continue;
    }
    SfntFont font;
    ASSERT_TRUE(font.Open(*bytes, c.index)) << c.path;
    std::vector<unsigned> new_id;
    String subset = font.Subset(c.glyphs, c.keep_ids, new_id);
    ASSERT_FALSE(subset.empty()) << c.path;
    ASSERT_EQ(new_id.size(), std::size_t(font.GetGlyphCount()));
    Outlines whole(font.WholeFont()), part(subset);
    if (c.keep_ids) {
      EXPECT_EQ(part.GlyphCount(), int(*std::max_element(c.glyphs.begin(), c.glyphs.end())) + 1) << c.path;
    } else {
      EXPECT_LT(part.GlyphCount(), 8) << c.path; // the glyphs, their parts and .notdef
    }
    for (unsigned g : c.glyphs) {
      unsigned n = c.keep_ids ? g : new_id[g];
      EXPECT_NE(n, 0u) << c.path << " " << g;
      EXPECT_GT(whole.Points(g), 0) << c.path << " " << g;
      EXPECT_EQ(part.Points(n), whole.Points(g)) << c.path << " " << g;
      EXPECT_EQ(part.Advance(n), whole.Advance(g)) << c.path << " " << g;
    }
    EXPECT_LT(subset.size(), font.WholeFont().size() / 4) << c.path;
  }
}

// Damaged font files are refused or read within their bytes: cut short anywhere, bytes
// changed at random, a collection index out of range. Whatever opens still subsets.
TEST(SfntFont, DamagedFilesAreReadWithinTheirBytes) {
  FontOf a = Lookup(SansSerif(100), U'A');
  String good = *LoadFile(a.source.path);
  SfntFont font;
  EXPECT_FALSE(font.Open("", 0));
  EXPECT_FALSE(font.Open("ttcf\0\1\0\0\xff\xff\xff\xff", 0));
  std::vector<String> cases;
  for (int cut : {4, 12, 100, 400, 1000, 5000})
    cases.push_back(good.substr(0, std::min<std::size_t>(good.size(), std::size_t(cut))));
  for (int k = 1; k < 16; k++)
    cases.push_back(good.substr(0, good.size() * std::size_t(k) / 16));
  std::mt19937 random(7);
  for (int k = 0; k < 40; k++) {
    String bad = good;
    // Most changes go into the table directory and the first tables, where offsets are.
    for (int n = 0; n < 8; n++)
      bad[random() % std::min<std::size_t>(bad.size(), k < 20 ? 512 : bad.size())] = char(random());
    cases.push_back(bad);
  }
  for (const String& bytes : cases) {
    if (!font.Open(bytes, 0))
      continue;
    std::vector<bool> used(std::size_t(font.GetGlyphCount()), true);
    String subset = font.SubsetTrueType(used);
    EXPECT_GE(subset.size(), 12u);
    font.GetAdvance(unsigned(font.GetGlyphCount()));
    font.WholeFont();
  }
}

// A font read through the file's shared mapping reads as the same font read into memory:
// the same metrics, name, advances and subsets, for a plain file and for a face of a
// collection when one is installed; faces of one file share its mapping while they are held.
TEST(FontFileBytes, TablesReadFromTheSharedMappingAreTheFilesTables) {
  FontOf a = Lookup(SansSerif(100), U'A');
  struct Case {
    String path;
    int index;
  } cases[] = {{a.source.path, a.source.index},
               {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 1}};
  for (const Case& c : cases) {
    std::optional<String> bytes = LoadFile(c.path);
    if (!bytes)
      continue; // the collection is optional
    std::shared_ptr<const FontFileBytes> mapped = FontFileBytes::Map(c.path);
    ASSERT_TRUE(mapped) << c.path;
    EXPECT_EQ(FontFileBytes::Map(c.path), mapped) << c.path;
    SfntFont read, shared;
    ASSERT_TRUE(read.Open(*bytes, c.index)) << c.path;
    ASSERT_TRUE(shared.Open(mapped, c.index)) << c.path;
    EXPECT_EQ(shared.GetPostScriptName(), read.GetPostScriptName());
    EXPECT_EQ(shared.GetGlyphCount(), read.GetGlyphCount());
    EXPECT_EQ(shared.GetUnitsPerEm(), read.GetUnitsPerEm());
    EXPECT_EQ(shared.GetAscent(), read.GetAscent());
    EXPECT_EQ(shared.GetAdvance(a.glyph), read.GetAdvance(a.glyph));
    EXPECT_EQ(shared.GetTable("head"), read.GetTable("head"));
    std::vector<unsigned> glyphs = {a.glyph, 3, 100}, id_read, id_shared;
    EXPECT_EQ(shared.Subset(glyphs, false, id_shared), read.Subset(glyphs, false, id_read)) << c.path;
    EXPECT_EQ(id_shared, id_read);
  }
}

// A mapped file cut short after it was opened (another program rewrote it in place) is
// no longer read: its bulk reads give nothing, where reading the lost pages would fault.
TEST(FontFileBytes, AFileCutShortAfterOpeningIsNotRead) {
  FontOf a = Lookup(SansSerif(100), U'A');
  std::optional<String> bytes = LoadFile(a.source.path);
  ASSERT_TRUE(bytes);
  char name[] = "/tmp/quibo-font-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes->data(), bytes->size()), ssize_t(bytes->size()));
  SfntFont font;
  ASSERT_TRUE(font.Open(FontFileBytes::Map(name), a.source.index));
  ASSERT_EQ(ftruncate(fd, 64), 0);
  std::vector<unsigned> new_id;
  EXPECT_TRUE(font.Subset({a.glyph}, false, new_id).empty());
  EXPECT_TRUE(font.SubsetTrueType(std::vector<bool>(std::size_t(font.GetGlyphCount()), true)).empty());
  EXPECT_TRUE(font.WholeFont().empty());
  close(fd);
  unlink(name);
}

} // namespace
} // namespace quibo::pdf
