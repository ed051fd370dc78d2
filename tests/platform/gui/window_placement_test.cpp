/*
 * Tests of window placement: FitIntoArea brings a rectangle into an area, and SerializePlacement
 * stores a packed 0, eight 32-bit coordinates (the normal rect, then the current one) and a state
 * byte. Loading such bytes restores the normal rect and the maximised or minimised state. Further
 * tests check SetRect's clamping, the centred default rect, real placement under Xvfb,
 * SeparatorFrame's size and ActiveFocus on each activation.
 */
#include "platform/core/stream.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

// Only the position changes unless a side is longer than the area: 900..1100 moves back by 100 to
// 800..1000, while the width 12000 is cut to the area's 0..1000.
TEST(WindowPlacement, FitIntoAreaMovesAndCuts) {
  const Rect area(0, 0, 1000, 800);
  struct Case {
    Rect r, fitted;
  } cases[] = {
      {Rect(10, 20, 310, 220), Rect(10, 20, 310, 220)},       // inside: kept
      {Rect(900, 700, 1100, 900), Rect(800, 600, 1000, 800)}, // off the bottom right: moved in
      {Rect(-50, -30, 150, 170), Rect(0, 0, 200, 200)},       // off the top left
      {Rect(-9000, 10, 3000, 500), Rect(0, 10, 1000, 500)},   // wider than the area: cut
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitIntoArea(c.r, area), c.fitted) << c.r.left << "," << c.r.top;
}

String StoredPlacement(TopWindow& w) {
  StringStream s;
  s.SetStoring();
  w.SerializePlacement(s);
  return s.GetResult();
}

// Builds the expected stream: packed int 0, each int as 32 bits, then the state byte; eight ints
// give 1 + 32 + 1 = 34 bytes.
String Bytes(std::initializer_list<int> ints, int state) {
  StringStream s;
  s.SetStoring();
  s.PutPackedInt(0);
  for (int v : ints)
    s.Put32(v);
  s.Put8(state);
  return s.GetResult();
}

TEST(WindowPlacement, StoredBytesOfANormalAndAMaximisedWindow) {
  TopWindow w;
  w.SetRect(Rect(100, 50, 794, 604));
  EXPECT_EQ(StoredPlacement(w), Bytes({100, 50, 794, 604, 100, 50, 794, 604}, 0));
  EXPECT_EQ(StoredPlacement(w).size(), 1u + 32u + 1u);
  w.Maximize();
  w.SetRect(Rect(0, 0, 1280, 1024)); // the maximised rectangle; the normal one is kept
  EXPECT_TRUE(w.IsMaximized());
  // A maximised window stores the kept normal rect first, the maximised one second, and state
  // 0x40.
  EXPECT_EQ(StoredPlacement(w), Bytes({100, 50, 794, 604, 0, 0, 1280, 1024}, 0x40));
}

// The work area is read first because the expected rects depend on the screen the tests run on.
TEST(WindowPlacement, LoadingRules) {
  TopWindow probe;
  const Rect area = probe.GetWorkArea();
  ASSERT_GT(area.Width(), 400);
  const Rect normal(area.left + 10, area.top + 20, area.left + 210, area.top + 120);
  const Rect off(area.right - 50, area.top + 20, area.right + 150, area.top + 120);
  struct Case {
    Rect normal, current;
    int state;
    Rect rect;
    bool maximized, minimized;
  } cases[] = {
      {normal, normal, 0, normal, false, false},
      {normal, Rect(0, 0, 30, 30), 0x80, normal, false, false}, // minimised comes back normal
      {normal, area, 0x40, normal, true, false},                // maximised: normal rect kept
      {off, off, 0, Rect(area.right - 200, off.top, area.right, off.bottom), false, false},
      // Coordinates past any screen (a width that overflows int) are clamped before fitting.
      {Rect(-1291845633, 5, 1162611213, 2000000000), Rect(-1291845633, 5, 1162611213, 2000000000), 0, area,
       false, false},
  };
  for (const Case& c : cases) {
    TopWindow w;
    StringStream s(Bytes({c.normal.left, c.normal.top, c.normal.right, c.normal.bottom, c.current.left,
                          c.current.top, c.current.right, c.current.bottom},
                         c.state));
    s.SetLoading();
    w.SerializePlacement(s);
    EXPECT_EQ(w.GetNormalRect(), c.rect) << c.state;
    EXPECT_EQ(w.IsMaximized(), c.maximized) << c.state;
    EXPECT_EQ(w.IsMinimized(), c.minimized) << c.state;
  }
  // Short data changes nothing.
  TopWindow w;
  w.SetRect(normal);
  // Two bytes cannot hold the eight coordinates, so the rect set before stays.
  StringStream s(String("\x01\x05", 2));
  s.SetLoading();
  w.SerializePlacement(s);
  EXPECT_EQ(w.GetRect(), normal);
}

TEST(WindowPlacement, ValuesAreClampedAndTheDefaultIsCentred) {
  TopWindow w;
  // Each coordinate is clamped to the range -10000 to 10000: -20000 becomes -10000, 30000 and
  // 15000 become 10000.
  w.SetRect(Rect(-20000, 5, 30000, 15000));
  EXPECT_EQ(w.GetRect(), Rect(-10000, 5, 10000, 10000));
  TopWindow m;
  m.SetViewSize(Size(694, 554));
  Rect area = m.GetWorkArea(), d = m.GetDefaultRect();
  EXPECT_EQ(d.GetSize(), Size(694, 554));
  // Centred in the work area, the halves rounded down by integer division.
  EXPECT_EQ(d.left, area.left + (area.Width() - 694) / 2);
  EXPECT_EQ(d.top, area.top + (area.Height() - 554) / 2);
}

// Under Xvfb without a window manager the window lands exactly where it was put.
TEST(WindowPlacement, SetRectPlacesTheOpenWindowOnTheScreen) {
  TopWindow w;
  w.SetRect(Rect(110, 70, 430, 310));
  w.Open();
  GtkWidget* gw = GTK_WIDGET(w.GetGtkWindow());
  // Gives -1,-1 while the widget has no GDK window yet.
  auto origin = [&] {
    int x = -1, y = -1;
    if (GdkWindow* g = gtk_widget_get_window(gw))
      gdk_window_get_origin(g, &x, &y);
    return Point(x, y);
  };
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_mapped(gw) && origin() == Point(110, 70); }));
  EXPECT_EQ(w.GetRect(), Rect(110, 70, 430, 310));
  w.SetRect(Rect(200, 150, 500, 350));
  // Also waits for the width 500 - 200 = 300, since the move and the resize may arrive apart.
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return origin() == Point(200, 150) && gtk_widget_get_allocated_width(gw) == 300; }));
  EXPECT_EQ(w.GetRect(), Rect(200, 150, 500, 350));
  w.Close();
}

TEST(WindowPlacement, SeparatorFrameTakesOneLine) {
  Ctrl c;
  // The frame takes one line at the top: a 100x50 control keeps the view 0,1 to 100,50, and
  // FrameAddSize adds 1 to the height only.
  c.SetFrame(SeparatorFrame());
  c.SetOffscreenSize(Size(100, 50));
  EXPECT_EQ(c.GetView(), Rect(0, 1, 100, 50));
  Size sz(0, 0);
  SeparatorFrame().FrameAddSize(sz);
  EXPECT_EQ(sz, Size(0, 1));
}

TEST(WindowPlacement, ActiveFocusTakesTheFocusWheneverTheWindowIsActivated) {
  TopWindow main, other;
  EditField first, editor;
  main.Add(first.LeftPos(5, 100).TopPos(5, 24));
  main.Add(editor.LeftPos(5, 100).TopPos(40, 24));
  // Focus is then moved to first, another window is activated, and activating main again must hand
  // the focus back to editor.
  main.ActiveFocus(editor);
  main.SetRect(Rect(10, 10, 300, 200));
  other.SetRect(Rect(400, 10, 600, 200));
  main.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(main.GetGtkWindow())); }));
  gtk_window_present(main.GetGtkWindow());
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_window_is_active(main.GetGtkWindow()); }));
  EXPECT_TRUE(editor.HasFocus());
  first.SetFocus();
  other.Open();
  gtk_window_present(other.GetGtkWindow());
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_window_is_active(other.GetGtkWindow()); }));
  gtk_window_present(main.GetGtkWindow());
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_window_is_active(main.GetGtkWindow()); }));
  // One more round of events, so that the focus set on activation has been applied.
  ProcessEvents();
  EXPECT_TRUE(editor.HasFocus());
  EXPECT_FALSE(first.HasFocus());
  other.Close();
  main.Close();
}

} // namespace
} // namespace quibo
