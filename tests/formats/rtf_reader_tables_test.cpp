#include <gtest/gtest.h>

#include <algorithm>

#include "formats/qtf_parser.h"
#include "tests/formats/rtf_reader_test_util.h"

namespace quibo {
namespace {

using rtftest::Body;
using rtftest::Shape;

// The document's first table.
const RichTable& TableOf(const RichText& doc) {
  static RichTable none;
  for (int i = 0; i < doc.GetPartCount(); i++)
    if (doc.IsTable(i))
      return doc.GetPartTable(i);
  return none;
}

TEST(RtfReaderTables, Shapes) {
  struct {
    const char* body;
    const char* shape;
  } cases[] = {
      {"\\trowd\\cellx2880\\cellx5760\\pard\\intbl A\\cell B\\cell\\row\\pard x\\par", "|[A B]|x"},
      {"\\trowd\\cellx2880\\cellx5760\\pard\\intbl A\\cell B\\cell\\row"
       "\\trowd\\cellx5760\\pard\\intbl C\\cell\\row",
       "|[A B / C:h1 ~]|"},
      // Rows without their own definitions reuse those of the row before.
      {"\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\intbl c\\cell d\\cell\\row",
       "|[a b / c d]|"},
      // Definitions after the cells (as some producers repeat them) describe the same row.
      {"\\intbl a\\cell b\\cell{\\trowd\\cellx1000\\cellx3000\\row}\\pard x", "|[a b]|x"},
      // Empty cells keep their place.
      {"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl\\cell b\\cell\\cell\\row", "|[_ b _]|"},
      // A cell's last paragraph may be empty.
      {"\\trowd\\cellx1000\\intbl a\\par\\cell\\row", "|[a+]|"},
      // Vertical merges.
      {"\\trowd\\clvmgf\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
       "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl \\cell c\\cell\\row"
       "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl \\cell d\\cell\\row",
       "|[a:v2 b / ~ c / ~ d]|"},
      // Edges out of order: the second cell still gets a column.
      {"\\trowd\\cellx5000\\cellx3000\\intbl a\\cell b\\cell\\row", "|[a b]|"},
      {"\\row\\pard x", "x"},
      {"\\trowd\\cellx1000\\row x", "|[_]|x"},
  };
  for (auto c : cases)
    EXPECT_EQ(Shape(Body(c.body)), c.shape) << c.body;
}

TEST(RtfReaderTables, ColumnsAndMargins) {
  RichText doc = Body("\\trowd\\cellx2880\\cellx5760\\pard\\intbl A\\cell B\\cell\\row\\pard x\\par");
  const RichTable& t = TableOf(doc);
  ASSERT_EQ(t.GetColumns(), 2);
  EXPECT_EQ(t.format.column[0], t.format.column[1]);
  EXPECT_EQ(t.format.lm, 0);
  EXPECT_EQ(t.format.rm, 1200); // 3600 dots of text width less the last edge
  // The page size and margins of the document give the text width.
  RichText wide = Body("\\paperw11906\\margl1134\\margr1134\\trowd\\cellx2880\\intbl A\\cell\\row");
  EXPECT_EQ(TableOf(wide).format.rm, (5 * 11906 + 6) / 12 - 2 * ((5 * 1134 + 6) / 12) - 1200);
  // Row margins: the gap beside the text (none above and below it), or the padding in
  // twips.
  RichText gap = Body("\\trowd\\trgaph108\\cellx1440\\intbl A\\cell\\row");
  EXPECT_EQ(TableOf(gap).GetCell(0, 0).format.margin, Rect(45, 0, 45, 0));
  RichText pad =
      Body("\\trowd\\trgaph108\\trpaddl108\\trpaddfl3\\trspdl60\\trspdfl3\\cellx1440\\intbl A\\cell\\row");
  EXPECT_EQ(TableOf(pad).GetCell(0, 0).format.margin.left, 70);
  EXPECT_EQ(TableOf(pad).GetCell(0, 0).format.margin.top, 0);
  // A cell's own padding in twips (as LibreOffice writes it) outranks the row's; its "l"
  // word is the top side and its "t" word the left, as Word and LibreOffice read them.
  RichText own = Body(
      "\\trowd\\trpaddl0\\trpaddfl3\\trpaddt0\\trpaddft3\\clpadfl3\\clpadl120\\clpadft3\\clpadt24"
      "\\clpadr240\\cellx1440\\cellx2880\\intbl A\\cell B\\cell\\row");
  EXPECT_EQ(TableOf(own).GetCell(0, 0).format.margin, Rect(10, 50, 2, 0));
  EXPECT_EQ(TableOf(own).GetCell(0, 1).format.margin, Rect(0, 0, 2, 0));
  RichText left = Body("\\trowd\\trleft720\\cellx2880\\intbl A\\cell\\row");
  EXPECT_EQ(TableOf(left).format.lm, 300);
}

TEST(RtfReaderTables, BordersAndShading) {
  std::string all;
  for (const char* side : {"l", "t", "r", "b"})
    all += std::string("\\clbrdr") + side + "\\brdrs\\brdrw15";
  RichText doc = Body("\\trowd" + all + "\\cellx1000" + all + "\\cellx2000\\intbl a\\cell b\\cell\\row");
  const RichTable& t = TableOf(doc);
  EXPECT_EQ(t.format.frame, 6);
  EXPECT_EQ(t.format.grid, 6);
  EXPECT_EQ(t.GetCell(0, 0).format.border, Rect(0, 0, 0, 0));
  // A thicker inner side keeps its own width.
  std::string thick =
      "\\clbrdrl\\brdrs\\brdrw15\\clbrdrt\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw30\\clbrdrb\\brdrs\\brdrw15";
  RichText doc2 = Body("\\trowd" + thick + "\\cellx1000" + all + "\\cellx2000\\intbl a\\cell b\\cell\\row");
  EXPECT_EQ(TableOf(doc2).format.grid, 6);
  EXPECT_EQ(TableOf(doc2).GetCell(0, 0).format.border.right, 13);
  // Border colours: one shared by every cell draws the frame and grid; a thicker side of
  // another colour keeps its own.
  std::string colors = "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}";
  std::string red, black;
  for (const char* side : {"l", "t", "r", "b"}) {
    red += std::string("\\clbrdr") + side + "\\brdrs\\brdrw15\\brdrcf2";
    black += std::string("\\clbrdr") + side + "\\brdrs\\brdrw10\\brdrcf1";
  }
  RichText reds =
      Body(colors + "\\trowd" + red + "\\cellx1000" + red + "\\cellx2000\\intbl a\\cell b\\cell\\row");
  EXPECT_EQ(TableOf(reds).format.framecolor, Color(255, 0, 0));
  EXPECT_EQ(TableOf(reds).format.gridcolor, Color(255, 0, 0));
  RichText mixed =
      Body(colors + "\\trowd" + red + "\\cellx1000" + black + "\\cellx2000\\intbl a\\cell b\\cell\\row");
  EXPECT_EQ(TableOf(mixed).format.framecolor, Black());
  EXPECT_EQ(TableOf(mixed).GetCell(0, 0).format.border.right, 6);
  EXPECT_EQ(TableOf(mixed).GetCell(0, 0).format.bordercolor, Color(255, 0, 0));
  // The width belongs to its side in whatever order the style and width come.
  RichText order = Body("\\trowd\\clbrdrl\\brdrw15\\brdrs\\cellx1000\\intbl a\\cell\\row");
  EXPECT_EQ(TableOf(order).format.frame, 0);
  EXPECT_EQ(TableOf(order).GetCell(0, 0).format.border.left, 6);
  // A side in a line style shows without a width (a header's rule as some writers put
  // it); a side that names no line draws nothing.
  struct {
    const char* side;
    int width;
  } styles[] = {
      {"\\clbrdrb\\brdrs", 1},          {"\\clbrdrb\\brdrdb", 1},          {"\\clbrdrb\\brdrdash", 1},
      {"\\clbrdrb\\brdrs\\brdrw15", 6}, {"\\clbrdrb\\brdrs\\brdrw0", 0},   {"\\clbrdrb\\brdrtbl", 0},
      {"\\clbrdrb\\brdrnone", 0},       {"\\clbrdrb\\brdrs\\brdrnone", 0}, {"\\clbrdrb", 0},
  };
  for (const auto& c : styles) {
    RichText t = Body(std::string("\\trowd") + c.side + "\\cellx1000\\intbl a\\cell\\row");
    const RichTable& table = TableOf(t);
    EXPECT_EQ(std::max(table.GetCell(0, 0).format.border.bottom, table.format.frame), c.width) << c.side;
  }
  // Widths are bounded.
  RichText huge = Body("\\trowd\\clbrdrl\\brdrs\\brdrw99999999\\cellx1000\\intbl a\\cell\\row");
  EXPECT_LE(TableOf(huge).GetCell(0, 0).format.border.left, 107);
  // Borders of rows do not reach cells.
  RichText row = Body("\\trowd\\trbrdrl\\brdrs\\brdrw30\\cellx1000\\intbl a\\cell\\row");
  EXPECT_EQ(TableOf(row).GetCell(0, 0).format.border.left, 0);
  // Shading mixes black into white.
  struct {
    const char* shading;
    int grey;
  } shades[] = {
      {"\\clshdng2500", 192},
      {"\\clshdng10000", 0},
      {"\\clshdng20000", 0},
      {"\\clshdng-5", 255},
  };
  for (auto s : shades) {
    RichText d = Body(std::string("\\trowd") + s.shading + "\\cellx1000\\intbl a\\cell\\row");
    Color c = TableOf(d).GetCell(0, 0).format.color;
    if (s.grey == 255)
      EXPECT_EQ(c, White()) << s.shading;
    else
      EXPECT_EQ(c, Color(s.grey, s.grey, s.grey)) << s.shading;
  }
  RichText pat =
      Body("{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\clcbpat1\\cellx1000\\intbl a\\cell\\row");
  EXPECT_EQ(TableOf(pat).GetCell(0, 0).format.color, Color(255, 0, 0));
  RichText automatic =
      Body("{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\clcbpat0\\cellx1000\\intbl a\\cell\\row");
  EXPECT_EQ(TableOf(automatic).GetCell(0, 0).format.color, White());
  // Without \clvertal* a cell stands at the top, as in every other RTF reader.
  RichText valign = Body(
      "\\trowd\\clvertalb\\cellx1000\\clvertalt\\cellx2000\\clvertalc\\cellx3000\\cellx4000"
      "\\intbl a\\cell b\\cell c\\cell d\\cell\\row");
  EXPECT_EQ(TableOf(valign).GetCell(0, 0).format.align, RICH_VALIGN_BOTTOM);
  EXPECT_EQ(TableOf(valign).GetCell(0, 1).format.align, RICH_VALIGN_TOP);
  EXPECT_EQ(TableOf(valign).GetCell(0, 2).format.align, RICH_VALIGN_CENTER);
  EXPECT_EQ(TableOf(valign).GetCell(0, 3).format.align, RICH_VALIGN_TOP);
}

TEST(RtfReaderTables, NestedTables) {
  // Nested rows carry their definitions after their cells; the outer cell takes the
  // nested table when the outer "\cell" comes.
  std::string nested =
      "\\trowd\\cellx3000\\cellx6000"
      "\\pard\\intbl\\itap1 before\\par"
      "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell"
      "{\\*"
      "\\nesttableprops\\trowd\\clvertalc\\clbrdrl\\brdrs\\brdrw10\\brdrcf1\\clcbpat1\\cellx1000\\cellx2000\\"
      "nestrow}"
      "{\\nonesttables\\par}"
      "\\pard\\intbl\\itap2 n3\\nestcell n4\\nestcell"
      "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
      "\\pard\\intbl\\itap1 \\cell"
      "\\pard\\intbl right\\cell\\row\\pard after";
  RichText doc = Body("{\\colortbl;\\red255\\green0\\blue0;}" + nested);
  EXPECT_EQ(Shape(doc), "|[before+[n1 n2 / n3 n4]+ right]|after");
  const RichTable& outer = TableOf(doc);
  ASSERT_EQ(outer.GetRows(), 1);
  const RichTxt& cell = outer.GetCell(0, 0).text;
  ASSERT_GE(cell.GetPartCount(), 2);
  ASSERT_TRUE(cell.IsTable(1));
  const RichTable& inner = cell.GetPartTable(1);
  EXPECT_EQ(inner.GetCell(0, 0).format.color, Color(255, 0, 0));
  EXPECT_EQ(inner.GetCell(0, 0).format.align, 3);
  EXPECT_EQ(inner.GetCell(1, 0).format.color, White());
  // The outer table's edges do not leak into the nested one.
  EXPECT_EQ(inner.GetColumns(), 2);
}

TEST(RtfReaderTables, NestedTableKeepsTheWidthOfItsEdges) {
  // A nested table is as wide as its edges (counted from the enclosing cell's left edge)
  // say, not as wide as the cell: the rest of the cell's text width is its right margin.
  // The outer cell is 3000 twips (1250 dots) wide, its text 4 dots less (the least gap);
  // nested edges end at 2000 twips (833 dots).
  struct Case {
    const char* name;
    std::string row; // the outer row's definition
    std::string nested_edges;
    int rm;
  };
  const Case cases[] = {
      {"no padding", "\\trowd\\cellx3000\\cellx6000", "\\cellx1000\\cellx2000", 1250 - 4 - 833},
      // A gap of 120 twips (50 dots) on each side of the outer cell's text.
      {"gap", "\\trowd\\trgaph120\\cellx3000\\cellx6000", "\\cellx1000\\cellx2000", 1250 - 100 - 833},
      {"edges past the cell", "\\trowd\\cellx3000\\cellx6000", "\\cellx1000\\cellx9000", 0},
      // The outer definition may come only after the row's cells.
      {"outer definition last", "", "\\cellx1000\\cellx2000", 1250 - 4 - 833},
  };
  for (const Case& c : cases) {
    RichText doc = Body(c.row + "\\pard\\intbl\\itap2 x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd" +
                        c.nested_edges + "\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\itap1 \\cell" +
                        "\\pard\\intbl right\\cell" + (c.row.empty() ? "\\trowd\\cellx3000\\cellx6000" : "") +
                        "\\row\\pard after");
    const RichTxt& cell = TableOf(doc).GetCell(0, 0).text;
    int part = 0;
    while (part < cell.GetPartCount() && !cell.IsTable(part))
      part++;
    ASSERT_LT(part, cell.GetPartCount()) << c.name << ": " << Shape(doc);
    EXPECT_EQ(cell.GetPartTable(part).GetFormat().lm, 0) << c.name;
    EXPECT_EQ(cell.GetPartTable(part).GetFormat().rm, c.rm) << c.name;
  }
}

TEST(RtfReaderTables, HostileTables) {
  // Huge edges are clamped; many distinct edges with few cells stay bounded.
  RichText huge = Body("\\trowd\\cellx999999999\\cellx-5\\intbl a\\cell b\\cell\\row");
  EXPECT_EQ(TableOf(huge).GetColumns(), 2);
  std::string rows;
  for (int i = 1; i <= 3000; i++)
    rows += "\\trowd\\cellx" + std::to_string(i * 7) + "\\intbl x\\cell\\row";
  RichText many = Body(rows);
  const RichTable& t = TableOf(many);
  EXPECT_EQ(t.GetRows(), 3000);
  EXPECT_LE(std::int64_t(t.GetRows()) * t.GetColumns(), 65536);
  // Cells per row are bounded.
  std::string cells = "\\trowd";
  for (int i = 1; i <= 2000; i++)
    cells += "\\cellx" + std::to_string(i * 10);
  EXPECT_LE(TableOf(Body(cells + "\\intbl a\\cell\\row")).GetColumns(), 512);
  // Tables nest as deep as a document stores them: "\itap15" is level 15, "\itap100" the
  // deepest level, "\itap0" level 1.
  std::string deep = Shape(Body("\\intbl\\itap15 x\\nestcell\\pard after"));
  EXPECT_EQ(std::count(deep.begin(), deep.end(), '['), 15) << deep;
  std::string deepest = Shape(Body("\\intbl\\itap100 x\\nestcell\\pard after"));
  EXPECT_EQ(std::count(deepest.begin(), deepest.end(), '['), kQtfMaxTableDepth) << deepest;
  EXPECT_EQ(Shape(Body("\\intbl\\itap0 x\\cell\\row\\pard y")), "|[x]|y");
  // Many groups over many cell definitions copy nothing big.
  std::string groups = "\\trowd";
  for (int i = 1; i <= 1000; i++)
    groups += "\\cellx" + std::to_string(i);
  groups += std::string(100000, '{') + "x";
  EXPECT_NO_FATAL_FAILURE(Body(groups));
}

} // namespace
} // namespace quibo
