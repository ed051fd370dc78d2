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
class TrackingCtrl : public Ctrl {
 public:
  static constexpr Rect kStart = Rect(20, 20, 80, 60);
  Rect tracked = Null;
  bool keep_ratio = false;
  void LeftDown(Point, dword) override {
    tracked = RectTracker(*this).MinSize(Size(10, 10)).KeepRatio(keep_ratio).Track(kStart);
  }
  void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), White()); }
};

// Real pointer moves and releases from the X server reach the tracker's own loop: the
// release gives the dragged rectangle (with keep-ratio, the larger change sets both sides),
// Escape before it the start.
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
  ProcessEventsUntil([] { return false; }, 200);
  const Point at = view.GetScreenView().TopLeft() + TrackingCtrl::kStart.BottomRight();
  auto xy = [](Point p) { return std::vector<String>{AsString(p.x), AsString(p.y)}; };
  std::vector<String> drag = {"mousemove"};
  for (const String& v : xy(at))
    drag.push_back(v);
  drag.insert(drag.end(), {"sleep", "0.1", "mousedown", "1", "sleep", "0.2", "mousemove"});
  for (const String& v : xy(at + Point(20, 10)))
    drag.push_back(v);
  drag.insert(drag.end(), {"sleep", "0.2", "mousemove"});
  for (const String& v : xy(at + Point(50, 30)))
    drag.push_back(v);
  std::vector<String> release = drag;
  release.insert(release.end(), {"sleep", "0.2", "mouseup", "1", "sleep", "0.2"});
  ASSERT_TRUE(RunXdotool(release));
  ProcessEventsUntil([&] { return !IsNull(view.tracked); }, 2000);
  EXPECT_EQ(view.tracked, Rect(20, 20, 130, 90));
  view.tracked = Null;
  std::vector<String> escape = drag;
  escape.insert(escape.end(),
                {"sleep", "0.2", "key", "Escape", "sleep", "0.2", "mouseup", "1", "sleep", "0.2"});
  ASSERT_TRUE(RunXdotool(escape));
  ProcessEventsUntil([&] { return !IsNull(view.tracked); }, 2000);
  EXPECT_EQ(view.tracked, TrackingCtrl::kStart);
  view.tracked = Null;
  view.keep_ratio = true;
  std::vector<String> ratio = {"mousemove"};
  for (const String& v : xy(at))
    ratio.push_back(v);
  ratio.insert(ratio.end(), {"sleep", "0.1", "mousedown", "1", "sleep", "0.2", "mousemove"});
  for (const String& v : xy(at + Point(60, 10))) // twice as wide, a quarter higher
    ratio.push_back(v);
  ratio.insert(ratio.end(), {"sleep", "0.2", "mouseup", "1", "sleep", "0.2"});
  ASSERT_TRUE(RunXdotool(ratio));
  ProcessEventsUntil([&] { return !IsNull(view.tracked); }, 2000);
  EXPECT_EQ(view.tracked, Rect(20, 20, 140, 100));
  win.Close();
}

} // namespace
} // namespace quibo
