#include "platform/gui/rect_tracker.h"

#include "platform/draw/draw.h"
#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/top_window.h"
#include "tests/platform/gui/xdotool.h"

#include <glib.h>
#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(RectTracker, EdgesFollowThePointerWithinTheLimits) {
  Ctrl view;
  RectTracker t(view);
  t.MinSize(Size(16, 16)).MaxSize(Size(300, 200));
  const Rect start = RectC(10, 20, 100, 50);
  using E = RectTracker::Edges;
  struct Case {
    int edges;
    bool keep_ratio;
    Point delta;
    Size size;
  } cases[] = {
      {E::RIGHT | E::BOTTOM, false, {30, 10}, {130, 60}},
      {E::RIGHT | E::BOTTOM, false, {-200, -100}, {16, 16}}, // the minimum
      {E::RIGHT | E::BOTTOM, false, {500, 500}, {300, 200}}, // the maximum
      {E::BOTTOM, false, {30, 10}, {100, 60}},               // only the bottom edge
      {E::RIGHT, false, {30, 10}, {130, 50}},                // only the right edge
      {E::RIGHT | E::BOTTOM, true, {100, 10}, {200, 100}},   // the larger change wins
      {E::BOTTOM, true, {0, 25}, {150, 75}},
      {E::RIGHT | E::BOTTOM, true, {-95, -45}, {32, 16}}, // the minimum keeps the ratio
      {E::RIGHT | E::BOTTOM, true, {900, 0}, {300, 150}}, // so does the maximum
  };
  for (const Case& k : cases) {
    t.KeepRatio(k.keep_ratio);
    Rect r = t.Compute(start, k.edges, k.delta);
    EXPECT_EQ(r.TopLeft(), start.TopLeft());
    EXPECT_EQ(r.GetSize(), k.size) << k.edges << " " << k.delta.x << "," << k.delta.y;
  }
}

TEST(RectTracker, TheHookAnswersAndSeesTheOptions) {
  Ctrl view, holder;
  holder.SetCapture();
  RectTrackerCall seen;
  SetRectTrackerHook([&](const RectTrackerCall& call) {
    seen = call;
    return RectC(10, 20, 64, 32);
  });
  RectTracker t(view);
  t.MinSize(Size(16, 16)).KeepRatio().SetCursorImage(Cursor::SizeVert());
  Rect r = t.Track(RectC(10, 20, 40, 20), RectTracker::BOTTOM);
  SetRectTrackerHook(nullptr);
  EXPECT_EQ(r, RectC(10, 20, 64, 32));
  EXPECT_EQ(seen.ctrl, &view);
  EXPECT_EQ(seen.start, RectC(10, 20, 40, 20));
  EXPECT_EQ(seen.min, Size(16, 16));
  EXPECT_TRUE(seen.keep_ratio);
  EXPECT_EQ(seen.edges, int(RectTracker::BOTTOM));
  EXPECT_EQ(seen.cursor, Cursor::SizeVert());
  EXPECT_FALSE(holder.HasCapture()); // tracking ended the other control's mouse mode
}

// A control that tracks a rectangle from every left press, as the editor resizes objects.
// The gestures of a test follow each other quickly: a second press counts as a double click.
class TrackingCtrl : public Ctrl {
 public:
  static constexpr Rect kStart = Rect(20, 20, 80, 60);
  static constexpr int kGuard = 60000; // ms after which a tracking no gesture ended fails
  Rect tracked = Null;
  bool keep_ratio = false;
  const RectTracker* running = nullptr;

  void LeftDown(Point, dword) override {
    RectTracker t(*this);
    t.MinSize(Size(10, 10)).KeepRatio(keep_ratio);
    running = &t;
    SetTimeCallback(kGuard, [this] { EndLostTracking(); });
    tracked = t.Track(kStart);
    KillTimeCallback();
    running = nullptr;
  }
  void LeftDouble(Point p, dword keyflags) override { LeftDown(p, keyflags); }
  void LeftTriple(Point p, dword keyflags) override { LeftDown(p, keyflags); }
  void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), White()); }

 private:
  // Fails and ends the tracking as a lost grab does, so that a lost gesture cannot hang.
  void EndLostTracking() {
    ADD_FAILURE() << "the tracking did not end";
    GdkEvent* e = gdk_event_new(GDK_GRAB_BROKEN);
    e->grab_broken.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GetArea())));
    e->grab_broken.send_event = TRUE;
    gdk_event_put(e);
    gdk_event_free(e);
  }
};

// Real pointer moves and releases from the X server reach the tracker's own loop: the
// release gives the dragged rectangle (with keep-ratio, the larger change sets both sides),
// Escape before it the start. Each gesture runs twice: step by step, each step seen by the
// tracker before the next, and made whole before the program handles its press, as on a
// busy machine: the rectangle then still follows from where the press was, not from where
// the pointer is when the press is handled.
TEST(RectTracker, ARealDragResizesAndEscapeGivesTheStart) {
  gchar* xdotool = g_find_program_in_path("xdotool");
  g_free(xdotool);
  if (!xdotool)
    GTEST_SKIP() << "xdotool is not installed";
  TopWindow win;
  TrackingCtrl view;
  win.Add(view.SizePos());
  win.SetViewSize(Size(300, 200));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return view.GetPaintCount() > 0; }));
  SettleEvents();
  const Point at = view.GetScreenView().TopLeft() + TrackingCtrl::kStart.BottomRight();
  auto xy = [](Point p) { return std::vector<String>{AsString(p.x), AsString(p.y)}; };
  auto move_to = [&](Point p) {
    std::vector<String> a = {"mousemove"};
    for (const String& v : xy(p))
      a.push_back(v);
    return a;
  };
  // Escape goes to the window with the focus: the pointer in it gives it.
  ASSERT_TRUE(RunXdotool(move_to(at)));
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_window_is_active(win.GetGtkWindow()); }));
  struct Gesture {
    const char* name;
    bool keep_ratio;
    std::vector<Point> moves; // from the press
    bool escape;
    Rect expect;
  } gestures[] = {
      {"drag", false, {Point(20, 10), Point(50, 30)}, false, Rect(20, 20, 130, 90)},
      {"escape", false, {Point(20, 10), Point(50, 30)}, true, TrackingCtrl::kStart},
      {"keep ratio", true, {Point(60, 10)}, false, Rect(20, 20, 140, 100)}, // twice as wide, a quarter higher
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    view.keep_ratio = g.keep_ratio;
    const int edges = RectTracker::RIGHT | RectTracker::BOTTOM;
    auto ended = [&] { return !IsNull(view.tracked); };
    {
      SCOPED_TRACE("step by step");
      view.tracked = Null;
      std::vector<XdotoolStep> steps = {{move_to(at), nullptr},
                                        {{"mousedown", "1"}, [&] { return view.running != nullptr; }}};
      for (Point d : g.moves)
        steps.push_back({move_to(at + d), [&view, d, edges] {
                           return view.running && view.running->Get() ==
                                                      view.running->Compute(TrackingCtrl::kStart, edges, d);
                         }});
      if (g.escape)
        steps.push_back({{"key", "Escape"}, ended});
      steps.push_back({{"mouseup", "1"}, ended});
      ASSERT_TRUE(RunXdotoolSteps(steps));
      EXPECT_EQ(view.tracked, g.expect);
    }
    {
      SCOPED_TRACE("made before the press is handled");
      view.tracked = Null;
      std::vector<String> script = move_to(at);
      script.insert(script.end(), {"mousedown", "1"});
      for (Point d : g.moves) {
        std::vector<String> m = move_to(at + d);
        script.insert(script.end(), m.begin(), m.end());
      }
      if (g.escape)
        script.insert(script.end(), {"key", "Escape"});
      script.insert(script.end(), {"mouseup", "1"});
      ASSERT_TRUE(RunXdotoolUnserved(script));
      ASSERT_TRUE(ProcessEventsUntil(ended, TrackingCtrl::kGuard + 5000));
      SettleEvents();
      EXPECT_EQ(view.tracked, g.expect);
    }
  }
  win.Close();
}

} // namespace
} // namespace quibo
