// Layout of texts over parts: pagination rules of paragraphs, headers and footers on
// the pages, tables between paragraphs, and the document-level queries. The test face
// makes every line 100 dots high and every character 50 dots wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/qtf_parser.h"
#include "platform/draw/font.h"
#include "platform/draw/image_draw.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/layout/table_layout.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/layout/random_text.h"
#include "tests/richtext/layout/recording_draw.h"
#include "tests/richtext/layout/test_png.h"

namespace quibo {
namespace {

using test::FieldText;

// A paragraph of `lines` lines at width 1000: one 15-character word per line.
RichPara Lines(int lines, RichPara::Format f = RichPara::Format()) {
  RichPara p;
  p.format = f;
  std::u32string s;
  for (int i = 0; i < lines; i++)
    s += (i ? U" " : U"") + std::u32string(15, U'a' + i % 26);
  p.AppendText(WString(s.c_str()), RichPara::CharFormat());
  return p;
}

RichPara::Format Flags(const char* which) {
  RichPara::Format f;
  std::string w = which;
  f.newpage = w.find('N') != std::string::npos;
  f.firstonpage = w.find('F') != std::string::npos;
  f.keep = w.find('K') != std::string::npos;
  f.keepnext = w.find('X') != std::string::npos;
  f.orphan = w.find('O') != std::string::npos;
  return f;
}

struct ParaSpec {
  int lines;
  const char* flags;
  int after = 0;
};

RichText Doc(const std::vector<ParaSpec>& paras) {
  RichText doc;
  for (size_t i = 0; i < paras.size(); i++) {
    RichPara::Format f = Flags(paras[i].flags);
    f.after = paras[i].after;
    doc.SetPara((int)i, Lines(paras[i].lines, f), doc.GetStyles());
  }
  return doc;
}

// Where each part begins, walking the document on pages of rect.
std::vector<PagePos> Begins(const RichText& doc, const Rect& page, PagePos* end = nullptr) {
  std::vector<PagePos> out;
  RichLayoutContext rc = doc.Context(page, PagePos(0, 0));
  for (int i = 0; i < doc.GetPartCount(); i++) {
    RichLayoutContext begin;
    doc.Advance(i, rc, begin);
    out.push_back(begin.py);
  }
  if (end)
    *end = rc.py;
  return out;
}

// The display text of the first paragraph's fields.
class TxtLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { UseTestFontMetrics(true); }
  void TearDown() override { UseTestFontMetrics(false); }
  const Rect page = Rect(0, 0, 1000, 1000); // ten lines a page
};

TEST_F(TxtLayoutTest, PaginationRules) {
  struct Case {
    const char* name;
    std::vector<ParaSpec> paras;
    PagePos last_begin; // where the last paragraph begins
    PagePos end;
  } cases[] = {
      {"new page at the top of a page still breaks", {{1, "N"}}, {1, 0}, {1, 100}},
      {"first on page at the top stays", {{1, "F"}}, {0, 0}, {0, 100}},
      {"first on page below the top moves", {{1, ""}, {1, "F"}}, {1, 0}, {1, 100}},
      {"keep taller than a page does not move", {{3, ""}, {15, "K"}}, {0, 300}, {1, 800}},
      {"keep that fits on the next page moves", {{6, ""}, {5, "K"}}, {1, 0}, {1, 500}},
      // The paragraph begins where it stands; its first line goes along with the second.
      {"second line on the next page takes the first along", {{9, ""}, {2, ""}}, {0, 900}, {1, 200}},
      {"orphan allowed: the first line stays", {{9, ""}, {2, "O"}}, {0, 900}, {1, 100}},
      {"a last line alone takes the last but one along", {{7, ""}, {4, ""}}, {0, 700}, {1, 200}},
      {"keep with next keeps the next first line", {{9, ""}, {1, "X"}, {2, ""}}, {1, 100}, {1, 300}},
      {"keep with next that fits with the next first line", {{8, ""}, {1, "X"}, {2, ""}}, {0, 900}, {1, 200}},
      {"a paragraph that ends exactly at the bottom", {{9, ""}, {1, ""}}, {0, 900}, {0, 1000}},
  };
  for (const Case& c : cases) {
    RichText doc = Doc(c.paras);
    PagePos end;
    std::vector<PagePos> b = Begins(doc, page, &end);
    EXPECT_EQ(b.back(), c.last_begin) << c.name;
    EXPECT_EQ(end, c.end) << c.name;
    EXPECT_EQ(doc.GetHeight(page), end) << c.name;
  }
}

TEST_F(TxtLayoutTest, SpacingAfterIsNotCarriedOverToTheNextPage) {
  // The second paragraph ends 10 dots above the bottom with 50 dots after.
  RichText doc = Doc({{8, ""}, {1, "", 50}, {1, ""}});
  doc.SetPara(0,
              Lines(8,
                    [] {
                      RichPara::Format f;
                      f.before = 90;
                      return f;
                    }()),
              doc.GetStyles());
  std::vector<PagePos> b = Begins(doc, page);
  EXPECT_EQ(b[1], PagePos(0, 890));
  EXPECT_EQ(b[2], PagePos(1, 0));
}

TEST_F(TxtLayoutTest, EndlessPagesOnlyStack) {
  RichText doc = Doc({{3, ""}, {1, "N"}, {2, "F"}});
  PagePos end;
  std::vector<PagePos> b = Begins(doc, Rect(0, 0, 1000, 30000), &end);
  EXPECT_EQ(b[1], PagePos(0, 300));
  EXPECT_EQ(b[2], PagePos(0, 400));
  EXPECT_EQ(end, PagePos(0, 600));
  // The paragraph queries agree with the layout: no break on an endless page.
  RichText one = Doc({{20, ""}});
  EXPECT_EQ(one.GetCaret(one.GetLength(), Rect(0, 0, 1000, 30000)).page, 0);
  EXPECT_EQ(one.GetCaret(one.GetLength(), Rect(0, 0, 1000, 30000)).top, 1900);
}

TEST_F(TxtLayoutTest, EmptyDocumentEndsAtThePageTop) {
  RichText doc;
  EXPECT_EQ(doc.GetHeight(Rect(0, 70, 1000, 1000)), PagePos(0, 70));
  EXPECT_EQ(doc.GetPos(10, PagePos(3, 0), page), 0);
  EXPECT_EQ(doc.GetVertMove(0, 0, page, 1), -1);
  EXPECT_EQ(doc.GetWidth(), 0);
}

TEST_F(TxtLayoutTest, CaretAndPositionAcrossParts) {
  RichText doc = Doc({{9, ""}, {2, ""}, {1, ""}});
  const int p1 = doc.GetPartLength(0) + 1;
  RichCaret c = doc.GetCaret(p1, page);
  EXPECT_EQ(c.page, 1);
  EXPECT_EQ(c.top, 0);
  EXPECT_EQ(c.textpage, page);
  EXPECT_EQ(doc.GetPos(0, PagePos(1, 10), page), p1);
  EXPECT_EQ(doc.GetPos(0, PagePos(9, 0), page), doc.GetLength());
  // Moving down from the last line leaves the text; up from the first as well.
  EXPECT_EQ(doc.GetVertMove(doc.GetLength(), 0, page, 1), -1);
  EXPECT_EQ(doc.GetVertMove(0, 0, page, -1), -1);
  EXPECT_EQ(doc.GetVertMove(0, 0, page, 1), 16);
  // A position far beyond the text clamps to the last part.
  EXPECT_EQ(doc.GetVertMove(1000000, 0, page, -1), doc.GetPartLength(0) + 1 + 16);
}

TEST_F(TxtLayoutTest, NaturalWidthIsTheWidestPart) {
  RichText doc = ParseQTF("{{1:1 a:: b}}&aaaaaaaaaaaaaaaaaaaa");
  ASSERT_EQ(doc.GetPartCount(), 2);
  EXPECT_EQ(doc.GetWidth(), 20 * 50);
}

// A page target with one recording draw per page.
class PagesDraw : public PageDraw {
 public:
  std::map<int, test::RecordingDraw> pages;
  Draw& Page(int p) override { return pages[p]; }
  bool HasText(int p, const std::u32string& s) {
    for (const test::DrawnOp& op : pages[p].ops)
      if (op.kind == test::DrawnOp::TEXT && op.text.find(s) != std::u32string::npos)
        return true;
    return false;
  }
};

TEST_F(TxtLayoutTest, HeaderAndFooterOverFourFifthsAreDropped) {
  RichText doc = Doc({{12, ""}});
  doc.header = std::make_unique<RichText>(ParseQTF("HEADER&x&x&x&x"));
  doc.footer = std::make_unique<RichText>(Doc({{4, ""}}));
  RichLayoutContext rc = doc.Context(page, PagePos(0, 0));
  EXPECT_EQ(rc.header_cy, 0);
  EXPECT_EQ(rc.footer_cy, 0);
  EXPECT_EQ(rc.page, page);
  EXPECT_EQ(doc.GetHeight(page), PagePos(1, 200));
  PagesDraw pw;
  PaintInfo pi;
  pi.zoom = Zoom(1, 1);
  doc.Paint(pw, page, pi);
  EXPECT_FALSE(pw.HasText(0, U"HEADER"));
  // Three lines of footer fit: they are reserved at the bottom.
  doc.footer = std::make_unique<RichText>(Doc({{3, ""}}));
  rc = doc.Context(page, PagePos(0, 0));
  EXPECT_EQ(rc.page, Rect(0, 500, 1000, 700));
  EXPECT_EQ(rc.py, PagePos(0, 500));
}

TEST_F(TxtLayoutTest, PageFieldsAreMeasuredWideAndPaintedReal) {
  RichText header;
  RichPara p;
  p.AppendField("VALUE", "PAGENUMBER", RichPara::CharFormat());
  header.SetPara(0, p, header.GetStyles());
  RichText doc = Doc({{15, ""}});
  doc.header = std::make_unique<RichText>(header);
  RichLayoutContext rc = doc.Context(page, PagePos(0, 0));
  EXPECT_EQ(FieldText(*doc.header), U"999991");
  EXPECT_EQ(rc.header_cy, 100);
  PagesDraw pw;
  PaintInfo pi;
  pi.zoom = Zoom(1, 1);
  doc.Paint(pw, page, pi);
  EXPECT_TRUE(pw.HasText(0, U"1"));
  EXPECT_TRUE(pw.HasText(1, U"2"));
  EXPECT_FALSE(pw.HasText(1, U"1"));
  EXPECT_EQ(FieldText(*doc.header), U"2"); // the last page painted
}

// The spelling of a long paragraph is checked on the page painted, a short one's whole.
// A long paragraph's spelling is checked where it is painted, on the painted lines and
// a margin around them only; a short one's whole, once.
TEST_F(TxtLayoutTest, SpellingIsCheckedWhereALongParagraphIsPainted) {
  static int length, from, to;
  static std::u32string checked;
  struct Case {
    int lines, page;
    std::u32string first_word, last_word; // of the lines checked
    int length_at_most;                   // of the paragraph the check reads
  } cases[] = {
      // 16 positions a line: lines 500 to 509 and some margin, not the 16000 positions.
      {1000, 50, std::u32string(15, U'a' + 500 % 26), std::u32string(15, U'a' + 509 % 26),
       160 + 2 * 1024 + 32},
      {12, 1, std::u32string(15, U'a'), std::u32string(15, U'a' + 11), 12 * 16},
  };
  for (const Case& c : cases) {
    RichText doc = Doc({{c.lines, ""}});
    PagesDraw pw;
    PaintInfo pi;
    pi.zoom = Zoom(1, 1);
    pi.top = PagePos(c.page, 0);
    pi.bottom = PagePos(c.page + 1, 0);
    length = from = to = -1;
    pi.spellingchecker = [](const RichPara& para, int f, int t) {
      length = para.GetLength();
      from = f;
      to = t;
      const WString text = para.GetText();
      const int a = std::clamp(f, 0, int(text.size())), b = std::clamp(t, a, int(text.size()));
      checked = std::u32string(text.begin() + a, text.begin() + b);
      return BitSet();
    };
    doc.Paint(pw, page, pi);
    EXPECT_LE(length, c.length_at_most) << c.lines;
    EXPECT_EQ(checked.substr(0, 15), c.first_word) << c.lines;
    EXPECT_NE(checked.find(c.last_word), std::u32string::npos) << c.lines;
    EXPECT_EQ(checked.find(std::u32string(15, U'a' + (c.lines > 12 ? 511 : 12) % 26)), std::u32string::npos)
        << c.lines; // the line after the painted ones
  }
}

TEST_F(TxtLayoutTest, HeaderSwitchedMidPageTakesEffectOnTheNextPage) {
  RichText doc;
  RichPara::Format sw;
  sw.newhdrftr = true;
  sw.header_qtf = "HDR";
  doc.SetPara(0, Lines(5), doc.GetStyles());
  doc.SetPara(1, Lines(1, sw), doc.GetStyles());
  doc.SetPara(2, Lines(16), doc.GetStyles());
  std::vector<PagePos> b = Begins(doc, page);
  EXPECT_EQ(b[1], PagePos(0, 500)); // the switch does not move the paragraph
  EXPECT_EQ(b[2], PagePos(0, 600));
  PagePos end;
  Begins(doc, page, &end);
  EXPECT_EQ(end, PagePos(2, 100 + 300)); // 4 lines on page 0, 9 below the new header on page 1
  PagesDraw pw;
  PaintInfo pi;
  pi.zoom = Zoom(1, 1);
  doc.Paint(pw, page, pi);
  EXPECT_FALSE(pw.HasText(0, U"HDR"));
  EXPECT_TRUE(pw.HasText(1, U"HDR"));
  EXPECT_TRUE(pw.HasText(2, U"HDR"));
}

TEST_F(TxtLayoutTest, HeaderSwitchedAtAPageTopAppliesToThatPage) {
  RichPara::Format sw;
  sw.newhdrftr = true;
  sw.header_qtf = "HDR";
  RichPara::Format past;
  past.after = 50; // ends below the page bottom: the next part begins page 1
  auto paras = [](std::vector<RichPara> ps) {
    RichText doc;
    for (size_t i = 0; i < ps.size(); i++)
      doc.SetPara(int(i), ps[i], doc.GetStyles());
    return doc;
  };
  struct Case {
    const char* name;
    RichText doc;
    int part; // the part that switches
    int page; // where it begins, below the new header
  } cases[] = {
      {"the first paragraph", paras({Lines(3, sw), Lines(12)}), 0, 0},
      {"the first part, a table", ParseQTF("{{1THDR^^^^ x}}&a"), 0, 0},
      {"a paragraph beginning page 1", paras({Lines(10, past), Lines(3, sw)}), 1, 1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Begins(c.doc, page)[c.part], PagePos(c.page, 100));
    PagesDraw pw;
    PaintInfo pi;
    pi.zoom = Zoom(1, 1);
    c.doc.Paint(pw, page, pi);
    EXPECT_TRUE(pw.HasText(c.page, U"HDR"));
    EXPECT_FALSE(c.page > 0 && pw.HasText(c.page - 1, U"HDR"));
    // Printing paints one page at a time.
    PagesDraw one;
    pi.top = PagePos(c.page, 0);
    pi.bottom = PagePos(c.page + 1, 0);
    c.doc.Paint(one, page, pi);
    EXPECT_TRUE(one.HasText(c.page, U"HDR"));
  }
}

// A document with a first page of its own: page 1 shows the first page's header and
// footer (or none) at their own heights; the header in force shows from page 2 on.
TEST_F(TxtLayoutTest, FirstPageShowsItsOwnHeaderAndFooter) {
  RichPara::Format sw;
  sw.newhdrftr = true;
  sw.header_qtf = "SWITCHED";
  sw.footer_qtf = "FOOT";
  struct Case {
    const char* name;
    const char* first_header; // the first page's, QTF; empty: none
    const char* first_footer;
    RichText doc;
    Rect first_page;   // the usable rectangle of page 1
    PagePos end;       // where the text ends
    const char* later; // the header shown on page 2
  } cases[] = {
      // 8 lines below the two-line first header, 7 on page 2 between header and footer.
      {"its own header, no footer", "FIRST&x", "", Doc({{15, ""}}), Rect(0, 200, 1000, 1000), PagePos(1, 800),
       "HDR"},
      {"its own footer", "", "BOTTOM", Doc({{15, ""}}), Rect(0, 0, 1000, 900), PagePos(1, 700), "HDR"},
      {"neither", "", "", Doc({{15, ""}}), Rect(0, 0, 1000, 1000), PagePos(1, 600), "HDR"},
      // A switch at the top of page 1 takes effect on page 2 only.
      {"a switch on page 1", "FIRST&x", "",
       [&] {
         RichText d;
         d.SetPara(0, Lines(15, sw), d.GetStyles());
         return d;
       }(),
       Rect(0, 200, 1000, 1000), PagePos(1, 800), "SWITCHED"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    RichText& doc = c.doc;
    doc.header_qtf = "HDR";
    doc.footer_qtf = "FOOT";
    doc.header = std::make_unique<RichText>(ParseQTF(doc.header_qtf));
    doc.footer = std::make_unique<RichText>(ParseQTF(doc.footer_qtf));
    doc.first_page.Set(c.first_header, c.first_footer);
    EXPECT_EQ(doc.Context(page, PagePos(0, 0)).page, c.first_page);
    EXPECT_EQ(doc.GetHeight(page), c.end);
    PagesDraw pw;
    PaintInfo pi;
    pi.zoom = Zoom(1, 1);
    doc.Paint(pw, page, pi);
    EXPECT_EQ(pw.HasText(0, U"FIRST"), *c.first_header != 0);
    EXPECT_FALSE(pw.HasText(0, U"HDR"));
    EXPECT_FALSE(pw.HasText(0, U"SWITCHED"));
    EXPECT_FALSE(pw.HasText(0, U"FOOT"));
    EXPECT_EQ(pw.HasText(0, U"BOTTOM"), *c.first_footer != 0);
    EXPECT_TRUE(pw.HasText(1, FromUtf8(c.later)));
    EXPECT_TRUE(pw.HasText(1, U"FOOT"));
    EXPECT_FALSE(pw.HasText(1, U"FIRST"));
    // Printing paints one page at a time.
    for (int p : {0, 1}) {
      PagesDraw one;
      pi.top = PagePos(p, 0);
      pi.bottom = PagePos(p + 1, 0);
      doc.Paint(one, page, pi);
      EXPECT_EQ(one.HasText(p, U"FOOT"), p == 1);
      EXPECT_EQ(one.HasText(p, U"FIRST"), p == 0 && *c.first_header != 0);
    }
  }
}

TEST_F(TxtLayoutTest, HeaderSwitchInATableCellDoesNotSwitchTheDocument) {
  RichText doc = ParseQTF("{{1:1 [tPhead^^foot^^ x]:: b}}&c");
  RichLayoutContext rc = doc.Context(page, PagePos(0, 0));
  for (int i = 0; i < doc.GetPartCount(); i++) {
    RichLayoutContext b;
    doc.Advance(i, rc, b);
  }
  EXPECT_EQ(rc.header, nullptr);
  EXPECT_EQ(rc.header_cy, 0);
}

TEST(TableColumnEdges, SixtyFourBitProductsAndZeroSums) {
  struct Case {
    std::vector<int> widths;
    int left, right;
    std::vector<int> edges;
  } cases[] = {
      {{1, 1}, 0, 1000, {0, 500, 1000}},
      {{1000, 3000}, 0, 4000, {0, 1000, 4000}},
      {{300000, 300000}, 0, 4000, {0, 2000, 4000}}, // products over 32 bits
      {{0, 0, 0}, 0, 300, {0, 100, 200, 300}},      // zero sum: equal columns
      {{0, 1}, 100, 1100, {100, 100, 1100}},
  };
  for (const Case& c : cases) {
    RichTable::Format f;
    f.column = c.widths;
    EXPECT_EQ(TableColumnEdges(f, c.left, c.right), c.edges);
  }
}

class TableLayoutTest : public TxtLayoutTest {};

TEST_F(TableLayoutTest, TableBetweenParagraphs) {
  RichText doc = ParseQTF("before&{{1:1 a:: b:: c:: d}}&after");
  ASSERT_EQ(doc.GetPartCount(), 3);
  ASSERT_TRUE(doc.IsTable(1));
  std::vector<PagePos> b = Begins(doc, page);
  EXPECT_EQ(b[1], PagePos(0, 100));
  EXPECT_GT(b[2].y, 100 + 200); // two rows of one line each, plus margins and grid
  const RichTable& t = doc.GetPartTable(1);
  ASSERT_EQ(t.layout.row.size(), 2u);
  EXPECT_LT(t.layout.row[0].end, t.layout.row[1].start);
  // Caret in cell d and back through the point query.
  const int d = doc.GetPartLength(0) + 1 + 6;
  RichCaret c = doc.GetCaret(d, page);
  EXPECT_GE(c.left, 500);
  EXPECT_EQ(c.top, t.layout.row[1].start.y + 15);
  EXPECT_EQ(doc.GetPos(c.left + 1, PagePos(0, c.top + 10), page), d);
  // Vertical moves between rows.
  const int a = doc.GetPartLength(0) + 1;
  EXPECT_EQ(doc.GetVertMove(a, 0, page, 1), a + 4); // a -> c
  const int after = doc.GetPartLength(0) + 1 + doc.GetPartLength(1) + 1;
  EXPECT_GE(doc.GetVertMove(d, 600, page, 1), after); // d -> the paragraph after
}

TEST_F(TableLayoutTest, RowsThatDoNotFitMoveToTheNextPage) {
  RichText doc = ParseQTF("a&a&a&a&a&a&a&a&a&{{1:1 x:: y:: z:: w}}");
  std::vector<PagePos> b = Begins(doc, page);
  const RichTable& t = doc.GetPartTable(9);
  ASSERT_EQ(t.layout.row.size(), 2u);
  EXPECT_EQ(t.layout.row[0].start.page, 1);
  EXPECT_EQ(t.layout.row[1].start.page, 1);
}

TEST_F(TableLayoutTest, PaintsFrameCellsAndTextIntoAnImage) {
  RichText doc = ParseQTF("before&{{1:1 a:: b:: c:: d}}&after");
  ImageDraw w(200, 200);
  w.DrawRect(0, 0, 200, 200, White());
  PaintInfo pi;
  pi.zoom = Zoom(1, 5);
  SimplePageDraw pw(w);
  doc.Paint(pw, page, pi);
  Image img = w.GetImage();
  const RichTable& t = doc.GetPartTable(1);
  // The frame's top edge is black.
  const int fy = (t.layout.py.y + 1) / 5;
  const RGBA frame = img[fy][100];
  const bool ok = frame.r < 64 && frame.g < 64 && frame.b < 64;
  EXPECT_TRUE(ok);
  if (!ok)
    test::SavePng("table_paint.png", img);
}

} // namespace
} // namespace quibo
