// The layout's cached part starts against a fresh layout in the cases the random edits
// seldom reach: a paragraph kept with the next one whose page break moves because the
// next one's first line changed height, and edits made and taken back far apart in a
// long document (the cache keeps its starts with a gap at the last edit, and an endless
// page's tail moves by an edit's height difference at once).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "richtext/layout/page.h"
#include "richtext/model/range_format.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/layout/random_text.h"
#include "tests/richtext/layout/test_face.h"

namespace quibo {
namespace {

using test::RandomWords;
using test::TextPara;

RichText Fresh(const RichText& doc) { return ParseQTF(RichTextToQtf(doc)); }

class PartStartsTest : public test::TestFaceTest {
 protected:
  const Rect endless = Rect(0, 0, 1000, 268435455);

  // The end, and the caret at every part's start, as a fresh copy answers them.
  static void ExpectAsFresh(const RichText& doc, const Rect& pg, const std::string& step) {
    const RichText fresh = Fresh(doc);
    ASSERT_EQ(doc.GetPartCount(), fresh.GetPartCount()) << step;
    EXPECT_EQ(doc.GetHeight(pg), fresh.GetHeight(pg)) << step;
    for (int i = 0; i < fresh.GetPartCount(); i++) {
      const int pos = fresh.GetPartPos(i);
      const RichCaret a = doc.GetCaret(pos, pg), b = fresh.GetCaret(pos, pg);
      EXPECT_EQ(a.GetRect(), b.GetRect()) << step << " part " << i;
      EXPECT_EQ(a.page, b.page) << step << " part " << i;
    }
  }

  static void SetBefore(RichText& doc, int pos, int before) {
    RichText::FormatInfo info;
    info.paravalid = RichText::FormatInfo::BEFORE;
    info.before = before;
    doc.ApplyFormatInfo(pos, info, 0);
  }

  static void SetHeight(RichText& doc, int pos, int count, int height) {
    RichText::FormatInfo info;
    info.charvalid = RichText::FormatInfo::HEIGHT;
    info.Height(height);
    doc.ApplyFormatInfo(pos, info, count);
  }
};

TEST_F(PartStartsTest, KeptParagraphMovesWithTheNextOnesFirstLine) {
  // A filler, the kept paragraph and the one after it (one line: no orphan rule moves
  // it alone); the filler's space before puts the kept paragraph so low that it and the
  // next one's first line fit with one dot to spare.
  RichText doc;
  RichPara::Format kept;
  kept.keepnext = true;
  doc.SetPara(0, TextPara(U"filler"), doc.GetStyles());
  doc.SetPara(1, TextPara(U"kept", kept), doc.GetStyles());
  doc.SetPara(2, TextPara(U"next one"), doc.GetStyles());
  doc.SetPara(3, TextPara(U"last"), doc.GetStyles());
  const int kept_pos = doc.GetPartPos(1), next_pos = doc.GetPartPos(2);
  const RichCaret b = doc.GetCaret(next_pos, page);
  const int first_line = b.bottom - b.top;
  SetBefore(doc, 0, page.bottom - 1 - b.top - first_line);
  const RichCaret on_first_page = doc.GetCaret(kept_pos, page);
  ASSERT_EQ(on_first_page.page, 0);
  ASSERT_EQ(doc.GetCaret(next_pos, page).page, 0);
  ExpectAsFresh(doc, page, "before");
  const int height = RichPara::CharFormat().GetHeight();

  // The next one's first letter two dots higher: its first line no longer fits, and the
  // kept paragraph goes to the next page with it.
  SetHeight(doc, next_pos, 1, height + 2);
  EXPECT_EQ(doc.GetCaret(kept_pos, page).page, 1);
  ExpectAsFresh(doc, page, "first line higher");
  PagePos top, bottom;
  doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0);
  EXPECT_LE(top, PagePos(0, on_first_page.top)) << "the kept paragraph's old place is repainted";
  doc.ResetUpdateTracking();

  // Taken back: both return to the first page.
  SetHeight(doc, next_pos, 1, height);
  EXPECT_EQ(doc.GetCaret(kept_pos, page).page, 0);
  ExpectAsFresh(doc, page, "taken back");
  doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0);
  EXPECT_LE(top, PagePos(0, on_first_page.top)) << "the kept paragraph's new place is repainted";
}

TEST_F(PartStartsTest, EditsTakenBackFarApartAnswerAsAFreshCopy) {
  std::mt19937 rng(7);
  RichText doc;
  for (int i = 0; i < 160; i++) {
    doc.SetPara(doc.GetPartCount(), TextPara(RandomWords(rng, int(rng() % 4 + 1) * 30)), doc.GetStyles());
    if (i % 40 == 20)
      doc.SetPartTable(doc.GetPartCount(),
                       ParseQTF("{{1:1 alfa:: bravo:: delta echo:: kilo}}").GetPartTable(0));
  }
  for (const Rect& pg : {page, endless}) {
    const std::string name = pg == page ? "page" : "endless";
    doc.GetHeight(pg);
    for (int round = 0; round < 8; round++) {
      // Near the start, near the end, then the middle: the edit before lies far away.
      const int len = doc.GetLength();
      const int pos = round % 3 == 0 ? int(rng() % 50) : round % 3 == 1 ? len - int(rng() % 50) : len / 2;
      const std::string step = name + " round " + std::to_string(round);
      const RichText before = Fresh(doc);
      doc.Insert(pos, RichTextFromPlainText(U"\n\n"));
      ExpectAsFresh(doc, pg, step + " Enter");
      doc.Remove(pos, 2);
      ASSERT_EQ(RichTextToQtf(doc), RichTextToQtf(before)) << step;
      ExpectAsFresh(doc, pg, step + " taken back");
      // An edit that joins two paragraphs, taken back: a part less, then one more.
      int k = int(rng() % (doc.GetPartCount() - 1)) + 1;
      while (!doc.IsPara(k - 1) || !doc.IsPara(k))
        k++;
      const int join = doc.GetPartPos(k) - 1;
      const RichText removed = doc.Copy(join, 1);
      doc.Remove(join, 1);
      ExpectAsFresh(doc, pg, step + " join");
      doc.Insert(join, removed);
      ASSERT_EQ(RichTextToQtf(doc), RichTextToQtf(before)) << step;
      ExpectAsFresh(doc, pg, step + " join taken back");
      if (HasFailure())
        return;
    }
  }
}

TEST_F(PartStartsTest, TablesMovedDownAndUpThePageAnswerAsAFreshCopy) {
  // One line more above the tables at a time, then one less: each table moves down its
  // page, across the bottom and back. One has a cell with a minimal height, one a cell
  // whose paragraph starts a page.
  RichText doc;
  std::mt19937 rng(3);
  auto Table = [&](int variant) {
    RichTable t = ParseQTF("{{1:2 alfa bravo:: delta echo kilo lima:: nova:: oscar}}").GetPartTable(0);
    RichTxt cell;
    cell.SetPara(0, TextPara(RandomWords(rng, 60)), doc.GetStyles());
    t.SetCellText(1, 1, std::move(cell));
    if (variant == 1) {
      RichCell::Format f = t.GetCell(1, 0).format;
      f.minheight = 400;
      t.SetCellFormat(1, 0, f);
    } else if (variant == 2) {
      RichPara::Format first;
      first.firstonpage = true;
      RichTxt c;
      c.SetPara(0, TextPara(U"first on page", first), doc.GetStyles());
      t.SetCellText(0, 0, std::move(c));
    }
    t.Normalize();
    return t;
  };
  doc.SetPara(0, TextPara(RandomWords(rng, 200)), doc.GetStyles());
  for (int variant = 0; variant < 3; variant++) {
    doc.SetPartTable(doc.GetPartCount(), Table(variant));
    doc.SetPara(doc.GetPartCount(), TextPara(RandomWords(rng, 100)), doc.GetStyles());
  }
  ExpectAsFresh(doc, page, "start");
  constexpr int kLines = 60;
  for (int i = 0; i < kLines; i++) {
    doc.Insert(0, RichTextFromPlainText(U"\n"));
    ExpectAsFresh(doc, page, "down " + std::to_string(i));
    if (HasFailure())
      return;
  }
  for (int i = 0; i < kLines; i++) {
    doc.Remove(0, 1);
    ExpectAsFresh(doc, page, "up " + std::to_string(i));
    if (HasFailure())
      return;
  }
}

} // namespace
} // namespace quibo
