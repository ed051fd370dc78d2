/*
 * Tests the UnitEdit field, which shows a length kept in dots as text in its unit and steps it by
 * keys, the mouse wheel and held spin buttons. The fixture's two callbacks check each change as it
 * fires, so every test also proves that no update or action comes without a real edit. Negative
 * values are refused until AllowNegative. A read-only field refuses every kind of step. The spin
 * test installs a manual clock so that key repeat happens only when the test advances time.
 */
#include <gtest/gtest.h>

#include "editor/formatting/unit_edit.h"
#include "platform/core/null.h"
#include "platform/gui/input.h"
#include "platform/core/keys.h"
#include "platform/gui/timer.h"

#include <gtk/gtk.h>

namespace quibo {
namespace {

// Each step must fire WhenUpdate with the field already modified, and then exactly one WhenAction;
// the counters let a test compare actions and updates.
struct UnitEditFixture : ::testing::Test {
  UnitEditFixture() {
    field.WhenUpdate = [this] {
      EXPECT_TRUE(field.IsModified()); // modified, update, action: in that order
      updates++;
    };
    field.WhenAction = [this] {
      // An action must follow its own update, so updates is always one ahead at this point.
      EXPECT_EQ(updates, actions + 1);
      actions++;
    };
  }
  UnitEdit field;
  int actions = 0, updates = 0;
};

TEST_F(UnitEditFixture, ShowsDotsInItsUnitWithoutFiringAnything) {
  // 104 dots is 12.48 pt at 600 dots per inch, which is written to the tenth as 12.5.
  field.SetUnitAndValue(UNIT_POINTS, 104);
  EXPECT_EQ(field.GetText(), "12.5 pt");
  EXPECT_EQ(field.GetData(), Value(104));
  field.SetUnit(UNIT_MM); // the text is not rewritten
  EXPECT_EQ(field.GetText(), "12.5 pt");
  // SetData rewrites the text in the unit now set: 300 dots is half an inch, 12.7 mm.
  field.SetData(Value(300));
  EXPECT_EQ(field.GetText(), "12.7 mm");
  EXPECT_EQ(field.Format(Value(600)), Value(String("25.4 mm")));
  EXPECT_EQ(field.Format(Value()), Value(String()));
  field.SetData(Value(int(Null)));
  EXPECT_EQ(field.GetText(), "");
  EXPECT_TRUE(IsNull(field.GetData()));
  // Setting values from code fires no action and leaves the field unmodified.
  EXPECT_EQ(actions, 0);
  EXPECT_FALSE(field.IsModified());
}

TEST_F(UnitEditFixture, UpDownAndTheWheelStepAsTyping) {
  field.SetUnitAndValue(UNIT_POINTS, 100);
  struct Case {
    dword key;
    bool step;
    const char* text;
  } keys[] = {{K_UP, true, "12.5 pt"},
              {K_DOWN, true, "12 pt"},
              {K_SHIFT | K_UP, false, "12 pt"},
              {K_CTRL | K_DOWN, false, "12 pt"},
              {K_DOWN, true, "11.5 pt"}};
  int steps = 0;
  for (const Case& c : keys) {
    bool used = field.Key(c.key, 1);
    EXPECT_EQ(used, c.step) << c.key;
    steps += c.step;
    EXPECT_EQ(field.GetText(), c.text) << c.key;
    EXPECT_EQ(actions, steps) << c.key;
  }
  EXPECT_TRUE(field.IsModified());
  field.MouseWheel(Point(1, 1), 0, 0); // no delta counts as up
  EXPECT_EQ(field.GetText(), "12 pt");
  field.MouseWheel(Point(1, 1), -120, 0);
  EXPECT_EQ(field.GetText(), "11.5 pt");
  // Both wheel turns are steps of their own, 11.5 to 12 and back to 11.5.
  EXPECT_EQ(actions, steps + 2);
  EXPECT_EQ(updates, actions);
}

TEST_F(UnitEditFixture, NegativesOnlyWhenAllowed) {
  field.SetUnitAndValue(UNIT_POINTS, 0);
  field.Step(-1);
  EXPECT_EQ(field.GetText(), "0 pt");
  // Without AllowNegative, stepping stops at zero and the minus key is filtered out.
  EXPECT_EQ(field.FilterChar('-'), 0);
  field.AllowNegative();
  field.Step(-1);
  EXPECT_EQ(field.GetText(), "-0.5 pt");
  // -0.5 pt is -4.17 dots and is rounded to -4.
  EXPECT_EQ(field.GetData(), Value(-4)); // -4.17 dots
  EXPECT_EQ(field.FilterChar('-'), '-');
  EXPECT_EQ(field.FilterChar('P'), 'p');
}

TEST_F(UnitEditFixture, TypedTextPassesTheFilter) {
  EXPECT_EQ(field.FilterText("-1,2P!"), "12p");
  field.AllowNegative();
  EXPECT_EQ(field.FilterText("-1,2P!"), "-12p");
}

TEST_F(UnitEditFixture, HeldSpinButtonsStepAndAReadOnlyFieldDoesNot) {
  ManualClock clock;
  SetGuiClock(&clock);
  field.SetUnitAndValue(UNIT_POINTS, 100);
  ASSERT_NE(field.GetSpinButton(1), nullptr);
  // Pressing steps once at once; the repeat after the 400 ms hold adds a second step.
  g_signal_emit_by_name(field.GetSpinButton(1), "pressed");
  EXPECT_EQ(field.GetText(), "12.5 pt");
  clock.Advance(400); // held: repeats
  RunDueTimers();
  EXPECT_EQ(field.GetText(), "13 pt");
  g_signal_emit_by_name(field.GetSpinButton(1), "released");
  g_signal_emit_by_name(field.GetSpinButton(-1), "pressed");
  g_signal_emit_by_name(field.GetSpinButton(-1), "released");
  // A press released before the delay steps once, and no repeat fires once the button is up.
  clock.Advance(1000);
  RunDueTimers();
  EXPECT_EQ(field.GetText(), "12.5 pt");
  EXPECT_EQ(actions, 3);
  field.SetReadOnly();
  // Read-only makes the spin buttons' parent insensitive, and Step and the wheel change nothing.
  EXPECT_FALSE(gtk_widget_get_sensitive(gtk_widget_get_parent(field.GetSpinButton(1))));
  field.Step(1);
  field.MouseWheel(Point(1, 1), 120, 0);
  EXPECT_EQ(field.GetText(), "12.5 pt");
  EXPECT_EQ(actions, 3);
  SetGuiClock(nullptr);
}

} // namespace
} // namespace quibo
