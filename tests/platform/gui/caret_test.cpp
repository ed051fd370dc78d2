/*
 * Tests the caret that a focused control reports through GetCaret. The caret is painted as an
 * inverted column only while the control has the focus and the blink phase is on. Moving it
 * repaints the old and the new rectangle; it blinks on the manual GUI clock until a timeout, after
 * which it stays on. The fixture installs the clock for each test and, at teardown, gives the
 * focus to another control before restoring the real clock.
 */
#include "platform/gui/caret.h"

#include "platform/draw/image_draw.h"
#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace quibo {
namespace {

class CaretCtrl : public Ctrl {
 public:
  Rect caret = RectC(10, 5, 1, 15);
  CaretCtrl() {
    WantFocus();
    SetOffscreenSize(Size(60, 30));
  }
  Rect GetCaret() const override { return caret; }
  void Paint(Draw& w) override { w.DrawRect(Rect(GetSize()), White()); }
};

class Caret : public ::testing::Test {
 protected:
  void SetUp() override { SetGuiClock(&clock); }
  void TearDown() override {
    other.SetFocus();
    SetGuiClock(nullptr);
  }
  // Whether the view painted into an image shows the caret's column inverted.
  bool CaretPainted(CaretCtrl& c, Rect at = Null) {
    // A null rectangle means the control's current caret.
    if (IsNull(at))
      at = c.caret;
    ImageDraw w(c.GetSize());
    c.PaintView(w);
    Image img = w.GetImage();
    // Checks one row below the caret's top: the left column must be black, the white paint
    // inverted, and the next column must still be white.
    return ToColor(img[at.top + 1][at.left]) == Black() && ToColor(img[at.top + 1][at.left + 1]) == White();
  }
  // Half of GTK's cursor blink time, which is the length of each on or off phase.
  int HalfBlink() {
    gint time = 1200;
    g_object_get(gtk_settings_get_default(), "gtk-cursor-blink-time", &time, nullptr);
    return time / 2;
  }
  ManualClock clock;
  CaretCtrl ctrl;
  Ctrl other; // takes the focus away
};

TEST_F(Caret, IsDrawnOnlyWhileTheControlHasTheFocus) {
  EXPECT_FALSE(CaretPainted(ctrl));
  ctrl.SetFocus();
  EXPECT_EQ(GetCaretCtrl(), &ctrl);
  EXPECT_TRUE(CaretPainted(ctrl));
  RefreshRecorder rec;
  other.SetFocus();
  EXPECT_FALSE(CaretPainted(ctrl));
  // Losing the focus repaints just the caret's own rectangle, once.
  EXPECT_EQ(rec.Of(ctrl), std::vector<Rect>{ctrl.caret}); // its place is painted again
}

TEST_F(Caret, MovesWithOneRepaintOfTheOldAndTheNewPlace) {
  ctrl.SetFocus();
  Rect old = ctrl.caret;
  RefreshRecorder rec;
  ctrl.caret = RectC(30, 5, 1, 15);
  InputKey(ctrl, K_RIGHT); // any event: the platform asks for the caret after it
  // The move repaints the old rectangle, then the new one; an unchanged caret repaints nothing.
  EXPECT_EQ(rec.Of(ctrl), (std::vector<Rect>{old, ctrl.caret}));
  InputKey(ctrl, K_RIGHT); // unchanged: nothing repainted
  EXPECT_EQ(rec.Of(ctrl).size(), 2u);
  Rect last = ctrl.caret;
  ctrl.caret = Null; // no caret
  InputKey(ctrl, K_RIGHT);
  EXPECT_EQ(GetCaretCtrl(), nullptr);
  EXPECT_FALSE(CaretPainted(ctrl, last));
}

// Traced: after one half period the caret is off and not painted; after another half it is on
// again. After 100 more halves the blink has timed out, so it stays on and is painted.
TEST_F(Caret, BlinksOnTheGuiClockThenStaysSteady) {
  ctrl.SetFocus();
  int half = HalfBlink();
  EXPECT_TRUE(IsCaretBlinkOn());
  clock.Advance(half);
  RunDueTimers();
  EXPECT_FALSE(IsCaretBlinkOn());
  EXPECT_FALSE(CaretPainted(ctrl));
  clock.Advance(half);
  RunDueTimers();
  EXPECT_TRUE(IsCaretBlinkOn());
  for (int i = 0; i < 100; ++i) { // past the blink timeout
    clock.Advance(half);
    RunDueTimers();
  }
  EXPECT_TRUE(IsCaretBlinkOn());
  clock.Advance(half);
  RunDueTimers();
  EXPECT_TRUE(CaretPainted(ctrl));
}

// A Null rectangle counts as null and as empty, yet differs from the default Rect. Neither the
// default Rect nor one at the origin counts as null.
TEST(NullRect, IsDistinctFromTheZeroRectangle) {
  Rect none = Null;
  EXPECT_TRUE(IsNull(none));
  EXPECT_FALSE(IsNull(Rect()));
  EXPECT_FALSE(IsNull(Rect(0, 0, 5, 5)));
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_NE(none, Rect());
}

} // namespace
} // namespace quibo
