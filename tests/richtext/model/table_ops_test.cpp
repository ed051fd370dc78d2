#include "formats/qtf_writer.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/model/doc_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace quibo {
namespace {

using test::Cell;
using test::Doc;
using test::Table;

std::string Qtf(const RichText& doc) { return std::string(RichTextToQtf(doc).c_str()); }
std::string Canon(const char* qtf) { return Qtf(ParseQTF(qtf)); }

TEST(TableOps, TableFormatByNumber) {
  RichText doc = ParseQTF("a&{{1 b}}c");
  RichTable::Format fmt = doc.GetTableFormat(1);
  fmt.frame = 33;
  doc.SetTableFormat(1, fmt);
  EXPECT_EQ(doc.GetTableFormat(1).frame, 33);
  // Numbers out of range: defaults, and nothing changes.
  const std::string before = Qtf(doc);
  for (int n : {0, -1, 2, 99}) {
    EXPECT_EQ(doc.GetTableFormat(n).frame, RichTable::Format().frame);
    doc.SetTableFormat(n, RichTable::Format());
    doc.ReplaceTable(n, RichTable());
    doc.DestroyTable(n);
    doc.InsertParaSpecial(n, true, RichPara::Format());
    doc.RemoveParaSpecial(n, true);
    EXPECT_FALSE(doc.CanRemoveParaSpecial(n, false));
    EXPECT_FALSE(doc.ShouldInsertParaSpecial(n, false));
    EXPECT_EQ(doc.GetMasterCell(n, 0, 0), Point(0, 0));
    EXPECT_EQ(doc.CopyTable(n).GetRows(), 0);
  }
  EXPECT_EQ(Qtf(doc), before);
}

struct DestroyCase {
  const char* qtf;
  int n;
  int pos;      // where the empty paragraph is left
  int expected; // the number SetTable answers
};

// Destroying a table and setting its copy back gives back the document; the answer is
// the number of the table placed, also when its first cell begins with a nested table.
TEST(TableOps, DestroyThenSetTableRestores) {
  const DestroyCase cases[] = {
      {"a&{{1 b}}c", 1, 2, 1},
      {"a&{{1 b}}{{1 c}}d", 2, 4, 2},
      {"p&{{1 {{1 i}}k}}q", 1, 2, 1},
      {"p&{{1 x:: {{1 {{1 i}}k}}}}q", 2, 4, 2},
  };
  for (const DestroyCase& c : cases) {
    RichText doc = ParseQTF(c.qtf);
    const std::string want = Qtf(doc);
    RichTable copy = doc.CopyTable(c.n);
    doc.DestroyTable(c.n);
    EXPECT_EQ(doc.SetTable(c.pos, copy), c.expected) << c.qtf;
    EXPECT_EQ(Qtf(doc), want) << c.qtf;
  }
}

TEST(TableOps, ReplaceTable) {
  RichText doc = ParseQTF("a&{{1 b}}c");
  RichText other = ParseQTF("{{1:1 x:: y}}z");
  doc.ReplaceTable(1, other.CopyTable(1));
  EXPECT_EQ(Qtf(doc), Canon("a&{{1:1 x:: y}}c"));
  // Replacing by itself changes nothing.
  doc.ReplaceTable(1, doc.GetTable(1));
  EXPECT_EQ(Qtf(doc), Canon("a&{{1:1 x:: y}}c"));
}

TEST(TableOps, EmptyParagraphBesideATable) {
  RichText doc = Doc({U"a", U"", Table({{Cell({U"b"})}}), U"c"});
  EXPECT_TRUE(doc.CanRemoveParaSpecial(1, true));
  EXPECT_FALSE(doc.CanRemoveParaSpecial(1, false)); // "c" is not empty
  doc.RemoveParaSpecial(1, true);
  EXPECT_EQ(doc.GetPartCount(), 3);
  // Only an empty paragraph is ever removed.
  doc.RemoveParaSpecial(1, true);
  doc.RemoveParaSpecial(1, false);
  EXPECT_EQ(doc.GetPlainText(), WString(U"a\nb\nc"));

  RichText two = Doc({Table({{Cell({U"b"})}}), Table({{Cell({U"c"})}}), U"d"});
  EXPECT_TRUE(two.ShouldInsertParaSpecial(1, true));   // before: always
  EXPECT_TRUE(two.ShouldInsertParaSpecial(1, false));  // followed by a table
  EXPECT_FALSE(two.ShouldInsertParaSpecial(2, false)); // followed by "d"
  RichPara::Format centred;
  centred.align = RICH_ALIGN_CENTER;
  two.InsertParaSpecial(1, false, centred);
  ASSERT_EQ(two.GetPartCount(), 4);
  EXPECT_TRUE(two.IsPara(1));
  EXPECT_EQ(two.GetPara(1, two.styles).format.align, RICH_ALIGN_CENTER);
  EXPECT_TRUE(two.CanRemoveParaSpecial(1, false));
  EXPECT_TRUE(two.CanRemoveParaSpecial(2, true));
  two.RemoveParaSpecial(2, true);
  EXPECT_EQ(two.GetPartCount(), 3);
  EXPECT_TRUE(two.IsTable(1));
}

TEST(TableOps, GetMasterCellClampsAndFollowsSpans) {
  RichTable tab =
      Table({{Cell({U"a"}), Cell({U"b"})}, {Cell({U"c"}), Cell({U"d"})}, {Cell({U"e"}), Cell({U"f"})}});
  tab.SetSpan(0, 0, 1, 0); // "a" covers the slot of "c"
  RichText doc = Doc({U"x", tab, U"y"});
  EXPECT_EQ(doc.GetMasterCell(1, 0, 0), Point(0, 0));
  EXPECT_EQ(doc.GetMasterCell(1, 1, 0), Point(0, 0));
  EXPECT_EQ(doc.GetMasterCell(1, 1, 1), Point(1, 1));
  EXPECT_EQ(doc.GetMasterCell(1, 99, 99), Point(1, 2));
  EXPECT_EQ(doc.GetMasterCell(1, -5, -5), Point(0, 0));
}

} // namespace
} // namespace quibo
