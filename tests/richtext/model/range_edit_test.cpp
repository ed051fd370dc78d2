#include "formats/qtf_writer.h"
#include "richtext/model/richtext.h"

#include <gtest/gtest.h>

#include <string>

namespace quibo {
namespace {

std::string Qtf(const RichText& doc) { return std::string(RichTextToQtf(doc).c_str()); }
// QTF as the writer puts it, so that expectations can be written loosely.
std::string Canon(const char* qtf) { return Qtf(ParseQTF(qtf)); }

// Mixed documents: formats, styles, nested tables, objects of text only.
const char* const kDocs[] = {
    "ab&[= cd&][> ef]",
    "[* bold] and [/ italic]&x{{1:1 a:: b&c}}y&z",
    "p&{{1 {{1:1 i:: j}}k}}q",
    "[ $$1,0#11111111222222223333333344444444:H][s1; he[* ad]&][s0; body] text&tail",
    "{{1:1 a:: b}}{{1 c}}d",
    // Empty paragraphs with their own height after text of another height.
    "[+117 b]&[+200 ]&[+150 c]&[+90 ]",
};

// The strongest check of range editing: any range that stays in one text, copied,
// removed and inserted back, gives back the document exactly.
TEST(RangeEdit, RemoveThenInsertCopyRestoresEveryRange) {
  for (const char* qtf : kDocs) {
    const RichText original = ParseQTF(qtf);
    const std::string want = Qtf(original);
    const int len = original.GetLength();
    for (int pos = 0; pos <= len; pos++)
      for (int count = 0; pos + count <= len; count++) {
        int rel = pos;
        const RichTxt& t = original.GetText(rel);
        if (rel + count > t.GetLength())
          continue; // beyond the text of pos: cut, tested apart
        RichText doc = original;
        RichText copy = doc.Copy(pos, count);
        doc.Remove(pos, count);
        if (copy.GetPartCount() == 0) {
          // The range would end inside a table: refused by both.
          EXPECT_EQ(Qtf(doc), want) << qtf << " pos " << pos << " count " << count;
          continue;
        }
        EXPECT_EQ(doc.GetLength(), len - count) << qtf << " pos " << pos << " count " << count;
        doc.Insert(pos, copy);
        ASSERT_EQ(Qtf(doc), want) << qtf << " pos " << pos << " count " << count;
        EXPECT_EQ(doc.GetLength(), len);
      }
  }
}

struct RemoveCase {
  const char* qtf;
  int pos;
  int count;
  const char* expected;
};

TEST(RangeEdit, RemoveCases) {
  const RemoveCase cases[] = {
      // The whole content of one paragraph: an empty paragraph of the same format.
      {"x&[= abc&]y", 2, 3, "x&[= &]y"},
      // From "ab" to "cd": one paragraph "ad" with the format of the last.
      {"[= ab&][> cd]", 1, 3, "[> ad]"},
      // A table between them goes with them.
      {"[= ab&]{{1 x}}[> cd]", 1, 5, "[> ad]"},
      // A count beyond the cell's text stops at its end; the cell keeps a paragraph.
      {"{{1:1 ab:: cd}}e", 1, 100, "{{1:1 a:: cd}}e"},
      {"{{1:1 ab:: cd}}e", 0, 100, "{{1:1 :: cd}}e"},
      // A count beyond the document stops at its end.
      {"ab&cd", 1, 100, "a"},
      // Zero and negative counts, positions beyond the text: nothing changes.
      {"ab&cd", 1, 0, "ab&cd"},
      {"ab&cd", 1, -3, "ab&cd"},
      {"ab&cd", 99, 2, "ab&cd"},
      {"ab&cd", -5, 1, "b&cd"},
      // A range that would end inside a table changes nothing.
      {"ab&{{1 xyz}}cd", 1, 3, "ab&{{1 xyz}}cd"},
  };
  for (const RemoveCase& c : cases) {
    RichText doc = ParseQTF(c.qtf);
    doc.Remove(c.pos, c.count);
    EXPECT_EQ(Qtf(doc), Canon(c.expected)) << c.qtf << " pos " << c.pos << " count " << c.count;
  }
}

TEST(RangeEdit, RemoveJoinsAcrossStylesReadingTheHeadAgainstTheLastStyle) {
  // The joined paragraph takes the last paragraph's style; the head's characters keep
  // what they stored explicitly.
  RichText doc = ParseQTF("[ $$1,0#11111111222222223333333344444444:H][s1; h[* ead]&][s0; body]");
  doc.Remove(2, 4);
  RichPara p = doc.GetPara(0, doc.styles);
  EXPECT_EQ(doc.GetPartCount(), 1);
  EXPECT_EQ(p.format.style, Uuid());
  EXPECT_EQ(p.GetText(), WString(U"heody"));
  ASSERT_GE(p.GetCount(), 2);
  EXPECT_TRUE(p.part[1].format.IsBold());
}

struct InsertCase {
  const char* target;
  int pos;
  const char* inserted;
  const char* expected;
};

TEST(RangeEdit, InsertCases) {
  const InsertCase cases[] = {
      // One paragraph into the middle of another keeps the target's format.
      {"[> wxyz]", 2, "[= AB]", "[> wxAByz]"},
      // [A, B] at offset 2 of "wxyz": "wx"+A with A's format, B+"yz" with wxyz's.
      {"[> wxyz]", 2, "[= A&][# B]", "[= wxA&][> Byz]"},
      // Tables are carried whole.
      {"ab", 1, "x&{{1 t}}y", "ax&{{1 t}}yb"},
      {"{{1 ab}}c", 1, "x&y", "{{1 ax&yb}}c"},
      // At the ends of the text.
      {"ab", 0, "x&y", "x&yab"},
      {"ab", 2, "x&y", "abx&y"},
      // Positions beyond the text are clamped to it.
      {"ab", 99, "x", "abx"},
      // An empty document changes nothing.
      {"ab", 1, "", "ab"},
  };
  for (const InsertCase& c : cases) {
    RichText doc = ParseQTF(c.target);
    doc.Insert(c.pos, ParseQTF(c.inserted));
    EXPECT_EQ(Qtf(doc), Canon(c.expected)) << c.target << " <- " << c.inserted << " at " << c.pos;
  }
}

TEST(RangeEdit, InsertMergesOnlyMissingStyles) {
  RichText doc = ParseQTF("[ $$1,0#11111111222222223333333344444444:Mine][s1; ab]");
  RichText ins = ParseQTF(
      "[ $$1,0#11111111222222223333333344444444:Theirs]"
      "[ $$2,1#55555555666666667777777788888888:New][s1; x&][s2; y]");
  const Uuid shared = doc.GetParaPart(0).style;
  const Uuid added = ins.GetParaPart(1).style;
  ASSERT_NE(shared, Uuid());
  ASSERT_NE(added, shared);
  doc.Insert(1, ins);
  ASSERT_GE(doc.styles.Find(shared), 0);
  EXPECT_EQ(doc.GetStyle(shared).name, String("Mine"));
  ASSERT_GE(doc.styles.Find(added), 0);
  EXPECT_EQ(doc.GetStyle(added).name, String("New"));
  EXPECT_EQ(doc.GetStyle(added).next, shared);

  // A document of length 0 still brings its styles and changes no text.
  RichText target = ParseQTF("ab");
  RichText empty = ParseQTF("[ $$2,0#55555555666666667777777788888888:New][s2; ]");
  ASSERT_EQ(empty.GetLength(), 0);
  ASSERT_EQ(empty.GetParaPart(0).style, added);
  target.Insert(1, empty);
  EXPECT_GE(target.styles.Find(added), 0);
  EXPECT_EQ(target.GetPlainText(), WString(U"ab"));
}

TEST(RangeEdit, CopyCases) {
  RichText doc = ParseQTF("[= abcd&][> ef]");
  RichText c = doc.Copy(1, 2);
  ASSERT_EQ(c.GetPartCount(), 1);
  EXPECT_EQ(Qtf(c), Canon("[= bc]"));
  EXPECT_EQ(c.styles.GetCount(), doc.styles.GetCount());

  // Reaching past the end of the text: one extra empty paragraph in "Default".
  c = doc.Copy(6, 100);
  ASSERT_EQ(c.GetPartCount(), 2);
  EXPECT_EQ(c.GetPara(0, c.styles).GetText(), WString(U"f"));
  EXPECT_EQ(c.GetPara(1, c.styles).GetLength(), 0);
  EXPECT_EQ(c.GetParaPart(1).style, Uuid());

  // Inside a cell, the copy stops at the cell's end.
  RichText cell = ParseQTF("{{1:1 abc:: d}}e");
  c = cell.Copy(1, 100);
  EXPECT_EQ(c.GetPlainText(), WString(U"bc\n"));

  // A range that would end inside a table copies nothing.
  RichText t = ParseQTF("ab&{{1 xyz}}cd");
  EXPECT_EQ(t.Copy(1, 3).GetPartCount(), 0);
  // Positions beyond the text copy the empty end.
  EXPECT_EQ(t.Copy(999, 5).GetLength(), 1);
}

struct AdjustCase {
  int anchor;
  int pos;
  int expected;
};

TEST(RangeEdit, AdjustSelectionEnd) {
  // "ab" 0..2, table (cell "cd") 3..5, "ef" 6..8.
  RichText doc = ParseQTF("ab&{{1 cd}}ef");
  ASSERT_EQ(doc.GetLength(), 8);
  const AdjustCase cases[] = {
      {1, 4, 6},  // forward into the table: past it
      {7, 4, 2},  // backward into the table: before it
      {1, 8, 8},  // in a paragraph: as it is
      {1, 99, 8}, // beyond the text: clamped
      {4, 0, 3},  // anchor in the cell: kept in the cell's text
      {4, 8, 5},  {4, 5, 5},
  };
  for (const AdjustCase& c : cases)
    EXPECT_EQ(doc.AdjustSelectionEnd(c.anchor, c.pos), c.expected) << c.anchor << " -> " << c.pos;

  // A text that starts with a table: backwards finds no paragraph before it.
  RichText first = ParseQTF("{{1 cd}}ef");
  EXPECT_EQ(first.AdjustSelectionEnd(4, 1), 3);
}

} // namespace
} // namespace quibo
