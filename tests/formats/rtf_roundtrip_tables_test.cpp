// Tables of RTF fragments read, written and read again, and the same through QTF: each
// keeps its cells, its place between the margins, its column widths, its cell margins and
// its nesting. A table read and saved over and over keeps its column edges.
#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/formats/rtf_reader_test_util.h"

namespace quibo {
namespace {

// One line per table, outer tables first: its left and right margins, its column widths,
// the margins (left/top/right/bottom) of its starting cells, row by row, and its header rows.
void DescribeTables(std::string& out, const RichTxt& txt) {
  for (int i = 0; i < txt.GetPartCount(); i++) {
    if (!txt.IsTable(i))
      continue;
    const RichTable& t = txt.GetPartTable(i);
    const RichTable::Format& f = t.GetFormat();
    out += "lm " + std::to_string(f.lm) + " rm " + std::to_string(f.rm) + " columns";
    for (int w : f.column)
      out += " " + std::to_string(w);
    out += " margins";
    for (int r = 0; r < t.GetRows(); r++)
      for (int c = 0; c < t.GetColumns(); c++)
        if (t.IsStartingCell(r, c)) {
          const Rect& m = t.GetCell(r, c).format.margin;
          out += " " + std::to_string(m.left) + "/" + std::to_string(m.top) + "/" + std::to_string(m.right) +
                 "/" + std::to_string(m.bottom);
        }
    if (f.header > 0)
      out += " header " + std::to_string(f.header);
    out += "\n";
    for (int r = 0; r < t.GetRows(); r++)
      for (int c = 0; c < t.GetColumns(); c++)
        DescribeTables(out, t.GetCell(r, c).text);
  }
}

std::string Describe(const RichText& doc) {
  std::string out = rtftest::Shape(doc) + "\n";
  DescribeTables(out, doc);
  return out;
}

// The same page as the writer's default (A4, 472 dots of margin): 4016 dots of text.
const std::string kPage = "\\paperw11904\\paperh16836\\margl1133\\margr1133 ";

// A table nested `depth` deep, written by the writer.
std::string NestedRtf(int depth) {
  std::string qtf;
  for (int i = 0; i < depth; i++)
    qtf += "{{1 ";
  qtf += "x";
  for (int i = 0; i < depth; i++)
    qtf += "}}";
  return EncodeRTF(ParseQTF(qtf));
}

std::string NestedStructure(int depth) {
  // Each outer cell holds an empty paragraph, the inner table and another empty paragraph.
  std::string shape = "[x]";
  for (int i = 1; i < depth; i++)
    shape = "[+" + shape + "+]";
  std::string out = "|" + shape + "|\n";
  for (int i = 0; i < depth; i++)
    out += "lm 0 rm 0 columns 10000 margins 25/15/25/15\n";
  return out;
}

struct Case {
  std::string name;
  std::string rtf;
  std::string structure;
};

std::vector<Case> Cases() {
  return {
      // Edges that rounding down drifted (6422 twips became 6420, 6418 ...).
      {"edges",
       "{\\rtf1\\ansi" + kPage +
           "\\trowd\\trgaph108\\cellx1000\\cellx6422\\cellx8000"
           "\\pard\\intbl a\\cell b\\cell c\\cell\\row\\pard after\\par}",
       "|[a b c]|after\n"
       "lm 0 rm 683 columns 1251 6778 1971 margins 45/0/45/0 45/0/45/0 45/0/45/0\n"},
      // Cell padding as LibreOffice writes it: the row's padding, one cell with its own.
      {"padding",
       "{\\rtf1\\ansi" + kPage +
           "\\trowd\\trgaph300\\trleft0\\trpaddl300\\trpaddt0\\trpaddr300\\trpaddb0"
           "\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3"
           "\\clpadl120\\clpadfl3\\clpadt60\\clpadft3\\cellx3000\\cellx6000"
           "\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par}",
       "|[a b]|after\n"
       "lm 0 rm 1516 columns 5000 5000 margins 25/50/125/0 125/0/125/0\n"},
      // Padding unit words without their lengths give none above and below, the gap beside.
      {"padding units alone",
       "{\\rtf1\\ansi" + kPage +
           "\\trowd\\trgaph108\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3\\cellx2000"
           "\\pard\\intbl a\\cell\\row\\pard after\\par}",
       "|[a]|after\n"
       "lm 0 rm 3183 columns 10000 margins 45/0/45/0\n"},
      // The rows marked at a table's start repeat on each page; a mark further down does not
      // count, and the header ends above a row that a cell of it is merged into.
      {"header rows",
       "{\\rtf1\\ansi" + kPage +
           "\\trowd\\trhdr\\cellx2000\\pard\\intbl h1\\cell\\row"
           "\\trowd\\trhdr\\cellx2000\\pard\\intbl h2\\cell\\row"
           "\\trowd\\cellx2000\\pard\\intbl b\\cell\\row"
           "\\trowd\\trhdr\\cellx2000\\pard\\intbl late\\cell\\row\\pard after\\par}",
       "|[h1 / h2 / b / late]|after\n"
       "lm 0 rm 3183 columns 10000 margins 2/0/2/0 2/0/2/0 2/0/2/0 2/0/2/0 header 2\n"},
      {"header merged down",
       "{\\rtf1\\ansi" + kPage +
           "\\trowd\\trhdr\\cellx1000\\cellx2000\\pard\\intbl h\\cell g\\cell\\row"
           "\\trowd\\trhdr\\clvmgf\\cellx1000\\cellx2000\\pard\\intbl m\\cell i\\cell\\row"
           "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl \\cell b\\cell\\row\\pard after\\par}",
       "|[h g / m:v1 i / ~ b]|after\n"
       "lm 0 rm 3183 columns 5006 4994 margins 2/0/2/0 2/0/2/0 2/0/2/0 2/0/2/0 2/0/2/0 header 1\n"},
      // Word's gap alone is the space beside the text; above and below there is none.
      {"gap",
       "{\\rtf1\\ansi" + kPage +
           "\\trowd\\trgaph108\\trleft-108\\cellx2000\\pard\\intbl a\\cell\\row\\pard after\\par}",
       "|[a]|after\n"
       "lm 0 rm 3183 columns 10000 margins 45/0/45/0\n"},
      // A table made here keeps its cells' margins.
      {"own margins",
       EncodeRTF(ParseQTF("{{1:1 a::l40/30t/20 b}}"), 255,
                 PageSetup{PageSource::kGiven, Size(4960, 7015), 472, 472, 472, 472}),
       "|[a b]|\n"
       "lm 0 rm 0 columns 5000 5000 margins 25/15/25/15 30/20/25/15\n"},
      // Centred and right-aligned rows stand where they ask.
      {"centred",
       "{\\rtf1\\ansi" + kPage +
           "\\trowd\\trqc\\trleft100\\cellx1100\\cellx2100"
           "\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par}",
       "|[a b]|after\n"
       "lm 1591 rm 1592 columns 4994 5006 margins 2/0/2/0 2/0/2/0\n"},
      {"right",
       "{\\rtf1\\ansi" + kPage +
           "\\trowd\\trqr\\cellx1200\\cellx2400\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par}",
       "|[a b]|after\n"
       "lm 3016 rm 0 columns 5000 5000 margins 2/0/2/0 2/0/2/0\n"},
      // A nested table narrower than its cell keeps its width.
      {"nested narrow",
       "{\\rtf1\\ansi" + kPage +
           "\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\itap2 x\\nestcell y\\nestcell"
           "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
           "\\pard\\intbl\\itap1 \\cell\\pard\\intbl right\\cell\\row\\pard after\\par}",
       "|[+[x y]+ right]|after\n"
       "lm 0 rm 1516 columns 5000 5000 margins 2/0/2/0 2/0/2/0\n"
       "lm 0 rm 413 columns 5006 4994 margins 2/0/2/0 2/0/2/0\n"},
      // Tables nested deeper than older readers went.
      {"nested 12", NestedRtf(12), NestedStructure(12)},
      {"nested deepest", NestedRtf(kQtfMaxTableDepth), NestedStructure(kQtfMaxTableDepth)},
  };
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RtfTableRoundTrip : public testing::TestWithParam<Case> {};

TEST_P(RtfTableRoundTrip, KeepsItsStructure) {
  const Case& c = GetParam();
  RichText read = ParseRTF(c.rtf);
  EXPECT_EQ(Describe(read), c.structure) << "read";
  String rtf = EncodeRTF(read);
  RichText again = ParseRTF(rtf);
  EXPECT_EQ(Describe(again), c.structure) << "written and read again:\n" << rtf;
  String qtf = RichTextToQtf(read);
  EXPECT_EQ(Describe(ParseQTF(qtf)), c.structure) << "through QTF:\n" << qtf;
  EXPECT_EQ(EncodeRTF(again), rtf) << "written a second time";
}

INSTANTIATE_TEST_SUITE_P(Fragments, RtfTableRoundTrip, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == ' ')
                               ch = '_';
                           return name;
                         });

// The numbers of every control word `word` of an RTF text, in order.
std::vector<int> WordValues(const String& rtf, const char* word) {
  std::vector<int> values;
  const std::regex pattern("\\\\" + std::string(word) + "(-?[0-9]+)");
  const std::string& s = rtf;
  for (std::sregex_iterator m(s.begin(), s.end(), pattern), end; m != end; ++m)
    values.push_back(std::stoi((*m)[1]));
  return values;
}

// The "\cellx" edges of an RTF text, in order.
std::vector<int> Edges(const String& rtf) { return WordValues(rtf, "cellx"); }

TEST(RtfTableEdges, StayOverTenCyclesOfRtfAndOfQtf) {
  const std::vector<int> original = {1000, 6422, 8000, 700, 2311, 4499, 6421, 8000};
  const std::string rtf = "{\\rtf1\\ansi" + kPage +
                          "\\trowd\\cellx1000\\cellx6422\\cellx8000\\pard\\intbl a\\cell b\\cell c\\cell\\row"
                          "\\trowd\\cellx700\\cellx2311\\cellx4499\\cellx6421\\cellx8000"
                          "\\pard\\intbl d\\cell e\\cell f\\cell g\\cell h\\cell\\row\\pard after\\par}";
  RichText doc = ParseRTF(rtf);
  ASSERT_TRUE(doc.IsTable(1));
  const String first = EncodeRTF(doc);
  const std::vector<int> edges = Edges(first);
  ASSERT_EQ(edges.size(), original.size()) << first;
  // A dot is 2.4 twips: the first write may move an edge by a twip or two, never more.
  for (size_t i = 0; i < edges.size(); i++)
    EXPECT_NEAR(edges[i], original[i], 2) << "edge " << i;
  RichText by_rtf = doc, by_qtf = doc;
  for (int cycle = 1; cycle <= 10; cycle++) {
    SCOPED_TRACE(cycle);
    by_rtf = ParseRTF(EncodeRTF(by_rtf));
    EXPECT_EQ(Edges(EncodeRTF(by_rtf)), edges);
    EXPECT_EQ(EncodeRTF(by_rtf), first);
    by_qtf = ParseQTF(RichTextToQtf(by_qtf));
    EXPECT_EQ(Edges(EncodeRTF(by_qtf)), edges);
    EXPECT_EQ(by_qtf.GetPartTable(1).GetFormat().column, doc.GetPartTable(1).GetFormat().column);
  }
}

// The "\trrh" heights of an RTF text, in order.
std::vector<int> RowHeights(const String& rtf) { return WordValues(rtf, "trrh"); }

// The least heights of the first table's cells, row by row.
std::vector<int> CellMinHeights(const RichText& doc) {
  std::vector<int> out;
  for (int i = 0; i < doc.GetPartCount(); i++)
    if (doc.IsTable(i)) {
      const RichTable& t = doc.GetPartTable(i);
      for (int r = 0; r < t.GetRows(); r++)
        for (int c = 0; c < t.GetColumns(); c++)
          if (t.IsStartingCell(r, c))
            out.push_back(t.GetCell(r, c).format.minheight);
      break;
    }
  return out;
}

// A row's least height holds its cells' padding and borders above and below the text: what
// the reader takes off, the writer puts back, so saving a bordered row again and again keeps
// its height.
TEST(RtfTableRowHeight, StaysOverThreeSaves) {
  const std::string border = "\\brdrs\\brdrw5";
  const std::string cells = "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" +
                            border + "\\cellx3000\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" +
                            border + "\\clbrdrr" + border + "\\cellx6000";
  struct Case {
    const char* name;
    std::string rtf;
    std::vector<int> heights; // the "\\trrh" of the first save
  } const cases[] = {
      {"one bordered row",
       "{\\rtf1\\ansi" + kPage + "\\trowd\\trrh450" + cells + "\\pard\\intbl a\\cell b\\cell\\row}",
       {451}},
      {"three rows: frame and grid",
       "{\\rtf1\\ansi" + kPage + "\\trowd\\trrh450" + cells +
           "\\pard\\intbl a\\cell b\\cell\\row\\trowd\\trrh600" + cells +
           "\\pard\\intbl c\\cell d\\cell\\row\\trowd\\trrh-300" + cells +
           "\\pard\\intbl e\\cell f\\cell\\row}",
       {451, 600, 300}},
      {"padding and a thick bottom",
       "{\\rtf1\\ansi" + kPage +
           "\\trowd\\trrh720\\trpaddt60\\trpaddft3\\trpaddb90\\trpaddfb3\\clbrdrb\\brdrs\\brdrw30\\cellx3000"
           "\\clbrdrt" +
           border + "\\cellx6000\\pard\\intbl a\\cell b\\cell\\row}",
       {720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RichText read = ParseRTF(c.rtf);
    const std::vector<int> least = CellMinHeights(read);
    ASSERT_FALSE(least.empty());
    String rtf = EncodeRTF(read);
    EXPECT_EQ(RowHeights(rtf), c.heights) << rtf;
    for (int save = 1; save <= 3; save++) {
      SCOPED_TRACE(save);
      const RichText again = ParseRTF(rtf);
      EXPECT_EQ(CellMinHeights(again), least);
      rtf = EncodeRTF(again);
      EXPECT_EQ(RowHeights(rtf), c.heights) << rtf;
    }
  }
}

} // namespace
} // namespace quibo
