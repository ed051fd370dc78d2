// Caches against a fresh layout: a document edited at random (typing, removing, Enter,
// paragraph formats, edits inside table cells, page-break and keep flags) must answer
// every query exactly as a freshly read copy of the same text does. The edited document
// keeps whatever the model and the layout cache between edits (lengths, part starts,
// paragraph metrics, the layout context at part starts, the document's end); the copy
// is parsed anew from QTF and has none of them.
//
// The queries run in a changing mix between edits (sometimes none, sometimes only the
// repaint band the editor asks for), so that cached answers meet several edits at once.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "richtext/layout/hot_pos.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/model/range_format.h"
#include "richtext/model/richpos.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/layout/page_images.h"
#include "tests/richtext/layout/random_text.h"
#include "tests/richtext/layout/test_face.h"
#include "richtext/model/plain_text_build.h"

namespace quibo {
namespace {

using test::RandomWords;

// How near a column border a point finds it (dots).
constexpr int kHotTolerance = 40;
using test::TextPara;

// About six pages: paragraphs of 1 to 6 lines with keep, keep-with-next, page-break and
// first-on-page flags here and there, a plain table, and a table with a header row, a
// row span and a nested table.
RichText MakeDocument(std::mt19937& rng) {
  RichText doc;
  for (int i = 0; i < 24; i++) {
    RichPara::Format f;
    f.keepnext = i % 7 == 3;
    f.keep = i % 5 == 2;
    f.newpage = i == 17;
    f.firstonpage = i == 11;
    f.before = i % 6 == 5 ? 40 : 0;
    doc.SetPara(doc.GetPartCount(), TextPara(RandomWords(rng, int(rng() % 6 + 1) * 20 - 4), f),
                doc.GetStyles());
    if (i == 6 || i == 14) {
      doc.SetPartTable(doc.GetPartCount(), test::WrappingTable(i == 14, doc.GetStyles()));
    }
  }
  return doc;
}

// The same text, read anew: no cache of the edited document comes along.
RichText Fresh(const RichText& doc) { return ParseQTF(RichTextToQtf(doc)); }

// One random edit. Positions come from the whole document, so edits land in cells too.
void RandomEdit(RichText& doc, std::mt19937& rng) {
  const int len = doc.GetLength();
  const int pos = int(rng() % (len + 1));
  switch (rng() % 8) {
    case 0:
    case 1: doc.Insert(pos, RichTextFromPlainText(U"x")); break;
    case 2: doc.Insert(pos, RichTextFromPlainText(WString(RandomWords(rng, int(rng() % 50)).c_str()))); break;
    case 3: doc.Insert(pos, RichTextFromPlainText(U"\n")); break; // Enter
    case 4: doc.Remove(pos, int(rng() % 3 + 1)); break;
    case 5: doc.Remove(pos, int(rng() % 60)); break; // joins paragraphs now and then
    case 6: {
      RichText::FormatInfo info;
      const dword flags[] = {RichText::FormatInfo::KEEP, RichText::FormatInfo::KEEPNEXT,
                             RichText::FormatInfo::NEWPAGE, RichText::FormatInfo::FIRSTONPAGE,
                             RichText::FormatInfo::BEFORE};
      info.paravalid = flags[rng() % 5];
      info.keep = info.keepnext = info.newpage = info.firstonpage = rng() % 2 == 0;
      info.before = int(rng() % 3) * 50;
      doc.ApplyFormatInfo(pos, info, int(rng() % 40));
      break;
    }
    default: {
      // Two paragraphs from a copy of the document's own text, tables included when the
      // copied range holds one.
      const int count = int(rng() % 200);
      doc.Insert(pos, doc.Copy(int(rng() % (len + 1)), count));
      break;
    }
  }
}

class FreshLayoutTest : public test::TestFaceTest {
 protected:
  const Rect page = Rect(0, 0, 1000, 1000);
  const Rect endless = Rect(0, 0, 1000, 268435455);

  static void ExpectSameCaret(const RichCaret& a, const RichCaret& b, const std::string& what) {
    EXPECT_EQ(a.GetRect(), b.GetRect()) << what;
    EXPECT_EQ(a.page, b.page) << what;
    EXPECT_EQ(a.line, b.line) << what;
    EXPECT_EQ(a.textpage, b.textpage) << what;
  }

  // Every part's start context, walked with the uncached primitive.
  static std::vector<PagePos> PartStarts(const RichText& doc, const Rect& pg) {
    std::vector<PagePos> starts;
    RichLayoutContext rc = doc.Context(pg, PagePos(0, 0));
    for (int i = 0; i < doc.GetPartCount(); i++) {
      RichLayoutContext begin;
      doc.Advance(i, rc, begin);
      starts.push_back(begin.py);
    }
    starts.push_back(rc.py);
    return starts;
  }

  void ExpectSameAnswers(const RichText& doc, std::mt19937& rng, const std::string& step) {
    const RichText fresh = Fresh(doc);
    ASSERT_EQ(RichTextToQtf(fresh), RichTextToQtf(doc)) << step;
    const int len = fresh.GetLength();
    EXPECT_EQ(doc.GetLength(), len) << step;
    EXPECT_EQ(doc.GetTableCount(), fresh.GetTableCount()) << step;
    ASSERT_EQ(doc.GetPartCount(), fresh.GetPartCount()) << step;
    for (int i = 0; i < fresh.GetPartCount(); i++)
      EXPECT_EQ(doc.GetPartLength(i), fresh.GetPartLength(i)) << step << " part " << i;
    for (const Rect& pg : {page, endless}) {
      EXPECT_EQ(doc.GetHeight(pg), fresh.GetHeight(pg)) << step;
      EXPECT_EQ(PartStarts(doc, pg), PartStarts(fresh, pg)) << step;
      for (int k = 0; k < 12; k++) {
        const int pos = k == 0 ? len : int(rng() % (len + 1));
        const std::string at = step + " pos " + std::to_string(pos);
        ExpectSameCaret(doc.GetCaret(pos, pg), fresh.GetCaret(pos, pg), at);
        const RichPos a = doc.GetRichPos(pos), b = fresh.GetRichPos(pos);
        EXPECT_EQ(a.table, b.table) << at;
        EXPECT_EQ(a.para, b.para) << at;
        EXPECT_EQ(a.pos_in_para, b.pos_in_para) << at;
        EXPECT_EQ(a.pos_in_cell, b.pos_in_cell) << at;
        EXPECT_EQ(a.table_pos, b.table_pos) << at;
        EXPECT_EQ(a.chr, b.chr) << at;
        int p = pos, q = pos;
        EXPECT_EQ(doc.GetText(p).GetLength(), fresh.GetText(q).GetLength()) << at;
        EXPECT_EQ(p, q) << at;
        const PagePos y(int(rng() % 7), int(rng() % 1000));
        const int x = int(rng() % 1000);
        EXPECT_EQ(doc.GetPos(x, y, pg), fresh.GetPos(x, y, pg))
            << at << " point " << x << "," << y.page << ":" << y.y;
        EXPECT_EQ(doc.GetVertMove(pos, x, pg, k % 2 ? 1 : -1), fresh.GetVertMove(pos, x, pg, k % 2 ? 1 : -1))
            << at;
        const RichHotPos ha = doc.GetHotPos(x, y, kHotTolerance, pg),
                         hb = fresh.GetHotPos(x, y, kHotTolerance, pg);
        EXPECT_TRUE(ha.table == hb.table && ha.column == hb.column && ha.delta == hb.delta &&
                    ha.left == hb.left && ha.cx == hb.cx)
            << at << " hot point " << x << "," << y.page << ":" << y.y;
      }
    }
  }

  // The pages painted whole, and a band of them painted alone over the whole painting:
  // both equal the fresh copy's.
  void ExpectSamePaint(const RichText& doc, std::mt19937& rng, const std::string& step) {
    const RichText fresh = Fresh(doc);
    constexpr int kScale = 4;
    const Size sz(page.Width() / kScale, page.Height() / kScale);
    auto PaintPages = [&](const RichText& d, PagePos top, PagePos bottom) {
      auto pw = std::make_unique<test::PageImages>(sz);
      PaintInfo pi;
      pi.zoom = Zoom(1, kScale);
      pi.top = top;
      pi.bottom = bottom;
      d.Paint(*pw, page, pi);
      return pw;
    };
    const PagePos end = fresh.GetHeight(page);
    const PagePos top(int(rng() % (end.page + 1)), int(rng() % 1000));
    const PagePos bottom(top.page + int(rng() % 2), int(rng() % 1000));
    auto a = PaintPages(doc, top, bottom), b = PaintPages(fresh, top, bottom);
    for (int pg = 0; pg <= end.page && pg < test::PageImages::kMaxPages; pg++)
      EXPECT_TRUE(a->Get(pg) == b->Get(pg)) << step << " page " << pg;
  }
};

// The reset visits only the tables the edits since the last one touched: afterwards no
// table may still hold a change record.
void ResetTracking(RichText& doc, const std::string& step) {
  doc.ResetUpdateTracking();
  for (int i = 0; i < doc.GetPartCount(); i++) {
    if (doc.IsTable(i)) {
      EXPECT_EQ(doc.GetPartTable(i).changes.state, TableChange::kNothing) << step << " part " << i;
    }
  }
}

TEST_F(FreshLayoutTest, RandomEditsAnswerAsAFreshCopy) {
  for (unsigned seed = 1; seed <= 6; seed++) {
    std::mt19937 rng(seed);
    RichText doc = MakeDocument(rng);
    ExpectSameAnswers(doc, rng, "start");
    for (int step = 0; step < 40; step++) {
      RandomEdit(doc, rng);
      const std::string name = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      switch (rng() % 4) {
        case 0: break; // the next edit comes before any query
        case 1: {      // what the editor does: the repaint band, then the reset
          PagePos top, bottom;
          doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0);
          ResetTracking(doc, name);
          break;
        }
        case 2:
          ExpectSamePaint(doc, rng, name);
          ResetTracking(doc, name);
          break;
        default: ExpectSameAnswers(doc, rng, name); break;
      }
      if (HasFailure())
        return;
    }
    ExpectSameAnswers(doc, rng, "seed " + std::to_string(seed) + " end");
  }
}

// A table of many cells of several paragraphs each (top, centred and bottom aligned,
// one with a minimal height) between two paragraphs: an edit in one cell lays the
// table out again in the same place, where the other cells' heights come from their
// texts' cached starts. Typing, Enter and a paragraph join in cells, each taken back,
// must answer for every position in every cell as a fresh copy.
TEST_F(FreshLayoutTest, EditsInCellsOfALargeTableAnswerAsAFreshCopy) {
  constexpr int kRows = 8, kColumns = 3, kCellParas = 3;
  std::mt19937 rng(7);
  RichText doc;
  doc.SetPara(0, TextPara(RandomWords(rng, 60)), doc.GetStyles());
  RichTable table = ParseQTF("{{1:1:1 a:: b:: c}}").GetPartTable(0);
  for (int r = 0; r < kRows; r++)
    for (int c = 0; c < kColumns; c++) {
      RichTxt cell;
      for (int k = 0; k < kCellParas; k++)
        cell.SetPara(k, TextPara(RandomWords(rng, int(rng() % 40 + 5))), doc.GetStyles());
      table.SetCellText(r, c, std::move(cell));
      RichCell::Format f = table.GetCell(r, c).format;
      const int aligns[] = {RICH_VALIGN_TOP, RICH_VALIGN_CENTER, RICH_VALIGN_BOTTOM};
      f.align = aligns[(r + c) % 3];
      f.minheight = r == 2 && c == 1 ? 600 : 0;
      table.SetCellFormat(r, c, f);
    }
  table.Normalize();
  doc.SetPartTable(1, table);
  doc.SetPara(2, TextPara(RandomWords(rng, 40)), doc.GetStyles());

  std::vector<int> in_cells;
  for (int pos = 0; pos <= doc.GetLength(); pos++)
    if (doc.GetRichPos(pos).table > 0)
      in_cells.push_back(pos);
  ASSERT_GT(in_cells.size(), 100u);
  auto ExpectSameCells = [&](const std::string& step) {
    ExpectSameAnswers(doc, rng, step);
    ExpectSamePaint(doc, rng, step);
    const RichText fresh = Fresh(doc);
    for (const Rect& pg : {page, endless})
      for (int pos = 0; pos <= doc.GetLength(); pos++)
        if (doc.GetRichPos(pos).table > 0)
          ExpectSameCaret(doc.GetCaret(pos, pg), fresh.GetCaret(pos, pg),
                          step + " pos " + std::to_string(pos));
  };
  ExpectSameCells("start");
  for (int step = 0; step < 12; step++) {
    const int pos = in_cells[rng() % in_cells.size()];
    const std::string name = "step " + std::to_string(step) + " at " + std::to_string(pos);
    switch (step % 3) {
      case 0: doc.Insert(pos, RichTextFromPlainText(U"x")); break;
      case 1: doc.Insert(pos, RichTextFromPlainText(U"\n")); break; // Enter
      default: break;
    }
    // The join removes the end of the paragraph the position lies in (of the one before
    // in a cell's last paragraph).
    const RichPos rp = doc.GetRichPos(pos);
    const int join =
        rp.para + 1 < rp.para_count ? pos + rp.para_len - rp.pos_in_para : pos - rp.pos_in_para - 1;
    const RichText removed = doc.Copy(join, 1);
    if (step % 3 == 2)
      doc.Remove(join, 1);
    ExpectSameCells(name);
    if (step % 3 == 2)
      doc.Insert(join, removed);
    else
      doc.Remove(pos, 1);
    ExpectSameCells(name + " taken back");
    if (HasFailure())
      return;
  }
}

} // namespace
} // namespace quibo
