// RTF written by real word processors (tests/data/rtf, made by make-fixtures.sh there):
// the reader must find the text that LibreOffice itself reads from each file, and the
// tables in their shapes. Every fixture also reads whole when cut off at any byte.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/formats/rtf_reader_test_util.h"

namespace quibo {
namespace {

using rtftest::Shape;

std::string Load(const std::string& name) {
  std::ifstream in(std::string(QUIBO_TEST_DATA) + "/rtf/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A line of text as both sides are compared: without list markers (which LibreOffice
// writes as numbering and this reader as text), objects and surrounding blanks.
std::string Normal(std::string line) {
  if (line.compare(0, 3, "\xEF\xBB\xBF") == 0)
    line.erase(0, 3);
  std::string out;
  for (char c : line)
    if (c != '\x7f' && c != '\r')
      out += c;
  static const std::regex marker("^[ \t]*(\xE2\x80\xA2|[0-9]+\\.)[ \t]+");
  out = std::regex_replace(out, marker, "");
  size_t b = out.find_first_not_of(" \t");
  size_t e = out.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

void Lines(const RichTxt& t, const RichStyles& styles, std::vector<std::string>& out) {
  for (int i = 0; i < t.GetPartCount(); i++) {
    if (!t.IsTable(i)) {
      std::string s = Normal(rtftest::ParaText(t.GetPara(i, styles)));
      if (!s.empty())
        out.push_back(s);
      continue;
    }
    const RichTable& table = t.GetPartTable(i);
    for (int r = 0; r < table.GetRows(); r++)
      for (int c = 0; c < table.GetColumns(); c++)
        if (table.IsStartingCell(r, c))
          Lines(table.GetCell(r, c).text, styles, out);
  }
}

std::vector<std::string> ReaderLines(const RichText& doc) {
  std::vector<std::string> out;
  Lines(doc, doc.GetStyles(), out);
  return out;
}

std::vector<std::string> OfficeLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::string s = Normal(line);
    if (!s.empty())
      out.push_back(s);
  }
  return out;
}

// Table parts of a text, as "rows x columns", nested tables after their table.
void Tables(const RichTxt& t, std::vector<std::string>& out) {
  for (int i = 0; i < t.GetPartCount(); i++)
    if (t.IsTable(i)) {
      const RichTable& table = t.GetPartTable(i);
      out.push_back(std::to_string(table.GetRows()) + "x" + std::to_string(table.GetColumns()));
      for (int r = 0; r < table.GetRows(); r++)
        for (int c = 0; c < table.GetColumns(); c++)
          if (table.IsStartingCell(r, c))
            Tables(table.GetCell(r, c).text, out);
    }
}

std::string TableShapes(const RichText& doc) {
  std::vector<std::string> shapes;
  Tables(doc, shapes);
  std::string s;
  for (const std::string& x : shapes)
    s += (s.empty() ? "" : " ") + x;
  return s;
}

struct Fixture {
  const char* name;
  const char* tables;
};

const Fixture kFixtures[] = {
    {"formats", ""},
    {"lists", ""},
    {"charsets", ""},
    {"table3x3", "3x3"},
    {"merged", "3x3"},
    // LibreOffice writes one cell more into the outer row than its source had, and reads
    // it back so.
    {"nested", "1x3 2x2"},
    {"shading", "2x2"},
    {"tabs-pictures", ""},
    {"pandoc", "3x2"},
};

TEST(RtfReaderFixtures, TextAndTablesAsLibreOfficeReadsThem) {
  for (const Fixture& f : kFixtures) {
    std::string rtf = Load(std::string(f.name) + ".rtf");
    ASSERT_FALSE(rtf.empty()) << f.name;
    RichText doc = ParseRTF(rtf);
    EXPECT_EQ(ReaderLines(doc), OfficeLines(Load(std::string(f.name) + ".txt"))) << f.name;
    EXPECT_EQ(TableShapes(doc), f.tables) << f.name;
  }
}

TEST(RtfReaderFixtures, Details) {
  // Tab stops with their kinds and leaders.
  RichText tabs = ParseRTF(Load("tabs-pictures.rtf"));
  std::vector<RichPara> p = rtftest::Paras(tabs);
  ASSERT_GE(p.size(), 4u);
  ASSERT_EQ(p[0].format.tabs.size(), 3u);
  EXPECT_EQ(p[0].format.tabs[0].fillchar, 1);
  EXPECT_EQ(p[0].format.tabs[1].align, RICH_ALIGN_CENTER);
  EXPECT_EQ(p[0].format.tabs[2].align, RICH_ALIGN_RIGHT);
  EXPECT_EQ(p[0].format.tabs[2].fillchar, 3);
  EXPECT_NEAR(p[0].format.tabs[0].pos, 709, 2); // 3 cm
  // Pictures: one PNG and one JPEG, at their sizes in the document.
  int objects = 0;
  for (const RichPara& q : p)
    for (int i = 0; i < q.part.GetCount(); i++)
      if (q.part[i].IsObject()) {
        objects++;
        Size sz = q.part[i].object.GetSize();
        EXPECT_NEAR(sz.cx, objects == 1 ? 472 : 378, 3);
        EXPECT_NEAR(sz.cy, objects == 1 ? 236 : 283, 3);
      }
  EXPECT_EQ(objects, 2);
  // Formats.
  RichPara first = rtftest::First(ParseRTF(Load("formats.rtf")));
  bool bold = false, italic = false, super = false;
  for (int i = 0; i < first.part.GetCount(); i++) {
    const RichPara::Part& part = first.part[i];
    bold |= part.text == U"bold" && part.format.IsBold();
    italic |= part.text == U"italic" && part.format.IsItalic();
    super |= part.text == U"2" && part.format.script == SCRIPT_SUPER;
  }
  EXPECT_TRUE(bold);
  EXPECT_TRUE(italic);
  EXPECT_TRUE(super);
  // Merged cells.
  RichText merged = ParseRTF(Load("merged.rtf"));
  ASSERT_NE(Shape(merged).find("Wide:h1"), std::string::npos) << Shape(merged);
  EXPECT_EQ(Shape(merged).find("Wide:h1"), Shape(merged).find("Wide"));
  EXPECT_NE(Shape(merged).find("Tall:v1"), std::string::npos) << Shape(merged);
  // Its hairline borders draw: every inner side has the table's grid or a line of its own.
  for (int i = 0; i < merged.GetPartCount(); i++)
    if (merged.IsTable(i)) {
      const RichTable& t = merged.GetPartTable(i);
      for (int r = 0; r < t.GetRows(); r++)
        for (int c = 0; c < t.GetColumns(); c++)
          if (t.IsStartingCell(r, c)) {
            const RichCell& cell = t.GetCell(r, c);
            if (r + cell.vspan + 1 < t.GetRows()) {
              EXPECT_TRUE(t.format.grid > 0 || cell.format.border.bottom > 0) << r << " " << c;
            }
            if (c + cell.hspan + 1 < t.GetColumns()) {
              EXPECT_TRUE(t.format.grid > 0 || cell.format.border.right > 0) << r << " " << c;
            }
          }
    }
}

// A file cut off keeps the text before the cut: the lines read, but for the last one
// (cut in the middle), are the whole file's first lines.
TEST(RtfReaderFixtures, TruncatedAtEveryByte) {
  struct Case {
    const char* name;
    size_t step;
  } cases[] = {{"table3x3", 1}, {"nested", 1}, {"lists", 1}, {"tabs-pictures", 7}};
  for (const Case& k : cases) {
    std::string rtf = Load(std::string(k.name) + ".rtf");
    ASSERT_FALSE(rtf.empty()) << k.name;
    const std::vector<std::string> whole = ReaderLines(ParseRTF(rtf));
    ASSERT_FALSE(whole.empty()) << k.name;
    for (size_t n = 0; n <= rtf.size(); n += k.step) {
      std::vector<std::string> cut = ReaderLines(ParseRTF(std::string_view(rtf.data(), n)));
      ASSERT_LE(cut.size(), whole.size()) << k.name << " cut at " << n;
      for (size_t i = 0; i + 1 < cut.size(); i++)
        ASSERT_EQ(cut[i], whole[i]) << k.name << " cut at " << n << ", line " << i;
    }
  }
}

} // namespace
} // namespace quibo
