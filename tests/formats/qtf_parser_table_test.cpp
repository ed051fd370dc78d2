#include "formats/qtf_parser.h"
#include "qtf_test_util.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

using qtftest::LastParaText;
using qtftest::Outline;

std::string OutlineOf(const char* qtf) {
  RichText doc = ParseQTF(qtf);
  return Outline(doc, doc.styles);
}

// The first table of the parse of qtf (a copy: the document goes away).
RichTable FirstTable(const char* qtf) {
  RichText doc = ParseQTF(qtf);
  for (int i = 0; i < doc.GetPartCount(); i++)
    if (doc.IsTable(i))
      return doc.GetPartTable(i);
  ADD_FAILURE() << "no table in " << qtf;
  return RichTable();
}

TEST(QtfTables, Structure) {
  struct Case {
    const char* qtf;
    const char* outline;
  };
  const Case cases[] = {
      {"{{1:1 a:: b}}", "{a/b}"},
      {"{{1:1:1 a}}", "{a//}"},
      {"{{ a}}", "{a}"},
      {"{{1:1 @4 a}}", "{@4 a/}"},
      {"{{1 {{1 x}}}}", "{{x}}"},
      {"{{1 a||b}}", "{a//b}"},
      {"x{{1 a}}y", "x|{a}|y"},
      {"{{1 a}}&y", "{a}|y"},
      // A table followed directly by another keeps both, in order.
      {"{{1 a}}{{1 b}}", "{a}|{b}"},
      {"{{1 a}}++b++", "{a}|{b}|"},
      // Content right after a closed table follows it instead of being dropped.
      {"{{1 a}}_x", "{a}|\u00A0x"},
      {"{{1 a}}-|x", "{a}|\tx"},
      {"{{1 a}}@$41;", "{a}|A"},
      {"{{1 a}}{:VALUE:X:}", "{a}|\x7F"},
      {"++a||b--c++", "{a/b//c/}|"},
      {"++a++", "{a}|"},
      {"++::2 a||b++", "{a/b}|"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OutlineOf(c.qtf), c.outline) << c.qtf;
}

TEST(QtfTables, Errors) {
  struct Case {
    const char* qtf;
    const char* last;
  };
  const Case cases[] = {
      {"{{1:1 a::b}}", "ERROR: Invalid cell format: }}"},
      {"a::b", "ERROR: Not in table: b"},
      {"a||b", "ERROR: Not in table: b"},
      {"a}}b", "ERROR: Not in table: b"},
      {"{{1 a", "<table>"},
      {"{{1:x a}}", "ERROR: Expected number: x a}}"},
      {"{{1f a}}", "ERROR: Expected number:  a}}"},
      {"{{1", "ERROR: Unexpected end of text in cell format."},
      {"++{{1 a}}++", "ERROR: {{ in ++ table: {{1 a}}++"},
      {"++a}}++", "ERROR: }} in ++ table: ++"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LastParaText(ParseQTF(c.qtf)), c.last) << c.qtf;
  // On an error inside a table, the table and what its cells hold are kept.
  EXPECT_EQ(OutlineOf("{{1:1 a:: b]"), "{a/b}|ERROR: Unmatched ']'.");
  EXPECT_EQ(OutlineOf("{{1 a}}]"), "{a}|ERROR: Unmatched ']'.");
  // At the end of the text, "++" and enclosing "{{" tables are all closed.
  EXPECT_EQ(OutlineOf("{{1 ++a"), "{{a}|}");
  EXPECT_EQ(OutlineOf("a::b"), "a|ERROR: Not in table: b");
}

TEST(QtfTables, CellCodes) {
  RichTable t = FirstTable("{{1:1@4 a:: b}}");
  EXPECT_EQ(t.cell[0][0].format.color, Color(0, 128, 0));
  EXPECT_EQ(t.cell[0][1].format.color, Color(0, 128, 0));

  RichTable u = FirstTable("{{1:1@4 a::! b}}");
  EXPECT_EQ(u.cell[0][1].format.color, Color(255, 255, 255));

  // "k" and "o" hold for one cell; the rest carries on.
  RichTable k = FirstTable("{{1:1:1ko^l5/7 a:: b:: c}}");
  EXPECT_TRUE(k.cell[0][0].format.keep && k.cell[0][0].format.rounded);
  EXPECT_FALSE(k.cell[0][1].format.keep || k.cell[0][1].format.rounded);
  EXPECT_EQ(k.cell[0][2].format.align, 1);
  EXPECT_EQ(k.cell[0][2].format.border.left, 5);
  EXPECT_EQ(k.cell[0][2].format.margin.left, 7);

  // Table codes may stand in any cell's format.
  RichTable f = FirstTable("{{1:1 a::f0; b}}");
  EXPECT_EQ(f.format.frame, 0);

  // Spans: "-" columns, "|" rows, for one cell only; negative ones are clamped.
  RichTable s = FirstTable("{{1:1:1-1 a:: :: c:: d:: e:: f}}");
  EXPECT_EQ(s.cell[0][0].hspan, 1);
  EXPECT_EQ(s.cell[0][2].hspan, 0);
  RichTable n = FirstTable("{{1:1--1|-2 a:: b}}");
  EXPECT_GE(n.cell[0][0].hspan, 0);
  EXPECT_GE(n.cell[0][0].vspan, 0);

  // Widths are kept at least 1, so no relative width is 0 after normalizing.
  RichTable w = FirstTable("{{0:1 a:: b}}");
  ASSERT_EQ(w.format.column.size(), 2u);
  EXPECT_GT(w.format.column[0], 0);
  EXPECT_GT(w.format.column[1], 0);

  RichTable h = FirstTable("{{1h99;<10;>20;B30;A40;g2;G6F3K a}}");
  EXPECT_EQ(h.format.header, 1); // no more header rows than rows
  EXPECT_EQ(h.format.lm, 10);
  EXPECT_EQ(h.format.rm, 20);
  EXPECT_EQ(h.format.before, 30);
  EXPECT_EQ(h.format.after, 40);
  EXPECT_EQ(h.format.grid, 2);
  EXPECT_EQ(h.format.gridcolor, Color(255, 0, 0));
  EXPECT_EQ(h.format.framecolor, Color(128, 0, 0));
  EXPECT_TRUE(h.format.keep);

  RichTable hf = FirstTable("{{1Thead^^foot^^ a}}");
  EXPECT_TRUE(hf.format.newhdrftr);
  EXPECT_EQ(hf.format.header_qtf, "head");
  ASSERT_TRUE(hf.header_text);
  EXPECT_EQ(LastParaText(*hf.header_text), "head");
}

TEST(QtfTables, PlusTables) {
  RichTable t = FirstTable("++a||b--c++");
  ASSERT_EQ(t.format.column.size(), 2u);
  EXPECT_EQ(t.format.column[0], 5000);
  EXPECT_EQ(t.format.column[1], 5000);
  EXPECT_EQ(t.cell[1][0].hspan, 1);
  EXPECT_EQ(t.format.frame, 10);
  EXPECT_EQ(t.format.grid, 10);
  // Zero and negative weights would divide by zero: they count as 1.
  for (const char* qtf : {"++::0 a++", "++a||::--1 b++", "++::-5 a||::0 b--::|0 c++"}) {
    RichTable z = FirstTable(qtf);
    int sum = 0;
    for (int w : z.format.column) {
      EXPECT_GT(w, 0) << qtf;
      sum += w;
    }
    EXPECT_EQ(sum, 10000) << qtf;
  }
  RichTable w = FirstTable("++::1 a||::3 b++");
  ASSERT_EQ(w.format.column.size(), 2u);
  EXPECT_EQ(w.format.column[0], 2500);
}

TEST(QtfTables, NestingIsBounded) {
  std::string deep;
  for (int i = 0; i < 10000; i++)
    deep += "{{1 ";
  deep += "x";
  RichText doc = ParseQTF(deep);
  EXPECT_EQ(LastParaText(doc).rfind("ERROR: Table nesting too deep", 0), 0u) << LastParaText(doc);
  // The tables read before the limit are kept.
  int depth = 0;
  const RichTxt* txt = &doc;
  while (txt->GetPartCount() > 0 && txt->IsTable(0)) {
    txt = &txt->GetPartTable(0).cell[0][0].text;
    depth++;
  }
  EXPECT_EQ(depth, kQtfMaxTableDepth);
  String back = RichTextToQtf(doc);
  EXPECT_FALSE(back.empty());
}

} // namespace
} // namespace quibo
