// The layout in slices, as a view lays out the pages below the visible ones while idle,
// against the whole layout at once: the same part starts and the same end in the end, an
// estimate of the end meanwhile that lays out nothing more, and queries that lay out as
// far as they need.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "richtext/layout/page.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/layout/random_text.h"
#include "tests/richtext/layout/test_face.h"

namespace quibo {
namespace {

using test::RandomWords;
using test::TextPara;

class LayoutAheadTest : public test::TestFaceTest {
 protected:
  const Rect endless = Rect(0, 0, 1000, 268435455);

  // Paragraphs of one to twenty lines, some kept with the next or on a new page, and
  // tables that wrap (every other one with a repeated header and a nested table).
  static RichText LongDocument() {
    std::mt19937 rng(43);
    RichText doc;
    for (int i = 0; i < 300; i++) {
      if (i % 40 == 39) {
        doc.SetPartTable(i, test::WrappingTable(i % 80 == 39, doc.GetStyles()));
        continue;
      }
      RichPara::Format f;
      f.keepnext = i % 17 == 3;
      f.newpage = i % 53 == 10;
      doc.SetPara(i, TextPara(RandomWords(rng, 1 + int(rng() % 400)), f), doc.GetStyles());
    }
    doc.Normalize();
    return doc;
  }

  static int Known(const RichText& doc, const Rect& pg) {
    return doc.KnownStarts(doc.Context(pg, PagePos(0, 0)));
  }

  // Every part starts where the other layout has it, and the end is the same.
  static void ExpectSameLayout(const RichText& doc, const RichText& whole, const Rect& pg) {
    EXPECT_EQ(doc.GetHeight(pg), whole.GetHeight(pg));
    for (int i = 0; i < whole.GetPartCount(); i++) {
      const int pos = whole.GetPartPos(i);
      const RichCaret a = doc.GetCaret(pos, pg), b = whole.GetCaret(pos, pg);
      EXPECT_EQ(a.GetRect(), b.GetRect()) << "part " << i;
      EXPECT_EQ(a.page, b.page) << "part " << i;
    }
  }
};

TEST_F(LayoutAheadTest, SlicesEndAsTheWholeLayoutWithAnEstimateMeanwhile) {
  for (const Rect& pg : {page, endless}) {
    const RichText whole = LongDocument();
    const PagePos end = whole.GetHeight(pg);
    RichText doc = LongDocument();
    bool exact = true;
    int slices = 0;
    do {
      const int known = Known(doc, pg);
      const PagePos estimate = doc.GetHeightSoFar(pg, &exact, 0);
      EXPECT_EQ(Known(doc, pg), known) << "the estimate laid out more";
      EXPECT_FALSE(exact);
      EXPECT_GE(estimate, doc.StartOf(known - 1, doc.Context(pg, PagePos(0, 0))).py);
      slices++;
    } while (!doc.LayOutAhead(pg, 7));
    EXPECT_GT(slices, 30);
    EXPECT_EQ(doc.GetHeightSoFar(pg, &exact), end);
    EXPECT_TRUE(exact);
    ExpectSameLayout(doc, whole, pg);
  }
}

// With only the last parts of a plain document left, the estimate of the end is close to
// the real end: nearly all its text is laid out, so the stretch is small.
TEST_F(LayoutAheadTest, NearTheEndTheEstimateIsNearTheRealEnd) {
  auto make = [] {
    std::mt19937 rng(7);
    RichText doc;
    for (int i = 0; i < 300; i++)
      doc.SetPara(i, TextPara(RandomWords(rng, 40 + int(rng() % 40))), doc.GetStyles());
    doc.Normalize();
    return doc;
  };
  for (const Rect& pg : {page, endless}) {
    const bool paged = pg == page;
    auto dots = [&](PagePos p) { return int64(p.page) * pg.Height() + p.y; };
    const int64 end = dots(make().GetHeight(pg));
    for (int left : {2, 4, 10}) {
      SCOPED_TRACE(testing::Message() << (paged ? "pages" : "endless") << ", parts left " << left);
      RichText doc = make();
      doc.StartOf(doc.GetPartCount() - left, doc.Context(pg, PagePos(0, 0)));
      bool exact = true;
      const int64 estimate = dots(doc.GetHeightSoFar(pg, &exact, 0));
      EXPECT_FALSE(exact);
      EXPECT_LE(estimate, end + end / 50);
      EXPECT_GE(estimate, end - end / 50);
    }
  }
}

// What a view asks for first (its first page) lays out that far only; the end lays out
// the rest. Once laid out, an edit leaves the end exact: the walk resumes its starts.
TEST_F(LayoutAheadTest, QueriesLayOutAsFarAsTheyNeedAndAnEditKeepsTheEndExact) {
  for (const Rect& pg : {page, endless}) {
    RichText doc = LongDocument();
    const RichText whole = LongDocument();
    doc.GetCaret(0, pg);
    EXPECT_LT(Known(doc, pg), 5);
    bool exact = true;
    doc.GetHeightSoFar(pg, &exact);
    EXPECT_FALSE(exact);
    EXPECT_LT(Known(doc, pg), 5);
    const int last = doc.GetLength();
    EXPECT_EQ(doc.GetCaret(last, pg).GetRect(), whole.GetCaret(last, pg).GetRect());
    EXPECT_EQ(doc.GetHeightSoFar(pg, &exact), whole.GetHeight(pg));
    EXPECT_TRUE(exact);
    // A line more in the middle.
    const int middle = doc.GetPartPos(150);
    RichText words;
    words.SetPara(0, TextPara(U"aaaa bbbb cccc dddd eeee"), words.GetStyles());
    doc.Insert(middle, words);
    const RichText fresh = ParseQTF(RichTextToQtf(doc));
    EXPECT_EQ(doc.GetHeightSoFar(pg, &exact), fresh.GetHeight(pg));
    EXPECT_TRUE(exact);
  }
}

// A short document, or the last parts of a long one, are laid out for the end at once.
TEST_F(LayoutAheadTest, AShortRestIsLaidOutForAnExactEnd) {
  RichText doc = LongDocument();
  const RichText whole = LongDocument();
  bool exact = false;
  EXPECT_EQ(doc.GetHeightSoFar(page, &exact, doc.GetPartCount()), whole.GetHeight(page));
  EXPECT_TRUE(exact);
  RichText other = LongDocument();
  other.StartOf(other.GetPartCount() - RichText::kShortRest, other.Context(page, PagePos(0, 0)));
  EXPECT_EQ(other.GetHeightSoFar(page, &exact), whole.GetHeight(page));
  EXPECT_TRUE(exact);
}

} // namespace
} // namespace quibo
