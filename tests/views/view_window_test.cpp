// The views in real windows under Xvfb: a sample document shown and saved as a screenshot
// for a person to look at (test-output/rich_text_view.png in the build folder), the lazy
// painting of objects while the window is resized, and message boxes showing QTF.
#include "views/rich_text_view.h"

#include "platform/draw/image_draw.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/prompt.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"
#include "richtext/layout/page.h"
#include "richtext/model/object_kinds.h"
#include "richtext/model/richpos.h"
#include "tests/views/view_test_util.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <glib.h>

namespace quibo {
namespace {

const char* kSample =
    "[ $$0,0#00000000000000000000000000000000:Default]"
    "[{_}%EN-US [*+150 The read-only view]&"
    "[+92 A document shown at a width of 3968 dots scaled to the window. "
    "It has ][*+92 bold][+92 , ][/+92 italic][+92 , ][_+92 underlined][+92  and "
    "][@6+92 coloured][+92  text, a ][^https://example.org/^+92 link][+92 , and a table:]&"
    "{{1:1 [+92 first cell]:: [+92 second cell]}}&"
    "[+92 Select with the mouse; Ctrl+C copies.]]";

TEST(ViewWindow, ShowsASampleDocumentAndSavesAScreenshot) {
  TopWindow win;
  RichTextView view;
  win.Title("quibo read-only view").Sizeable();
  win.Add(view.SizePos());
  win.SetViewSize(Size(520, 360));
  view.SetQTF(kSample);
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.GetPaintCount() > 0 && view.GetSize().cx > 400; }));
  EXPECT_EQ(view.GetPageDots(), 3968);
  EXPECT_EQ(view.GetEffectiveZoom().m, view.GetUsableWidth());
  EXPECT_FALSE(IsNull(view.GetScrollOrigin().y));
  ASSERT_TRUE(SettlePainting(win.GetGtkWindow()));
  Image shot = win.CaptureImage();
  ASSERT_GE(shot.GetSize().cx, 520);
  EXPECT_GT(CountNear(shot, Black(), 100), 500); // text was painted
  g_mkdir_with_parents(QUIBO_TEST_OUT, 0755);
  EXPECT_TRUE(win.SaveScreenshotPng(String(QUIBO_TEST_OUT) + "/rich_text_view.png"));

  // A triple click in the real window selects the first paragraph.
  view.LeftTriple(ViewPointOf(view, 3), 0);
  EXPECT_EQ(view.GetAnchor(), 0);
  EXPECT_EQ(view.GetCursor(), 19); // "The read-only view" and its end
  win.Close();
}

TEST(ViewWindow, ObjectsArePaintedLazilyWhileTheWindowIsResized) {
  ManualClock clock;
  SetGuiClock(&clock);
  {
    TopWindow win;
    RichTextView view;
    win.Add(view.SizePos());
    win.SetViewSize(Size(400, 300));
    // A red picture, painted as a plain rectangle while the window is being resized.
    ImageBuffer red(8, 8);
    red.Fill(RGBA{255, 0, 0, 255});
    RichText doc;
    RichPara para;
    para.AppendObject(CreatePNGObject(Image(std::move(red)), Size(2000, 1000)), RichPara::CharFormat());
    doc.SetPara(0, para, doc.GetStyles());
    view.SetText(std::move(doc));
    view.Background(White());
    auto red_pixels = [&] {
      ImageDraw w(view.GetSize());
      view.Paint(w);
      return CountNear(w.GetImage(), Color(255, 0, 0), 56);
    };
    EXPECT_FALSE(view.IsSizeTracking());
    win.Open();
    ASSERT_TRUE(ProcessEventsUntil([&] { return view.GetSize().cx > 300; }));
    win.SetViewSize(Size(460, 300));
    ASSERT_TRUE(ProcessEventsUntil([&] { return view.GetSize().cx > 420; }));
    EXPECT_TRUE(view.IsSizeTracking());
    EXPECT_EQ(red_pixels(), 0);
    EXPECT_TRUE(view.ExistsTimeCallback(RichTextView::kSizeTrackingTimer));
    clock.Advance(RichTextView::kSizeTrackingDelay - 1);
    RunDueTimers();
    EXPECT_TRUE(view.IsSizeTracking());
    clock.Advance(1);
    RunDueTimers();
    EXPECT_FALSE(view.IsSizeTracking());
    EXPECT_GT(red_pixels(), 1000);
    win.Close();
  }
  SetGuiClock(nullptr);
}

// A selection over a table dragged in the real window and copied with Ctrl+C gives the
// table's text as the editor's Copy does: a line a row, TABs between its cells.
TEST(ViewWindow, CopyGivesATablesRowsAsLinesOfCellsBetweenTabs) {
  TopWindow win;
  RichTextView view;
  win.Add(view.SizePos());
  win.SetViewSize(Size(520, 300));
  view.SetQTF("before&{{1:1:1 a:: b:: c:: d:: e:: f}}&after");
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.GetPaintCount() > 0 && view.GetSize().cx > 400; }));
  ASSERT_TRUE(SettlePainting(win.GetGtkWindow()));
  // From the end back to the left of the first line.
  const int end = view.Get().GetLength();
  const Point origin = view.GetScreenView().TopLeft();
  const Point from = origin + ViewPointOf(view, end);
  const Point to = origin + Point(1, ViewPointOf(view, 0).y);
  ASSERT_TRUE(RunXdotool({"mousemove", AsString(from.x), AsString(from.y), "mousedown", "1", "mousemove",
                          AsString(to.x), AsString(to.y), "mouseup", "1"}));
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.GetCursor() == 0 && view.HasFocus(); }));
  EXPECT_EQ(view.GetAnchor(), end);
  ASSERT_TRUE(RunXdotool({"key", "ctrl+c"}));
  EXPECT_EQ(ReadClipboardText(), "before\na\tb\tc\nd\te\tf\nafter");
  // Within one cell the cell's own text.
  int b = 0;
  while (b < end && view.Get().GetRichPos(b).chr != 'b')
    b++;
  view.Select(b, b + 1);
  view.Copy();
  EXPECT_EQ(ReadClipboardText(), "b");
  win.Close();
}

TEST(ViewWindow, MessageBoxesShowTheirQtfInARichTextCtrl) {
  Zoom saved = GetStdScreenZoom();
  InstallRichTextViews();
  String shown;
  int height = 0;
  SetModalHook([&](TopWindow& box) {
    auto* text = dynamic_cast<RichTextCtrl*>(box.FindById("text"));
    if (!text)
      return IDCANCEL;
    shown = ToUtf8(text->Get().GetPlainText());
    height = text->GetPos().y.b;
    return IDOK;
  });
  EXPECT_EQ(PromptYesNo("Replace [* report.rtf]?&It exists."), 1);
  SetModalHook(nullptr);
  SetPromptContentFactory(nullptr);
  SetStdScreenZoomHook(nullptr);
  SetStdScreenZoom(saved.m, saved.d);
  EXPECT_EQ(shown, "Replace report.rtf?\nIt exists.");
  EXPECT_GT(height, 0);
}

} // namespace
} // namespace quibo
