// Table painting: repeated header rows, the grid and frame width rules, the whole-table
// and cell selections, the highlighted paragraph in a cell, and straight and rounded
// cell borders. The test face makes every line 100 dots high and every character 50
// dots wide; pages are 1000 dots high.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "formats/qtf_parser.h"
#include "platform/draw/font.h"
#include "platform/draw/image.h"
#include "platform/draw/image_draw.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/layout/table_layout.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/layout/page_images.h"
#include "tests/richtext/layout/recording_draw.h"
#include "tests/richtext/layout/test_png.h"

namespace quibo {
namespace {

// Records polygons too.
struct ShapeDraw : test::RecordingDraw {
  std::vector<std::vector<Point>> polygons;
  void DrawPolygonOp(const Point* p, int n, Color, int, Color) override { polygons.emplace_back(p, p + n); }
};

// One recording target per page.
struct Pages : PageDraw {
  std::map<int, ShapeDraw> page;
  Draw& Page(int p) override { return page[p]; }
  int Texts(int p, char32_t c) {
    int n = 0;
    for (const test::DrawnOp& op : page[p].Of(test::DrawnOp::TEXT))
      n += op.text.find(c) != std::u32string::npos;
    return n;
  }
};

// Selections painted, with the target they went to.
struct Selection {
  Draw* w;
  Rect r;
};
std::vector<Selection> selections;
void RecordSelection(Draw& w, int x, int y, int cx, int cy) {
  selections.push_back({&w, RectC(x, y, cx, cy)});
}

const Color kGrid = Color(0, 200, 0);
const Color kFrame = Color(200, 0, 0);
const Color kCodes = Color(0, 0, 200);

class TablePaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestFontMetrics(true);
    selections.clear();
  }
  void TearDown() override { UseTestFontMetrics(false); }
  const Rect page = Rect(0, 0, 1000, 1000);

  PaintInfo Info(Zoom z = Zoom(1, 1)) const {
    PaintInfo pi;
    pi.zoom = z;
    pi.sell = pi.selh = 0;
    pi.DrawSelection = RecordSelection;
    return pi;
  }
};

// `before` one-line paragraphs, then a one-column table of `rows` rows, the first one a
// header row showing "h", the others "r".
RichText HeaderTable(int before, int rows) {
  std::string q;
  for (int i = 0; i < before; i++)
    q += "a&";
  q += "{{1 h";
  for (int r = 1; r < rows; r++)
    q += ":: r";
  q += "}}&z";
  RichText doc = ParseQTF(q);
  RichTable& t = doc.GetPartTable(before);
  t.format.header = 1;
  t.InvalidateLayout();
  return doc;
}

TEST_F(TablePaintTest, HeaderRowsRepeatOnEveryFollowingPageWithoutSelection) {
  RichText doc = HeaderTable(1, 30);
  PaintInfo pi = Info();
  pi.tablesel = 1;
  pi.cells = Rect(0, 0, 0, 29); // every cell selected
  Pages pw;
  doc.Paint(pw, page, pi);
  const RichTable::Layout& lay = doc.GetPartTable(1).layout;
  ASSERT_GE(lay.end.page, 3);
  for (int p = 0; p <= lay.end.page; p++) {
    SCOPED_TRACE(p);
    EXPECT_EQ(pw.Texts(p, U'h'), 1);
    if (p == 0)
      continue;
    // The grid line under the repeated header rows.
    bool line = false;
    for (const test::DrawnOp& op : pw.page[p].RectsOf(Black()))
      line = line || (op.r.top == lay.header_row[0].end.y && op.r.Height() == 4 && op.r.Width() > 900);
    EXPECT_TRUE(line);
    // Cells below the header are selected, the repeated header is not.
    int selected = 0;
    for (const Selection& s : selections)
      if (s.w == &pw.page[p]) {
        selected++;
        EXPECT_GE(s.r.top, lay.next_page.top);
      }
    EXPECT_GT(selected, 0);
  }
}

TEST_F(TablePaintTest, HeaderRowsAreNotRepeatedWhereTheTableShowsItsOwn) {
  // The header row and first body row do not fit on the first page: the table begins on
  // the second, which shows the header row once.
  RichText doc = HeaderTable(8, 4);
  Pages pw;
  doc.Paint(pw, page, Info());
  const RichTable::Layout& lay = doc.GetPartTable(8).layout;
  ASSERT_EQ(lay.row[0].start.page, 1);
  EXPECT_TRUE(lay.hasheader);
  EXPECT_EQ(pw.Texts(0, U'h'), 0);
  EXPECT_EQ(pw.Texts(1, U'h'), 1);
}

TEST_F(TablePaintTest, AKeptTableMovedWholeShowsItsOwnHeaderRowsInTheirPlace) {
  RichText doc = HeaderTable(6, 4);
  RichTable& t = doc.GetPartTable(6);
  t.format.keep = true;
  t.InvalidateLayout();
  Pages pw;
  doc.Paint(pw, page, Info());
  const RichTable::Layout& lay = t.layout;
  ASSERT_EQ(lay.row[0].start.page, 1);
  EXPECT_EQ(lay.row[0].start.y, lay.header_row[0].start.y);
  EXPECT_EQ(pw.Texts(1, U'h'), 1);
}

TEST_F(TablePaintTest, GridAndFrameWidths) {
  struct Case {
    const char* what;
    int grid, frame;
    Zoom zoom;
    Color showcodes;
    int gridwidth;  // of the vertical grid line (0: none drawn in the grid colour)
    int codeswidth; // of lines drawn in the show-codes colour
    bool frame_drawn;
  } cases[] = {
      {"4 dots at 1:1", 4, 10, Zoom(1, 1), Null, 4, 0, true},
      {"4 dots at 96/600 stay 1 wide", 4, 10, Zoom(96, 600), Null, 1, 0, true},
      {"no grid", 0, 10, Zoom(1, 1), Null, 0, 0, true},
      {"no grid, show codes", 0, 10, Zoom(1, 1), kCodes, 0, 1, true},
      {"no frame", 4, 0, Zoom(1, 1), Null, 4, 0, false},
      {"no frame, show codes", 4, 0, Zoom(1, 1), kCodes, 4, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RichText doc = ParseQTF("a&{{1:1 a:: b:: c:: d}}&z");
    RichTable& t = doc.GetPartTable(1);
    t.format.grid = c.grid;
    t.format.frame = c.frame;
    t.format.gridcolor = kGrid;
    t.format.framecolor = kFrame;
    t.InvalidateLayout();
    PaintInfo pi = Info(c.zoom);
    pi.showcodes = c.showcodes;
    Pages pw;
    doc.Paint(pw, page, pi);
    int vertical = 0;
    for (const test::DrawnOp& op : pw.page[0].RectsOf(kGrid))
      if (op.r.Height() > op.r.Width())
        vertical = op.r.Width();
    EXPECT_EQ(vertical, c.gridwidth);
    int codes = 0;
    for (const test::DrawnOp& op : pw.page[0].RectsOf(kCodes))
      codes = std::max(codes, std::min(op.r.Width(), op.r.Height()));
    EXPECT_EQ(codes, c.codeswidth);
    EXPECT_EQ(!pw.page[0].RectsOf(kFrame).empty(), c.frame_drawn);
  }
}

TEST_F(TablePaintTest, SelectionFromBeforeTheTableSelectsItWhole) {
  // "a" and its separator come before the table: the table starts at position 2.
  struct Case {
    int sell, selh;
    bool whole;
  } cases[] = {
      {0, 5, true},  // into the table
      {0, 2, false}, // ends right before the table
      {0, 1, false},
      {3, 5, false}, // inside the table: the text of one cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selh);
    selections.clear();
    RichText doc = ParseQTF("a&{{1:1 a:: b:: c:: d}}&z");
    PaintInfo pi = Info();
    pi.sell = c.sell;
    pi.selh = c.selh;
    Pages pw;
    doc.Paint(pw, page, pi);
    const RichTable::Layout& lay = doc.GetPartTable(1).layout;
    bool whole = false, inside = false;
    for (const Selection& s : selections) {
      whole = whole || (s.r.top < lay.row[0].start.y && s.r.bottom > lay.row[1].end.y);
      inside = inside || (s.r.top >= lay.row[0].start.y && s.r.bottom <= lay.row[1].end.y);
    }
    EXPECT_EQ(whole, c.whole);
    if (c.whole) {
      EXPECT_FALSE(inside) << "text inside a wholly selected table is not selected again";
    }
  }
}

TEST_F(TablePaintTest, CellSelectionThatCutsASpannedCellLeavesItOut) {
  // Row 0: one cell over both columns; row 1: two cells.
  RichText doc = ParseQTF("a&{{1:1-1 s:: :: c:: d}}&z");
  const RichTable& t = doc.GetPartTable(1);
  ASSERT_EQ(t.GetCell(0, 0).hspan, 1);
  PaintInfo pi = Info();
  pi.tablesel = 1;
  pi.cells = Rect(0, 0, 0, 1); // column 0 of both rows
  Pages pw;
  doc.Paint(pw, page, pi);
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_GE(selections[0].r.top, t.layout.row[1].start.y);
  EXPECT_LE(selections[0].r.right, 510);
}

TEST_F(TablePaintTest, HighlightedParagraphInACell) {
  // Position 8 is in cell "d" (the table starts at 2; a, b, c take 2 each).
  RichText doc = ParseQTF("a&{{1:1 a:: b:: c:: d}}&z");
  PaintInfo pi = Info();
  pi.highlightpara = 8;
  pi.highlight = Color(250, 250, 0);
  Pages pw;
  doc.Paint(pw, page, pi);
  const RichTable& t = doc.GetPartTable(1);
  const std::vector<test::DrawnOp> marks = pw.page[0].RectsOf(pi.highlight);
  ASSERT_FALSE(marks.empty());
  for (const test::DrawnOp& op : marks) {
    EXPECT_GE(op.r.left, 500);
    EXPECT_GE(op.r.top, t.layout.row[1].start.y);
  }
}

// A line is drawn after the cell backgrounds beside it: a background painted later covers
// the pixel they share where the two are smoothed, and a thin grid vanishes in some columns.
TEST_F(TablePaintTest, LinesArePaintedAfterTheBackgroundsBesideThem) {
  const Color fill = Color(250, 250, 200), border = Color(0, 0, 200);
  struct Case {
    const char* what;
    int grid;
    int cell_border; // of every side of every cell
  } cases[] = {{"grid", 4, 0}, {"cell borders, no grid", 0, 4}, {"both", 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RichText doc = ParseQTF("a&{{1:1:1 a:: b:: c:: d:: e:: f}}&z");
    RichTable& t = doc.GetPartTable(1);
    t.format.grid = c.grid;
    t.format.gridcolor = kGrid;
    for (int r = 0; r < t.GetRows(); r++)
      for (int k = 0; k < t.GetColumns(); k++) {
        RichCell::Format f = t.GetCell(r, k).format;
        f.color = fill;
        f.border = Rect(c.cell_border, c.cell_border, c.cell_border, c.cell_border);
        f.bordercolor = border;
        t.SetCellFormat(r, k, f);
      }
    t.InvalidateLayout();
    Pages pw;
    doc.Paint(pw, page, Info());
    const std::vector<test::DrawnOp>& ops = pw.page[0].ops;
    int lines = 0;
    for (size_t j = 0; j < ops.size(); j++) {
      if (ops[j].kind != test::DrawnOp::RECT || (ops[j].color != kGrid && ops[j].color != border))
        continue;
      lines++;
      for (size_t i = j + 1; i < ops.size(); i++)
        if (ops[i].kind == test::DrawnOp::RECT && ops[i].color == fill) {
          EXPECT_FALSE(ops[j].r.Inflated(1).Intersects(ops[i].r))
              << "line " << j << " at " << ops[j].r.left << "," << ops[j].r.top
              << " under the later background " << i << " at " << ops[i].r.left << "," << ops[i].r.top;
        }
    }
    EXPECT_GT(lines, 0);
  }
}

TEST_F(TablePaintTest, StraightAndRoundedBorders) {
  struct Case {
    const char* what;
    Rect border, margin;
    bool round;
    int polygons;
    int rects;
  } cases[] = {
      {"straight", Rect(2, 2, 2, 2), Rect(5, 5, 5, 5), false, 0, 4},
      {"rounded", Rect(2, 2, 2, 2), Rect(5, 5, 5, 5), true, 4, 4},
      // Left corners without a left border are plain rectangles (two per corner, the
      // empty ones not drawn).
      {"rounded, no left border", Rect(0, 2, 2, 2), Rect(5, 5, 5, 5), true, 2, 3 + 2},
      {"rounded, too small for corners", Rect(2, 2, 2, 2), Rect(30, 30, 30, 30), true, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShapeDraw w;
    DrawCellBorder(w, Rect(0, 0, 60, 60), c.border, c.margin, Black(), c.round);
    EXPECT_EQ((int)w.polygons.size(), c.polygons);
    EXPECT_EQ((int)w.Of(test::DrawnOp::RECT).size(), c.rects);
  }
}

TEST_F(TablePaintTest, CornersWithoutMarginsAreFilledQuarterEllipses) {
  ShapeDraw w;
  DrawCellBorder(w, Rect(0, 0, 100, 100), Rect(8, 8, 8, 8), Rect(0, 0, 0, 0), Black(), true);
  ASSERT_EQ(w.polygons.size(), 4u);
  // Top-left corner: centred on (8, 8), the outer arc from (8, 0) to (0, 8), the inner
  // arc collapsed to the centre.
  const std::vector<Point>& p = w.polygons[0];
  EXPECT_EQ(p.front(), Point(8, 0));
  EXPECT_EQ(p[p.size() / 2 - 1], Point(0, 8));
  EXPECT_EQ(p.back(), Point(8, 8));
  // Huge reaches from a damaged file stay bounded.
  ShapeDraw big;
  DrawCorner(big, 0, 0, 2000000000, 2000000000, 1, 1, Black());
  ASSERT_EQ(big.polygons.size(), 1u);
  EXPECT_LE(big.polygons[0].size(), 10000u);
}

TEST_F(TablePaintTest, MultiPageTableIntoAnImage) {
  RichText doc = HeaderTable(3, 20);
  RichTable& t = doc.GetPartTable(3);
  t.cell[2][0].format.border = Rect(20, 20, 20, 20);
  t.cell[2][0].format.rounded = true;
  t.cell[2][0].format.color = Color(200, 220, 255);
  t.InvalidateLayout();
  // Three pages side by side, each 100 pixels wide at 1/10.
  struct Strip : PageDraw {
    ImageDraw& w;
    explicit Strip(ImageDraw& w) : w(w) {}
    Draw& Page(int p) override {
      w.End();
      w.Offset(p * 110, 0);
      return w;
    }
  };
  ImageDraw w(330, 100);
  w.DrawRect(0, 0, 330, 100, White());
  w.Offset(0, 0);
  Strip pw(w);
  PaintInfo pi;
  pi.zoom = Zoom(1, 10);
  doc.Paint(pw, page, pi);
  w.End();
  const Image img = w.GetImage();
  // The frame's top edge on the following pages lies just above the repeated header.
  const RichTable::Layout& lay = t.layout;
  bool ok = true;
  for (int p = 1; p <= 2 && p <= lay.end.page; p++) {
    const RGBA top = img[1][p * 110 + 50];
    ok = ok && top.r < 64 && top.g < 64 && top.b < 64;
  }
  EXPECT_TRUE(ok);
  if (!ok)
    test::SavePng("table_pages.png", img);
}

// Under a clip a table outside it is skipped: every one-pixel band, each painted alone,
// shows what the whole painting shows there (the frame above the first row included).
TEST_F(TablePaintTest, EveryClippedBandShowsWhatTheWholePaintingShows) {
  RichText doc = HeaderTable(3, 20);
  PaintInfo pi;
  pi.zoom = Zoom(1, 10);
  const Size sz(100, 100);
  test::PageImages whole(sz);
  doc.Paint(whole, page, pi);
  const int pages = doc.GetHeight(page).page + 1;
  ASSERT_GE(pages, 2);
  for (int pg = 0; pg < pages; pg++)
    for (int y = 0; y < sz.cy; y++) {
      test::PageImages band(sz);
      const Rect r(0, y, sz.cx, y + 1);
      for (int p = 0; p < pages; p++)
        band.Page(p).Clip(p == pg ? r : Rect(0, 0, 0, 0));
      doc.Paint(band, page, pi);
      ASSERT_TRUE(Crop(band.Get(pg), r) == Crop(whole.Get(pg), r)) << "page " << pg << " row " << y;
    }
}

TEST_F(TablePaintTest, HeaderFooterMarkOnlyWithShowCodesAtTheDocumentLevel) {
  for (bool codes : {false, true}) {
    SCOPED_TRACE(codes);
    RichText doc = ParseQTF("a&{{1:1 a:: b}}&z");
    RichTable& t = doc.GetPartTable(1);
    t.format.newhdrftr = true;
    t.InvalidateLayout();
    PaintInfo pi = Info();
    pi.showcodes = codes ? kCodes : Color(Null);
    Pages pw;
    doc.Paint(pw, page, pi);
    int marks = 0;
    for (const test::DrawnOp& op : pw.page[0].Of(test::DrawnOp::IMAGE))
      marks += op.r.right <= -7 && op.r.top == t.layout.row[0].start.y;
    EXPECT_EQ(marks, codes ? 1 : 0);
  }
}

TEST_F(TablePaintTest, RowsAboveThePaintedRangeStillWidenTheFrame) {
  RichText doc = ParseQTF("a&{{1 a:: b:: c:: d}}&z");

  doc.GetHeight(page);
  const RichTable::Layout& lay = doc.GetPartTable(1).layout;
  PaintInfo pi = Info();
  pi.top = lay.row[3].start; // only the last row is in the painted range
  Pages pw;
  doc.Paint(pw, page, pi);
  int texts = 0;
  for (const test::DrawnOp& op : pw.page[0].Of(test::DrawnOp::TEXT))
    texts += op.text.find(U'a') != std::u32string::npos || op.text.find(U'b') != std::u32string::npos;
  EXPECT_EQ(texts, 0) << "rows above the painted range are not painted";
  int top = INT_MAX;
  for (const test::DrawnOp& op : pw.page[0].RectsOf(Black()))
    if (op.r.Width() > 900)
      top = std::min(top, op.r.top);
  EXPECT_EQ(top, lay.row[0].above.y - 10) << "the frame still begins above the first row";
}

TEST_F(TablePaintTest, OutlandishGeometryFromAFileEndsCleanly) {
  struct Case {
    const char* what;
    int frame, grid, lm, before, margin, border, minheight;
  } cases[] = {
      {"huge frame", 1000000000, 4, 0, 0, 25, 0, 0},
      {"huge grid", 10, 1000000000, 0, 0, 25, 0, 0},
      {"huge indent", 10, 4, 2000000000, 0, 25, 0, 0},
      {"huge spacing before", 10, 4, 0, 2000000000, 25, 0, 0},
      {"huge margins", 10, 4, 0, 0, 1000000000, 0, 0},
      {"huge borders", 10, 4, 0, 0, 25, 1000000000, 0},
      {"huge minimal height", 10, 4, 0, 0, 25, 0, 2000000000},
      {"negative everything", -50, -50, -50, -50, -50, -50, -50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RichText doc = ParseQTF("a&{{1:1 a:: b:: c:: d}}&z");
    RichTable& t = doc.GetPartTable(1);
    t.format.frame = c.frame;
    t.format.grid = c.grid;
    t.format.lm = c.lm;
    t.format.before = c.before;
    for (int r = 0; r < 2; r++)
      for (int k = 0; k < 2; k++) {
        RichCell::Format& f = t.cell[r][k].format;
        f.margin = Rect(c.margin, c.margin, c.margin, c.margin);
        f.border = Rect(c.border, c.border, c.border, c.border);
        f.minheight = c.minheight;
        f.rounded = true;
      }
    t.InvalidateLayout();
    const PagePos end = doc.GetHeight(page);
    EXPECT_GE(end.page, 0);
    Pages pw;
    doc.Paint(pw, page, Info(Zoom(96, 600)));
    doc.GetCaret(4, page);
    doc.GetPos(500, PagePos(0, 300), page);
    doc.GetVertMove(2, 100, page, 1);
    doc.GetHotPos(500, PagePos(0, 300), 5, page);
    EXPECT_GE(TableWidth(t, doc.GetStyles()), 0);
  }
}

TEST_F(TablePaintTest, ANestedTableIsPaintedInsideItsCell) {
  RichText doc = ParseQTF("a&{{1:1 k:: l:: m:: n}}&z");
  RichTable& outer = doc.GetPartTable(1);
  RichText inner = ParseQTF("{{1:1:1 x:: y:: z}}");
  inner.GetPartTable(inner.IsTable(0) ? 0 : 1).format.framecolor = kFrame;
  RichTxt cell;
  cell.SetPara(0, RichPara(), doc.GetStyles());
  cell.SetPartTable(1, inner.GetPartTable(inner.IsTable(0) ? 0 : 1));
  cell.Normalize();
  outer.SetCellText(1, 1, std::move(cell));
  outer.Normalize();
  doc.ResetCaches();
  Pages pw;
  doc.Paint(pw, page, Info());
  const RichTable::PaintRow& row = outer.layout.row[1];
  const std::vector<test::DrawnOp> frame = pw.page[0].RectsOf(kFrame);
  ASSERT_FALSE(frame.empty());
  for (const test::DrawnOp& op : frame) {
    EXPECT_GE(op.r.left, row.cell[1].textleft);
    EXPECT_LE(op.r.right, row.cell[1].textright);
    EXPECT_GE(op.r.top, row.start.y);
    EXPECT_LE(op.r.bottom, row.end.y);
  }
  EXPECT_EQ(pw.Texts(0, U'y'), 1);
}

} // namespace
} // namespace quibo
