// The font programs the PDF writer makes of CFF and Type 1 fonts, read back by FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CID_H

#include <algorithm>
#include <cstdlib>
#include <string>
#include <optional>

#include <gtest/gtest.h>

#include "platform/core/file.h"
#include "platform/pdf/pdf_cff.h"
#include "platform/pdf/pdf_font_file.h"
#include "platform/pdf/pdf_type1.h"

namespace quibo::pdf {
namespace {

const char kNameKeyed[] = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
const char kType1[] = "/usr/share/fonts/X11/Type1/NimbusSansNarrow-Regular.pfb";

// A font program FreeType reads from memory.
class Face {
 public:
  explicit Face(String bytes) : bytes_(std::move(bytes)) {
    FT_Init_FreeType(&lib_);
    if (FT_New_Memory_Face(lib_, reinterpret_cast<const FT_Byte*>(bytes_.data()), FT_Long(bytes_.size()), 0,
                           &face_) != 0)
      face_ = nullptr;
  }
  ~Face() {
    if (face_)
      FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
  }
  FT_Face operator->() const { return face_; }
  explicit operator bool() const { return face_ != nullptr; }
  // Outline points of a glyph; -1 when it does not load.
  int Points(unsigned glyph) const {
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
      return -1;
    return face_->glyph->outline.n_points;
  }

 private:
  String bytes_;
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

// A name-keyed CFF program rewritten as a CID-keyed one with other CIDs keeps every
// glyph's outline under the CID given; damaged programs and CIDs that do not fit give
// nothing.
TEST(PdfFontProgram, CffProgramsBecomeCidKeyed) {
  SfntFont font;
  ASSERT_TRUE(font.Open(LoadFile(kNameKeyed).value_or(""), 0)) << kNameKeyed << " (fonts-urw-base35)";
  std::string_view cff = font.GetTable("CFF ");
  Face original{String(cff)};
  ASSERT_TRUE(original);
  int glyphs = int(original->num_glyphs);
  std::vector<unsigned> cids(static_cast<std::size_t>(glyphs));
  for (int g = 1; g < glyphs; g++)
    cids[std::size_t(g)] = unsigned(g) * 3 + 100; // far from the glyph ids
  Face rewritten{CidKeyedCff(cff, cids)};
  ASSERT_TRUE(rewritten);
  FT_Bool cid_keyed = false;
  EXPECT_EQ(FT_Get_CID_Is_Internally_CID_Keyed(rewritten.operator->(), &cid_keyed), 0);
  EXPECT_TRUE(cid_keyed);
  // FreeType numbers the glyphs of a CID-keyed program by CID.
  ASSERT_EQ(rewritten->num_glyphs, long(cids.back() + 1));
  for (int g = 1; g < glyphs; g += 7)
    EXPECT_EQ(rewritten.Points(cids[std::size_t(g)]), original.Points(unsigned(g))) << g;
  EXPECT_EQ(rewritten.Points(101), -1);                      // no glyph has that CID
  EXPECT_EQ(CidKeyedCff(cff, std::vector<unsigned>(3)), ""); // not one CID per glyph
  EXPECT_EQ(CidKeyedCff("", cids), "");
  // Cut anywhere, the program gives nothing or a program FreeType reads.
  for (std::size_t length = 0; length < cff.size(); length += 1 + length / 8) {
    String cut = CidKeyedCff(cff.substr(0, length), cids);
    if (!cut.empty()) {
      EXPECT_TRUE(Face(cut)) << length;
    }
  }
}

// A Type 1 subset keeps the glyphs asked for and .notdef, and nothing else; it reads back
// in either form of the file.
TEST(PdfFontProgram, Type1ProgramsAreSubset) {
  std::optional<String> file = LoadFile(kType1);
  ASSERT_TRUE(file) << kType1 << " (fonts-urw-base35)";
  Type1Program whole;
  ASSERT_TRUE(ReadType1(*file, whole));
  Face whole_face{whole.clear + whole.encrypted};
  ASSERT_TRUE(whole_face);

  Type1Program subset;
  ASSERT_TRUE(SubsetType1(whole, {"H", "Aacute"}, subset));
  EXPECT_LT(subset.encrypted.size(), whole.encrypted.size() / 4);
  Face face{subset.clear + subset.encrypted};
  ASSERT_TRUE(face);
  std::vector<std::string> names;
  for (FT_Long g = 0; g < face->num_glyphs; g++) {
    char name[64] = {};
    FT_Get_Glyph_Name(face.operator->(), FT_UInt(g), name, sizeof name);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".notdef", "Aacute", "H"}));
  FT_UInt aacute = FT_Get_Name_Index(face.operator->(), "Aacute");
  FT_UInt whole_aacute = FT_Get_Name_Index(whole_face.operator->(), "Aacute");
  EXPECT_GT(face.Points(aacute), 0);
  EXPECT_EQ(face.Points(aacute), whole_face.Points(whole_aacute));

  // The hexadecimal form reads as the binary one.
  String hex = whole.clear;
  for (std::size_t i = 0; i < whole.encrypted.size(); i++) {
    hex += "0123456789abcdef"[std::uint8_t(whole.encrypted[i]) >> 4];
    hex += "0123456789abcdef"[whole.encrypted[i] & 15];
    if (i % 32 == 31)
      hex += '\n';
  }
  hex += '\n' + String(512, '0') + "\ncleartomark\n";
  Type1Program from_hex;
  ASSERT_TRUE(ReadType1(hex, from_hex));
  EXPECT_EQ(from_hex.clear, whole.clear);
  EXPECT_EQ(from_hex.encrypted, whole.encrypted);

  // Damaged files are refused or read without harm.
  EXPECT_FALSE(ReadType1("", subset));
  EXPECT_FALSE(ReadType1("not a font", subset));
  for (std::size_t length = 0; length < file->size(); length += 1 + length / 4) {
    Type1Program cut;
    if (ReadType1(std::string_view(*file).substr(0, length), cut))
      SubsetType1(cut, {"A"}, subset);
  }
}

// The font with one glyph's charstring replaced by plain (decrypted, without its lenIV
// bytes); empty when the glyph is not found.
Type1Program WithCharString(const Type1Program& font, std::string_view glyph, std::string_view plain) {
  String text = Type1Decrypt(font.encrypted, kEexecKey);
  std::size_t at = text.find("/CharStrings");
  at = at == String::npos ? at : text.find("/" + String(glyph) + " ", at);
  if (at == String::npos)
    return {};
  std::size_t number = at + glyph.size() + 2;
  char* end = nullptr;
  const long length = std::strtol(text.c_str() + number, &end, 10);
  std::size_t bytes = text.find(' ', std::size_t(end - text.c_str()) + 1) + 1; // after "RD "
  const String cs = Type1Encrypt(String(4, '\0') + String(plain), kCharStringKey);
  text.replace(bytes, std::size_t(length), cs);
  text.replace(number, std::size_t(end - text.c_str()) - number, std::to_string(cs.size()));
  return {font.clear, Type1Encrypt(text, kEexecKey)};
}

// An accented glyph built of two others (seac) keeps its base and its accent in a subset,
// and FreeType draws it from there. No installed font builds a glyph so, so the fixture
// rewrites Aacute as "A with acute" by seac.
TEST(PdfFontProgram, Type1SubsetsKeepTheGlyphsASeacIsMadeOf) {
  std::optional<String> file = LoadFile(kType1);
  ASSERT_TRUE(file) << kType1 << " (fonts-urw-base35)";
  Type1Program whole;
  ASSERT_TRUE(ReadType1(*file, whole));
  // 0 100 hsbw; 0 10 20 65 (A) 194 (acute) seac
  const char seac[] = {char(139), char(239), 13, char(139), char(149), char(159),
                       char(204), char(247), 86, 12,        6};
  const Type1Program font = WithCharString(whole, "Aacute", std::string_view(seac, sizeof seac));
  ASSERT_FALSE(font.encrypted.empty());
  Face whole_face{font.clear + font.encrypted};
  ASSERT_TRUE(whole_face);
  const int points = whole_face.Points(FT_Get_Name_Index(whole_face.operator->(), "Aacute"));
  ASSERT_GT(points, 0) << "the rewritten glyph does not draw";

  Type1Program subset;
  ASSERT_TRUE(SubsetType1(font, {"Aacute"}, subset));
  Face face{subset.clear + subset.encrypted};
  ASSERT_TRUE(face);
  for (const char* part : {"A", "acute"})
    EXPECT_NE(FT_Get_Name_Index(face.operator->(), part), 0u) << part;
  EXPECT_EQ(face.Points(FT_Get_Name_Index(face.operator->(), "Aacute")), points);
}

} // namespace
} // namespace quibo::pdf
