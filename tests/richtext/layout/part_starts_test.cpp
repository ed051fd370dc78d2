// The layout's cached part starts against a fresh layout in the cases the random edits
// seldom reach: a paragraph kept with the next one whose page break moves because the
// next one's first line changed height, and edits made and taken back far apart in a
// long document (the cache keeps its starts with a gap at the last edit, and an endless
// page's tail moves by an edit's height difference at once). An edit of one part walks
// only near it: the starts and numbers after it are kept, not walked from the top.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "richtext/layout/page.h"
#include "richtext/layout/txt_layout.h"
#include "richtext/model/range_format.h"
#include "richtext/model/richpos.h"
#include "richtext/model/richtext.h"
#include "richtext/model/plain_text_build.h"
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

  // Every part's start, numbers and page-count flag, as a fresh copy answers them.
  static void ExpectStartsAsFresh(const RichText& doc, const Rect& pg, const std::string& step) {
    const RichText fresh = Fresh(doc);
    ASSERT_EQ(doc.GetPartCount(), fresh.GetPartCount()) << step;
    EXPECT_EQ(doc.GetHeight(pg), fresh.GetHeight(pg)) << step;
    const RichLayoutContext origin = doc.Context(pg, PagePos(0, 0));
    const RichLayoutContext fresh_origin = fresh.Context(pg, PagePos(0, 0));
    for (int i = 0; i <= fresh.GetPartCount(); i++) {
      const PartLayoutStart a = doc.PartStartOf(i, origin), b = fresh.PartStartOf(i, fresh_origin);
      EXPECT_EQ(a.rc.py, b.rc.py) << step << " part " << i;
      EXPECT_EQ(a.rc.page, b.rc.page) << step << " part " << i;
      EXPECT_EQ(std::vector<int>(std::begin(a.number.n), std::end(a.number.n)),
                std::vector<int>(std::begin(b.number.n), std::end(b.number.n)))
          << step << " part " << i;
      EXPECT_EQ(a.pagecount, b.pagecount) << step << " part " << i;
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

// A long document with a numbered list and a table holding a table in a cell. After each
// edit, what the editor asks (the document's end, the start of the edited part and the
// next) costs steps near the edit, not a walk from the top; then every part's start,
// numbers and page-count flag equal a fresh copy's.
TEST_F(PartStartsTest, AnEditWalksOnlyNearItAndAnswersAsAFreshWalk) {
  constexpr int kParas = 400, kListFrom = 200, kListTo = 220, kTableAt = 100;
  // Lines of one height fill a page: a line more or less moves every page up to the
  // next page break.
  constexpr int kPageBreakEvery = 20;
  std::mt19937 rng(11);
  RichText model;
  for (int i = 0; i < kParas; i++) {
    RichPara::Format f;
    if (i >= kListFrom && i < kListTo) {
      f.level_style[0] = NUMBER_1;
      if (i % 5 == 2)
        f.level_style[1] = NUMBER_a;
    }
    f.newpage = i % kPageBreakEvery == 0;
    // Lines of about 40 letters: one letter more wraps no paragraph.
    model.SetPara(model.GetPartCount(), TextPara(RandomWords(rng, int(rng() % 3 + 1) * 40 - 12), f),
                  model.GetStyles());
    if (i == kTableAt)
      model.SetPartTable(model.GetPartCount(), test::WrappingTable(true, model.GetStyles()));
  }
  const int body = kListTo + 85; // a body paragraph after the list, on no page break
  const int list_item = kListFrom + 5;
  auto Pos = [](const RichText& doc, int part, int offset) { return doc.GetPartPos(part) + offset; };
  auto InNestedTable = [](const RichText& doc) {
    for (int pos = 0; pos <= doc.GetLength(); pos++)
      if (doc.GetRichPos(pos).level == 2)
        return pos;
    return -1;
  };
  ASSERT_GT(InNestedTable(model), 0);
  struct Edit {
    const char* name;
    // Answers the part it edited; origin: the walk the test asks.
    std::function<int(RichText&, const RichLayoutContext& origin)> run;
  };
  const Edit edits[] = {
      {"typing at the top",
       [&](RichText& d, const RichLayoutContext&) {
         d.Insert(0, RichTextFromPlainText(U"x"));
         return 0;
       }},
      {"typing in a paragraph",
       [&](RichText& d, const RichLayoutContext&) {
         d.Insert(Pos(d, body + 1, 5), RichTextFromPlainText(U"x"));
         return body + 1;
       }},
      {"a paragraph break",
       [&](RichText& d, const RichLayoutContext&) {
         d.Insert(Pos(d, body + 1, 5), RichTextFromPlainText(U"\n"));
         return body + 1;
       }},
      {"typing in a numbered paragraph",
       [&](RichText& d, const RichLayoutContext&) {
         d.Insert(Pos(d, list_item + 1, 3), RichTextFromPlainText(U"x"));
         return list_item + 1;
       }},
      {"a paragraph break in a numbered paragraph",
       [&](RichText& d, const RichLayoutContext&) {
         d.Insert(Pos(d, list_item + 1, 3), RichTextFromPlainText(U"\n"));
         return list_item + 1;
       }},
      {"typing in a nested table cell",
       [&](RichText& d, const RichLayoutContext&) {
         d.Insert(InNestedTable(d), RichTextFromPlainText(U"x"));
         return kTableAt + 1;
       }},
      {"a paragraph break taken back before the end was asked for",
       [&](RichText& d, const RichLayoutContext& origin) {
         const int at = Pos(d, body + 1, 5);
         d.Insert(at, RichTextFromPlainText(U"\n"));
         d.PartStartOf(body + 2, origin); // the caret's line painted
         d.Remove(at, 1);
         return body + 1;
       }},
      {"a paragraph's format changed and restored (an undo)",
       [&](RichText& d, const RichLayoutContext&) {
         const int at = Pos(d, body + 1, 5);
         const RichText::Formatting saved = d.SaveFormat(at, 0);
         SetBefore(d, at, 300);
         d.RestoreFormat(at, saved);
         return body + 1;
       }},
      {"a removal across parts",
       [&](RichText& d, const RichLayoutContext&) {
         const int from = Pos(d, body + 1, 5);
         d.Remove(from, Pos(d, body + 4, 5) - from);
         return body + 1;
       }},
      {"a removal across numbered parts",
       [&](RichText& d, const RichLayoutContext&) {
         const int from = Pos(d, list_item + 1, 3);
         d.Remove(from, Pos(d, list_item + 3, 3) - from);
         return list_item + 1;
       }},
  };
  for (const Rect& pg : {page, endless}) {
    const int near = pg == page ? kPageBreakEvery + 8 : 8;
    for (const Edit& edit : edits) {
      const std::string step = std::string(pg == page ? "page: " : "endless: ") + edit.name;
      RichText doc(model);
      const RichLayoutContext origin = doc.Context(pg, PagePos(0, 0));
      doc.GetHeight(pg);
      doc.PartStartOf(doc.GetPartCount(), origin);
      const int64 before = doc.PartStartSteps();
      const int part = edit.run(doc, origin);
      doc.GetHeight(pg);
      doc.PartStartOf(part + 1, origin);
      EXPECT_LE(doc.PartStartSteps() - before, near) << step;

      ExpectStartsAsFresh(doc, pg, step);
      if (HasFailure())
        return;
    }
  }
}

// Parts share what their starts have in common but the page position; a list renumbered
// over and over (its first item's number taken off and put back) leaves rests no start
// names, which the cache drops as they pile up: every start still answers as a fresh
// copy's, on pages and on an endless page.
TEST_F(PartStartsTest, ListRenumberedOverAndOverAnswersAsAFreshCopy) {
  std::mt19937 rng(5);
  RichText doc;
  for (int i = 0; i < 150; i++) {
    RichPara::Format f;
    f.level_style[0] = NUMBER_1;
    if (i % 7 == 3)
      f.level_style[1] = NUMBER_a;
    doc.SetPara(i, TextPara(RandomWords(rng, int(rng() % 3 + 1) * 30), f), doc.GetStyles());
  }
  doc.SetPara(doc.GetPartCount(), TextPara(U"after the list"), doc.GetStyles());
  const RichPara numbered = doc.GetPara(0, doc.GetStyles());
  RichPara plain = numbered;
  plain.format.level_style[0] = 0;
  for (const Rect& pg : {page, endless}) {
    const std::string name = pg == page ? "page" : "endless";
    const RichLayoutContext origin = doc.Context(pg, PagePos(0, 0));
    for (int round = 0; round < 40; round++) {
      doc.SetPara(0, plain, doc.GetStyles());
      doc.PartStartOf(doc.GetPartCount(), origin);
      doc.SetPara(0, numbered, doc.GetStyles());
      doc.PartStartOf(doc.GetPartCount(), origin);
    }
    ExpectStartsAsFresh(doc, pg, name);
    doc.SetPara(0, plain, doc.GetStyles());
    ExpectStartsAsFresh(doc, pg, name + " first number taken off");
    doc.SetPara(0, numbered, doc.GetStyles());
  }
}

} // namespace
} // namespace quibo
