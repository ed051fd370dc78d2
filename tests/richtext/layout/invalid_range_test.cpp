// The repaint band after edits and selection changes. Besides the single cases, a
// property over random edits of a multi-page document with a table: paint every page
// before and after, and every pixel that changed must lie inside the answered band (or
// below the document's end, which the editor repaints on its own).
//
// The test face makes every line 100 dots high (ascent 80) and every character 50 dots
// wide; pages are 1000 x 1000 dots, ten lines and twenty characters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "formats/qtf_parser.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/model/range_format.h"
#include "richtext/model/richpos.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/layout/test_face.h"
#include "tests/richtext/layout/page_images.h"
#include "tests/richtext/layout/random_text.h"
#include "tests/richtext/layout/test_png.h"
#include "richtext/model/plain_text_build.h"

namespace quibo {
namespace {

using test::RandomWords;
using test::TextPara;

// Paragraphs of 1 to 7 lines, one with keep-with-next, and a 3 x 3 table whose cells
// wrap, over about four pages; the fancy one adds to the table a header row, a row
// span and a nested table, and a footer with the page number and count.
RichText MakeDocument(std::mt19937& rng, bool fancy_table = false) {
  RichText doc;
  const int lines[] = {3, 5, 2, 1, 7, 4, 6, 2, 5};
  for (int i = 0; i < 9; i++) {
    RichPara::Format f;
    f.keepnext = i == 3;
    f.before = i == 5 ? 40 : 0;
    f.after = i == 2 ? 60 : 0;
    doc.SetPara(doc.GetPartCount(), TextPara(RandomWords(rng, lines[i] * 20 - 4), f), doc.GetStyles());
    if (i == 4) {
      doc.SetPartTable(doc.GetPartCount(), test::WrappingTable(fancy_table, doc.GetStyles()));
      if (fancy_table) {
        doc.footer_qtf = "{:VALUE:PAGENUMBER:} {:VALUE:PAGECOUNT:}";
        SetRichTextFromQTF(doc.footer, doc.footer_qtf);
      }
    }
  }
  return doc;
}

using test::PageImages;

class InvalidRangeTest : public test::TestFaceTest {
 protected:
  static constexpr int kScale = 4; // dots per pixel
  const Rect page = Rect(0, 0, 1000, 1000);

  std::unique_ptr<PageImages> Paint(const RichText& doc, int sell, int selh) {
    auto pw = std::make_unique<PageImages>(Size(page.Width() / kScale, page.Height() / kScale));
    PaintInfo pi;
    pi.zoom = Zoom(1, kScale);
    pi.sell = sell;
    pi.selh = selh;
    doc.Paint(*pw, page, pi);
    return pw;
  }

  // Paragraph i's band: where it begins and where the next part begins.
  void PartBand(const RichText& doc, int i, PagePos& top, PagePos& bottom) {
    RichLayoutContext rc = doc.Context(page, PagePos(0, 0));
    for (int k = 0; k <= i; k++) {
      if (k == i)
        top = rc.py;
      RichLayoutContext begin;
      doc.Advance(k, rc, begin);
    }
    bottom = rc.py;
  }

  int PartStart(const RichText& doc, int i) {
    int pos = 0;
    for (int k = 0; k < i; k++)
      pos += doc.GetPartLength(k) + 1;
    return pos;
  }
};

TEST_F(InvalidRangeTest, NothingChangedAnswersFalseWithAnEmptyBand) {
  std::mt19937 rng(1);
  RichText doc = MakeDocument(rng);
  doc.GetHeight(page);
  doc.ResetUpdateTracking();
  PagePos top(5, 5), bottom(7, 7);
  EXPECT_FALSE(doc.GetInvalidRange(top, bottom, page, 3, 3, 9, 9)); // the caret moved
  EXPECT_EQ(top, bottom);
  EXPECT_EQ(top, PagePos(0, page.top));
  // A fresh document has everything to paint.
  RichText fresh = MakeDocument(rng);
  EXPECT_TRUE(fresh.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
  EXPECT_EQ(top, PagePos(0, 0));
  EXPECT_EQ(bottom, fresh.GetHeight(page));
}

TEST_F(InvalidRangeTest, TypingRepaintsTheParagraphOrEverythingBelowWhenItGrew) {
  std::mt19937 rng(2);
  RichText doc = MakeDocument(rng);
  doc.GetHeight(page);
  const int i = 8; // two lines, the second with room left
  PagePos ptop, pbottom;
  PartBand(doc, i, ptop, pbottom);

  doc.ResetUpdateTracking();
  doc.Insert(PartStart(doc, i) + doc.GetPartLength(i) - 1, RichTextFromPlainText(U"x"));
  PagePos top, bottom;
  ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
  EXPECT_EQ(top, ptop);
  EXPECT_EQ(bottom, pbottom);

  // A word that wraps into a new line moves everything below.
  doc.GetHeight(page);
  doc.ResetUpdateTracking();
  doc.Insert(PartStart(doc, i) + 3, RichTextFromPlainText(U"wrapping wrapping wrapping "));
  ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
  EXPECT_EQ(top, ptop);
  EXPECT_EQ(bottom, doc.GetHeight(page));
}

TEST_F(InvalidRangeTest, ParagraphWithItsOwnHeaderRepaintsToTheEnd) {
  RichText doc;
  doc.SetPara(0, TextPara(U"one"), doc.GetStyles());
  RichPara::Format f;
  f.header_qtf = "head";
  doc.SetPara(1, TextPara(U"two", f), doc.GetStyles());
  doc.SetPara(2, TextPara(U"three"), doc.GetStyles());
  doc.GetHeight(page);
  doc.ResetUpdateTracking();
  doc.Insert(PartStart(doc, 1) + 1, RichTextFromPlainText(U"x"));
  PagePos top, bottom;
  ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
  EXPECT_EQ(top, PagePos(0, 100));
  EXPECT_EQ(bottom, doc.GetHeight(page));
}

TEST_F(InvalidRangeTest, AFooterWithThePageCountRepaintsFromTheFirstPageWhenTheFlowChanges) {
  for (const char* footer : {"{:VALUE:PAGENUMBER:}", "{:VALUE:PAGECOUNT:}"}) {
    const bool count = std::string(footer).find("COUNT") != std::string::npos;
    std::mt19937 rng(7);
    RichText doc = MakeDocument(rng);
    doc.footer_qtf = footer;
    SetRichTextFromQTF(doc.footer, doc.footer_qtf);
    doc.GetHeight(page);
    const int i = 8;
    PagePos ptop, pbottom;
    PartBand(doc, i, ptop, pbottom);
    ASSERT_GT(ptop.page, 0);
    doc.ResetUpdateTracking();
    doc.Insert(PartStart(doc, i) + 3, RichTextFromPlainText(U"wrapping wrapping wrapping "));
    PagePos top, bottom;
    ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
    EXPECT_EQ(top, count ? PagePos(0, 0) : ptop) << footer;
    EXPECT_EQ(bottom, doc.GetHeight(page)) << footer;
    // Typing that keeps the flow leaves the other pages alone either way.
    doc.ResetUpdateTracking();
    PartBand(doc, i, ptop, pbottom);
    doc.Insert(PartStart(doc, i) + doc.GetPartLength(i) - 1, RichTextFromPlainText(U"x"));
    ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
    EXPECT_EQ(top, ptop) << footer;
  }
}

TEST_F(InvalidRangeTest, APageMoreChangesTheCountInTheFootersOfEveryPage) {
  RichText doc;
  for (int i = 0; i < 18; i++) // two full pages of nine lines above the footer
    doc.SetPara(i, TextPara(U"abcd"), doc.GetStyles());
  doc.footer_qtf = "{:VALUE:PAGECOUNT:}";
  SetRichTextFromQTF(doc.footer, doc.footer_qtf);
  ASSERT_EQ(doc.GetHeight(page), PagePos(1, 900));
  std::unique_ptr<PageImages> before = Paint(doc, 0, 0);
  doc.ResetUpdateTracking();
  doc.Insert(PartStart(doc, 17) + 4, RichTextFromPlainText(U" wrapping onto a new line"));
  PagePos top, bottom;
  ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
  const PagePos end = doc.GetHeight(page);
  ASSERT_EQ(end.page, 2);
  std::unique_ptr<PageImages> after = Paint(doc, 0, 0);
  const Image a = before->Get(0), b = after->Get(0);
  EXPECT_FALSE(a == b); // "2" became "3"
  for (int pg = 0; pg < 3; pg++)
    EXPECT_EQ(
        test::FirstRowChangedOutside(before->Get(pg), after->Get(pg), pg, kScale, true, top, bottom, end), -1)
        << pg;
}

TEST_F(InvalidRangeTest, SelectionChanges) {
  std::mt19937 rng(3);
  RichText doc = MakeDocument(rng);
  doc.GetHeight(page);
  doc.ResetUpdateTracking();
  const int p1 = PartStart(doc, 1), p2 = PartStart(doc, 2);
  const int last = doc.GetPartCount() - 1;
  const int kAll = -1;
  struct Case {
    const char* name;
    int sell, selh, osell, oselh;
    int part; // whose band is answered; kAll: everything
  } cases[] = {
      {"end moves within one paragraph", 2, p1 + 5, 2, p1 + 9, 1},
      {"start moves within one paragraph", p1 + 1, p2 + 3, p1 + 4, p2 + 3, 1},
      {"selection appears inside one paragraph", p1 + 2, p1 + 6, p1 + 2, p1 + 2, 1},
      {"end moves into another part", 2, p2 + 1, 2, p1 + 3, kAll},
      // Both ends moving repaints everything, even inside one paragraph: conservative.
      {"both ends move", p1 + 1, p1 + 6, p1 + 2, p1 + 5, kAll},
      {"a selection is dropped", p1 + 3, p1 + 3, p1 + 2, p1 + 5, kAll},
      {"stale positions beyond the text count in the last part", 1, 1 << 30, 1, (1 << 30) + 1, last},
      {"negative positions count in the first part", -5, 9, -7, 9, 0},
  };
  for (const Case& c : cases) {
    PagePos top, bottom, ptop(0, 0), pbottom = doc.GetHeight(page);
    if (c.part != kAll)
      PartBand(doc, c.part, ptop, pbottom);
    EXPECT_TRUE(doc.GetInvalidRange(top, bottom, page, c.sell, c.selh, c.osell, c.oselh)) << c.name;
    EXPECT_EQ(top, ptop) << c.name;
    EXPECT_EQ(bottom, pbottom) << c.name;
  }
}

TEST_F(InvalidRangeTest, AnEditInOneTableCellRepaintsItsRows) {
  std::mt19937 rng(6);
  RichText doc = MakeDocument(rng);
  const int t = 5;
  ASSERT_TRUE(doc.IsTable(t));
  PagePos ttop, tbottom;
  PartBand(doc, t, ttop, tbottom);
  doc.ResetUpdateTracking();
  // The last cell ("nova") has room for one more letter on its line.
  const int pos = PartStart(doc, t) + doc.GetPartLength(t) - 1;
  doc.Insert(pos, RichTextFromPlainText(U"x"));
  PagePos top, bottom;
  ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
  const RichTable& table = doc.GetPartTable(t);
  ASSERT_EQ(table.layout.row.size(), 3u);
  EXPECT_EQ(top, table.layout.row[2].start);
  EXPECT_EQ(bottom, table.layout.row[2].end);
  EXPECT_LT(bottom, tbottom);
}

// A letter in a header row repaints that row and, where the table repeats its header rows
// at the top of the following pages, the same rows on each of those pages; a header row
// grown taller repaints the table. Every pixel that changed lies inside the bands.
TEST_F(InvalidRangeTest, ALetterInAHeaderRowRepaintsItsRowAndItsCopies) {
  struct Case {
    int rows;
    const char* text;
    bool repeats; // the table spans pages, so its header row repeats
    bool to_the_end;
  } cases[] = {
      {4, "x", false, false},
      {14, "x", true, false},
      {40, "x", true, false},
      {40, "x&x", true, true}, // a taller header row moves every row below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, " + c.text);
    std::string q = "a&{{1:1h1 r";
    for (int k = 1; k < c.rows * 2; k++)
      q += ":: r";
    RichText doc = ParseQTF(q + "}}&z");
    ASSERT_TRUE(doc.IsTable(1));
    const std::unique_ptr<PageImages> before = Paint(doc, 0, 0);
    doc.ResetUpdateTracking();
    doc.Insert(doc.GetCellPos(1, 0, 1).pos, ParseQTF(c.text));
    PagePos top, bottom;
    RepeatedBand copies;
    ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0, &copies));
    const RichTable::Layout& lay = doc.GetPartTable(1).layout;
    ASSERT_TRUE(lay.hasheader);
    ASSERT_EQ(lay.start.page != lay.end.page, c.repeats);
    const PagePos end = doc.GetHeight(page);
    if (c.to_the_end) {
      EXPECT_EQ(bottom, end);
      EXPECT_TRUE(copies.IsEmpty());
    } else {
      EXPECT_EQ(top, lay.row[0].start);
      EXPECT_EQ(bottom, lay.row[0].end);
      EXPECT_EQ(copies.IsEmpty(), !c.repeats);
      if (c.repeats) {
        EXPECT_EQ(copies.first, lay.row[0].end.page + 1);
        EXPECT_EQ(copies.last, lay.end.page);
        // Asked without room for the copies, the answer runs to the end.
        PagePos top2, bottom2;
        ASSERT_TRUE(doc.GetInvalidRange(top2, bottom2, page, 0, 0, 0, 0));
        EXPECT_EQ(bottom2, doc.GetHeightSoFar(page));
      }
    }
    const std::unique_ptr<PageImages> after = Paint(doc, 0, 0);
    for (int pg = 0; pg < std::max(before->Count(), after->Count()); pg++)
      EXPECT_LT(test::FirstRowChangedOutside(before->Get(pg), after->Get(pg), pg, kScale, true, top, bottom,
                                             end, copies),
                0)
          << "page " << pg;
  }
}

// The same total height split differently between lines and spacing moves the page
// breaks, so a paragraph that kept its height but not its place repaints to the end.
TEST_F(InvalidRangeTest, SameHeightSplitDifferentlyAtAPageBreak) {
  RichText doc;
  std::mt19937 rng(4);
  doc.SetPara(0, TextPara(RandomWords(rng, 20 * 8 - 4)), doc.GetStyles()); // eight lines
  RichPara::Format f;
  f.after = 200;
  doc.SetPara(1, TextPara(RandomWords(rng, 36), f), doc.GetStyles()); // two lines, 200 after
  doc.SetPara(2, TextPara(U"end"), doc.GetStyles());
  ASSERT_EQ(doc.GetHeight(page), PagePos(1, 100)); // part 1 fits, part 2 moves on
  doc.ResetUpdateTracking();
  // 100 dots move from after to before: the first line no longer fits with the second.
  RichPara p = doc.GetPara(1, doc.GetStyles());
  p.format.after = 100;
  p.format.before = 100;
  doc.SetPara(1, p, doc.GetStyles());
  PagePos top, bottom;
  ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
  EXPECT_EQ(top, PagePos(0, 800));
  EXPECT_EQ(bottom, doc.GetHeight(page));
  EXPECT_EQ(bottom.page, 1);
}

// A paragraph kept with the next one moves when the next one's first line changes.
TEST_F(InvalidRangeTest, KeepWithNextBeforeTheEditedParagraphIsRepainted) {
  RichText doc;
  std::mt19937 rng(5);
  RichPara::Format seven;
  seven.after = 50;
  doc.SetPara(0, TextPara(RandomWords(rng, 20 * 7 - 4), seven), doc.GetStyles()); // seven lines
  RichPara::Format keep;
  keep.keepnext = true;
  doc.SetPara(1, TextPara(U"heading", keep), doc.GetStyles());
  RichPara::Format f;
  f.after = 100;
  doc.SetPara(2, TextPara(U"body", f), doc.GetStyles());
  ASSERT_EQ(doc.GetHeight(page), PagePos(1, 0)); // the spacing after is not carried over
  doc.ResetUpdateTracking();
  // The body's first line grows by 100 and its spacing after shrinks by 100.
  RichPara p = doc.GetPara(2, doc.GetStyles());
  p.part[0].format.Height(200);
  p.format.after = 0;
  doc.SetPara(2, p, doc.GetStyles());
  PagePos top, bottom;
  ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
  EXPECT_EQ(top, PagePos(0, 750)); // from the heading on, which now moves to the next page
  EXPECT_EQ(bottom, doc.GetHeight(page));
}

// A paragraph long enough to be laid out a window at a time (over 50 pages) between two
// short ones. Its words of 1 to 9 letters leave room at the lines' ends, as a text does:
// words of one length fill every line, and a letter more then moves a word on each.
RichText LongParagraphDocument(std::mt19937& rng) {
  std::u32string words;
  while (words.size() < std::size_t(kLongParagraph + 400)) {
    for (int letters = 1 + int(rng() % 9); letters > 0; letters--)
      words += test::kRandomLetters[rng() % (std::size(test::kRandomLetters) - 1)];
    words += U' ';
  }
  RichText doc;
  doc.SetPara(0, TextPara(U"title"), doc.GetStyles());
  RichPara::Format f;
  f.after = 50;
  doc.SetPara(1, TextPara(words, f), doc.GetStyles());
  doc.SetPara(2, TextPara(U"end"), doc.GetStyles());
  return doc;
}

// A key in the middle of a long paragraph repaints the lines it broke again, not the
// paragraph to its end; a word that adds a line moves the lines below it, not those above.
TEST_F(InvalidRangeTest, AKeyInALongParagraphRepaintsItsChangedLines) {
  std::mt19937 rng(8);
  RichText doc = LongParagraphDocument(rng);
  PagePos ptop, pbottom;
  PartBand(doc, 1, ptop, pbottom);
  ASSERT_GT(pbottom.page, 40);
  const int middle = PartStart(doc, 1) + doc.GetPartLength(1) / 2;
  const PagePos end = doc.GetHeight(page);
  doc.ResetUpdateTracking();
  doc.Insert(middle, RichTextFromPlainText(U"x"));
  PagePos top, bottom;
  ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
  EXPECT_GT(top, ptop);
  EXPECT_LT(bottom, pbottom);
  EXPECT_EQ(top.page, bottom.page);
  EXPECT_LE(bottom.y - top.y, 300); // the line and the one or two it pushed a word into
  EXPECT_EQ(doc.GetHeight(page), end);

  doc.ResetUpdateTracking();
  doc.Remove(middle, 1); // back as it was
  ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
  EXPECT_GT(top, ptop);
  EXPECT_LE(bottom.y - top.y, 300);

  doc.ResetUpdateTracking();
  doc.Insert(middle, RichTextFromPlainText(U"wrapping wrapping wrapping "));
  ASSERT_TRUE(doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0));
  EXPECT_GT(top, ptop);
  EXPECT_EQ(bottom, doc.GetHeight(page));
}

// Every changed pixel lies in the band (or below the document's end). The run is fixed;
// QUIBO_EXPLORE_SEED and QUIBO_EXPLORE_ROUNDS explore further by hand.
TEST_F(InvalidRangeTest, ChangedPixelsLieInsideTheBand) {
  const int kRounds = getenv("QUIBO_EXPLORE_ROUNDS") ? atoi(getenv("QUIBO_EXPLORE_ROUNDS")) : 96;
  std::mt19937 rng(getenv("QUIBO_EXPLORE_SEED") ? atoi(getenv("QUIBO_EXPLORE_SEED")) : 20261214);
  RichText doc;
  int sell = 0, selh = 0;
  std::unique_ptr<PageImages> before;
  for (int round = 0; round < kRounds; round++) {
    if (round % 16 == 0) {
      doc = MakeDocument(rng, round % 32 == 16);
      sell = selh = 0;
    }
    before = Paint(doc, sell, selh);
    doc.ResetUpdateTracking();

    const int len = doc.GetLength();
    const int pos = (int)(rng() % (len + 1));
    std::string what;
    switch (rng() % 6) {
      case 0:
        what = "one character";
        doc.Insert(pos, RichTextFromPlainText(RandomWords(rng, 1)));
        break;
      case 1:
        what = "a long word";
        doc.Insert(pos, RichTextFromPlainText(RandomWords(rng, 12 + rng() % 20)));
        break;
      case 2:
        what = "a removal";
        doc.Remove(pos, 1 + (int)(rng() % 6));
        break;
      case 3:
        what = "a paragraph break";
        doc.Insert(pos, RichTextFromPlainText(U"ab\ncd"));
        break;
      case 4: {
        what = "a paragraph format";
        int i = (int)(rng() % doc.GetPartCount());
        if (!doc.IsPara(i))
          break;
        RichPara p = doc.GetPara(i, doc.GetStyles());
        switch (rng() % 4) {
          case 0:
            std::swap(p.format.before, p.format.after);
            p.format.before += 50;
            p.format.after = std::max(p.format.after - 50, 0);
            break;
          case 1: p.format.keepnext = !p.format.keepnext; break;
          case 2: p.format.keep = !p.format.keep; break;
          default: p.format.orphan = !p.format.orphan; break;
        }
        doc.SetPara(i, p, doc.GetStyles());
        break;
      }
      default: what = "nothing"; break;
    }
    const int osell = sell, oselh = selh;
    // An edit ends a selection, as in the editor (the old numbers would now name other
    // text).
    if (what != "nothing" && sell != selh)
      sell = selh = std::min(pos, doc.GetLength());
    if (rng() % 2) {
      const int l = doc.GetLength();
      int a = (int)(rng() % (l + 1)), b = rng() % 3 ? a : (int)(rng() % (l + 1));
      sell = std::min(a, b);
      selh = std::max(a, b);
      what += ", a selection change";
    }
    PagePos top, bottom;
    RepeatedBand copies;
    const bool any = doc.GetInvalidRange(top, bottom, page, sell, selh, osell, oselh, &copies);
    const PagePos end = doc.GetHeight(page);
    std::unique_ptr<PageImages> after = Paint(doc, sell, selh);

    const int pages = std::max(before->Count(), after->Count());
    for (int pg = 0; pg < pages; pg++) {
      const Image a = before->Get(pg), b = after->Get(pg);
      const int bad = test::FirstRowChangedOutside(a, b, pg, kScale, any, top, bottom, end, copies);
      if (bad >= 0) {
        ADD_FAILURE() << "round " << round << " (" << what << "): page " << pg << " pixel row " << bad
                      << " changed outside the band " << top.page << ":" << top.y << " .. " << bottom.page
                      << ":" << bottom.y;
        test::SavePng("invalid_range_before.png", a);
        test::SavePng("invalid_range_after.png", b);
        return;
      }
    }
  }
}

// The same over keys in a long paragraph, whose band is mostly the lines they changed:
// letters, removals, words that add lines, bold letters, undone edits.
TEST_F(InvalidRangeTest, ChangedPixelsLieInsideTheBandOfALongParagraph) {
  std::mt19937 rng(20261216);
  RichText doc = LongParagraphDocument(rng);
  const int first = PartStart(doc, 1);
  for (int round = 0; round < 24; round++) {
    std::unique_ptr<PageImages> before = Paint(doc, 0, 0);
    doc.ResetUpdateTracking();
    // Over two pages of the paragraph, so that some edits land on a line next to a
    // page break.
    const int pos = first + 5000 + int(rng() % 400);
    std::string what;
    switch (rng() % 5) {
      case 0:
        what = "a letter";
        doc.Insert(pos, RichTextFromPlainText(U"x"));
        break;
      case 1:
        what = "a removal";
        doc.Remove(pos, 1 + int(rng() % 6));
        break;
      case 2:
        what = "words";
        doc.Insert(pos, RichTextFromPlainText(RandomWords(rng, 10 + int(rng() % 40))));
        break;
      case 3: {
        what = "bold letters";
        RichText::FormatInfo info;
        info.charvalid = RichText::FormatInfo::BOLD;
        info.Bold(true);
        doc.ApplyFormatInfo(pos, info, 1 + int(rng() % 5));
        break;
      }
      default:
        what = "a letter and its removal";
        doc.Insert(pos, RichTextFromPlainText(U"y"));
        doc.GetCaret(pos, page); // the lines are broken again in between
        doc.Remove(pos, 1);
        break;
    }
    PagePos top, bottom;
    const bool any = doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0);
    const PagePos end = doc.GetHeight(page);
    std::unique_ptr<PageImages> after = Paint(doc, 0, 0);
    const int pages = std::max(before->Count(), after->Count());
    for (int pg = 0; pg < pages; pg++) {
      const int bad =
          test::FirstRowChangedOutside(before->Get(pg), after->Get(pg), pg, kScale, any, top, bottom, end);
      if (bad >= 0) {
        ADD_FAILURE() << "round " << round << " (" << what << "): page " << pg << " pixel row " << bad
                      << " changed outside the band " << top.page << ":" << top.y << " .. " << bottom.page
                      << ":" << bottom.y;
        return;
      }
    }
  }
}

// Pages whose draws paint only a clip: the rectangle `clip` of page `page`, nothing of
// the others (as the editor's window does after a key: it paints the view, the band clipped).
class ClippedPages : public PageImages {
 public:
  ClippedPages(Size sz, int page, Rect clip) : PageImages(sz), page_(page), clip_(clip) {}
  Draw& Page(int pg) override {
    Draw& w = PageImages::Page(pg);
    if (clipped_.insert(pg).second)
      w.Clip(pg == page_ ? clip_ : Rect(0, 0, 0, 0));
    return w;
  }

 private:
  int page_;
  Rect clip_;
  std::set<int> clipped_;
};

// A long paragraph painted through a clip shows inside it what a whole paint shows, though
// it draws only the lines near the clip: a line, pixel rows across two lines, a page's
// top, a line two above the last, the last (with the end mark); with a
// selection and the codes shown.
TEST_F(InvalidRangeTest, ALongParagraphPaintedThroughAClipShowsWhatAWholePaintShows) {
  std::mt19937 rng(11);
  RichText doc = LongParagraphDocument(rng);
  const int first = PartStart(doc, 1);
  // Pages four times as wide, so that the paragraph ends on a page the images keep.
  const Rect wide(0, 0, 4000, 1000);
  RichLayoutContext rc = doc.Context(wide, PagePos(0, 0));
  RichLayoutContext begin;
  doc.Advance(0, rc, begin);
  doc.Advance(1, rc, begin);
  const PagePos pbottom = rc.py; // where the paragraph after begins
  ASSERT_LT(pbottom.page, PageImages::kMaxPages);
  ASSERT_GT(pbottom.page, 6);
  const int last_top = pbottom.y - 50 - 100; // the space after, a line
  ASSERT_GE(last_top, 100);
  PaintInfo pi;
  pi.zoom = Zoom(1, kScale);
  pi.sell = first + 3000; // from page 3 to page 4
  pi.selh = first + 3700;
  pi.showcodes = Color(0, 0, 255);
  const Size size(wide.Width() / kScale, wide.Height() / kScale);
  PageImages whole(size);
  doc.Paint(whole, wide, pi);
  const struct {
    const char* what;
    PagePos top; // in dots
    int rows;    // pixel rows
  } bands[] = {
      {"a line", PagePos(3, 400), 100 / kScale},
      {"rows across two lines", PagePos(4, 380), 10},
      {"a page's top", PagePos(5, 0), 2},
      {"two lines above the last", PagePos(pbottom.page, last_top - 200), 100 / kScale},
      {"the last line", PagePos(pbottom.page, last_top), 100 / kScale},
  };
  for (const auto& band : bands) {
    const Rect clip(0, band.top.y / kScale, size.cx, band.top.y / kScale + band.rows);
    ClippedPages clipped(size, band.top.page, clip);
    doc.Paint(clipped, wide, pi);
    const Image a = whole.Get(band.top.page), b = clipped.Get(band.top.page);
    bool painted = false;
    for (int y = clip.top; y < clip.bottom; y++)
      for (int x = 0; x < size.cx; x++) {
        ASSERT_TRUE(a[y][x] == b[y][x]) << band.what << ": pixel " << x << ", " << y;
        painted = painted || !(a[y][x] == a[clip.top][0]);
      }
    EXPECT_TRUE(painted) << band.what << ": nothing drawn there";
  }
}

} // namespace
} // namespace quibo
