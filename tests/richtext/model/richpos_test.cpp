// Position queries: what lies at a position, where a table's cell starts, the first
// format of a text.
#include <gtest/gtest.h>

#include <climits>

#include "doc_builder.h"
#include "richtext/model/richpos.h"

namespace quibo {
namespace {

using test::Cell;
using test::Doc;
using test::Table;

TEST(RichPosTest, PositionsInAParagraph) {
  RichText doc = Doc({U"ab"});
  RichPos p0 = doc.GetRichPos(0);
  EXPECT_EQ(p0.chr, 'a');
  EXPECT_EQ(p0.table, 0);
  EXPECT_EQ(p0.table_base, 0);
  RichPos p2 = doc.GetRichPos(2);
  EXPECT_EQ(p2.chr, 10); // the paragraph end
  EXPECT_EQ(p2.pos_in_para, 2);
  EXPECT_EQ(p2.para_len, 2);
  EXPECT_EQ(p2.para, 0);
  EXPECT_EQ(p2.para_count, 1);
  RichPos p3 = doc.GetRichPos(3);
  EXPECT_EQ(p3.chr, '?'); // beyond the text: answered, not refused
  EXPECT_EQ(p3.para, 1);
  EXPECT_EQ(p3.para_count, 1);
  EXPECT_EQ(p3.pos_in_para, 0);
}

// The table of the example, built as one row of two cells and as two rows of one cell;
// the positions fit both shapes.
TEST(RichPosTest, PositionsAcrossATable) {
  struct Shape {
    bool one_row;
    int col5, row5; // the cell holding position 5
  } shapes[] = {{true, 1, 0}, {false, 0, 1}};
  for (const Shape& s : shapes) {
    RichTable t =
        s.one_row ? Table({{Cell({U"xy"}), Cell({U"z"})}}) : Table({{Cell({U"xy"})}, {Cell({U"z"})}});
    RichText doc = Doc({U"a", t, U""});
    RichPos p2 = doc.GetRichPos(2);
    EXPECT_EQ(p2.pos_in_table, 0);
    EXPECT_EQ(p2.cell_col, 0);
    EXPECT_EQ(p2.cell_row, 0);
    EXPECT_EQ(p2.table, 1);
    EXPECT_EQ(p2.level, 1);
    EXPECT_EQ(p2.table_pos, 2);
    EXPECT_EQ(p2.table_part, 1);
    EXPECT_EQ(p2.table_partcount, 3);
    EXPECT_EQ(p2.table_len, 4);
    EXPECT_EQ(p2.table_textlen, 7);
    EXPECT_EQ(p2.chr, 'x');
    EXPECT_EQ(p2.para, 0);
    EXPECT_EQ(p2.para_len, 2);
    RichPos p5 = doc.GetRichPos(5);
    EXPECT_EQ(p5.cell_col, s.col5);
    EXPECT_EQ(p5.cell_row, s.row5);
    EXPECT_EQ(p5.pos_in_cell, 0);
    EXPECT_EQ(p5.pos_in_table, 3);
    EXPECT_EQ(p5.cell_len, 1);
    EXPECT_EQ(p5.chr, 'z');
    RichPos p7 = doc.GetRichPos(7);
    EXPECT_EQ(p7.table, 0);
    EXPECT_EQ(p7.level, 0);
    EXPECT_EQ(p7.para, 2);
    EXPECT_EQ(p7.chr, 10);
  }
}

TEST(RichPosTest, NestedTablesAndMaxLevel) {
  // Table 1 holds in its second cell a paragraph and table 2 ("q").
  RichTable inner = Table({{Cell({U"q"})}});
  RichText doc = Doc({U"", Table({{Cell({U"x"}), Cell({U"", inner, U""})}}), U""});
  // Positions: 0 first paragraph end; the table starts at 1; cell "x" 1..2; the
  // second cell starts at 3: paragraph "" at 3, table 2 at 4 ("q" 4..5).
  RichPos deep = doc.GetRichPos(4);
  EXPECT_EQ(deep.level, 2);
  EXPECT_EQ(deep.table, 2);
  EXPECT_EQ(deep.table_base, 1);
  EXPECT_EQ(deep.chr, 'q');
  RichPos outer = doc.GetRichPos(4, 1);
  EXPECT_EQ(outer.level, 1);
  EXPECT_EQ(outer.table, 1);
  EXPECT_EQ(outer.cell_col, 1);
  EXPECT_EQ(outer.pos_in_cell, 1);
  EXPECT_EQ(outer.chr, '?'); // the paragraph fields stay at their defaults
  EXPECT_EQ(outer.para_len, 0);
}

TEST(RichPosTest, ObjectsAndFields) {
  RichTextInitHook();
  RichText doc;
  RichPara p;
  p.AppendText(WString(U"a"), RichPara::CharFormat());
  RichObject o("nosuchkind", Value(String("data")), Size(100, 100));
  o.SetSize(100, 100);
  p.AppendObject(o, RichPara::CharFormat());
  RichPara::CharFormat ff;
  ff.Bold();
  p.AppendField("VALUE", "PAGENUMBER", ff);
  doc.SetPara(0, p, doc.styles);
  VectorMap<String, Value> vars;
  vars.Add("PAGENUMBER", Value(3));
  doc.EvaluateFields(vars); // a field showing nothing keeps no display part
  RichPos po = doc.GetRichPos(1);
  EXPECT_EQ(po.chr, -1);
  EXPECT_EQ(po.object.GetSize(), Size(100, 100));
  RichPos pf = doc.GetRichPos(2);
  EXPECT_EQ(pf.chr, -2);
  EXPECT_EQ(pf.field, "VALUE");
  EXPECT_EQ(pf.fieldparam, "PAGENUMBER");
  EXPECT_TRUE(pf.format.IsBold());
  EXPECT_TRUE(pf.fieldformat.IsBold());
}

TEST(RichCellPosTest, CellStarts) {
  RichText doc = Doc({U"", Table({{Cell({U"xy"}), Cell({U"z"})}, {Cell({U"u"}), Cell({U"v"})}}), U""});
  // A table at the start of a text (after normalization a paragraph precedes it here,
  // so build the text without one).
  RichTxt bare;
  bare.SetPartTable(0, Table({{Cell({U"xy"}), Cell({U"z"})}}));
  RichCellPos c = bare.GetCellPos(1, 0, 1);
  EXPECT_EQ(c.pos, 3);
  EXPECT_EQ(c.cell_offset, 3);
  EXPECT_EQ(c.table_pos, 0);
  EXPECT_EQ(c.level, 1);
  EXPECT_EQ(c.cols, 2);
  EXPECT_EQ(c.rows, 1);
  EXPECT_EQ(c.table_len, 4);
  RichCellPos d = doc.GetCellPos(1, Point(1, 1)); // x column, y row
  EXPECT_EQ(d.table_pos, 1);
  EXPECT_EQ(d.cell_offset, 3 + 2 + 2);
  EXPECT_EQ(d.pos, 1 + 7);
  EXPECT_EQ(doc.GetPartTable(1).GetCellOffset(1, 0), 5);
}

TEST(RichCellPosTest, NestedTableAndBadNumbers) {
  RichTable inner = Table({{Cell({U"p"}), Cell({U"q"})}});
  RichText doc = Doc({U"ab", Table({{Cell({U"x"}), Cell({U"", inner, U""})}}), U""});
  RichCellPos c = doc.GetCellPos(2, 0, 1);
  EXPECT_EQ(c.level, 2);
  // Text: "ab" 0..2; table at 3; cell "x" 3..4; the second cell at 5: "" at 5, the
  // inner table at 6; its cell "q" starts 2 later.
  EXPECT_EQ(c.pos, 8);
  for (auto [n, row, col] : {std::tuple{0, 0, 0}, {3, 0, 0}, {1, 5, 0}, {1, 0, -1}, {-7, 0, 0}}) {
    RichCellPos bad = doc.GetCellPos(n, row, col);
    EXPECT_EQ(bad.level, 0);
    EXPECT_EQ(bad.pos, 0);
  }
}

TEST(RichPosTest, FirstFormat) {
  RichPara::Format f;
  f.align = 3;
  RichText doc;
  doc.SetPara(0, test::MakePara(U"hello", f), doc.styles);
  EXPECT_EQ(doc.GetFirstFormat(doc.styles).align, 3);
  RichTxt bare;
  RichTxt cell;
  cell.SetPara(0, test::MakePara(U"c", f), doc.styles);
  RichTable t = Table({{cell}});
  bare.SetPartTable(0, t);
  EXPECT_EQ(bare.GetFirstFormat(doc.styles).align, 3);
  EXPECT_EQ(RichTxt().GetFirstFormat(doc.styles).align, 1);
}

} // namespace
} // namespace quibo
