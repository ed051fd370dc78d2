// The part index (part starts, tables before a part, the part holding a position) after
// each edit of a table of edits made at the top, in the middle and at the end of a text
// and taken back, against the index a copy of the text computes from scratch. The index
// moves the parts after an edit by a pending shift that follows the edits around, so the
// edits run in one text, one after the other, with the index read between them.
#include "richtext/model/richpos.h"
#include "richtext/model/richtext.h"
#include "richtext/model/table.h"
#include "tests/richtext/model/doc_builder.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quibo {
namespace {

using test::Cell;
using test::Doc;
using test::Table;

void ExpectIndexAsFresh(const RichTxt& t, const RichTxt& fresh, const std::string& step) {
  ASSERT_EQ(t.GetPartCount(), fresh.GetPartCount()) << step;
  const int n = t.GetPartCount();
  for (int i = 0; i <= n; i++) {
    EXPECT_EQ(t.GetPartPos(i), fresh.GetPartPos(i)) << step << " part " << i;
    EXPECT_EQ(t.GetTablesBefore(i), fresh.GetTablesBefore(i)) << step << " part " << i;
  }
  EXPECT_EQ(t.GetLength(), fresh.GetLength()) << step;
  EXPECT_EQ(t.GetTableCount(), fresh.GetTableCount()) << step;
  for (int pos = -1; pos <= fresh.GetLength() + 1; pos++)
    EXPECT_EQ(t.PartOfPos(pos), fresh.PartOfPos(pos)) << step << " pos " << pos;
  for (int i = 0; i < n; i++) {
    if (!t.IsTable(i))
      continue;
    const RichTable& a = t.GetPartTable(i);
    const RichTable& b = fresh.GetPartTable(i);
    for (int r = 0; r < a.GetRows(); r++)
      for (int c = 0; c < a.GetColumns(); c++)
        ExpectIndexAsFresh(a.GetCell(r, c).text, b.GetCell(r, c).text,
                           step + " cell " + std::to_string(r) + "," + std::to_string(c));
  }
}

// A copy computes its index from the parts alone.
void ExpectIndexAsFresh(const RichText& doc, const std::string& step) {
  const RichText fresh(doc);
  ExpectIndexAsFresh(doc, fresh, step);
}

// 30 paragraphs with a table near the top, in the middle (a table nested in a cell)
// and near the end.
RichText LongText() {
  RichText doc;
  for (int i = 0; i < 30; i++)
    doc.SetPara(i, test::MakePara(U"paragraph " + std::u32string(i % 7 + 1, U'a')), doc.GetStyles());
  doc.SetTable(doc.GetPartPos(2), Table({{Cell({U"c"}), Cell({U"d", U"e"})}}));
  doc.SetTable(doc.GetPartPos(15), Table({{Cell({U"f", Table({{Cell({U"g"})}}), U""})}, {Cell({U"h"})}}));
  doc.SetTable(doc.GetPartPos(27), Table({{Cell({U"i"})}}));
  return doc;
}

enum Place { kTop, kMiddle, kEnd };
const char* const kPlaceNames[] = {"top", "middle", "end"};

// A paragraph part near the place (the first, the middle, the last).
int ParaNear(const RichText& doc, Place place) {
  int i = place == kTop ? 0 : place == kMiddle ? doc.GetPartCount() / 2 : doc.GetPartCount() - 1;
  while (doc.IsTable(i))
    i += place == kEnd ? -1 : 1;
  return i;
}

// The number of the first table at or after the place (the last one at the end).
int TableNear(const RichText& doc, Place place) {
  const RichText fresh(doc);
  const int i = ParaNear(fresh, place);
  return place == kEnd ? fresh.GetTablesBefore(i) : fresh.GetTablesBefore(i) + 1;
}

// An edit makes its change and answers how to take it back (the editor's undo).
struct Edit {
  const char* name;
  std::function<std::function<void()>(RichText& doc, Place place)> apply;
};

int MiddleOf(const RichText& doc, int part) {
  const RichText fresh(doc);
  return fresh.GetPartPos(part) + fresh.GetPartLength(part) / 2;
}

const Edit kEdits[] = {
    {"insert a letter",
     [](RichText& doc, Place place) -> std::function<void()> {
       const int pos = MiddleOf(doc, ParaNear(doc, place));
       doc.Insert(pos, Doc({U"x"}));
       return [&doc, pos] { doc.Remove(pos, 1); };
     }},
    {"remove a letter",
     [](RichText& doc, Place place) -> std::function<void()> {
       const int pos = MiddleOf(doc, ParaNear(doc, place));
       const RichText removed = doc.Copy(pos, 1);
       doc.Remove(pos, 1);
       return [&doc, pos, removed] { doc.Insert(pos, removed); };
     }},
    {"split a paragraph",
     [](RichText& doc, Place place) -> std::function<void()> {
       const int pos = MiddleOf(doc, ParaNear(doc, place));
       doc.Insert(pos, Doc({U"", U""}));
       return [&doc, pos] { doc.Remove(pos, 1); };
     }},
    {"join two paragraphs",
     [](RichText& doc, Place place) -> std::function<void()> {
       const RichText fresh(doc);
       const int i = std::max(ParaNear(doc, place) - (place == kEnd ? 1 : 0), 0);
       const int pos = fresh.GetPartPos(i) + fresh.GetPartLength(i);
       const RichText removed = doc.Copy(pos, 1);
       doc.Remove(pos, 1);
       return [&doc, pos, removed] { doc.Insert(pos, removed); };
     }},
    {"insert a table",
     [](RichText& doc, Place place) -> std::function<void()> {
       const int pos = RichText(doc).GetPartPos(ParaNear(doc, place));
       doc.Insert(pos, Doc({U"", U""}));
       const int n = doc.SetTable(pos, Table({{Cell({U"t"}), Cell({U"u", U"v"})}}));
       return [&doc, pos, n] {
         doc.DestroyTable(n);
         doc.Remove(pos, 1);
       };
     }},
    {"remove a table",
     [](RichText& doc, Place place) -> std::function<void()> {
       const int n = TableNear(doc, place);
       const RichTable table = doc.CopyTable(n);
       const int pos = doc.GetCellPos(n, 0, 0).table_pos;
       doc.DestroyTable(n);
       return [&doc, pos, table] { doc.SetTable(pos, table); };
     }},
    {"remove a range holding a table",
     [](RichText& doc, Place place) -> std::function<void()> {
       const RichText fresh(doc);
       const int part = fresh.PartOfPos(fresh.GetCellPos(TableNear(doc, place), 0, 0).table_pos);
       // From the middle of the paragraph before the table to the middle of the one after.
       const int from = MiddleOf(doc, part - 1);
       const int count = MiddleOf(doc, part + 1) - from;
       const RichText removed = doc.Copy(from, count);
       doc.Remove(from, count);
       return [&doc, from, removed] { doc.Insert(from, removed); };
     }},
    {"type in a cell",
     [](RichText& doc, Place place) -> std::function<void()> {
       const int pos = doc.GetCellPos(TableNear(doc, place), 0, 0).pos;
       doc.Insert(pos, Doc({U"yz"}));
       return [&doc, pos] { doc.Remove(pos, 2); };
     }},
};

TEST(PartIndexTest, EditsAndUndoAtTopMiddleAndEndKeepTheIndex) {
  RichText doc = LongText();
  ExpectIndexAsFresh(doc, "start");
  const WString start = doc.GetPlainText();
  // Every edit at every place in turn, so that each edit meets the index as the edit
  // before it left it, elsewhere in the text.
  for (const Edit& edit : kEdits)
    for (Place place : {kTop, kEnd, kMiddle, kTop}) {
      const std::string step = std::string(edit.name) + " at " + kPlaceNames[place];
      const std::function<void()> undo = edit.apply(doc, place);
      ExpectIndexAsFresh(doc, step);
      undo();
      ExpectIndexAsFresh(doc, step + ", undone");
      ASSERT_EQ(doc.GetPlainText(), start) << step;
    }
}

TEST(PartIndexTest, EditsPiledUpBeforeAQueryKeepTheIndex) {
  // Several edits far apart with no query between them, then every query.
  RichText doc = LongText();
  ExpectIndexAsFresh(doc, "start");
  std::vector<std::function<void()>> undo;
  for (const Edit& edit : kEdits) {
    for (Place place : {kEnd, kTop, kMiddle})
      undo.push_back(edit.apply(doc, place));
    ExpectIndexAsFresh(doc, std::string("piled up to ") + edit.name);
  }
  for (auto it = undo.rbegin(); it != undo.rend(); ++it)
    (*it)();
  ExpectIndexAsFresh(doc, "all undone");
}

} // namespace
} // namespace quibo
