/*
 * Tests RichTxt, the list of paragraph and table parts behind a RichText and behind each table
 * cell. It covers lengths and their caches, position lookup into nested cells, Normalize, how
 * SetPara stores a paragraph (numbering, marks, serials) and records what must be laid out again,
 * table numbering, and the Update, Iterate and ParaOp walks. It also covers how equal neighbouring
 * paragraphs share one record, plain text, languages, fields and zoom, copies and moves, and
 * out-of-range indexes. FakeLayout and FakeTableLayout fill in layout values first so that a
 * change is recorded narrowly rather than as everything. A closing property test builds random
 * nested documents and checks that length, plain text, positions and table numbers agree.
 */
#include "richtext/model/rich_txt.h"

#include "richtext/model/richtext.h"
#include "richtext/model/table.h"
#include "tests/richtext/model/doc_builder.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace quibo {
namespace {

using test::Cell;
using test::Doc;
using test::MakePara;
using test::Table;

// An empty style map, passed wherever a paragraph is packed or unpacked so that no style format is
// involved.
const RichStyles kNoStyles;

// Pretends that the table was laid out for its present size, so that a changed cell is
// recorded as the one cell to lay out again.
void FakeTableLayout(RichTable& t) {
  t.layout.size = Size(t.GetColumns(), t.GetRows());
  t.layout.py = PagePos(0, 0);
}

// [ "ab", table [ "c" ], "" ]
RichText ThreeParts() { return Doc({U"ab", Table({{Cell({U"c"})}}), U""}); }

// Lengths and positions ------------------------------------------------------------------

TEST(TxtLengthTest, LengthsOfTextsAndTables) {
  // A text's length is the sum of its parts plus one separator between neighbours; the table of
  // one cell "c" counts 1.
  EXPECT_EQ(ThreeParts().GetLength(), 5); // 2 + 1 + 1 + 1 + 0
  RichTable two = Table({{Cell({U"xy"}), Cell({U""})}});
  two.Normalize();
  // A table counts each cell's length plus one, minus one at the end. A table with no cells has
  // length 0 after Normalize.
  EXPECT_EQ(two.GetLength(), 3); // (2 + 1) + (0 + 1) - 1
  RichTable none;
  none.Normalize();
  EXPECT_EQ(none.GetLength(), 0);
  EXPECT_EQ(RichTxt().GetLength(), 0);
}

// The repeated calls check that a cached answer equals the computed one. After ResetCaches the
// length is recomputed: 2 for "ab", 1 separator and 5 for the table make 8.
TEST(TxtLengthTest, CachedLengthsAreTheTrueLengths) {
  RichText doc = Doc({U"ab", Table({{Cell({U"xyz"}), Cell({U"q"})}})});
  const RichTable& tab = doc.GetPartTable(1);
  EXPECT_EQ(tab.GetLength(), 5);
  EXPECT_EQ(tab.GetLength(), 5); // the second answer comes from the cache
  EXPECT_EQ(doc.GetPartLength(1), 5);
  doc.ResetCaches();
  EXPECT_EQ(doc.GetLength(), 8);
  EXPECT_EQ(doc.GetLength(), 8);

  // An empty text has length 0, whether the cache was just reset or never computed.
  RichTxt empty;
  empty.ResetCaches();
  EXPECT_EQ(empty.GetLength(), 0);
  EXPECT_EQ(empty.GetTableCount(), 0);
  RichText cleared = ThreeParts();
  cleared.Clear();
  EXPECT_EQ(cleared.GetLength(), 0);
  cleared.ResetCaches();
  EXPECT_EQ(cleared.GetLength(), 0);
}

// A single empty paragraph is empty, but two empty paragraphs have length 1 from their separator,
// so they are not.
TEST(TxtLengthTest, IsEmpty) {
  EXPECT_TRUE(RichTxt().IsEmpty());
  EXPECT_TRUE(Doc({U""}).IsEmpty());
  RichText two = Doc({U"", U""});
  EXPECT_EQ(two.GetLength(), 1);
  EXPECT_FALSE(two.IsEmpty());
  EXPECT_FALSE(Doc({U"a"}).IsEmpty());
}

// A position to look up, with the text it should land in and the offset expected inside it.
struct PosCase {
  int pos;
  bool in_cell; // the innermost text is the table's cell
  int rel;      // position relative to the innermost text
};

// GetText walks down to the innermost text that holds pos and rewrites pos as an offset within it.
// Here the cell "c" spans 3..4, and positions outside 0..5 are clamped to the document's ends,
// INT_MIN and INT_MAX included.
TEST(TxtPositionTest, GetTextFindsTheInnermostText) {
  RichText doc = ThreeParts();
  const RichTxt& cell = doc.GetPartTable(1).cell[0][0].text;
  const PosCase cases[] = {
      {0, false, 0},  {2, false, 2},  {3, true, 0},        {4, true, 1},        {5, false, 5},
      {-7, false, 0}, {99, false, 5}, {INT_MAX, false, 5}, {INT_MIN, false, 0},
  };
  for (const PosCase& c : cases) {
    SCOPED_TRACE(c.pos);
    int pos = c.pos;
    const RichTxt& t = doc.GetText(pos);
    EXPECT_EQ(&t, c.in_cell ? &cell : static_cast<const RichTxt*>(&doc));
    EXPECT_EQ(pos, c.rel);
  }
}

TEST(TxtPositionTest, NestedTablesAndUpdate) {
  // "a", table [ [ "b", table [ "cd", "e" ] ], "f" ]
  RichText doc = Doc({U"a", Table({{Cell({U"b", Table({{Cell({U"cd"}), Cell({U"e"})}})}), Cell({U"f"})}})});
  doc.ResetUpdateTracking();
  FakeTableLayout(doc.GetPartTable(1));
  // Positions: a 0..1, table at 2: cell0 text "b"(2..3) then inner table (4..): "cd" 4..6,
  // "e" 7..8, and the cell text's closing paragraph 10.
  int pos = 8;
  // With the second argument true, the lookup also marks as changed each text, table and cell it
  // passes through, as the checks below show. Position 8 lands at offset 1 of the nested cell "e".
  RichTxt& inner = doc.GetText(pos, true);
  EXPECT_EQ(pos, 1);
  RichTable& outer = doc.GetPartTable(1);
  RichTable& nested = outer.cell[0][0].text.GetPartTable(1);
  EXPECT_EQ(&inner, &nested.cell[0][1].text);
  // The way was recorded as changed: the document's part 1, the outer table's cell 0, the
  // nested table's cell 1.
  EXPECT_EQ(doc.changes.state, TextChange::kOnePart);
  EXPECT_EQ(doc.changes.part, 1);
  EXPECT_EQ(outer.changes.state, TableChange::kOneCell);
  EXPECT_EQ(outer.changes.row, 0);
  EXPECT_EQ(outer.changes.column, 0);
  EXPECT_TRUE(outer.layout.IsStale()); // the cell's row is laid out again
  EXPECT_EQ(nested.changes.state,
            TableChange::kWholeTable); // the tracking reset leaves nested tables as they were
}

// Normalize -------------------------------------------------------------------------------

struct NormalizeCase {
  const char* name;
  RichText doc;
  const char* shape; // P paragraph, T table
};

// One letter per part, so the expected layout of parts reads as a short string.
std::string Shape(const RichTxt& t) {
  std::string s;
  for (int i = 0; i < t.GetPartCount(); i++)
    s += t.IsTable(i) ? 'T' : 'P';
  return s;
}

// Normalize adds a paragraph before a leading table and after a trailing one, and gives an empty
// text one paragraph.
TEST(TxtNormalizeTest, BeginsAndEndsWithAParagraph) {
  RichText table_only;
  table_only.SetPartTable(0, Table({{Cell({U"x"})}}));
  RichText table_first = Doc({U"z"});
  table_first.SetPartTable(0, Table({{Cell({U"x"})}}));
  RichText table_last = Doc({U"z", Table({{Cell({U"x"})}})});
  NormalizeCase cases[] = {
      {"empty", RichText(), "P"},
      {"table", std::move(table_only), "PTP"},
      {"table first", std::move(table_first), "PTP"},
      {"table last", std::move(table_last), "PTP"},
      {"normal", Doc({U"a", Table({{Cell({U"x"})}}), U"b"}), "PTP"},
  };
  for (NormalizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.doc.ResetCaches();
    int len = c.doc.GetLength();
    c.doc.Normalize();
    EXPECT_EQ(Shape(c.doc), c.shape);
    int added = int(std::string(c.shape).size()) - 1; // separators grow with parts
    // Length may grow only by the separators of the added empty paragraphs.
    EXPECT_LE(c.doc.GetLength(), len + added);
    // The first paragraph, whether added or kept, has the null style id.
    EXPECT_EQ(c.doc.GetPara(0, kNoStyles).format.style, Uuid());
  }
}

// A text that already begins and ends with a paragraph keeps its paragraph records, which the
// unchanged serials show.
TEST(TxtNormalizeTest, NormalTextIsLeftAlone) {
  RichText doc = Doc({U"a", Table({{Cell({U"x"})}}), U"b"});
  int64 s0 = doc.GetParaPart(0).serial;
  int64 s2 = doc.GetParaPart(2).serial;
  doc.Normalize();
  EXPECT_EQ(doc.GetPartCount(), 3);
  EXPECT_EQ(doc.GetParaPart(0).serial, s0);
  EXPECT_EQ(doc.GetParaPart(2).serial, s2);
}

// Storing paragraphs: numbering and update tracking ----------------------------------------

struct LevelCase {
  // level_style is copied into the paragraph format; the remaining fields are the expected stored
  // numbering level and whether a number format is kept.
  std::uint8_t styles[8];
  const char* before;
  const char* after;
  bool reset;
  int level;
  bool keeps_format;
};

// The level is one past the last nonzero level_style index: {1, 0, 3, 0...} gives 3, and a nonzero
// last entry gives 8. With no level, text before or after the number gives level 0. With nothing
// set the level is -1 and no format is kept, while reset_number alone keeps the format at -1.
TEST(TxtSetParaTest, NumberingLevels) {
  const LevelCase cases[] = {
      {{1, 0, 3, 0, 0, 0, 0, 0}, "", "", false, 3, true},
      {{0, 0, 0, 0, 0, 0, 0, 6}, "", "", false, 8, true},
      {{0}, "", ".", false, 0, true},
      {{0}, "(", "", false, 0, true},
      {{0}, "", "", false, -1, false},
      {{0}, "", "", true, -1, true}, // a restart keeps the numbering record
  };
  for (const LevelCase& c : cases) {
    RichPara para = MakePara(U"x");
    std::copy(std::begin(c.styles), std::end(c.styles), para.format.level_style);
    para.format.before_number = c.before;
    para.format.after_number = c.after;
    para.format.reset_number = c.reset;
    RichTxt t;
    t.SetPara(0, para, kNoStyles);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(t.GetParaPart(0).numbering, c.level);
    ASSERT_EQ(t.GetParaPart(0).GetNumberFormat() != nullptr, c.keeps_format);
    if (c.keeps_format) {
      EXPECT_EQ(*t.GetParaPart(0).GetNumberFormat(), RichPara::NumberFormat(para.format));
    }
  }
}

// SetPara records the length, the style and has_marks, which a label sets, and leaves
// spell_checked false. GetPara gives back the text, style and label with cacheid 0.
TEST(TxtSetParaTest, StoresContentLengthStyleAndMarks) {
  RichTxt t;
  RichPara para = MakePara(U"hello");
  para.format.style = Uuid(1, 2);
  para.format.label = "here";
  t.SetPara(0, para, kNoStyles);
  const RichTxt::Para& p = t.GetParaPart(0);
  EXPECT_EQ(p.length, 5);
  EXPECT_EQ(p.style, Uuid(1, 2));
  EXPECT_TRUE(p.has_marks);
  EXPECT_FALSE(p.spell_checked);
  RichPara back = t.GetPara(0, kNoStyles);
  EXPECT_EQ(back.GetText(), U"hello");
  EXPECT_EQ(back.format.style, Uuid(1, 2));
  EXPECT_EQ(back.format.label, "here");
  EXPECT_EQ(back.cacheid, 0);

  // An index entry on a character part also sets has_marks; storing a plain paragraph in its place
  // clears it.
  RichPara indexed = MakePara(U"x");
  indexed.part[0].format.indexentry = U"entry";
  t.SetPara(1, indexed, kNoStyles);
  EXPECT_TRUE(t.GetParaPart(1).has_marks);
  t.SetPara(1, MakePara(U"y"), kNoStyles);
  EXPECT_FALSE(t.GetParaPart(1).has_marks);
}

// Storing takes a new, larger serial even for identical content, and resets layout_cx to -1,
// meaning not laid out.
TEST(TxtSetParaTest, EveryStoreTakesANewSerial) {
  RichTxt t;
  t.SetPara(0, MakePara(U"a"), kNoStyles);
  int64 s1 = t.GetParaPart(0).serial;
  t.SetPara(0, MakePara(U"a"), kNoStyles);
  int64 s2 = t.GetParaPart(0).serial;
  EXPECT_GT(s1, 0);
  EXPECT_GT(s2, s1);
  EXPECT_EQ(t.GetParaPart(0).layout_cx, -1);
}

// Lays part i out as the layout would, so that a change records its geometry.
void FakeLayout(RichTxt& t, int i) {
  RichTxt::Para& p = t.GetParaPart(i);
  p.layout_cx = 4000;
  p.layout_linecy = {100, 120};
  p.layout_cy = 220; // their sum, as the layout keeps it
  p.layout_ruler = 5;
  p.layout_before = 10;
  p.layout_after = 20;
  p.layout_flags.keep = true;
  p.layout_flags.firstonpage = true;
}

// After the reset, storing a laid-out paragraph records kOnePart with its old geometry: cx from
// layout_cx, and cy from the line heights plus ruler, before and after, along with the keep and
// firstonpage flags.
TEST(TxtTrackingTest, RecordsOnePartThenARange) {
  RichText doc = Doc({U"a", U"b", U"c"});
  EXPECT_EQ(doc.changes.state, TextChange::kEverything);
  doc.ResetUpdateTracking();
  EXPECT_EQ(doc.changes.state, TextChange::kNothing);
  FakeLayout(doc, 1);

  doc.SetPara(1, MakePara(U"bb"), kNoStyles);
  EXPECT_EQ(doc.changes.state, TextChange::kOnePart);
  EXPECT_EQ(doc.changes.part, 1);
  EXPECT_EQ(doc.changes.cx, 4000);
  EXPECT_EQ(doc.changes.cy, 255); // 100 + 120 + 5 + 10 + 20
  EXPECT_TRUE(doc.changes.keep);
  EXPECT_TRUE(doc.changes.firstonpage);
  EXPECT_FALSE(doc.changes.keepnext);
  EXPECT_FALSE(doc.changes.newpage);

  // Storing the same part again stays kOnePart. Another part widens the record to kPartsFrom from
  // the lowest part stored, so storing part 0 moves the start down to 0.
  doc.SetPara(1, MakePara(U"bbb"), kNoStyles); // the same part again
  EXPECT_EQ(doc.changes.state, TextChange::kOnePart);
  doc.SetPara(2, MakePara(U"cc"), kNoStyles); // another part
  EXPECT_EQ(doc.changes.state, TextChange::kPartsFrom);
  EXPECT_EQ(doc.changes.part, 1);
  doc.SetPara(0, MakePara(U"aa"), kNoStyles);
  EXPECT_EQ(doc.changes.part, 0);
}

// A paragraph with no layout (layout_cx -1) cannot be recorded as one part, so its store is
// kPartsFrom.
TEST(TxtTrackingTest, UnlaidParagraphOrNumberingChangeRecordsARange) {
  RichText doc = Doc({U"a", U"b", U"c"});
  doc.ResetUpdateTracking();
  doc.SetPara(1, MakePara(U"x"), kNoStyles); // no layout yet
  EXPECT_EQ(doc.changes.state, TextChange::kPartsFrom);
  EXPECT_EQ(doc.changes.part, 1);

  doc.ResetUpdateTracking();
  FakeLayout(doc, 2);
  RichPara numbered = MakePara(U"x");
  // A change of numbering level from -1 to 1 is recorded as kPartsFrom even though the paragraph
  // was laid out.
  numbered.format.level_style[0] = 1; // level -1 -> 1
  doc.SetPara(2, numbered, kNoStyles);
  EXPECT_EQ(doc.changes.state, TextChange::kPartsFrom);
  EXPECT_EQ(doc.changes.part, 2);

  // A paragraph that starts a header of its own counts as a page break.
  doc.ResetUpdateTracking();
  FakeLayout(doc, 0);
  doc.GetParaPart(0).MakeHeaderFooter().header_qtf = "hdr";
  doc.SetPara(0, MakePara(U"y"), kNoStyles);
  EXPECT_EQ(doc.changes.state, TextChange::kOnePart);
  EXPECT_TRUE(doc.changes.newpage);

  // Everything changed stays everything.
  RichText fresh = Doc({U"a", U"b"});
  fresh.SetPara(1, numbered, kNoStyles);
  EXPECT_EQ(fresh.changes.state, TextChange::kEverything);
}

// The reset sets top-level tables to kNothing, while a table nested in a cell keeps kWholeTable.
TEST(TxtTrackingTest, ResetMarksTopLevelTablesOnly) {
  RichText doc = Doc({U"a", Table({{Cell({U"b", Table({{Cell({U"c"})}}), U""})}}), U""});
  doc.ResetUpdateTracking();
  EXPECT_EQ(doc.GetPartTable(1).changes.state, TableChange::kNothing);
  EXPECT_EQ(doc.GetPartTable(1).cell[0][0].text.GetPartTable(1).changes.state, TableChange::kWholeTable);
}

// Table numbers ---------------------------------------------------------------------------

// [ T1 [ cell (0,0) holds T2, cell (0,1) holds T3 ], T4 ]; each table's format.before is
// its number, so that the lookup can be checked.
RichText FourTables() {
  RichTable t1 =
      Table({{Cell({U"", Table({{Cell({U"2"})}}), U""}), Cell({U"", Table({{Cell({U"3"})}}), U""})}});
  RichText doc = Doc({U"", t1, U"", Table({{Cell({U"4"})}}), U""});
  doc.GetPartTable(1).format.before = 1;
  doc.GetPartTable(1).cell[0][0].text.GetPartTable(1).format.before = 2;
  doc.GetPartTable(1).cell[0][1].text.GetPartTable(1).format.before = 3;
  doc.GetPartTable(3).format.before = 4;
  doc.ResetCaches();
  return doc;
}

// Numbers follow document order with cells walked in place: T1, then T2 and T3 inside its cells,
// then T4. GetTableText returns the text that owns table n and sets pi to the table's part index
// in it.
TEST(TxtTableNumberTest, TablesAreNumberedInDocumentOrder) {
  RichText doc = FourTables();
  EXPECT_EQ(doc.GetTableCount(), 4);
  for (int n = 1; n <= 4; n++) {
    SCOPED_TRACE(n);
    EXPECT_EQ(doc.GetTable(n).format.before, n);
    EXPECT_EQ(doc.GetTable(n, true).format.before, n);
    int pi = -1;
    RichTxt& owner = doc.GetTableText(n, pi);
    ASSERT_TRUE(owner.IsTable(pi));
    EXPECT_EQ(owner.GetPartTable(pi).format.before, n);
  }
}

// A number outside 1..count returns a table that is not in the document, so writing to it or
// adding a column reaches none of the four tables. GetTableText sets pi to -1 and returns a text
// other than the document.
TEST(TxtTableNumberTest, OutOfRangeNumbersChangeNothing) {
  RichText doc = FourTables();
  for (int n : {0, -1, 5, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(doc.GetTable(n).format.before, 0);
    RichTable& t = doc.GetTable(n, true);
    t.format.before = 99; // lands on a detached table
    t.AddColumn(5);
    int pi = 7;
    RichTxt& owner = doc.GetTableText(n, pi);
    EXPECT_EQ(pi, -1);
    EXPECT_FALSE(owner.IsTable(pi));
    EXPECT_NE(&owner, static_cast<RichTxt*>(&doc));
  }
  for (int n = 1; n <= 4; n++)
    EXPECT_EQ(doc.GetTable(n).format.before, n);
  EXPECT_EQ(doc.GetTableCount(), 4);
}

// Walks ------------------------------------------------------------------------------------

class Recorder : public RichTxt::UpdateIterator {
 public:
  // A walk visitor that records each position, replaces the paragraph with its text plus "!", and
  // returns a fixed answer telling Update whether to store and whether to stop.
  explicit Recorder(int answer) : answer(answer) {}
  int Visit(int pos, RichPara& para) override {
    positions.push_back(pos);
    para = MakePara(para.GetText() + U"!");
    return answer;
  }
  int answer;
  std::vector<int> positions;
};

// With answer 0 nothing is stored. Positions are absolute: "ab" at 0, cell "c" at 3, cell "d" at 5
// and "e" at 7, after the 3-long table.
TEST(TxtWalkTest, UpdateVisitsEveryParagraphWithItsPosition) {
  RichText doc = Doc({U"ab", Table({{Cell({U"c"}), Cell({U"d"})}}), U"e"});
  Recorder read(0);
  EXPECT_FALSE(doc.Update(read, 0, kNoStyles));
  EXPECT_EQ(read.positions, (std::vector<int>{0, 3, 5, 7}));
  EXPECT_EQ(doc.GetPlainText(), U"ab\nc\nd\ne"); // nothing stored back

  Recorder store(RichTxt::UpdateIterator::UPDATE);
  // The walk starts at 10. Each stored paragraph is one longer, so "ab!" puts the next paragraph
  // at 10 + 3 + 1 = 14.
  EXPECT_FALSE(doc.Update(store, 10, kNoStyles));
  EXPECT_EQ(store.positions, (std::vector<int>{10, 14, 17, 20})); // lengths after each store
  EXPECT_EQ(doc.GetPlainText(), U"ab!\nc!\nd!\ne!");
  // 3 + 1 + (2 + 1 + 2 + 1 - 1) + 1 + 2 = 12, so the text's cached length and the table's were
  // both recomputed.
  EXPECT_EQ(doc.GetLength(), 12); // every cache on the way was dropped
  EXPECT_EQ(doc.GetPartTable(1).GetLength(), 5);

  Recorder stop(RichTxt::UpdateIterator::UPDATE | RichTxt::UpdateIterator::STOP);
  // STOP ends the walk after the first visit, and Update returns true to report that it was
  // stopped.
  EXPECT_TRUE(doc.Update(stop, 0, kNoStyles));
  EXPECT_EQ(stop.positions, (std::vector<int>{0}));
  EXPECT_EQ(doc.GetPlainText(), U"ab!!\nc!\nd!\ne!");

  // Stopping inside a cell after storing there keeps the caches right.
  class StopInCell : public RichTxt::UpdateIterator {
   public:
    // Passes over the first paragraph, then writes a longer text into the first cell and stops
    // there, so the text's and the table's caches must be updated on the way out.
    int Visit(int pos, RichPara& para) override {
      if (pos == 0)
        return 0;
      para = MakePara(U"longer text");
      return UPDATE | STOP;
    }
  } in_cell;
  EXPECT_TRUE(doc.Update(in_cell, 0, kNoStyles));
  EXPECT_EQ(doc.GetLength(), int(doc.GetPlainText().size()));
}

// A visitor returning true stops the walk, so "e" after the cell "d" is never seen. The unchanged
// serial shows that Iterate stores nothing back.
TEST(TxtWalkTest, IterateIsReadOnlyAndStops) {
  class Texts : public RichTxt::Iterator {
   public:
    bool Visit(int pos, const RichPara& para) override {
      seen.push_back(para.GetText());
      return para.GetText() == U"d";
    }
    std::vector<WString> seen;
  } it;
  const RichText doc = Doc({U"ab", Table({{Cell({U"c"}), Cell({U"d"})}}), U"e"});
  int64 serial = doc.GetParaPart(0).serial;
  EXPECT_TRUE(doc.Iterate(it, 0, kNoStyles));
  EXPECT_EQ(it.seen, (std::vector<WString>{U"ab", U"c", U"d"}));
  EXPECT_EQ(doc.GetParaPart(0).serial, serial);
}

// Changes only paragraphs with the null style, so a second pass finds nothing; Apply returns
// whether it changed the record.
class RenameStyle : public RichTxt::ParaOp {
 public:
  bool Apply(RichTxt::Para& para) override {
    if (para.style != Uuid())
      return false;
    para.style = Uuid(7, 7);
    return true;
  }
};

// A ParaOp reaches paragraphs inside cells too. The table records just its changed cell, the text
// records kPartsFrom from part 0, and Update returns true when any Apply did.
TEST(TxtWalkTest, ParaOpReachesCellsAndRecordsARange) {
  RichText doc = Doc({U"a", Table({{Cell({U"b"})}}), U"c"});
  doc.ResetUpdateTracking();
  FakeTableLayout(doc.GetPartTable(1));
  RenameStyle op;
  EXPECT_TRUE(doc.Update(op));
  EXPECT_EQ(doc.GetParaPart(0).style, Uuid(7, 7));
  EXPECT_EQ(doc.GetPartTable(1).cell[0][0].text.GetParaPart(0).style, Uuid(7, 7));
  EXPECT_EQ(doc.GetPartTable(1).changes.state, TableChange::kOneCell); // the one changed cell
  EXPECT_EQ(doc.GetPartTable(1).changes.row, 0);
  EXPECT_EQ(doc.changes.state, TextChange::kPartsFrom);
  EXPECT_EQ(doc.changes.part, 0);
  EXPECT_FALSE(doc.Update(op)); // nothing left to change
}

// Equal short paragraphs next to each other share one record; a change to one part gives
// it a record of its own first, so the others keep theirs as they were.
TEST(TxtSharedParaTest, EqualParagraphsShareARecordUntilOneChanges) {
  // The three leading empty paragraphs share one record; the last empty one is separated by "x"
  // and keeps its own.
  RichText doc = Doc({U"", U"", U"", U"x", U""});
  const RichTxt& view = doc;
  auto record = [&](const RichTxt& t, int i) { return &t.GetParaPart(i); };
  EXPECT_EQ(record(view, 0), record(view, 1));
  EXPECT_EQ(record(view, 1), record(view, 2));
  EXPECT_NE(record(view, 2), record(view, 4)); // not neighbours

  // Storing into part 1 gives it a record of its own, while parts 0 and 2 keep sharing.
  doc.SetPara(1, MakePara(U"y"), RichPara::Format());
  EXPECT_EQ(doc.GetPlainText(), U"\ny\n\nx\n");
  EXPECT_EQ(record(view, 0), record(view, 2));
  doc.SetPara(1, MakePara(U""), RichPara::Format()); // as an undo puts it back
  EXPECT_EQ(record(view, 0), record(view, 1));

  const RichText copy(doc); // shares within itself, never with the source
  EXPECT_EQ(record(copy, 0), record(copy, 1));
  EXPECT_NE(record(copy, 0), record(view, 0));
  EXPECT_EQ(copy.GetPlainText(), doc.GetPlainText());

  const int64 serial = view.GetParaPart(1).serial;
  // The non-const GetParaPart counts as a changing access: part 0 is split off before being handed
  // out, so part 1's record keeps its serial and is not marked spell-checked.
  doc.GetParaPart(0).spell_checked = true; // a changing access
  EXPECT_NE(record(view, 0), record(view, 1));
  EXPECT_EQ(view.GetParaPart(1).serial, serial);
  EXPECT_FALSE(view.GetParaPart(1).spell_checked);

  // Removing one of the sharing parts leaves the others' text as it was.
  doc.RemoveParts(0, 1);
  EXPECT_EQ(doc.GetPlainText(), U"\n\nx\n");
}

TEST(TxtSharedParaTest, InsertedPartsShareAmongThemselvesOnly) {
  RichText doc = Doc({U"a", U"b"});
  const RichText piece = Doc({U"x", U"", U"", U"", U"y"});
  // Inserting at 1 splits "a": the piece's first paragraph joins "a", its last joins "b", and the
  // three empty ones come between.
  doc.Insert(1, piece); // as an undo puts deleted lines back
  EXPECT_EQ(doc.GetPlainText(), U"ax\n\n\n\ny\nb");
  const RichTxt& view = doc;
  EXPECT_EQ(&view.GetParaPart(1), &view.GetParaPart(3));
  EXPECT_NE(&view.GetParaPart(1), &piece.GetParaPart(1));
  EXPECT_EQ(&piece.GetParaPart(1), &piece.GetParaPart(3));
  // Storing into part 2 unshares it in doc alone; the piece keeps its own text.
  doc.SetPara(2, MakePara(U"z"), RichPara::Format());
  EXPECT_EQ(doc.GetPlainText(), U"ax\n\nz\n\ny\nb");
  EXPECT_EQ(piece.GetPlainText(), U"x\n\n\n\ny");
}

// Apply is called once for each part, four times here, even though the three empty parts share one
// record.
TEST(TxtSharedParaTest, AParaOpSeesEverySharingPartAlone) {
  RichText doc = Doc({U"", U"", U"", U"x"});
  struct Count : RichTxt::ParaOp {
    bool Apply(RichTxt::Para&) override { return ++count, false; }
    int count = 0;
  } count;
  EXPECT_FALSE(doc.Update(count));
  EXPECT_EQ(count.count, 4);
  RenameStyle op;
  EXPECT_TRUE(doc.Update(op));
  const RichTxt& view = doc;
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(view.GetParaPart(i).style, Uuid(7, 7)) << i;
  // After the change parts 0 and 2 are equal neighbours again, so they share once more.
  EXPECT_EQ(&view.GetParaPart(0), &view.GetParaPart(2)); // shared again after the change
  EXPECT_EQ(doc.GetPlainText(), U"\n\n\nx");
}

// Neighbours share a record only when they are the same paragraph: the same style, text
// and format. Two styles may pack to the same bytes (both empty, both with the style's own
// format), yet each part keeps its style, whichever way the record came to be stored.
TEST(TxtSharedParaTest, OnlyTheSameParagraphSharesARecord) {
  RichPara::Format mine, other, centred;
  mine.style = Uuid(1, 1);
  other.style = Uuid(2, 2);
  centred.align = RICH_ALIGN_CENTER;
  struct Case {
    const char* name;
    RichPara a, b;
    bool shared;
  } cases[] = {
      {"the same", MakePara(U"ab", mine), MakePara(U"ab", mine), true},
      {"two styles, empty", MakePara(U"", mine), MakePara(U"", other), false},
      {"two styles, the same text", MakePara(U"ab", mine), MakePara(U"ab", other), false},
      {"another text as long", MakePara(U"ab"), MakePara(U"cd"), false},
      {"another alignment", MakePara(U"ab"), MakePara(U"ab", centred), false},
  };
  // Gives each visited record a new serial and reports a change, so every part passes through the
  // op's store.
  struct Store : RichTxt::ParaOp {
    bool Apply(RichTxt::Para& para) override { return para.NewSerial(), true; }
  };
  const RichPara::Format style; // what both are packed against
  // Four ways for b to come to stand beside a: stored after it, stored before it, passed through a
  // ParaOp, and copied. Each must give the same sharing and keep each part's style and alignment.
  const std::pair<const char*, std::function<void(RichText&, const Case&)>> roads[] = {
      {"stored after", [&](RichText& t, const Case& c) { t.SetPara(1, c.b, style); }},
      {"stored before",
       [&](RichText& t, const Case& c) {
         t.SetPara(1, c.b, style);
         t.SetPara(0, MakePara(U"y"), style);
         t.SetPara(0, c.a, style); // beside the part after it
       }},
      {"changed by an operation",
       [&](RichText& t, const Case& c) {
         t.SetPara(1, c.b, style);
         Store op;
         t.Update(op);
       }},
      {"copied", [&](RichText& t, const Case& c) {
         t.SetPara(1, c.b, style);
         t = RichText(t);
       }}};
  for (const Case& c : cases)
    for (const auto& [road, store] : roads) {
      SCOPED_TRACE(std::string(c.name) + ", " + road);
      RichText doc;
      doc.SetPara(0, c.a, style);
      store(doc, c);
      const RichTxt& view = doc;
      ASSERT_EQ(doc.GetPartCount(), 2);
      EXPECT_EQ(&view.GetParaPart(0) == &view.GetParaPart(1), c.shared);
      EXPECT_EQ(doc.GetPara(0, kNoStyles).format.style, c.a.format.style);
      EXPECT_EQ(doc.GetPara(1, kNoStyles).format.style, c.b.format.style);
      EXPECT_EQ(doc.GetPara(1, kNoStyles).format.align, c.b.format.align);
      EXPECT_EQ(doc.GetPlainText(), c.a.GetText() + U"\n" + c.b.GetText());
    }
}

// Whole-text operations ---------------------------------------------------------------------

TEST(TxtPlainTextTest, LineEndsBetweenPartsAndCells) {
  // A line end goes between parts and between cells: CR LF when the argument is true, LF
  // otherwise. A lone empty paragraph gives an empty string.
  RichText doc = Doc({U"a", Table({{Cell({U"b"}), Cell({U"c"})}})});
  EXPECT_EQ(doc.GetPlainText(true), U"a\r\nb\r\nc");
  EXPECT_EQ(doc.GetPlainText(false), U"a\nb\nc");
  EXPECT_EQ(Doc({U""}).GetPlainText(), U"");
  RichText nested = Doc({U"x", Table({{Cell({U"y", Table({{Cell({U"z"})}}), U""})}}), U""});
  // The nested cell's trailing empty paragraph and the document's own trailing paragraph each add
  // a line end.
  EXPECT_EQ(nested.GetPlainText(), U"x\ny\nz\n\n");
}

// GetAllLanguages gives each language once, in order of first appearance, taking paragraph
// languages, part languages and table cells into account.
TEST(TxtLanguagesTest, CollectsInOrderOfFirstAppearance) {
  RichPara p = MakePara(U"");
  p.format.language = 11;
  RichPara::CharFormat f;
  f.language = 22;
  p.AppendText(U"x", f);
  f.language = 11;
  p.AppendText(U"y", f);
  RichPara q = MakePara(U"");
  f.language = 33;
  q.AppendText(U"z", f);
  RichTxt cell;
  cell.SetPara(0, q, kNoStyles);
  RichText doc = Doc({U"plain", Table({{cell}}), U""});
  doc.SetPara(0, p, kNoStyles);
  EXPECT_EQ(doc.GetAllLanguages(), (Vector<int>{11, 22, 33, 0}));
}

// A paragraph of megabytes is read a window at a time; its languages come as those of
// the whole paragraph unpacked, wherever they change.
TEST(TxtLanguagesTest, ALongParagraphGivesThemAsUnpackedWhole) {
  // Runs of one language cross kLongParagraph boundaries, so one language can span more than one
  // window, and language 41 comes back at the end.
  RichPara p = MakePara(U"");
  p.format.language = 40;
  RichPara::CharFormat f;
  const struct {
    int language;
    int chars;
  } runs[] = {{41, 1}, {42, kLongParagraph - 1}, {43, kLongParagraph}, {44, 2 * kLongParagraph}, {45, 3},
              {41, 2}};
  for (const auto& run : runs) {
    f.language = run.language;
    p.AppendText(WString(size_t(run.chars), U'a'), f);
  }
  RichText doc = Doc({U"short"});
  doc.SetPara(1, p, kNoStyles);
  // The paragraph must be stored in long form so that the windowed reading is what is tested.
  ASSERT_TRUE(doc.GetParaPart(1).IsLong());
  // The reference list is built from whole unpacked paragraphs, taking each paragraph's language
  // before its parts' and keeping first appearances only.
  Vector<int> whole;
  for (int i = 0; i < doc.GetPartCount(); i++) {
    const RichPara para = doc.GetPara(i, kNoStyles);
    for (int language : {para.format.language})
      if (std::find(whole.begin(), whole.end(), language) == whole.end())
        whole.push_back(language);
    for (const RichPara::Part& part : para.part)
      if (std::find(whole.begin(), whole.end(), part.format.language) == whole.end())
        whole.push_back(part.format.language);
  }
  EXPECT_EQ(doc.GetAllLanguages(), whole);
  EXPECT_EQ(doc.GetAllLanguages(), (Vector<int>{0, 41, 42, 43, 44, 45}));
}

// Invalidate clears spelling errors and spell_checked at the top level and inside cells, and
// records the table's one changed cell.
TEST(TxtInvalidateTest, ClearsSpellingMarksAndMarksCells) {
  RichText doc = Doc({U"a", Table({{Cell({U"b"})}}), U""});
  BitSet marks;
  marks.Set(0);
  doc.GetParaPart(0).SetSpellErrors(std::move(marks));
  doc.GetParaPart(0).spell_checked = true;
  RichTxt::Para& inner = doc.GetPartTable(1).cell[0][0].text.GetParaPart(0);
  inner.spell_checked = true;
  doc.ResetUpdateTracking();
  FakeTableLayout(doc.GetPartTable(1));
  doc.Invalidate();
  EXPECT_FALSE(doc.GetParaPart(0).spell_checked);
  EXPECT_TRUE(doc.GetParaPart(0).SpellErrors().IsEmpty());
  EXPECT_FALSE(inner.spell_checked);
  EXPECT_EQ(doc.GetPartTable(1).changes.state, TableChange::kOneCell);
  EXPECT_EQ(doc.GetPartTable(1).changes.row, 0);
}

// A PAGENUMBER field is placed both in a cell and at the top level, and with vars giving 3 both
// come out with the text "3".
TEST(TxtFieldsTest, EvaluatesFieldsEverywhere) {
  RichPara p;
  p.AppendField("VALUE", "PAGENUMBER", RichPara::CharFormat());
  RichTxt cell;
  cell.SetPara(0, p, kNoStyles);
  RichText doc = Doc({U"no fields", Table({{cell}}), U""});
  doc.SetPara(2, p, kNoStyles);
  doc.ResetUpdateTracking();
  FakeTableLayout(doc.GetPartTable(1));
  VectorMap<String, Value> vars;
  vars.Add("PAGENUMBER", Value(3));
  EXPECT_TRUE(doc.EvaluateFields(vars));
  RichPara back = doc.GetPara(2, kNoStyles);
  ASSERT_EQ(back.part.GetCount(), 1);
  ASSERT_EQ(back.part[0].fieldpart.GetCount(), 1);
  EXPECT_EQ(back.part[0].fieldpart[0].text, U"3");
  RichPara in_cell = doc.GetPartTable(1).cell[0][0].text.GetPara(0, kNoStyles);
  EXPECT_EQ(in_cell.part[0].fieldpart[0].text, U"3");
  EXPECT_EQ(doc.GetPartTable(1).changes.state, TableChange::kOneCell);
  EXPECT_EQ(doc.GetPartTable(1).changes.row, 0);
  // A document without fields reports false.
  EXPECT_FALSE(Doc({U"plain"}).EvaluateFields(vars));
}

// Table frame, grid and left margin, and cell border and minimum height, are scaled by Zoom m/d.
// At 1/10 a frame of 5 and a grid of 4 each become 1 while a border of 9 becomes 0; at 1/0 a frame
// of 10 becomes 1.
TEST(TxtZoomTest, ScalesTablesOnce) {
  struct Case {
    Zoom z;
    int frame, want_frame, grid, want_grid, lm, want_lm, border, want_border;
  } cases[] = {
      {Zoom(2, 1), 10, 20, 4, 8, 100, 200, 3, 6},
      {Zoom(2, 1), 0, 0, 0, 0, 0, 0, 0, 0},
      {Zoom(1, 10), 5, 1, 4, 1, 55, 5, 9, 0},
      {Zoom(1, 0), 10, 1, 0, 0, 100, 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z.m << "/" << c.z.d << " frame " << c.frame);
    RichTable t = Table({{Cell({U"x", Table({{Cell({U"y"})}}), U""})}});
    RichTable::Format f = t.format;
    f.frame = c.frame;
    f.grid = c.grid;
    f.lm = c.lm;
    t.SetFormat(f);
    RichCell::Format cf;
    cf.border = Rect(c.border, c.border, c.border, c.border);
    cf.minheight = c.border;
    t.SetCellFormat(0, 0, cf);
    RichText doc = Doc({U"", t, U""});
    RichTable& nested = doc.GetPartTable(1).cell[0][0].text.GetPartTable(1);
    int nested_frame = nested.format.frame;
    doc.ApplyZoom(c.z);
    const RichTable& z = doc.GetPartTable(1);
    EXPECT_EQ(z.format.frame, c.want_frame);
    EXPECT_EQ(z.format.grid, c.want_grid);
    EXPECT_EQ(z.format.lm, c.want_lm);
    EXPECT_EQ(z.cell[0][0].format.border, Rect(c.want_border, c.want_border, c.want_border, c.want_border));
    EXPECT_EQ(z.cell[0][0].format.minheight, c.want_border);
    // The nested table is scaled just once, to ScaleWidth of its old frame, and the outer table is
    // marked wholly changed with its layout invalid.
    EXPECT_EQ(nested.format.frame, c.z.ScaleWidth(nested_frame)); // cells zoomed recursively
    EXPECT_EQ(z.changes.state, TableChange::kWholeTable);
    EXPECT_FALSE(z.layout.IsValid());
  }
}

// Copies, cells and bad indexes ---------------------------------------------------------------

TEST(TxtCopyTest, CopiesAreDeepAndKeepTheHeader) {
  // The copy is deep: it gets its own header document, new serials, its own tables and
  // kEverything. Changing its cell leaves the source's text as it was.
  RichText doc = Doc({U"a", Table({{Cell({U"b"})}}), U""});
  doc.header_qtf = "[ header]";
  SetRichTextFromQTF(doc.header, doc.header_qtf);
  RichTxt copy(doc);
  EXPECT_EQ(copy.header_qtf, "[ header]");
  ASSERT_TRUE(copy.header);
  EXPECT_NE(copy.header.get(), doc.header.get());
  EXPECT_FALSE(copy.footer);
  EXPECT_EQ(copy.changes.state, TextChange::kEverything);
  EXPECT_EQ(copy.GetPlainText(), doc.GetPlainText());
  EXPECT_NE(copy.GetParaPart(0).serial, doc.GetParaPart(0).serial);
  EXPECT_NE(&copy.GetPartTable(1), &doc.GetPartTable(1));
  copy.GetPartTable(1).cell[0][0].text.SetPara(0, MakePara(U"changed"), kNoStyles);
  EXPECT_EQ(doc.GetPlainText(), U"a\nb\n");
}

// Copying a Para keeps content, length, has_marks and the number format. It drops numbering (-1),
// layout width (-1), spell_checked and the header, and takes a new serial.
TEST(TxtCopyTest, ParaCopyStartsWithEmptyCaches) {
  RichTxt::Para p;
  p.content = "x";
  p.length = 3;
  p.numbering = 2;
  p.layout_cx = 100;
  p.spell_checked = true;
  p.has_marks = true;
  p.MakeHeaderFooter().header_qtf = "h";
  RichPara::NumberFormat number;
  number.after_number = ".";
  p.SetNumberFormat(&number);
  RichTxt::Para c(p);
  EXPECT_EQ(c.content, "x");
  EXPECT_EQ(c.length, 3);
  EXPECT_EQ(c.numbering, -1);
  EXPECT_EQ(c.layout_cx, -1);
  EXPECT_FALSE(c.spell_checked);
  EXPECT_TRUE(c.has_marks);
  EXPECT_TRUE(c.HeaderQtf().empty());
  ASSERT_TRUE(c.GetNumberFormat());
  EXPECT_EQ(c.GetNumberFormat()->after_number, ".");
  EXPECT_NE(c.serial, p.serial);
}

// What few paragraphs have (objects, spelling marks, a number format, a header) lives
// apart from the record: a move takes all of it, a copy the content's part, and taking
// one piece away leaves the others.
TEST(TxtCopyTest, ParaKeepsItsRarePiecesAcrossCopiesAndMoves) {
  RichTxt t;
  RichPara para = MakePara(U"ab");
  para.AppendObject(RichObject(&UnknownRichObject::Instance(), Value(1), Size(10, 10)),
                    RichPara::CharFormat());
  para.format.level_style[0] = 1;
  t.SetPara(0, para, kNoStyles);
  RichTxt::Para& p = t.GetParaPart(0);
  ASSERT_EQ(p.Objects().GetCount(), 1);
  BitSet marks;
  marks.Set(1);
  p.SetSpellErrors(std::move(marks));
  p.MakeHeaderFooter().header_qtf = "h";
  p.layout_linecy = {100};

  RichTxt::Para moved(std::move(p));
  EXPECT_EQ(moved.Objects().GetCount(), 1);
  EXPECT_TRUE(moved.SpellErrors().Get(1));
  ASSERT_TRUE(moved.GetNumberFormat());
  EXPECT_EQ(moved.GetNumberFormat()->level_style[0], 1);
  EXPECT_EQ(moved.HeaderQtf(), "h");
  EXPECT_EQ(moved.layout_linecy.size(), 1);

  const RichTxt::Para copy(moved);
  EXPECT_EQ(copy.Objects().GetCount(), 1);
  EXPECT_TRUE(copy.SpellErrors().IsEmpty());
  EXPECT_TRUE(copy.GetNumberFormat());
  EXPECT_TRUE(copy.HeaderQtf().empty());
  EXPECT_TRUE(copy.layout_linecy.empty());

  // Clearing spelling errors, the header and the number format leaves the objects; clearing the
  // moved record's objects leaves the copy's objects.
  moved.SetSpellErrors(BitSet());
  moved.DropHeaderFooter();
  moved.SetNumberFormat(nullptr);
  EXPECT_EQ(moved.Objects().GetCount(), 1);
  moved.SetObjects(Array<RichObject>());
  EXPECT_TRUE(moved.Objects().IsEmpty());
  EXPECT_EQ(copy.Objects().GetCount(), 1);
}

// A paragraph's line heights: one line held in the record, more on the heap, in order.
TEST(TxtCopyTest, LineHeightsHoldOneLineOrMany) {
  RichTxt::LineHeights h;
  EXPECT_TRUE(h.empty());
  std::vector<int> want;
  for (int k = 0; k < 20; k++) {
    h.push_back(100 + k);
    want.push_back(100 + k);
    ASSERT_EQ(std::vector<int>(h.begin(), h.end()), want);
    ASSERT_EQ(h[k], 100 + k);
  }
  // The copy stays at 20 heights after the source is cleared and refilled.
  const RichTxt::LineHeights copy = h;
  EXPECT_EQ(std::vector<int>(copy.begin(), copy.end()), want);
  h.clear();
  EXPECT_EQ(h.size(), 0);
  h.push_back(7);
  EXPECT_EQ(std::vector<int>(h.begin(), h.end()), std::vector<int>{7});
  EXPECT_EQ(copy.size(), 20);
}

// A move leaves the source with no parts at all, so its length is 0, and with an empty header.
TEST(TxtCopyTest, MoveLeavesTheSourceEmpty) {
  RichText doc = Doc({U"a", U"b"});
  doc.header_qtf = "h";
  RichTxt moved(std::move(static_cast<RichTxt&>(doc)));
  EXPECT_EQ(moved.GetPartCount(), 2);
  EXPECT_EQ(moved.header_qtf, "h");
  EXPECT_EQ(doc.GetPartCount(), 0);
  EXPECT_EQ(doc.GetLength(), 0);
  EXPECT_TRUE(doc.header_qtf.empty());
}

// A new cell holds one empty paragraph, and ClearText brings a filled cell back to that, marked
// kEverything.
TEST(TxtCellTest, ClearTextLeavesOneEmptyParagraph) {
  RichCell cell;
  EXPECT_EQ(cell.text.GetPartCount(), 1);
  EXPECT_EQ(cell.text.GetLength(), 0);
  cell.text = Cell({U"abc", U"def"});
  cell.ClearText();
  EXPECT_EQ(cell.text.GetPartCount(), 1);
  EXPECT_EQ(cell.text.GetLength(), 0);
  EXPECT_EQ(cell.text.changes.state, TextChange::kEverything);

  RichStyles styles;
  RichStyle s;
  s.format.align = 3;
  styles.Add(Uuid(5, 5), s);
  RichPara::Format f;
  f.style = Uuid(5, 5);
  f.align = 3;
  // With a format and styles, the paragraph left behind takes the given style and alignment and
  // holds no parts.
  cell.ClearText(f, styles);
  RichPara p = cell.text.GetPara(0, styles);
  EXPECT_EQ(p.format.style, Uuid(5, 5));
  EXPECT_EQ(p.format.align, 3);
  EXPECT_TRUE(p.part.IsEmpty());
}

// Reads at a bad index return neutral values, and writes through references land on records
// outside the text. Index 3 equals the part count, so it would append: SetPara skips it, and
// SetPartTable and InsertParts use 4 instead.
TEST(TxtBadIndexTest, OutOfRangeCallsChangeNothing) {
  RichText doc = Doc({U"ab", Table({{Cell({U"c"})}}), U""});
  const std::u32string before = doc.GetPlainText();
  for (int i : {-1, 3, 99, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(doc.GetPartLength(i), 0);
    EXPECT_FALSE(doc.IsTable(i));
    EXPECT_FALSE(doc.IsPara(i));
    EXPECT_TRUE(doc.GetPara(i, kNoStyles).part.IsEmpty());
    doc.MarkPartChanged(i);
    doc.GetParaPart(i).length = 1000;
    doc.GetPartTable(i).AddColumn(1);
    if (i != 3)
      doc.SetPara(i, MakePara(U"x"), kNoStyles);
    doc.SetPartTable(i == 3 ? 4 : i, Table({{Cell({U"t"})}}));
    doc.InsertParts(i == 3 ? 4 : i);
  }
  // The paragraph part 0 asked for as a table, and the table asked for as a paragraph.
  doc.GetPartTable(0).AddColumn(1);
  // Part 1 is the table, so this paragraph access, like the one at part 0 as a table, must not
  // reach the text.
  doc.GetParaPart(1).length = 50;
  EXPECT_EQ(doc.GetPartCount(), 3);
  EXPECT_EQ(doc.GetPlainText(), before);
  // After the caches are reset the length is still 5, so none of the stray writes reached the
  // stored parts.
  doc.ResetCaches();
  EXPECT_EQ(doc.GetLength(), 5);
  EXPECT_TRUE(doc.GetPartTable(0).cell.IsEmpty());

  doc.RemoveParts(2, 1000); // clamped to the text
  EXPECT_EQ(doc.GetPartCount(), 2);
  // The range -5..1 is clamped to part 0 alone, leaving the table as the only part.
  doc.RemoveParts(-5, 6);
  EXPECT_EQ(doc.GetPartCount(), 1);
  EXPECT_TRUE(doc.IsTable(0));
}

// SetPara at the part count appends a paragraph, and at a table part it replaces the table.
// InsertParts(1, 2) adds two empty paragraphs before part 1.
TEST(TxtBadIndexTest, SetParaAppendsOrReplaces) {
  RichText doc = Doc({U"a", Table({{Cell({U"b"})}})});
  doc.SetPara(2, MakePara(U"c"), kNoStyles); // append
  EXPECT_EQ(doc.GetPartCount(), 3);
  doc.SetPara(1, MakePara(U"t"), kNoStyles); // a table part becomes a paragraph
  EXPECT_FALSE(doc.IsTable(1));
  EXPECT_EQ(doc.GetPlainText(), U"a\nt\nc");
  EXPECT_EQ(doc.GetTableCount(), 0);
  doc.InsertParts(1, 2);
  EXPECT_EQ(doc.GetPlainText(), U"a\n\n\nt\nc");
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

// Properties over random nested documents -----------------------------------------------------

namespace random_docs {

// Advances a 64-bit linear congruential state and takes bits 33 and up, reduced modulo n; the
// fixed seed makes every run build the same documents.
struct Rng {
  std::uint64_t s;
  int operator()(int n) // 0..n-1
  {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return int((s >> 33) % std::uint64_t(n));
  }
};

// Adds 1 to 4 parts. While depth is under 3, each part is a table with a one-in-three chance, and
// its cells are filled the same way one level deeper and normalized; otherwise it is a paragraph
// of 0 to 4 letters.
void FillRandom(RichTxt& t, Rng& rng, int depth, int& tables) {
  int parts = 1 + rng(4);
  for (int i = 0; i < parts; i++) {
    if (depth < 3 && rng(3) == 0) {
      RichTable tab;
      int rows = 1 + rng(3), cols = 1 + rng(3);
      for (int c = 0; c < cols; c++)
        tab.AddColumn(1 + rng(5));
      for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
          RichTxt cell;
          int nested = 0; // counted below, from the stored table
          FillRandom(cell, rng, depth + 1, nested);
          cell.Normalize();
          tab.SetCellText(r, c, std::move(cell));
        }
      // Spans may swallow cells; the tables they held are no longer counted, so the
      // count is taken from the stored table.
      t.SetPartTable(t.GetPartCount(), std::move(tab));
      tables += 1 + t.GetPartTable(t.GetPartCount() - 1).GetTableCount();
    } else {
      std::u32string s;
      for (int n = rng(5); n > 0; n--)
        s += char32_t('a' + rng(26));
      t.SetPara(t.GetPartCount(), MakePara(s), kNoStyles);
    }
  }
}

// For each visited paragraph, checks that its text appears in the plain text at the position the
// walk reports, and never stops the walk.
class Positions : public RichTxt::Iterator {
 public:
  explicit Positions(const WString& plain) : plain(plain) {}
  bool Visit(int pos, const RichPara& para) override {
    WString text = para.GetText();
    EXPECT_LE(pos + text.size(), plain.size());
    EXPECT_EQ(plain.substr(pos, text.size()), text);
    visits++;
    return false;
  }
  const WString& plain;
  int visits = 0;
};

} // namespace random_docs

TEST(TxtPropertyTest, PositionsLengthsAndCountsAgree) {
  using namespace random_docs;
  Rng rng{12345};
  for (int round = 0; round < 60; round++) {
    SCOPED_TRACE(round);
    RichText doc;
    int tables = 0;
    FillRandom(doc, rng, 0, tables);
    doc.Normalize();
    // Every separator is one position and one line end, so the plain text (LF) is as
    // long as the text.
    WString plain = doc.GetPlainText();
    ASSERT_EQ(doc.GetLength(), int(plain.size()));
    EXPECT_EQ(doc.GetTableCount(), tables);
    Positions visitor(plain);
    doc.Iterate(visitor, 0, kNoStyles);
    // Cell paragraphs are visited as well, so the visits are at least the top-level paragraph
    // count.
    EXPECT_GE(visitor.visits, doc.GetPartCount() - tables);
    // Each position from 0 to the length must map to an offset within the length of its innermost
    // text.
    for (int pos = 0; pos <= doc.GetLength(); pos++) {
      int rel = pos;
      const RichTxt& t = doc.GetText(rel);
      EXPECT_GE(rel, 0);
      EXPECT_LE(rel, t.GetLength());
    }
    std::set<const RichTable*> found;
    for (int n = 1; n <= tables; n++) {
      int pi = -1;
      RichTxt& owner = doc.GetTableText(n, pi);
      ASSERT_TRUE(owner.IsTable(pi));
      EXPECT_EQ(&owner.GetPartTable(pi), &doc.GetTable(n));
      found.insert(&owner.GetPartTable(pi));
    }
    EXPECT_EQ(int(found.size()), tables); // every number names another table
    RichText copy(doc);
    EXPECT_EQ(copy.GetPlainText(), plain);
    EXPECT_EQ(copy.GetTableCount(), tables);
    // Recomputing after ResetCaches must agree with the plain text's length, as the cached value
    // did.
    doc.ResetCaches();
    EXPECT_EQ(doc.GetLength(), int(plain.size()));
  }
}

} // namespace
} // namespace quibo
