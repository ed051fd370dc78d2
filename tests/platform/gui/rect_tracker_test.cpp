#include "platform/gui/rect_tracker.h"

#include "platform/gui/input.h"
#include "platform/gui/test_hooks.h"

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

} // namespace
} // namespace quibo
