// Every kind of undo record: record, change, then Undo gives the start and Redo the
// changed document, byte for byte in QTF, twice over (so the redo records' own
// reverses are exact too).
#include "editor/core/undo_history.h"
#include "formats/qtf_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quibo {
namespace {

// Writes a document back to QTF so that two documents compare as strings, byte for byte.
std::string Qtf(const RichText& doc) { return std::string(RichTextToQtf(doc).c_str()); }

// Takes part 0 of the parsed QTF as a table, so callers pass QTF that opens with a table.
RichTable TableOf(const char* qtf) { return ParseQTF(qtf).GetPartTable(0); }

// A fresh id made at start-up, used to create a style the fixture document does not hold.
const Uuid kStyleNew = Uuid::Create();
// The id of the style named "A".
Uuid StyleA(const RichText& t) {
  // Looks the name up on every call, so a lookup after the style is renamed finds nothing and
  // falls through to the default id.
  for (int i = 0; i < t.GetStyles().GetCount(); i++)
    if (t.GetStyles()[i].name == "A")
      return t.GetStyles().GetKey(i);
  return Uuid();
}

// Three styles: Default, "A" (bold, centred) used by the first paragraph.
const char* const kStyled = "[ $$1,0#11111111222222223333333344444444:A][s1;*= styled&]plain";

// Marks only the bold flag in charvalid, so only bold is flagged to be applied.
RichText::FormatInfo BoldInfo() {
  RichText::FormatInfo info;
  info.Bold();
  info.charvalid = RichText::FormatInfo::BOLD;
  return info;
}

RichText::FormatInfo RightAlignInfo() {
  RichText::FormatInfo info;
  info.align = RICH_ALIGN_RIGHT;
  info.paravalid = RichText::FormatInfo::ALIGN;
  return info;
}

// The name shows in SCOPED_TRACE output when an expectation fails, and qtf is parsed afresh both
// for the run and for the expected start.
struct KindCase {
  const char* name;
  const char* qtf;
  // Makes the record(s) from the document, then changes it.
  std::function<void(UndoHistory&, RichText&)> record_and_change;
};

void Add(UndoHistory& h, std::unique_ptr<UndoRec> rec) { h.Add(std::move(rec), 0); }

// Each record is added before its change, since records such as UndoRemove, UndoFormat and
// UndoStyle read the document as it stands, and Undo must bring back that state.
const KindCase kKindCases[] = {
    {"insert in a paragraph", "ab&cd",
     [](UndoHistory& h, RichText& t) {
       // Position 1 lies between a and b, and the length 2 is that of the inserted XY.
       Add(h, std::make_unique<UndoInsert>(1, 2));
       t.Insert(1, ParseQTF("XY"));
     }},
    {"insert paragraphs", "ab&cd",
     [](UndoHistory& h, RichText& t) {
       // Position 4 lies between c and d, with the break after ab counted as one position; X&Y&Z
       // has length 5, three letters and two breaks.
       Add(h, std::make_unique<UndoInsert>(4, 5));
       t.Insert(4, ParseQTF("X&Y&Z"));
     }},
    {"insert in a cell", "a&{{1:1 x:: y}}&b",
     [](UndoHistory& h, RichText& t) {
       // The length 3 matches PQR, inserted at a position inside the table's cells.
       Add(h, std::make_unique<UndoInsert>(4, 3));
       t.Insert(4, ParseQTF("PQR"));
     }},
    {"insert that brings a style", "ab",
     [](UndoHistory& h, RichText& t) {
       // The styles first: undone last, after the text that used them is gone.
       const RichText piece = ParseQTF("[ $$2,0#55555555666666667777777788888888:New][s2; &X]");
       // Guards the fixture: the piece must carry a style the document lacks, or this case would
       // not exercise UndoStyles.
       ASSERT_TRUE(InsertionBringsStyles(t, piece));
       Add(h, std::make_unique<UndoStyles>(t));
       Add(h, std::make_unique<UndoInsert>(2, 2));
       t.Insert(2, piece);
     }},
    {"remove across paragraphs", "ab&cd&ef",
     [](UndoHistory& h, RichText& t) {
       // Positions 1 to 5 are b, break, c, d and break, so the removal leaves a, e and f in one
       // paragraph.
       Add(h, std::make_unique<UndoRemove>(t, 1, 5));
       t.Remove(1, 5);
     }},
    {"remove paragraphs of other formats", "[= ab&][> cd&][* ef]",
     [](UndoHistory& h, RichText& t) {
       // The removed c, d and the break after them cross from the right-aligned paragraph into the
       // bold one, so undo must restore each paragraph's own format.
       Add(h, std::make_unique<UndoRemove>(t, 3, 3));
       t.Remove(3, 3);
     }},
    {"remove a styled paragraph", kStyled,
     [](UndoHistory& h, RichText& t) {
       // Removes from the start of the paragraph that uses style A, so undo must restore its style
       // as well as its text.
       Add(h, std::make_unique<UndoRemove>(t, 0, 7));
       t.Remove(0, 7);
     }},
    {"remove in a cell", "a&{{1:1 xyz:: w}}&b",
     [](UndoHistory& h, RichText& t) {
       Add(h, std::make_unique<UndoRemove>(t, 3, 2));
       t.Remove(3, 2);
     }},
    {"remove an object", "a@@rawimage:100&100(AAAA)b",
     [](UndoHistory& h, RichText& t) {
       // The object after a takes one position, so length 1 removes it whole.
       Add(h, std::make_unique<UndoRemove>(t, 1, 1));
       t.Remove(1, 1);
     }},
    {"format characters", "ab&cd&ef",
     [](UndoHistory& h, RichText& t) {
       // The range crosses paragraph breaks, so the record must save the formats of more than one
       // paragraph.
       Add(h, std::make_unique<UndoFormat>(t, 1, 5));
       t.ApplyFormatInfo(1, BoldInfo(), 5);
     }},
    {"format paragraphs through a table", "ab&{{1:1 x:: y}}&ef",
     [](UndoHistory& h, RichText& t) {
       // The range spans the table, so paragraphs inside its cells are formatted and must be
       // restored too.
       Add(h, std::make_unique<UndoFormat>(t, 0, 8));
       t.ApplyFormatInfo(0, RightAlignInfo(), 8);
     }},
    {"format a styled paragraph", kStyled,
     [](UndoHistory& h, RichText& t) {
       Add(h, std::make_unique<UndoFormat>(t, 0, 3));
       t.ApplyFormatInfo(0, RightAlignInfo(), 3);
     }},
    {"change a style", kStyled,
     [](UndoHistory& h, RichText& t) {
       Add(h, std::make_unique<UndoStyle>(t, StyleA(t)));
       RichStyle s = t.GetStyle(StyleA(t));
       s.format.align = RICH_ALIGN_RIGHT;
       s.name = "Renamed";
       // StyleA(t) is evaluated before SetStyle stores the new name, so it still finds the id;
       // after this call a lookup of "A" would fail.
       t.SetStyle(StyleA(t), s);
     }},
    {"make a style bold, then format its bold paragraph", kStyled,
     [](UndoHistory& h, RichText& t) {
       // The paragraph's own bold now equals the style's and is lost when the paragraph
       // is formatted; undoing the style must give it back.
       Add(h, std::make_unique<UndoStyle>(t, StyleA(t)));
       // Bolding the style makes the paragraph's bold redundant; the second record is made after
       // SetStyle, so it saves that state.
       RichStyle s = t.GetStyle(StyleA(t));
       s.format.Bold();
       t.SetStyle(StyleA(t), s);
       Add(h, std::make_unique<UndoFormat>(t, 0, 3));
       t.ApplyFormatInfo(0, RightAlignInfo(), 3);
     }},
    {"create a style", kStyled,
     [](UndoHistory& h, RichText& t) {
       // The record saves that kStyleNew is absent, so undo removes the style SetStyle adds.
       Add(h, std::make_unique<UndoStyle>(t, kStyleNew));
       RichStyle s;
       s.name = "New";
       t.SetStyle(kStyleNew, s);
     }},
    {"remove a style in use", kStyled,
     [](UndoHistory& h, RichText& t) {
       // UndoStyles saves the styles; since the QTF is compared exactly, undo must also give the
       // first paragraph its use of style A back.
       Add(h, std::make_unique<UndoStyles>(t));
       t.RemoveStyle(StyleA(t));
     }},
    {"remove a style used in cells",
     "[ $$1,0#11111111222222223333333344444444:A]x&{{1:1 [s1; a&]b:: c&{{1 [s1; d]}}}}&[s1; e]",
     [](UndoHistory& h, RichText& t) {
       // The style is used at top level, in a cell and in a table nested in a cell, so restoring
       // it must reach every level.
       Add(h, std::make_unique<UndoStyles>(t));
       t.RemoveStyle(StyleA(t));
     }},
    {"replace all styles", kStyled,
     [](UndoHistory& h, RichText& t) {
       Add(h, std::make_unique<UndoStyles>(t));
       t.SetStyles(RichStyles());
     }},
    {"fix before a leading table", "{{1:1 x:: y}}&b",
     [](UndoHistory& h, RichText& t) {
       // UndoBegSelFix takes no document; the paragraph it stands for is the one InsertBegSelPara
       // puts before the opening table.
       Add(h, std::make_unique<UndoBegSelFix>());
       InsertBegSelPara(t);
     }},
    {"unfix before a leading table", "&{{1:1 x:: y}}&b",
     [](UndoHistory& h, RichText& t) {
       // The fixture opens with an empty paragraph before the table, which RemoveBegSelPara takes
       // away.
       Add(h, std::make_unique<UndoBegSelUnFix>());
       RemoveBegSelPara(t);
     }},
    {"table format", "a&{{1:1 x:: y}}&b",
     [](UndoHistory& h, RichText& t) {
       Add(h, std::make_unique<UndoTableFormat>(t, 1));
       RichTable::Format f = t.GetTableFormat(1);
       f.frame = 40;
       f.before = 100;
       t.SetTableFormat(1, f);
     }},
    {"create a table", "a&&b",
     [](UndoHistory& h, RichText& t) {
       // Position 2 is the empty paragraph between a and b; the table set there is the document's
       // first, so the record names table 1.
       Add(h, std::make_unique<UndoCreateTable>(1));
       t.SetTable(2, TableOf("{{1:1 x:: y}}"));
     }},
    {"create a table in a cell after another", "{{1:1 p:: q}}&a&{{1:1 x:: }}&b",
     [](UndoHistory& h, RichText& t) {
       // The second cell of the second table: positions 0..3 are the first table.
       const int cell = t.GetCellPos(2, 0, 1).pos;
       // The new table nests in table 2 and follows it in order, so it becomes table 3.
       Add(h, std::make_unique<UndoCreateTable>(3));
       t.SetTable(cell, TableOf("{{1 n}}"));
     }},
    {"destroy a table", "a&{{1:1 x:: y}}&b",
     [](UndoHistory& h, RichText& t) {
       Add(h, std::make_unique<UndoDestroyTable>(t, 1));
       t.DestroyTable(1);
     }},
    {"destroy a table nested in a cell", "p&{{1:1 a:: b&{{1:1 x:: y}}}}&{{1 z}}q",
     [](UndoHistory& h, RichText& t) {
       // Table 2 is the one nested in table 1's second cell; the top-level table after it stays.
       Add(h, std::make_unique<UndoDestroyTable>(t, 2));
       t.DestroyTable(2);
     }},
    {"destroy a table that holds another", "p&{{1:1 {{1 i}}k:: b}}&q",
     [](UndoHistory& h, RichText& t) {
       // Destroying table 1 takes its nested table with it, so undo must bring both back.
       Add(h, std::make_unique<UndoDestroyTable>(t, 1));
       t.DestroyTable(1);
     }},
    {"insert the paragraph before a table", "a&{{1:1 x:: y}}&b",
     [](UndoHistory& h, RichText& t) {
       Add(h, std::make_unique<UndoInsertParaSpecial>(1, true));
       t.InsertParaSpecial(1, true, RichPara::Format());
     }},
    {"insert the paragraph after a table", "a&{{1:1 x:: y}}{{1 z}}b",
     [](UndoHistory& h, RichText& t) {
       Add(h, std::make_unique<UndoInsertParaSpecial>(1, false));
       t.InsertParaSpecial(1, false, RichPara::Format());
     }},
    {"remove the paragraph before a table", "a&[= &]{{1:1 x:: y}}&b",
     [](UndoHistory& h, RichText& t) {
       // The removed paragraph carries a centred format, so undo must restore that format, not a
       // default one.
       Add(h, std::make_unique<UndoRemoveParaSpecial>(t, 1, true));
       t.RemoveParaSpecial(1, true);
     }},
    {"remove the paragraph after a table", "a&{{1:1 x:: y}}&[> &]{{1 z}}b",
     [](UndoHistory& h, RichText& t) {
       Add(h, std::make_unique<UndoRemoveParaSpecial>(t, 1, false));
       t.RemoveParaSpecial(1, false);
     }},
    {"table rows and cells", "a&{{1:1 x:: y:: z:: w}}&b",
     [](UndoHistory& h, RichText& t) {
       // One UndoTable record covers both the new row and the joined cells.
       Add(h, std::make_unique<UndoTable>(t, 1));
       t.InsertTableRow(1, 1);
       t.JoinCells(1, Rect(0, 0, 1, 0));
     }},
    {"nested table columns", "p&{{1:1 a:: b&{{1:1 x:: y}}}}q",
     [](UndoHistory& h, RichText& t) {
       Add(h, std::make_unique<UndoTable>(t, 2));
       t.RemoveTableColumn(2, 0);
     }},
};

TEST(UndoRecords, ApplyThenUndoEqualsStartForEveryKind) {
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.name);
    RichText doc = ParseQTF(c.qtf);
    UndoHistory history;
    // Opens the action that the case's records join.
    history.NextAction();
    c.record_and_change(history, doc);
    // Parsed afresh, because doc has already been changed.
    const std::string start = Qtf(ParseQTF(c.qtf));
    const std::string changed = Qtf(doc);
    // The fixture must change, or the case proves nothing.
    ASSERT_NE(start, changed);
    // Each round ends with doc changed again, so the second round starts where the first did.
    for (int round = 0; round < 2; round++) {
      history.Undo(doc, 0);
      EXPECT_EQ(Qtf(doc), start);
      EXPECT_EQ(history.GetUndoCount(), 0);
      history.NextAction();
      history.Redo(doc, 0);
      EXPECT_EQ(Qtf(doc), changed);
      EXPECT_EQ(history.GetRedoCount(), 0);
    }
  }
}

// A copy of the document's own text names only styles it already has, so it brings none.
TEST(UndoRecords, OnlyAnInsertionWithANewStyleBringsStyles) {
  const RichText doc = ParseQTF(kStyled);
  EXPECT_FALSE(InsertionBringsStyles(doc, ParseQTF("plain X")));
  EXPECT_FALSE(InsertionBringsStyles(doc, doc.Copy(0, 3)));
  EXPECT_TRUE(InsertionBringsStyles(doc, ParseQTF("[ $$2,0#55555555666666667777777788888888:New][s2; X]")));
}

// A record whose target has gone changes nothing and does not crash.
TEST(UndoRecords, ApplyOnAMissingTargetChangesNothing) {
  const RichText source = ParseQTF("a&{{1:1 x:: y}}&b");
  std::vector<std::unique_ptr<UndoRec>> recs;
  // Table numbers 0, 5 and -1 name no table in either test document, so every table record's
  // target is missing.
  for (int n : {0, 5, -1}) {
    recs.push_back(std::make_unique<UndoTableFormat>(source, n));
    recs.push_back(std::make_unique<UndoCreateTable>(n));
    recs.push_back(std::make_unique<UndoDestroyTable>(source, n));
    recs.push_back(std::make_unique<UndoInsertParaSpecial>(n, true));
    recs.push_back(std::make_unique<UndoRemoveParaSpecial>(source, n, false));
    recs.push_back(std::make_unique<UndoTable>(source, n));
  }
  recs.push_back(std::make_unique<UndoBegSelFix>());
  recs.push_back(std::make_unique<UndoBegSelUnFix>());
  for (const char* qtf : {"plain&text", "a&{{1:1 x:: y}}&b"}) {
    SCOPED_TRACE(qtf);
    RichText doc = ParseQTF(qtf);
    const std::string before = Qtf(doc);
    for (auto& rec : recs) {
      // GetRedo runs first, so building a redo from a missing target is exercised as well.
      std::unique_ptr<UndoRec> redo = rec->GetRedo(doc);
      rec->Apply(doc);
      EXPECT_EQ(Qtf(doc), before);
    }
  }
}

// Records made on one document and applied to another (positions past its end, tables it
// lacks) leave a valid document behind: no crash, and its redo is made as well.
TEST(UndoRecords, RecordsAppliedToAnotherDocumentStaySafe) {
  // Every ordered pair of these is tried, including each document with itself and the empty one.
  const char* const docs[] = {"", "a", "{{1:1 x:: y}}", "p&{{1:1 a:: b&{{1:1 x:: y}}}}q&[* long text here]"};
  for (const char* from : docs)
    for (const char* to : docs) {
      SCOPED_TRACE(std::string(from) + " -> " + to);
      const RichText source = ParseQTF(from);
      // Positions come from the source, so on a shorter target they lie past its end.
      const int len = source.GetLength();
      std::vector<std::unique_ptr<UndoRec>> recs;
      recs.push_back(std::make_unique<UndoInsert>(len, 5));
      // Clamps the start at 0 when the source is shorter than 3.
      recs.push_back(std::make_unique<UndoRemove>(source, std::max(len - 3, 0), 3));
      recs.push_back(std::make_unique<UndoFormat>(source, 0, len));
      recs.push_back(std::make_unique<UndoStyles>(source));
      recs.push_back(std::make_unique<UndoBegSelFix>());
      recs.push_back(std::make_unique<UndoBegSelUnFix>());
      for (int n = 1; n <= 2; n++) {
        recs.push_back(std::make_unique<UndoTableFormat>(source, n));
        recs.push_back(std::make_unique<UndoCreateTable>(n));
        recs.push_back(std::make_unique<UndoDestroyTable>(source, n));
        recs.push_back(std::make_unique<UndoInsertParaSpecial>(n, false));
        recs.push_back(std::make_unique<UndoRemoveParaSpecial>(source, n, true));
        recs.push_back(std::make_unique<UndoTable>(source, n));
      }
      for (auto& rec : recs) {
        RichText doc = ParseQTF(to);
        std::unique_ptr<UndoRec> redo = rec->GetRedo(doc);
        rec->Apply(doc);
        // The redo, built on the mismatched document before Apply, is run after it.
        redo->Apply(doc);
        EXPECT_FALSE(Qtf(doc).empty());
      }
    }
}

// The redo of a restored table destroys that same table again, wherever it sits.
TEST(UndoRecords, DestroyTableRedoNamesTheRestoredTable) {
  struct Case {
    const char* qtf;
    int table;
  };
  // Each fixture with the number of the table to destroy: top-level, nested, and tables that hold
  // another.
  const Case cases[] = {
      {"a&{{1:1 x:: y}}&b", 1},
      {"{{1 p}}&a&{{1:1 x:: y}}&b", 2},
      {"p&{{1:1 a:: b&{{1:1 x:: y}}}}q", 2},
      {"p&{{1:1 {{1 i}}k:: b&{{1:1 x:: y}}}}q", 3},
      {"p&{{1:1 {{1 i}}k:: b}}&q", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qtf);
    RichText doc = ParseQTF(c.qtf);
    // The record is taken before DestroyTable and GetRedo after it, on the document with the table
    // gone.
    UndoDestroyTable rec(doc, c.table);
    doc.DestroyTable(c.table);
    std::unique_ptr<UndoRec> redo = rec.GetRedo(doc);
    // Asserted first so that the static_cast below is valid.
    ASSERT_TRUE(dynamic_cast<UndoCreateTable*>(redo.get()));
    EXPECT_EQ(static_cast<UndoCreateTable&>(*redo).table, c.table);
  }
}

} // namespace
} // namespace quibo
