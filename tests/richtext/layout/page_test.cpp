/*
 * Tests page-level rules: the standard screen zoom read while another thread writes it, the header
 * and footer height limit, the move to a new page with its header and footer heights, page
 * targets, page position order, and page fields evaluated in place.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/draw/nil_draw.h"
#include "richtext/layout/page.h"
#include "richtext/model/richtext.h"

namespace quibo {
namespace {

TEST(PageTest, StandardScreenZoomIsOneWordHandedOutAsCopies) {
  EXPECT_EQ(GetStdScreenZoom(), Zoom(96, 600));
  EXPECT_EQ(GetRichTextStdScreenZoom(), Zoom(96, 600));
  SetStdScreenZoom(144, 600);
  EXPECT_EQ(GetRichTextStdScreenZoom(), Zoom(144, 600));
  // Readers never see a numerator of one store with the divisor of another.
  std::thread writer([] {
    for (int i = 0; i < 20000; i++)
      SetStdScreenZoom(i % 2 ? 96 : 192, i % 2 ? 600 : 1200);
  });
  bool torn = false;
  for (int i = 0; i < 20000; i++) {
    Zoom z = GetStdScreenZoom();
    // 144/600 is accepted too, since a read can come before the writer's first store.
    torn |= !((z.m == 96 && z.d == 600) || (z.m == 192 && z.d == 1200) || (z.m == 144 && z.d == 600));
  }
  writer.join();
  EXPECT_FALSE(torn);
  // Restores the default so that later tests see 96/600.
  SetStdScreenZoom(96, 600);
}

TEST(PageTest, HeaderFooterLimit) {
  struct Case {
    int h, limit;
  } cases[] = {
      {1000, 800},
      {600000000, 480000000}, // h * 4 overflows 32 bits
      {1073741822, 858993457},
      {1073741823, 1073741823}, // taller pages compare against their full height
      {2147483647, 2147483647},
      {0, 0},
  };
  // Below 1073741823 the limit is four fifths of the height, rounded down: 1000 gives 800 and
  // 1073741822 gives 858993457. From 1073741823 on, the limit is the height itself.
  for (const Case& c : cases)
    EXPECT_EQ(HeaderFooterLimit(c.h), c.limit) << c.h;
}

TEST(PageTest, PageStartAppliesTheHeaderAndFooterInForce) {
  RichLayoutContext rc;
  rc.page = Rect(0, 100, 1000, 900); // reduced by a header of 100 and a footer of 100
  rc.current_header_cy = rc.header_cy = 100;
  rc.current_footer_cy = rc.footer_cy = 100;
  rc.py = PagePos(0, 500);
  rc.header_cy = 200; // switched mid-page: takes effect on the next page
  rc.footer_cy = 0;
  // The next page starts at the new header height, and its text area runs from 200 to 1000 minus
  // the new footer of 0.
  rc.Page();
  EXPECT_EQ(rc.py, PagePos(1, 200));
  EXPECT_EQ(rc.page, Rect(0, 200, 1000, 1000));
  EXPECT_EQ(rc.current_header_cy, 200);
  EXPECT_EQ(rc.current_footer_cy, 0);
}

TEST(PageTest, SimplePageDrawGivesOneTargetForEveryPage) {
  NilDraw w;
  SimplePageDraw pw(w);
  EXPECT_EQ(&pw.Page(0), &w);
  EXPECT_EQ(&pw.Page(5), &w);
}

TEST(PageTest, PagePosOrder) {
  EXPECT_LT(PagePos(0, 900), PagePos(1, 0));
  EXPECT_LT(PagePos(1, 0), PagePos(1, 1));
  EXPECT_EQ(PagePos(2, 3), PagePos(2, 3));
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

TEST(PageFieldsTest, PageNumberAndCountAreEvaluatedInPlace) {
  RichTextInitHook();
  RichText hdr;
  RichPara p;
  p.AppendText(WString(U"Page "), RichPara::CharFormat());
  p.AppendField("VALUE", "PAGENUMBER", RichPara::CharFormat());
  p.AppendText(WString(U" of "), RichPara::CharFormat());
  p.AppendField("VALUE", "PAGECOUNT", RichPara::CharFormat());
  hdr.SetPara(0, p, hdr.styles);
  // The measuring values: page index 999990 shows 999991, the count 999990.
  hdr.EvaluatePageFields(999990, 999990);
  RichPara m = hdr.GetPara(0, hdr.styles);
  ASSERT_EQ(m.part.GetCount(), 4);
  ASSERT_EQ(m.part[1].fieldpart.GetCount(), 1);
  EXPECT_EQ(m.part[1].fieldpart[0].text, U"999991");
  EXPECT_EQ(m.part[3].fieldpart[0].text, U"999990");
  // The call returns the text itself. A second evaluation replaces the earlier values: index 2
  // shows 3.
  EXPECT_EQ(&hdr.EvaluatePageFields(2, 7), &hdr);
  RichPara r = hdr.GetPara(0, hdr.styles);
  EXPECT_EQ(r.part[1].fieldpart[0].text, U"3");
  EXPECT_EQ(r.part[3].fieldpart[0].text, U"7");
}

} // namespace
} // namespace quibo
