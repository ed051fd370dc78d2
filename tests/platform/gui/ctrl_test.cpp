/*
 * Tests how Ctrl turns raw mouse and key input into events: click series, capture, drag, repeat,
 * wheel and cursor, key routing up to the window, focus moves, anchored placement and timers.
 * CtrlInput installs a ManualClock as the GUI clock in SetUp and removes it in TearDown. Under
 * that clock, timers run only when a test advances the clock and calls RunDueTimers. RecordingCtrl
 * logs the events it receives as strings, which the tests compare.
 */
#include "platform/gui/ctrl.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/input.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"
#include "tests/platform/gui/recording_ctrl.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

using Log = std::vector<std::string>;

class CtrlInput : public ::testing::Test {
 protected:
  void SetUp() override { SetGuiClock(&clock); }
  void TearDown() override { SetGuiClock(nullptr); }
  // Presses and releases the left button at p at time t (ms).
  void Click(Ctrl& c, Point p, unsigned t) {
    // The press carries time t so click series can be timed; each call's fourth argument is the
    // set of buttons held before the event.
    InputMousePress(c, 1, p, 0, t);
    InputMouseRelease(c, 1, p, K_MOUSELEFT);
  }
  ManualClock clock;
  RecordingCtrl ctrl;
};

TEST_F(CtrlInput, SecondAndThirdClicksArriveOnlyAsDoubleAndTriple) {
  Click(ctrl, {5, 5}, 1000);
  Click(ctrl, {6, 5}, 1100);
  Click(ctrl, {6, 6}, 1200);
  // Clicks 100 ms apart and at most a pixel apart: the second arrives as LeftDouble and the third
  // as LeftTriple, neither with a LeftDown, and the fourth starts a new series with LeftDown.
  Click(ctrl, {6, 6}, 1300); // a fourth click starts over
  EXPECT_EQ(ctrl.Only("Left"), (Log{"LeftDown(5,5)", "LeftUp(5,5)", "LeftDouble(6,5)", "LeftUp(6,5)",
                                    "LeftTriple(6,6)", "LeftUp(6,6)", "LeftDown(6,6)", "LeftUp(6,6)"}));
}

TEST_F(CtrlInput, ClicksTooLateOrTooFarApartAreSingle) {
  Click(ctrl, {5, 5}, 1000);
  Click(ctrl, {5, 5}, 5000);                  // too late
  Click(ctrl, {60, 5}, 5100);                 // too far
  InputMousePress(ctrl, 3, {60, 5}, 0, 5150); // another button breaks the series
  InputMouseRelease(ctrl, 3, {60, 5}, 0);
  Click(ctrl, {60, 5}, 5200);
  // At 5000 ms, 4000 ms after the first click, it is too late for a double, and the jump from x 5
  // to 60 is too far. The right-button press at 5150 breaks the series between the clicks at 5100
  // and 5200, so all four left presses come as LeftDown.
  EXPECT_EQ(ctrl.Only("LeftD"), (Log{"LeftDown(5,5)", "LeftDown(5,5)", "LeftDown(60,5)", "LeftDown(60,5)"}));
  EXPECT_EQ(ctrl.Only("Right"), (Log{"RightDown(60,5)"}));
}

TEST_F(CtrlInput, CaptureHoldsThroughTheReleaseAndRedirectsInput) {
  RecordingCtrl other;
  ctrl.capture_on_left_down = true;
  InputMousePress(ctrl, 1, {10, 10}, 0, 1000);
  EXPECT_TRUE(ctrl.HasCapture());
  InputMouseMove(other, {20, 20}, K_MOUSELEFT); // the pointer is over another control
  // The move and release are sent to other, but the capturing control receives them: other logs
  // nothing, ctrl gets exactly one LeftUp and still holds capture while handling it.
  InputMouseRelease(other, 1, {20, 20}, K_MOUSELEFT);
  EXPECT_TRUE(ctrl.capture_seen_in_left_up);
  EXPECT_FALSE(ctrl.HasCapture());
  EXPECT_EQ(Ctrl::GetCaptureCtrl(), nullptr);
  EXPECT_TRUE(other.log.empty());
  EXPECT_EQ(ctrl.Only("LeftUp").size(), 1u);
}

TEST_F(CtrlInput, CaptureEndsWithTheReleaseOfTheLastButtonHeld) {
  ctrl.capture_on_left_down = true;
  InputMousePress(ctrl, 1, {10, 10}, 0, 1000);
  InputMousePress(ctrl, 3, {10, 10}, K_MOUSELEFT, 1010);
  InputMouseRelease(ctrl, 3, {10, 10}, K_MOUSELEFT | K_MOUSERIGHT);
  // Capture stays while any button is still held and ends only when the last one is released.
  EXPECT_TRUE(ctrl.HasCapture()); // the left button is still down
  InputMouseRelease(ctrl, 1, {10, 10}, K_MOUSELEFT);
  EXPECT_FALSE(ctrl.HasCapture());
  // A press whose release never came (the pointer was grabbed away) does not keep the next
  // capture forever.
  InputMousePress(ctrl, 1, {10, 10}, 0, 5000);
  // This press comes 4000 ms later with left reported as already down, so the earlier press never
  // had its release; the release that follows still leaves no capture.
  InputMousePress(ctrl, 1, {10, 10}, K_MOUSELEFT, 9000);
  InputMouseRelease(ctrl, 1, {10, 10}, K_MOUSELEFT);
  EXPECT_FALSE(ctrl.HasCapture());
}

TEST_F(CtrlInput, DragComesOnceBeyondTheThresholdWithThePressPoint) {
  InputMousePress(ctrl, 1, {10, 10}, 0, 1000);
  InputMouseMove(ctrl, {12, 11}, K_MOUSELEFT);
  InputMouseMove(ctrl, {30, 10}, K_MOUSELEFT);
  InputMouseMove(ctrl, {50, 10}, K_MOUSELEFT);
  InputMouseRelease(ctrl, 1, {50, 10}, K_MOUSELEFT);
  // The move to (12,11) stays within the threshold. The move to (30,10) passes it and sends one
  // LeftDrag carrying the press point (10,10), and the move to (50,10) sends no second one. All
  // three moves still arrive as MouseMove.
  EXPECT_EQ(ctrl.Only("LeftDrag"), (Log{"LeftDrag(10,10)"}));
  EXPECT_EQ(ctrl.Only("MouseMove").size(), 3u);
  InputMouseMove(ctrl, {90, 10}, 0); // no button: no drag
  EXPECT_EQ(ctrl.Only("LeftDrag").size(), 1u);
}

TEST_F(CtrlInput, RepeatRunsWhileTheLeftButtonIsHeld) {
  InputMousePress(ctrl, 1, {10, 10}, 0, 1000);
  InputMouseMove(ctrl, {10, -5}, K_MOUSELEFT);
  // One millisecond before kMouseRepeatDelay nothing repeats. At the delay the first repeat fires,
  // and after another kMouseRepeatPeriod the second, both at the last pointer position, even at y
  // -5 outside the control.
  clock.Advance(kMouseRepeatDelay - 1);
  RunDueTimers();
  EXPECT_TRUE(ctrl.Only("LeftRepeat").empty());
  clock.Advance(1);
  RunDueTimers();
  clock.Advance(kMouseRepeatPeriod);
  RunDueTimers();
  EXPECT_EQ(ctrl.Only("LeftRepeat"), (Log{"LeftRepeat(10,-5)", "LeftRepeat(10,-5)"}));
  InputMouseRelease(ctrl, 1, {10, -5}, K_MOUSELEFT);
  clock.Advance(10 * kMouseRepeatPeriod);
  RunDueTimers();
  // After the release, ten more periods bring no further repeat.
  EXPECT_EQ(ctrl.Only("LeftRepeat").size(), 2u);
}

TEST_F(CtrlInput, WheelAndCursorShape) {
  InputMouseWheel(ctrl, {1, 1}, -120, 0);
  EXPECT_EQ(ctrl.Only("MouseWheel"), (Log{"MouseWheel -120"}));
  InputMouseMove(ctrl, {5, 5}, 0);
  // GetLastCursor reports the shape for the pointer's latest position: Hand at (5,5), IBeam at
  // (50,5).
  EXPECT_EQ(GetLastCursor(), Cursor::Hand());
  InputMouseMove(ctrl, {50, 5}, 0);
  EXPECT_EQ(GetLastCursor(), Cursor::IBeam());
}

TEST(CtrlKeys, UnusedKeysGoToTheParentThenTheWindow) {
  TopWindow win;
  RecordingCtrl parent, child;
  win.Add(parent);
  parent.Add(child);
  child.used_key = 'a';
  parent.used_key = K_F3;
  EXPECT_TRUE(InputKey(child, 'a'));
  EXPECT_TRUE(InputKey(child, K_F3));
  EXPECT_FALSE(InputKey(child, K_F4));
  // The child sees all three keys, and the two it does not use go on to the parent. The parent
  // uses F3, but F4 is used nowhere, so InputKey returns false for it.
  EXPECT_EQ(child.Only("Key").size(), 3u);
  EXPECT_EQ(parent.Only("Key"),
            (Log{"Key " + std::to_string(K_F3) + "x1", "Key " + std::to_string(K_F4) + "x1"}));
  InputText(child, "\xC3\xA9z");
  // InputText turns the UTF-8 é into key code 233 and z into 122, one Key event each, in order.
  EXPECT_EQ(child.log.back(), "Key 122x1");
  EXPECT_EQ(child.log[child.log.size() - 2], "Key 233x1");
}

TEST(CtrlFocus, MovesWithNotifications) {
  RecordingCtrl a, b;
  a.SetFocus();
  b.SetFocus();
  EXPECT_TRUE(b.HasFocus());
  EXPECT_FALSE(a.HasFocus());
  // Moving focus from a to b sends a LostFocus after its GotFocus, while b gets only GotFocus.
  EXPECT_EQ(a.log, (Log{"GotFocus", "LostFocus"}));
  EXPECT_EQ(b.log, (Log{"GotFocus"}));
}

TEST(CtrlPlacement, AnchorsComputeRectangles) {
  Size view(200, 100);
  struct Case {
    LogPos pos;
    Rect r;
  } cases[] = {
      {{{LogPos::LEFT, 10, 50}, {LogPos::LEFT, 5, 20}}, Rect(10, 5, 60, 25)},
      {{{LogPos::RIGHT, 10, 50}, {LogPos::RIGHT, 5, 20}}, Rect(140, 75, 190, 95)},
      {{{LogPos::SIZE, 10, 20}, {LogPos::SIZE, 0, 0}}, Rect(10, 0, 180, 100)},
      {{{LogPos::CENTER, 0, 50}, {LogPos::CENTER, 10, 20}}, Rect(75, 50, 125, 70)},
      {{{LogPos::SIZE, 150, 150}, {LogPos::LEFT, 0, 10}}, Rect(150, 0, 150, 10)}, // never negative
  };
  // Worked numbers for a 200 x 100 view: RIGHT 10,50 gives 200-10-50 = 140 to 190, and SIZE 10,20
  // spans 10 to 200-20 = 180. CENTER 0,50 starts at (200-50)/2 = 75, and vertical CENTER 10,20
  // starts at (100-20)/2+10 = 50. SIZE 150,150 would end at 50, before its start at 150, so the
  // width is held at 0.
  for (const Case& c : cases)
    EXPECT_EQ(Ctrl::ComputeRect(c.pos, view), c.r);
}

TEST(CtrlPlacement, OffscreenLayoutPlacesChildrenInsideFrames) {
  RecordingCtrl parent, child;
  parent.SetFrame(ViewFrame());
  parent.Add(child);
  child.HSizePos(10, 10).TopPos(5, 30);
  parent.SetOffscreenSize(Size(300, 200));
  // ViewFrame takes 2 pixels per side, turning 300 x 200 into 296 x 196; HSizePos(10,10) then
  // spans 10 to 286 (width 276) and TopPos(5,30) spans 5 to 35.
  EXPECT_EQ(parent.GetSize(), Size(296, 196));
  EXPECT_EQ(child.GetRect(), Rect(10, 5, 286, 35));
  EXPECT_EQ(child.GetSize(), Size(276, 30));
  EXPECT_GE(child.layouts, 1);
  EXPECT_EQ(parent.FindById("x"), nullptr);
  child.LayoutId("x");
  // FindById finds a child only once it has a LayoutId.
  EXPECT_EQ(parent.FindById("x"), &child);
}

TEST(CtrlTimers, ByIdReplaceAndDieWithTheControl) {
  ManualClock clock;
  SetGuiClock(&clock);
  int calls = 0;
  {
    RecordingCtrl c;
    c.SetTimeCallback(
        0, [&] { ++calls; }, 2);
    c.SetTimeCallback(
        0, [&] { ++calls; }, 2); // coalesces with the pending one
    c.SetTimeCallback(
        250, [&] { calls += 10; }, 1);
    EXPECT_EQ(RunDueTimers(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(c.ExistsTimeCallback(1));
    // The 250 ms timer with id 1 stays pending until the clock passes 250, then adds 10.
    clock.Advance(250);
    RunDueTimers();
    EXPECT_EQ(calls, 11);
    c.SetTimeCallback(
        100, [&] { calls += 100; }, 3);
  }
  clock.Advance(1000);
  // Destroying the control removed its pending timer with id 3, so nothing runs.
  EXPECT_EQ(RunDueTimers(), 0); // its control is gone
  EXPECT_EQ(calls, 11);
  SetGuiClock(nullptr);
}

TEST(CtrlTimers, TimerSetInsideACallbackWaitsForTheNextRound) {
  ManualClock clock;
  SetGuiClock(&clock);
  int calls = 0;
  std::function<void()> again = [&] {
    ++calls;
    // A timer set from inside its own callback is not run in the same RunDueTimers round, so each
    // round runs exactly one call; the id is an address paired with a number.
    SetTimeCallback(0, again, {&calls, 0});
  };
  SetTimeCallback(0, again, {&calls, 0});
  EXPECT_EQ(RunDueTimers(), 1);
  EXPECT_EQ(RunDueTimers(), 1);
  KillTimeCallback({&calls, 0});
  // KillTimeCallback with the same id removes the rescheduled timer.
  EXPECT_EQ(RunDueTimers(), 0);
  EXPECT_EQ(calls, 2);
  SetGuiClock(nullptr);
}

} // namespace
} // namespace quibo
