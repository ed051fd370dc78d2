// The page view on a real editor: the column, zoom steps, the caret, points to positions,
// resize tracking.
#include "editor/rich_edit.h"

#include "formats/qtf_parser.h"
#include "platform/draw/font.h"
#include "platform/gui/gui_start.h"
#include "tests/editor/editor_harness.h"
#include "platform/core/keys.h"
#include "tests/richtext/layout/random_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::MakeEditor;
using test::SetViewSize;

constexpr Size kView(528, 400); // column 16..512 at 1/8 pixel per dot

// Fixed metrics: every character 1/2 of the font height wide.
class FixedFont {
 public:
  FixedFont() { UseTestFontMetrics(true); }
  ~FixedFont() { UseTestFontMetrics(false); }
};

TEST(RichEditView, ColumnFollowsViewAndZoom) {
  auto e = MakeEditor("text", Size(79, 300));
  EXPECT_EQ(e->GetTextRect(), Rect(0, 0, Zx(48), 300)); // narrower than Zx(80): a fixed column
  e->View().SetZoomPercent(30);
  EXPECT_EQ(e->GetTextRect(), Rect(0, 0, Zx(48), 300));
  SetViewSize(*e, Size(800, 300));
  e->View().SetZoomPercent(100);
  EXPECT_EQ(e->GetTextRect(), Rect(16, 0, 784, 300));
  e->View().SetZoomPercent(50);
  EXPECT_EQ(e->GetTextRect(), Rect(208, 0, 592, 300));
  EXPECT_EQ(e->GetZoom(), Zoom(384, 3968));
}

TEST(RichEditView, ZoomStepsStopAtTheLimits) {
  auto e = MakeEditor("text", kView);
  e->ZoomView(+1);
  EXPECT_EQ(e->View().GetZoomPercent(), 100);
  e->ZoomView(-3);
  EXPECT_EQ(e->View().GetZoomPercent(), 70);
  for (int i = 0; i < 10; ++i)
    e->ZoomView(-1);
  EXPECT_EQ(e->View().GetZoomPercent(), 10);
  e->ZoomView(+2);
  EXPECT_EQ(e->View().GetZoomPercent(), 30);
}

TEST(RichEditView, CaretThinOrCoveringInOverwriteMode) {
  FixedFont font;
  auto e = MakeEditor("[+100 ab\u00bbcd]", kView); // characters 50 dots wide: 6 pixels
  Rect thin = e->GetCaret();
  ASSERT_FALSE(IsNull(thin));
  EXPECT_EQ(thin.Width(), 1);
  EXPECT_EQ(thin.left, 16 + 12);
  e->Core().SetOverwrite(true);
  e->Finish();
  EXPECT_EQ(e->GetCaret().Width(), 6); // covers "c"
  EXPECT_EQ(e->GetCaret().left, thin.left);
  e->Move(4); // the paragraph's end
  EXPECT_EQ(e->GetCaret().Width(), 1);
  e->Move(1, true);
  EXPECT_TRUE(IsNull(e->GetCaret())); // no caret over a selection
  auto big = MakeEditor("[+200 ab\u00bbcd]", kView);
  EXPECT_EQ(big->GetCaret().Width(), 2); // over 20 pixels high
}

TEST(RichEditView, ClicksLandOnTheNearerEdge) {
  FixedFont font;
  auto e = MakeEditor("[+200 abcd@@foo:800*200(YWJj)ef]", kView);
  RichCaret b = e->Get().GetCaret(1, e->GetPageRect());
  int y = e->GetPosY(PagePos(b.page, b.top)) + 5;
  int bx = 16 + b.left / 8; // "b" spans 12 pixels from here
  struct Case {
    int x;
    int pos;
  } cases[] = {{bx + 1, 1}, {bx + 5, 1}, {bx + 7, 2}, {bx + 11, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(e->GetMousePos(Point(c.x, y)), c.pos) << c.x - bx;
  // On the object, also right of its middle: the position before it.
  RichCaret obj = e->Get().GetCaret(4, e->GetPageRect());
  int objx = 16 + (obj.left + obj.right) / 16;
  EXPECT_EQ(e->GetMousePos(Point(objx + 20, y)), 4);
}

TEST(RichEditView, ZeroPageWidthDoesNotFault) {
  auto e = MakeEditor("text\u00bb", kView);
  e->View().SetDefaultPageSize(Size(0, 6074));
  e->Layout();
  e->Finish();
  test::PaintEditor(*e);
  EXPECT_EQ(e->GetDotX(100), 0);
  EXPECT_EQ(e->GetMousePos(Point(100, 100)), e->GetMousePos(Point(200, 100)));
}

TEST(RichEditView, ResizeTrackingEndsOnceAfterTheLastChange) {
  test::TestClock clock;
  auto e = MakeEditor("@@foo:800*200(YWJj)", kView);
  e->EndSizeTracking();
  test::PaintEditor(*e);
  ASSERT_FALSE(e->View().IsSizeTracking());
  for (int i = 0; i < 3; ++i) {
    SetViewSize(*e, Size(500 + 10 * i, 400));
    EXPECT_TRUE(e->View().IsSizeTracking());
    clock.Advance(100);
  }
  EXPECT_TRUE(e->View().IsSizeTracking());
  clock.Advance(100);
  EXPECT_TRUE(e->View().IsSizeTracking());
  test::RepaintWatch watch(*e);
  clock.Advance(50); // 250 ms after the last change
  EXPECT_FALSE(e->View().IsSizeTracking());
  EXPECT_EQ(watch.Rects().size(), 1u); // one repaint, with the objects' real images
  EXPECT_TRUE(watch.WholeView());
  EXPECT_FALSE(e->ExistsTimeCallback(RichEdit::kSizeTrackingTimer));
}

// A drop marker that moves repaints where it was and where it goes, in view pixels; the
// same marker again repaints nothing.
TEST(RichEditView, DropMarkerRepaintsItsOldAndNewPlace) {
  auto e =
      MakeEditor("[+300 line]&[+300 line]&[+300 line]&[+300 line]&[+300 line]&[+300 line]", Size(528, 60));
  e->View().ScrollTo(40);
  ASSERT_EQ(e->GetScrollPos(), 40);
  const Rect a = RectC(100, 50, 2, 20), b = RectC(200, 80, 2, 20); // unscrolled
  struct Step {
    Rect marker;
    std::vector<Rect> repainted;
  };
  const Step steps[] = {
      {a, {a.Offseted(0, -40)}},
      {a, {}},
      {b, {a.Offseted(0, -40), b.Offseted(0, -40)}},
      {Null, {b.Offseted(0, -40)}},
  };
  for (const Step& s : steps) {
    test::RepaintWatch watch(*e);
    e->View().ShowDropMarker(s.marker);
    EXPECT_EQ(watch.Rects(), s.repainted);
    EXPECT_EQ(e->View().GetDropMarker(), s.marker);
  }
}

TEST(RichEditView, ScrollKeepsTheTextAtTheTopThroughAWidthChange) {
  auto e =
      MakeEditor("[+300 line]&[+300 line]&[+300 line]&[+300 line]&[+300 line]&[+300 line]", Size(528, 60));
  e->View().ScrollTo(40);
  e->StoreScrollPos();
  EXPECT_EQ(e->View().GetScrollDots(), 320);
  SetViewSize(*e, Size(528 + 496, 60)); // the column twice as wide
  EXPECT_EQ(e->GetScrollPos(), 80);
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

TEST(RichEditView, RulerTakesTheColumnAndTheUnitsScale) {
  auto e = test::MakeEditor("text {{1:1 cell\u00bb:: other}}", kView);
  e->Move(0);
  const RichRuler::Layout& l = e->Ruler().GetLayout();
  EXPECT_EQ(l.origin, 16);
  EXPECT_EQ(l.pagewidth, 3968);
  EXPECT_EQ(l.scale, Zoom(496, 3968));
  EXPECT_EQ(l.snap, 32);
  struct Case {
    int unit;
    double grid;
    int numbers;
    double numbermul;
    int marks;
  } cases[] = {{0, 25.0, 20, 25.0, 4},
               {1, 32.0, 9, 4.0, 1000},
               {2, 60.0, 10, 0.1, 5},
               {3, 600 / 25.4, 10, 1.0, 5},
               {4, 600 / 25.4, 10, 0.1, 5}};
  for (const Case& c : cases) {
    e->SetUnit(c.unit);
    e->SetupRuler();
    EXPECT_DOUBLE_EQ(e->Ruler().GetLayout().grid, c.grid) << c.unit;
    EXPECT_EQ(e->Ruler().GetLayout().numbers, c.numbers) << c.unit;
    EXPECT_DOUBLE_EQ(e->Ruler().GetLayout().numbermul, c.numbermul) << c.unit;
    EXPECT_EQ(e->Ruler().GetLayout().marks, c.marks) << c.unit;
  }
  // In a cell the ruler spans the cell.
  e->Move(7);
  EXPECT_GT(e->Ruler().GetLayout().origin, 16);
  EXPECT_LT(e->Ruler().GetLayout().pagewidth, 3968 / 2);
}

// A long document: right after it comes only what the view shows is laid out. Keys that
// go below (Ctrl+End, Page Down) lay out as far as they need and land where they land
// with the whole layout at hand; left alone, the pages below are laid out while idle, and
// then the scroll bar and every part stand as in a whole layout.
TEST(RichEditView, PagesBelowTheViewAreLaidOutWhenNeededOrWhileIdle) {
  String qtf;
  for (int i = 0; i < 800; i++)
    qtf += "paragraph " + std::to_string(i) + " with words enough to wrap over more than one line&";
  auto Fresh = [&] { return MakeEditor(qtf, kView); };
  auto whole = Fresh();
  const Rect page = whole->GetPageRect();
  whole->Get().GetHeight(page);
  whole->View().SetScrollTotal();
  ASSERT_TRUE(whole->View().IsLaidOut());
  auto Known = [&](RichEdit& e) { return e.Get().KnownStarts(e.Get().Context(page, PagePos(0, 0))); };
  const std::vector<dword> keys[] = {{K_CTRL | K_END}, {K_PAGEDOWN, K_PAGEDOWN, K_PAGEDOWN}};
  for (const std::vector<dword>& seq : keys) {
    auto e = Fresh();
    EXPECT_FALSE(e->View().IsLaidOut());
    EXPECT_LT(Known(*e), e->Get().GetPartCount() / 8);
    auto w = Fresh();
    w->Get().GetHeight(page);
    for (dword k : seq) {
      EXPECT_TRUE(e->Key(k, 1));
      EXPECT_TRUE(w->Key(k, 1));
      EXPECT_EQ(e->GetCursor(), w->GetCursor()) << k;
      EXPECT_EQ(e->GetScrollPos(), w->GetScrollPos()) << k;
      EXPECT_EQ(e->GetCaret(), w->GetCaret()) << k;
    }
  }
  auto idle = Fresh();
  EXPECT_TRUE(ProcessEventsUntil([&] { return idle->View().IsLaidOut(); }));
  EXPECT_EQ(idle->View().GetScrollTotal(), whole->View().GetScrollTotal());
  for (int i = 0; i < whole->Get().GetPartCount(); i++) {
    const int pos = whole->Get().GetPartPos(i);
    EXPECT_EQ(idle->Get().GetCaret(pos, page).GetRect(), whole->Get().GetCaret(pos, page).GetRect()) << i;
  }
}

// While the pages below are not laid out yet, an edit that moves what follows it repaints
// from the edited paragraph down, not the whole view, and lays out nothing to the end.
TEST(RichEditView, AnEditBeforeTheLayoutIsDoneRepaintsFromItDown) {
  String qtf;
  for (int i = 0; i < 800; i++)
    qtf += "paragraph " + std::to_string(i) + " with words enough to wrap over more than one line&";
  struct Case {
    const char* name;
    std::vector<dword> keys;
  } cases[] = {{"Enter", {K_ENTER}}, {"a new line", std::vector<dword>(60, 'w')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = MakeEditor(qtf, kView);
    const Rect page = e->GetPageRect();
    const int parts = e->Get().GetPartCount();
    // The end of the fourth paragraph, a few lines down the view.
    e->Move(e->Get().GetPartPos(4) - 1);
    ASSERT_FALSE(e->View().IsLaidOut());
    const int caret_top = e->GetCaretRect().top;
    Rect band = Null;
    SetRefreshHook([&](Ctrl& ctrl, const Rect& r) {
      if (&ctrl == e.get())
        band = IsNull(band) ? r : band | r;
    });
    for (dword k : c.keys)
      EXPECT_TRUE(e->Key(k, 1));
    SetRefreshHook(nullptr);
    ASSERT_FALSE(IsNull(band));
    EXPECT_GT(band.top, 0);
    EXPECT_LE(band.top, caret_top);
    EXPECT_GE(band.bottom, e->GetSize().cy);
    EXPECT_LT(e->Get().KnownStarts(e->Get().Context(page, PagePos(0, 0))), parts / 8);
  }
}

// Below a document's end there is only the view's blank: an edit that leaves the end where
// it was repaints none of it, one that makes the document shorter repaints its old end.
TEST(RichEditView, OnlyAnEditThatMovesTheEndRepaintsBelowIt) {
  for (bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "endless" : "pages");
    auto e = MakeEditor("", kView);
    if (endless)
      e->View().SetDefaultPageSize(Size(e->View().GetDefaultPageSize().cx, INT_MAX));
    e->Pick(ParseQTF("first paragraph&second paragraph&third paragraph&fourth"));
    test::PaintEditor(*e);
    auto end = [&] {
      e->Move(e->Get().GetLength());
      return e->GetCaretRect().bottom;
    };
    const int before = end();
    auto band = [&](const std::function<void()>& edit) {
      Rect b = Null;
      SetRefreshHook([&](Ctrl& ctrl, const Rect& r) {
        if (&ctrl == e.get())
          b = IsNull(b) ? r : b | r;
      });
      edit();
      SetRefreshHook(nullptr);
      return b;
    };
    e->Move(3);
    const Rect letter = band([&] { e->Key('x', 1); });
    ASSERT_FALSE(IsNull(letter));
    EXPECT_LE(letter.bottom, before);
    // The last paragraph joined to the one above: the old last line is repainted.
    e->Move(e->Get().GetLength() - 6);
    const Rect join = band([&] { e->Key(K_BACKSPACE, 1); });
    const int after = end();
    ASSERT_LT(after, before);
    ASSERT_FALSE(IsNull(join));
    EXPECT_LE(join.top, after);
    EXPECT_GE(join.bottom, before);
  }
}

// A table whose header row repeats at the top of each page: a letter in the header row
// repaints that row and its copies on the pages in view, not the rows between them, and
// every pixel that changed lies in what was repainted.
TEST(RichEditView, ALetterInARepeatedHeaderRowRepaintsItsCopiesInView) {
  FixedFont fixed;
  std::string q = "{{1:1h1 head:: head";
  for (int r = 1; r < 60; r++)
    q += ":: row:: row";
  auto e = MakeEditor("", kView);
  // Pages short enough for three of them to show in the view.
  e->View().SetDefaultPageSize(Size(e->View().GetDefaultPageSize().cx, 1200));
  e->Pick(ParseQTF(q + "}}"));
  e->Move(e->Get().GetCellPos(0, 0, 1).pos + 2);
  const Image before = test::PaintEditor(*e);
  std::vector<Rect> refreshed;
  SetRefreshHook([&](Ctrl& ctrl, const Rect& r) {
    if (&ctrl == e.get())
      refreshed.push_back(r);
  });
  EXPECT_TRUE(e->Key('x', 1));
  SetRefreshHook(nullptr);
  const Image after = test::PaintEditor(*e);
  ASSERT_EQ(before.GetSize(), after.GetSize());
  int changed = 0, covered_rows = 0;
  for (int y = 0; y < after.GetHeight(); y++) {
    bool row_covered = false;
    for (const Rect& r : refreshed)
      row_covered = row_covered || (r.top <= y && y < r.bottom && r.left <= 0 && r.right >= after.GetWidth());
    covered_rows += row_covered;
    for (int x = 0; x < after.GetWidth(); x++)
      if (!(before[y][x] == after[y][x])) {
        changed++;
        ASSERT_TRUE(row_covered) << "pixel " << x << "," << y << " changed outside what was repainted";
      }
  }
  // The original and at least two copies changed; far less than the view was repainted.
  EXPECT_GT(changed, 0);
  EXPECT_GE(refreshed.size(), 3u);
  EXPECT_LT(covered_rows, after.GetHeight() / 3);
}

// A long document whose header shows the page count, on pages and on the main window's
// endless page: the first paint lays out no further than the view needs and shows the
// count estimated so far; once the pages below are laid out while idle the whole view is
// repainted, the header with the exact count.
TEST(RichEditView, APageCountIsRepaintedExactWhenTheLayoutIsDone) {
  String qtf;
  for (int i = 0; i < 800; i++)
    qtf += "paragraph " + std::to_string(i) + " with words enough to wrap over more than one line&";
  auto Doc = [&] {
    RichText text = ParseQTF(qtf);
    text.header = std::make_unique<RichText>(ParseQTF("{:VALUE:PAGECOUNT:}"));
    return text;
  };
  auto Count = [](int pages) {
    const std::string s = std::to_string(pages);
    return std::u32string(s.begin(), s.end());
  };
  for (bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "endless" : "pages");
    auto e = MakeEditor("", kView);
    if (endless)
      e->View().SetDefaultPageSize(Size(e->View().GetDefaultPageSize().cx, INT_MAX));
    e->Pick(Doc());
    const Rect page = e->GetPageRect();
    const int pages = Doc().GetHeight(page).page + 1;
    ASSERT_EQ(pages > 3, !endless) << pages;
    test::PaintEditor(*e);
    const std::u32string shown = test::FieldText(*e->Get().header); // before a query measures it again
    ASSERT_FALSE(e->View().IsLaidOut());
    bool exact = true;
    const PagePos so_far = e->Get().GetHeightSoFar(page, &exact, 0);
    EXPECT_FALSE(exact);
    EXPECT_EQ(shown, Count(so_far.page + 1));
    test::RepaintWatch watch(*e);
    ASSERT_TRUE(ProcessEventsUntil([&] { return e->View().IsLaidOut(); }, 60000));
    EXPECT_TRUE(watch.WholeView());
    watch.Paint();
    EXPECT_EQ(test::FieldText(*e->Get().header), Count(pages));
  }
}

} // namespace
} // namespace quibo
