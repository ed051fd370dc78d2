// The repaint band of edits inside table cells, as a property: a table over several
// pages with a repeated header row, a spanned cell and bottom- and centre-aligned cells
// is painted before and after typing into one of its cells; every pixel that changed
// lies inside the band the document answers. The test face makes every line 100 dots
// high and every character 50 dots wide; pages are 1000 x 1000 dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "formats/qtf_parser.h"
#include "platform/draw/font.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/layout/page_images.h"
#include "tests/richtext/layout/test_png.h"

namespace quibo {
namespace {

constexpr int kDots = 5; // dots per pixel

using test::PageImages;

// Letters that stay inside the line box (no descenders).
const char kLetters[] = "acemnorsuvwxz";

RichText Document(std::mt19937& rng) {
  auto Word = [&] {
    std::string s;
    for (int i = 0, n = 1 + (int)(rng() % 5); i < n; i++)
      s += kLetters[rng() % 13];
    return s;
  };
  std::string q = "p&p&{{1:1:1 head:: head:: head";
  for (int r = 1; r < 24; r++)
    for (int c = 0; c < 3; c++) {
      q += ":: ";
      if (r == 5 && c == 0)
        q = q.substr(0, q.size() - 3) + "::|2 "; // spans rows 5 to 7
      q += Word();
      if (rng() % 4 == 0)
        q += "&" + Word();
    }
  q += "}}&p";
  RichText doc = ParseQTF(q);
  RichTable& t = doc.GetPartTable(2);
  t.format.header = 1;
  for (int r = 0; r < t.GetRows(); r++) {
    t.cell[r][1].format.align = 2;
    t.cell[r][2].format.align = 3;
  }
  t.InvalidateLayout();
  return doc;
}

std::unique_ptr<PageImages> Paint(const RichText& doc, const Rect& page) {
  auto pw = std::make_unique<PageImages>(Size(page.Width() / kDots, page.Height() / kDots));
  PaintInfo pi;
  pi.zoom = Zoom(1, kDots);
  doc.Paint(*pw, page, pi);
  return pw;
}

TEST(TableInvalidRange, TypingInACellChangesPixelsOnlyInsideTheBand) {
  UseTestFontMetrics(true);
  const Rect page(0, 0, 1000, 1000);
  std::mt19937 rng(1214);
  int narrow = 0;
  for (int round = 0; round < 40; round++) {
    RichText doc = Document(rng);
    std::unique_ptr<PageImages> before = Paint(doc, page);
    doc.ResetUpdateTracking();
    // A position inside the table: its start is after "p", "p" and their separators.
    const RichTable& t = doc.GetPartTable(2);
    const int pos = 4 + (int)(rng() % t.GetLength());
    const bool wrap = rng() % 3 == 0;
    doc.Insert(pos, ParseQTF(wrap ? "x&x" : "x"));
    PagePos top, bottom;
    RepeatedBand copies;
    const bool any = doc.GetInvalidRange(top, bottom, page, 0, 0, 0, 0, &copies);
    const PagePos end = doc.GetHeight(page);
    narrow += any && bottom < end;
    std::unique_ptr<PageImages> after = Paint(doc, page);
    const int pages = std::max(before->Count(), after->Count());
    for (int pg = 0; pg < pages; pg++) {
      const Image ai = before->Get(pg), b = after->Get(pg);
      const int bad = test::FirstRowChangedOutside(ai, b, pg, kDots, any, top, bottom, end, copies);
      if (bad >= 0) {
        ADD_FAILURE() << "round " << round << " at " << pos << ": page " << pg << " pixel row " << bad
                      << " changed outside " << top.page << ":" << top.y << " .. " << bottom.page << ":"
                      << bottom.y;
        test::SavePng("table_invalid_before.png", ai);
        test::SavePng("table_invalid_after.png", b);
        UseTestFontMetrics(false);
        return;
      }
    }
  }
  // Most edits keep the row's height: those repaint only their rows.
  EXPECT_GT(narrow, 10);
  UseTestFontMetrics(false);
}

} // namespace
} // namespace quibo
