// Edit fields: the typing filter, number fields with spin buttons and their acceptance.
#include "platform/core/keys.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "tests/platform/gui/key_sender.h"
#include "tests/platform/gui/recording_ctrl.h"
#include "tests/platform/gui/xdotool.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <clocale>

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

TEST(EditDoubleField, ReadsTheWholeTextWithEitherSeparatorInAnyLocale) {
  struct Case {
    const char* text;
    Value value;
  } cases[] = {{"12,5", Value(12.5)}, {" 3.25 ", Value(3.25)}, {"-4", Value(-4.0)},
               {"1-2", Value()},      {".", Value()},          {"", Value()}};
  // A decimal-comma locale, as GTK's start sets from the user's, when one is installed.
  String saved = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name))
      break;
  EditDouble d;
  for (const Case& c : cases) {
    d.UserInput(c.text);
    EXPECT_EQ(d.GetData(), c.value) << c.text;
  }
  d.SetData(2.5);
  EXPECT_EQ(d.GetText(), "2.5");
  std::setlocale(LC_NUMERIC, saved.c_str());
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

TEST(EditIntField, TypingTakesDigitsAndAMinusOnlyForANegativeRange) {
  struct Case {
    int min;
    const char* typed;
    const char* shown;
    Value value;
  } cases[] = {
      {0, "a-1b2", "12", Value(12)},
      {-5, "a-1b2", "-12", Value(-12)},
      {-5, "1-2", "1-2", Value()},                // not a number
      {0, "99999999999", "99999999999", Value()}, // beyond the int range
      {0, "", "", Value()},
  };
  for (const Case& c : cases) {
    EditInt n;
    n.MinMax(c.min, 100);
    n.UserInput(c.typed);
    EXPECT_EQ(n.GetText(), c.shown) << c.typed;
    EXPECT_EQ(n.GetData(), c.value) << c.typed;
  }
  EditInt n;
  n.MinMax(0, 100);
  gint pos = 0; // a paste passes the filter too
  gtk_editable_insert_text(GTK_EDITABLE(n.GetEntry()), "4x-2", 4, &pos);
  EXPECT_EQ(n.GetData(), Value(42));
}

TEST(EditIntField, SpinButtonsStepByOneWithinTheRange) {
  ManualClock clock;
  SetGuiClock(&clock);
  EditInt n;
  EXPECT_EQ(n.GetSpinButton(1), nullptr);
  n.MinMax(1, 20).NotNull().WithSpin();
  n.SetData(18);
  int actions = 0;
  n.WhenAction = [&] { ++actions; };
  g_signal_emit_by_name(n.GetSpinButton(1), "pressed");
  EXPECT_EQ(n.GetData(), Value(19));
  for (int ms : {400, 100, 100}) { // held at the maximum: no further change
    clock.Advance(ms);
    RunDueTimers();
  }
  g_signal_emit_by_name(n.GetSpinButton(1), "released");
  EXPECT_EQ(n.GetData(), Value(20));
  EXPECT_EQ(actions, 2);
  struct Case {
    Value start;
    int direction;
    Value result;
  } steps[] = {
      {Value(), 1, Value(1)},      // empty: 0, taken into the range
      {Value(500), -1, Value(20)}, // a program value outside the range comes back into it
      {Value(5), -1, Value(4)},
      {Value(1), -1, Value(1)},
  };
  for (const Case& c : steps) {
    n.SetData(c.start);
    n.UserStep(c.direction);
    EXPECT_EQ(n.GetData(), c.result) << AsString(c.start);
  }
  EXPECT_TRUE(n.Accept());
  n.WithSpin(false);
  EXPECT_EQ(n.GetSpinButton(1), nullptr);
  SetGuiClock(nullptr);
}

// The wheel and Up/Down reach a spin field through the real event path: xdotool's wheel
// clicks over the field and keys sent through GDK.
TEST(SpinFields, TheWheelAndUpDownStepThem) {
  TopWindow win;
  EditInt count;
  EditDouble percent;
  EditField plain;
  count.MinMax(0, 50).WithSpin();
  percent.SetStep(5).WithSpin();
  win.Add(count.LeftPos(10, 120).TopPos(10, 30));
  win.Add(percent.LeftPos(10, 120).TopPos(50, 30));
  win.Add(plain.LeftPos(10, 120).TopPos(90, 30));
  win.SetRect(Rect(60, 60, 260, 200));
  count.SetData(10);
  percent.SetData(50.0);
  plain.SetData("text");
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return gtk_widget_get_mapped(GTK_WIDGET(win.GetGtkWindow())) && plain.GetScreenRect().Height() > 0;
  }));
  // The buttons fit beside the entry: a spin field is no taller than a plain one.
  EXPECT_EQ(count.GetScreenRect().Height(), plain.GetScreenRect().Height());
  // Wheel clicks over the entry, or over the spin buttons at the right edge.
  auto wheel = [](const Ctrl& c, const char* button, int times, bool over_buttons = false) {
    Rect r = c.GetScreenRect();
    int x = over_buttons ? r.right - 4 : r.left + r.Width() / 3;
    // Each click handled before the next, as a hand turns the wheel.
    std::vector<XdotoolStep> steps = {
        {{"mousemove", AsString(x), AsString(r.top + r.Height() / 2)}, nullptr}};
    for (int i = 0; i < times; ++i)
      steps.push_back({{"click", button}, nullptr});
    return RunXdotoolSteps(steps);
  };
  ASSERT_TRUE(wheel(count, "4", 3)); // button 4: up
  EXPECT_EQ(count.GetData(), Value(13));
  ASSERT_TRUE(wheel(percent, "5", 1)); // button 5: down
  ASSERT_TRUE(wheel(percent, "5", 1, true));
  EXPECT_EQ(percent.GetData(), Value(40.0));
  ASSERT_TRUE(wheel(plain, "4", 1));
  EXPECT_EQ(plain.GetData(), Value("text"));
  // SetFocus puts the focus in the entry beside the buttons (not the first field, which
  // GTK focuses by itself).
  percent.SetFocus();
  ProcessEvents();
  EXPECT_EQ(gtk_window_get_focus(win.GetGtkWindow()), percent.GetEntry());
  ASSERT_TRUE(SendKey(win, GDK_KEY_Down));
  ASSERT_TRUE(SendKey(win, GDK_KEY_Down));
  EXPECT_EQ(percent.GetData(), Value(30.0));
  count.SetFocus();
  ProcessEvents();
  ASSERT_TRUE(SendKey(win, GDK_KEY_Up));
  EXPECT_EQ(count.GetData(), Value(14));
  EXPECT_TRUE(count.IsModified());
  win.Close();
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

// A field that applies what is typed only when the user commits it: keys change the text
// and mark it modified, Enter or leaving the field fires the action once.
TEST(EditFieldCommit, TypingFiresTheActionOnlyOnEnterOrWhenLeft) {
  TopWindow win;
  EditField f, other;
  win.Add(f.LeftPos(0, 100).TopPos(0, 24));
  win.Add(other.LeftPos(0, 100).TopPos(30, 24));
  win.SetViewSize(Size(120, 60));
  f.ActionOnCommit();
  int actions = 0, updates = 0;
  f.WhenAction = [&] { ++actions; };
  f.WhenUpdate = [&] { ++updates; };
  win.Open();
  f.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return f.HasFocus(); }));
  for (guint key : {GDK_KEY_1, GDK_KEY_4})
    ASSERT_TRUE(SendKey(win, key));
  EXPECT_EQ(f.GetText(), "14");
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(f.IsModified());
  ASSERT_TRUE(SendKey(win, GDK_KEY_Return));
  EXPECT_EQ(actions, 1);
  ASSERT_TRUE(SendKey(win, GDK_KEY_Return)); // nothing new to commit
  EXPECT_EQ(actions, 1);
  ASSERT_TRUE(SendKey(win, GDK_KEY_2));
  other.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return other.HasFocus(); }));
  EXPECT_EQ(actions, 2);
  // A value the program sets is no typing: leaving commits nothing.
  f.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return f.HasFocus(); }));
  f.SetData("7");
  other.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return other.HasFocus(); }));
  EXPECT_EQ(actions, 2);
  win.Close();
}

// A tool-bar field that takes no focus (the font height) is no stop of Tab or Shift+Tab: a
// view that leaves Shift+Tab unused keeps the focus, and the next typed words stay in it
// instead of going into the field. A click still puts the focus in the field.
TEST(EditFieldFocus, AFieldThatTakesNoFocusIsNoTabStop) {
  TopWindow win;
  EditField field;
  RecordingCtrl view;
  field.NoWantFocus();
  view.WantFocus();
  win.Add(field.LeftPos(4, 100).TopPos(4, 24));
  win.Add(view.LeftPos(4, 200).TopPos(40, 100));
  win.SetRect(Rect(60, 60, 280, 220));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return gtk_widget_get_mapped(GTK_WIDGET(win.GetGtkWindow())) && gtk_widget_get_realized(view.GetArea());
  }));
  const Rect r = view.GetScreenRect(); // without a window manager the keys go where the pointer is
  const Rect f = field.GetScreenRect();
  for (const char* key : {"shift+Tab", "Tab"}) {
    SCOPED_TRACE(key);
    view.SetFocus();
    view.log.clear();
    ASSERT_TRUE(RunXdotoolSteps({
        {{"mousemove", AsString(r.left + 5), AsString(r.top + 5)},
         [&] { return gtk_window_is_active(win.GetGtkWindow()) && view.HasFocus(); }},
        {{"key", key}, [&] { return !view.Only("Key").empty(); }},
    }));
    SettleEvents();
    EXPECT_TRUE(view.HasFocus());
    EXPECT_FALSE(field.HasFocus());
  }
  ASSERT_TRUE(RunXdotoolSteps({{{"mousemove", AsString(f.left + 5), AsString(f.top + 5)}, nullptr},
                               {{"click", "1"}, [&] { return field.HasFocus(); }}}));
  win.Close();
}

} // namespace
} // namespace quibo
