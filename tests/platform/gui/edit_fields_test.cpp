// Edit fields: the typing filter, number fields with spin buttons and their acceptance.
#include "platform/gui/test_hooks.h"
#include "platform/gui/timer.h"
#include "platform/gui/widgets.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace quibo {
namespace {

int LowerNoComma(int ch) {
  if (ch == ',')
    return 0;
  return ch >= 'A' && ch <= 'Z' ? ch + 32 : ch;
}

TEST(EditFieldFilter, AppliesToTypingAndToPastedText) {
  EditField f;
  f.SetFilter(LowerNoComma);
  int actions = 0;
  f.WhenAction = [&] { ++actions; };
  f.UserInput("AbC,d");
  EXPECT_EQ(f.GetText(), "abcd");
  EXPECT_EQ(actions, 1);
  gint pos = 4; // a paste goes through the same insertion
  gtk_editable_insert_text(GTK_EDITABLE(f.GetEntry()), "X,Y", 3, &pos);
  EXPECT_EQ(f.GetText(), "abcdxy");
  f.SetData("Program,Set"); // the program's text is not filtered
  EXPECT_EQ(f.GetText(), "Program,Set");
}

TEST(EditDoubleField, ShowsAnyProgramValueButRefusesTheUsersOutOfRange) {
  std::vector<String> messages;
  SetPromptHook([&](const PromptCall&) {
    messages.push_back("refused");
    return 1;
  });
  EditDouble height;
  height.MinMax(1, 72).NotNull();
  height.SetData(96.0);
  EXPECT_EQ(height.GetData(), Value(96.0));
  EXPECT_TRUE(height.Accept()); // set by the program: stands
  height.UserInput("73");
  EXPECT_FALSE(height.Accept());
  height.UserInput("");
  EXPECT_FALSE(height.Accept()); // NotNull
  height.UserInput("12.5");
  EXPECT_TRUE(height.Accept());
  EXPECT_EQ(height.GetData(), Value(12.5));
  EXPECT_EQ(height.Format(Value(10.0)), Value(String("10.0")));
  SetPromptHook(nullptr);
  EXPECT_EQ(messages.size(), 2u);
}

TEST(EditDoubleField, HeldSpinButtonsStepOnTheGuiClock) {
  ManualClock clock;
  SetGuiClock(&clock);
  EditDouble d;
  d.MinMax(0, 10).SetStep(1).WithSpin();
  d.SetData(2.0);
  int actions = 0;
  d.WhenAction = [&] { ++actions; };
  GtkWidget* up = d.GetSpinButton(1);
  ASSERT_NE(up, nullptr);
  g_signal_emit_by_name(up, "pressed");
  EXPECT_EQ(d.GetData(), Value(3.0));
  for (int ms : {400, 100, 100}) {
    clock.Advance(ms);
    RunDueTimers();
  }
  EXPECT_EQ(d.GetData(), Value(6.0));
  g_signal_emit_by_name(up, "released");
  clock.Advance(1000);
  RunDueTimers();
  EXPECT_EQ(d.GetData(), Value(6.0));
  EXPECT_EQ(actions, 4);
  EXPECT_TRUE(d.IsModified());
  d.SetData(9.5);
  g_signal_emit_by_name(d.GetSpinButton(1), "pressed"); // clamped to the maximum
  g_signal_emit_by_name(d.GetSpinButton(1), "released");
  EXPECT_EQ(d.GetData(), Value(10.0));
  SetGuiClock(nullptr);
}

} // namespace
} // namespace quibo
