/*
 * Tests RichTextView as a read-only document view: its Value, zoom fitted to the usable width,
 * scrolling, mouse hit testing and selection, clipboard and primary selection, context menu, links
 * and vertical centring. Most tests size the view first and then load QTF through Show. Positions
 * and points are tied together through ViewPointOf, so clicks land on known characters. The last
 * test covers RichTextCtrl, which parses its QTF at the standard screen zoom.
 */
#include "views/rich_text_view.h"

#include "platform/core/process.h"
#include "platform/draw/image_draw.h"
#include "richtext/model/richpos.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "tests/views/view_test_util.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

// Turns the view's wide strings into UTF-8 so they can be compared with plain literals.
String Utf8(const WString& s) { return ToUtf8(s); }

// A document long enough to scroll: forty numbered paragraphs.
String LongQtf() {
  String qtf;
  // Each "&" ends a paragraph, so forty paragraphs make the text far taller than any view used
  // here.
  for (int i = 1; i <= 40; ++i)
    qtf += "Paragraph " + AsString(i) + " of the long document.&";
  return qtf;
}

class View : public ::testing::Test {
 protected:
  RichTextView view;
  // Sizing before setting the text lets the layout use the final width; 496 pixels over 3968 dots
  // gives a zoom of 1/8.
  void Show(const String& qtf, int width = 496, int height = 300) {
    SizeView(view, width, height);
    view.SetQTF(qtf);
  }
};

TEST_F(View, ValueIsNullWhenEmptyAndQtfOtherwise) {
  EXPECT_TRUE(IsNull(view.GetData()));
  view.SetData("word");
  Value v = view.GetData();
  ASSERT_FALSE(IsNull(v));
  EXPECT_EQ(Utf8(ParseQTF(v.GetString()).GetPlainText()), "word");
  EXPECT_TRUE(view.IsModified());
  view.SetData(Value());
  EXPECT_TRUE(IsNull(view.GetData()));
}

TEST_F(View, FitZoomScalesTheLayoutWidthToTheUsableWidth) {
  Show("text", 496);
  EXPECT_EQ(view.GetUsableWidth(), 496);
  // With no fixed zoom, the zoom is the usable width over the page dots: 496/3968, which is 1/8.
  EXPECT_EQ(view.GetEffectiveZoom(), Zoom(496, 3968));
  EXPECT_EQ(view.GetPageDots(), 3968);
  EXPECT_EQ(100 * view.GetEffectiveZoom(), 12); // 12.5 pixels, truncated
  // The left margin of 10 and the right margin of 6 take 16 pixels, leaving 480.
  view.Margins(Rect(10, 5, 6, 5));
  EXPECT_EQ(view.GetUsableWidth(), 480);
  EXPECT_EQ(view.GetEffectiveZoom(), Zoom(480, 3968));

  // A fixed zoom lays the text out over the usable width.
  view.SetZoom(Zoom(1, 4));
  // At a fixed 1/4 the layout covers the usable width in dots: 480 × 4 = 1920.
  EXPECT_EQ(view.GetPageDots(), 480 * 4);
  EXPECT_EQ(view.GetEffectiveZoom(), Zoom(1, 4));
}

TEST_F(View, AHiddenAutoHidingBarCountsAsShown) {
  view.AutoHideSb();
  view.SetOffscreenSize(Size(300, 200));
  view.SetQTF("short");
  ASSERT_FALSE(view.GetScrollBar().IsVisible());
  int hidden_width = view.GetUsableWidth();
  // The width already leaves room for the bar while it is hidden, so the longer text that makes it
  // appear keeps the same width.
  EXPECT_EQ(hidden_width, 300 - 4 - view.GetScrollBar().GetBarSize());
  view.SetQTF(LongQtf());
  ASSERT_TRUE(view.GetScrollBar().IsVisible());
  EXPECT_EQ(view.GetUsableWidth(), hidden_width);
}

TEST_F(View, ANarrowerViewThanItsMarginsPaintsNothingAndHitsPositionZero) {
  Show("some text to hit");
  // Margins of 300 on each side exceed the 496-pixel view, so the usable width is clamped to zero
  // and the zoom numerator becomes 0.
  view.Margins(Rect(300, 0, 300, 0));
  EXPECT_EQ(view.GetUsableWidth(), 0);
  EXPECT_EQ(view.GetEffectiveZoom().m, 0);
  EXPECT_EQ(view.GetPointPos(Point(200, 10)), 0);
  ImageDraw w(view.GetSize());
  view.Paint(w); // must not divide by zero
  EXPECT_EQ(view.GetScrollBar().GetPage(), 0);
}

TEST_F(View, ScrollTotalIsTheTextHeightInDots) {
  Show(LongQtf(), 496, 200);
  const ScrollBar& sb = view.GetScrollBar();
  EXPECT_EQ(sb.GetTotal(), view.Get().GetHeight(Rect(0, 0, 3968, INT_MAX)).y);
  // The page is the view height in dots: 200 × 3968 / 496 = 1600.
  EXPECT_EQ(sb.GetPage(), 200 * 3968 / 496);
  EXPECT_EQ(sb.GetLine(), 100);
  ASSERT_GT(sb.GetTotal(), sb.GetPage());

  // A wheel delta of -120 is one step down, which moves 300 dots; +240 is two steps up, which
  // would give -300 and is clamped at 0.
  InputMouseWheel(view, Point(10, 10), -120, 0);
  EXPECT_EQ(sb.Get(), 300); // three lines of 100 dots per wheel step
  InputMouseWheel(view, Point(10, 10), 240, 0);
  EXPECT_EQ(sb.Get(), 0);
  EXPECT_TRUE(view.Key(K_CTRL | K_END, 1));
  EXPECT_EQ(sb.Get(), sb.GetMax());
  EXPECT_TRUE(view.Key(K_HOME, 1));
  EXPECT_EQ(sb.Get(), 0);
  EXPECT_FALSE(view.Key('a', 1));
  EXPECT_FALSE(view.Key(K_CTRL_INSERT, 1)); // copying is Ctrl+C and Shift+Insert only

  // A new document scrolls back to the top.
  view.GetScrollBar().Set(1000);
  // Setting the same text again still returns the scroll position to 0.
  view.SetQTF(LongQtf());
  EXPECT_EQ(sb.Get(), 0);
}

TEST_F(View, ClicksHitTheCharacterUnderThePointAlsoWhenScrolled) {
  Show(LongQtf(), 496, 200);
  int pos = 500;
  // Scrolls so the caret of position 500 sits 400 dots below the top, which is 50 pixels at 1/8
  // and well inside the 200-pixel view.
  view.GetScrollBar().Set(view.Get().GetCaret(pos, Rect(0, 0, 3968, INT_MAX)).top - 400);
  Point p = ViewPointOf(view, pos);
  ASSERT_GT(p.y, 0);
  ASSERT_LT(p.y, 200);
  EXPECT_EQ(view.GetPointPos(p), pos);
  view.LeftDown(p, 0);
  EXPECT_EQ(view.GetCursor(), pos);
  EXPECT_EQ(view.GetAnchor(), pos);
  EXPECT_TRUE(view.HasCapture());
  // Releases the capture the press took.
  view.ReleaseCapture();
}

TEST_F(View, DoubleClickSelectsAWordAndTheBlanksAfterIt) {
  // Positions: foo is 0–2, the blank is 3, bar_x is 4–8, and the paragraph end is 9.
  Show("foo bar`_x&second"); // "`_" is a plain underscore
  struct Case {
    int pos;
    int anchor, cursor;
  } cases[] = {
      {1, 0, 4}, // inside foo: foo and the blank
      {0, 0, 4},
      {5, 4, 9}, // bar_x is one word, as in the editor; the paragraph end is no blank
      {3, 0, 0}, // on the blank: nothing
  };
  for (const Case& c : cases) {
    // Resetting first shows that a double click on the blank leaves an empty selection at 0.
    view.Select(0, 0);
    view.LeftDouble(ViewPointOf(view, c.pos), 0);
    EXPECT_EQ(view.GetAnchor(), c.anchor) << c.pos;
    EXPECT_EQ(view.GetCursor(), c.cursor) << c.pos;
  }
}

TEST_F(View, TripleClickSelectsTheParagraphWithItsEnd) {
  // foo bar is 0–6 with its end at 7, second is 8–13 with its end at 14, and third is 15–19 with
  // its end at 20.
  Show("foo bar&second&third");
  view.LeftTriple(ViewPointOf(view, 10), 0);
  EXPECT_EQ(view.GetAnchor(), 8);
  EXPECT_EQ(view.GetCursor(), 15);
  EXPECT_EQ(view.GetSelStart(), 8);
  EXPECT_EQ(view.GetSelEnd(), 15);
  EXPECT_EQ(Utf8(view.GetSelectionText()), "second\n");
  // The last paragraph's end lies past the text: the painted selection stops at its end.
  view.LeftTriple(ViewPointOf(view, 16), 0);
  EXPECT_EQ(view.GetCursor(), 21);
  // The cursor goes to 21, past the last end, but the selection end is clamped to the text length
  // of 20, so no newline is copied.
  EXPECT_EQ(view.GetSelEnd(), 20);
  EXPECT_EQ(Utf8(view.GetSelectionText()), "third");
}

TEST_F(View, DragSelectsAndShiftClickExtends) {
  Show("alpha beta gamma&delta");
  // Pressing at 2 and moving with the left button held to 8 makes the drag selection.
  InputMousePress(view, 1, ViewPointOf(view, 2), 0, 1000);
  InputMouseMove(view, ViewPointOf(view, 8), K_MOUSELEFT);
  EXPECT_EQ(view.GetAnchor(), 2);
  EXPECT_EQ(view.GetCursor(), 8);
  EXPECT_EQ(GetLastCursor(), Cursor::IBeam());
  InputMouseRelease(view, 1, ViewPointOf(view, 8), K_MOUSELEFT);
  EXPECT_FALSE(view.HasCapture());
  InputMouseMove(view, ViewPointOf(view, 20), 0); // no button: no selection change
  EXPECT_EQ(view.GetCursor(), 8);
  InputMousePress(view, 1, ViewPointOf(view, 19), K_SHIFT, 5000);
  InputMouseRelease(view, 1, ViewPointOf(view, 19), K_SHIFT | K_MOUSELEFT);
  EXPECT_EQ(view.GetAnchor(), 2);
  EXPECT_EQ(view.GetCursor(), 19);
  // alpha beta gamma ends at 16 and delta starts at 17, so the span 2–19 crosses a paragraph end.
  EXPECT_EQ(Utf8(view.GetSelectionText()), "pha beta gamma\nde");
}

TEST_F(View, DraggingPastTheBottomScrollsTheEndIntoSight) {
  Show(LongQtf(), 496, 200);
  view.LeftDown(ViewPointOf(view, 0), 0);
  int far = 900;
  RichCaret c = view.Get().GetCaret(far, Rect(0, 0, 3968, INT_MAX));
  ASSERT_GT(c.bottom, view.GetScrollBar().GetPage());
  view.MouseMove(ViewPointOf(view, far), K_MOUSELEFT);
  EXPECT_EQ(view.GetCursor(), far);
  // The drag scrolls just far enough to put the caret's bottom at the bottom of the page.
  EXPECT_EQ(view.GetScrollBar().Get(), c.bottom - view.GetScrollBar().GetPage());
  view.ReleaseCapture();
}

TEST_F(View, MouseMoveReportsThePositionEvenWithoutButton) {
  Show("abc def");
  std::vector<int> seen;
  view.WhenMouseMove = [&](int pos) { seen.push_back(pos); };
  view.MouseMove(ViewPointOf(view, 5), 0);
  EXPECT_EQ(seen, std::vector<int>{5});
  // Reporting the position leaves the cursor where it was.
  EXPECT_EQ(view.GetCursor(), 0);
}

TEST_F(View, CopyPutsPlainTextWithLfOnTheClipboard) {
  Show("first line&second [* bold] line&third");
  view.Copy(); // nothing selected: the whole document
  // Formatting is dropped and paragraphs are joined with LF.
  EXPECT_EQ(ReadClipboardText(), "first line\nsecond bold line\nthird");
  view.Select(6, 17);
  EXPECT_TRUE(view.Key(K_CTRL_C, 1));
  // first line is 0–9 with its end at 10, and second is 11–16, so 6–17 reads line, LF, second.
  EXPECT_EQ(ReadClipboardText(), "line\nsecond");
  view.Select(17, 11);
  EXPECT_TRUE(view.Key(K_SHIFT_INSERT, 1));
  // A backward selection copies the same text in document order.
  EXPECT_EQ(ReadClipboardText(), "second");
}

// The text of a selection that reaches into a table is the editor's: the table whole, a
// line a row with TABs between its cells; within one cell, that cell's text.
TEST_F(View, ASelectionTakesATableWholeAsLinesOfCellsBetweenTabs) {
  Show("xyz&{{1:1 1:: 2:: 3:: 4}}&uvw");
  auto pos_of = [&](char32_t c) {
    int p = 0;
    // Scans for the first position holding c; if none does, it returns the text length.
    while (p < view.Get().GetLength() && view.Get().GetRichPos(p).chr != int(c))
      p++;
    return p;
  };
  struct Case {
    const char* what;
    int anchor, cursor;
    const char* text;
  } cases[] = {
      {"over the table", pos_of('y'), pos_of('v'), "yz\n1\t2\n3\t4\nu"},
      {"backwards", pos_of('v'), pos_of('y'), "yz\n1\t2\n3\t4\nu"},
      {"from a cell on", pos_of('2'), pos_of('v'), "1\t2\n3\t4\nu"},
      {"into a cell", pos_of('y'), pos_of('3'), "yz\n1\t2\n3\t4"},
      {"two cells", pos_of('2'), pos_of('3'), "1\t2\n3\t4"},
      {"within a cell", pos_of('2'), pos_of('2') + 1, "2"},
      {"nothing: the whole document", 0, 0, "xyz\n1\t2\n3\t4\nuvw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.Select(c.anchor, c.cursor);
    EXPECT_EQ(Utf8(view.GetSelectionText()), c.text);
  }
}

TEST_F(View, TheSelectionIsOfferedAsThePrimarySelectionInUtf8) {
  // In naïve café, the space is at 5 and café covers 6–10 as four characters.
  Show("na\xC3\xAFve caf\xC3\xA9");
  view.Select(6, 10);
  EXPECT_EQ(view.GetSelectionData("text"), "caf\xC3\xA9");
  // The selection is offered only as plain text, with no QTF form.
  EXPECT_EQ(view.GetSelectionData("text/QTF"), "");
  EXPECT_EQ(ReadSelectionText(), "caf\xC3\xA9");
  view.Select(10, 0); // backwards
  EXPECT_EQ(ReadSelectionText(), "na\xC3\xAFve caf\xC3\xA9");
}

TEST_F(View, ContextMenuCopiesOnlyWithASelection) {
  Show("menu text");
  bool enabled = true;
  SetMenuHook([&](MenuBar& menu) {
    ASSERT_EQ(menu.GetEntries().size(), 1u);
    EXPECT_EQ(menu.GetEntries()[0].text, "Copy");
    EXPECT_EQ(menu.GetEntries()[0].key, K_CTRL_C);
    const Image& icon = menu.GetEntries()[0].image; // the theme's, when it has one
    EXPECT_TRUE(icon.IsEmpty() || icon.GetSize() == Size(16, 16));
    enabled = menu.GetEntries()[0].enabled;
    menu.Activate("Copy");
  });
  // With nothing selected, the disabled Copy leaves the clipboard unchanged, unlike Copy called
  // directly, which would take the whole document.
  WriteClipboardText("before");
  view.RightDown(Point(5, 5), 0);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(ReadClipboardText(), "before");
  view.Select(0, 4);
  view.RightDown(Point(5, 5), 0);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(ReadClipboardText(), "menu");
  SetMenuHook(nullptr);
}

TEST_F(View, LinksGoToWhenLinkInsteadOfSelecting) {
  Show("see [^https://example.org/a^ the site] now");
  std::vector<String> links;
  view.WhenLink = [&](const String& link) { links.push_back(link); };
  Point on_link = ViewPointOf(view, 6);
  EXPECT_EQ(view.GetLink(6, on_link), "https://example.org/a");
  EXPECT_EQ(view.GetLink(1, ViewPointOf(view, 1)), "");
  // A press on a followed link calls WhenLink instead of moving the cursor or taking the capture.
  view.LeftDown(on_link, 0);
  EXPECT_EQ(links, std::vector<String>{"https://example.org/a"});
  EXPECT_EQ(view.GetCursor(), 0);
  EXPECT_FALSE(view.HasCapture());
  EXPECT_EQ(view.CursorImage(on_link, 0), Cursor::Hand());
  EXPECT_EQ(view.CursorImage(ViewPointOf(view, 1), 0), Cursor::Arrow());

  // A link that nobody follows is selectable text with the arrow.
  view.WhenLink = nullptr;
  EXPECT_EQ(view.CursorImage(on_link, 0), Cursor::Arrow());
  view.LeftDown(on_link, 0);
  EXPECT_EQ(view.GetCursor(), 6);
  view.ReleaseCapture();
}

// In these cases only the https and mailto links reach xdg-open, each as one argument, so $(id) is
// passed as text and never run.
TEST_F(View, TheDefaultLinkActionOpensOnlyWebLinksWithAnArgumentVector) {
  RecordingProcessRunner runner;
  SetProcessRunner(&runner);
  struct Case {
    const char* link;
    bool opened;
  } cases[] = {
      {"https://example.org/?q=$(id)", true},
      {"mailto:someone@example.org", true},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"#label", false},
  };
  for (const Case& c : cases) {
    runner.started.clear();
    view.SetQTF(String("[^") + c.link + "^ link]");
    // The view is sized again after each new text so ViewPointOf uses a fresh layout.
    SizeView(view, 496, 100);
    view.LeftDown(ViewPointOf(view, 1), 0);
    if (c.opened)
      EXPECT_EQ(runner.started, (std::vector<std::vector<String>>{{"xdg-open", c.link}})) << c.link;
    else
      EXPECT_TRUE(runner.started.empty()) << c.link;
  }
  SetProcessRunner(nullptr);
}

TEST_F(View, WhenLeftClickFollowsEveryPress) {
  Show("click");
  int clicks = 0;
  view.WhenLeftClick = [&] { ++clicks; };
  view.LeftDown(ViewPointOf(view, 1), 0);
  view.ReleaseCapture();
  // These margins leave no width to hit, yet the press still counts as a click.
  view.Margins(Rect(300, 0, 300, 0)); // nothing to hit
  view.LeftDown(Point(1, 1), 0);
  EXPECT_EQ(clicks, 2);
}

TEST_F(View, VerticalCentringShiftsClicksAndPaintingAlike) {
  Show("[@(0.0.0) centred]", 496, 300);
  view.Background(White());
  ImageDraw top(view.GetSize());
  view.Paint(top);
  view.VCenter();
  view.UpdateLayout();
  int offset = view.GetCenterOffset();
  ASSERT_GT(offset, 0);
  // The offset is in dots: half of what the page has left over after the text.
  EXPECT_EQ(offset, (view.GetScrollBar().GetPage() - view.GetScrollBar().GetTotal()) / 2);
  ImageDraw centred(view.GetSize());
  view.Paint(centred);
  auto first_ink_row = [](const Image& img) {
    for (int y = 0; y < img.GetSize().cy; ++y)
      for (int x = 0; x < img.GetSize().cx; ++x)
        if (img[y][x].r < 128)
          return y;
    return -1;
  };
  int y0 = first_ink_row(top.GetImage()), y1 = first_ink_row(centred.GetImage());
  ASSERT_GE(y0, 0);
  // Painting moves down by the offset scaled to pixels by the zoom.
  EXPECT_NEAR(y1 - y0, view.GetEffectiveZoom().Scale(offset), 1);
  // The click at the shifted place hits the same character.
  Point p = ViewPointOf(view, 3);
  EXPECT_GT(p.y, 100);
  EXPECT_EQ(view.GetPointPos(p), 3);
}

TEST(RichTextCtrl, TakesItsQtfAtTheStandardScreenZoom) {
  Zoom saved = GetStdScreenZoom();
  SetStdScreenZoom(96, 600);
  RichTextCtrl ctrl;
  ctrl.SetOffscreenSize(Size(300, 100));
  ctrl.SetData("[+200 big text]");
  // The font height follows from the zoom below, 200 × 96 / 600 = 32 pixels.
  EXPECT_EQ(ctrl.GetScrollBar().GetLine(), 16);
  EXPECT_TRUE(ctrl.IsTransparent());
  EXPECT_TRUE(ctrl.GetScrollBar().IsAutoHide());
  EXPECT_FALSE(ctrl.GetScrollBar().IsVisible());
  EXPECT_EQ(ctrl.GetZoom(), Zoom(1, 1));
  // Converted once at parse time: the font is 200 * 96 / 600 = 32 pixels high.
  EXPECT_EQ(ctrl.Get().GetRichPos(0).format.GetHeight(), 32);
  // Restores the standard zoom so later tests see the value they started with.
  SetStdScreenZoom(saved.m, saved.d);
}

} // namespace
} // namespace quibo
