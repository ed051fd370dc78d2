// Push controls: tool buttons (alone, as a frame, in front of a drop list's arrow) and the
// data pusher.
#include "platform/gui/widgets/push_ctrls.h"

#include "platform/draw/font.h"
#include "platform/draw/image_draw.h"
#include "platform/gui/widgets/drop_list.h"
#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "platform/gui/widgets/tool_bar.h"
#include "platform/gui/top_window.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

// xdotool's arguments moving the pointer to p, then more.
std::vector<String> MoveTo(Point p, std::vector<String> then) {
  std::vector<String> args = {"mousemove", AsString(p.x), AsString(p.y)};
  args.insert(args.end(), then.begin(), then.end());
  return args;
}

// Real clicks: the buttons in front of a list's arrow and a pusher's frame button run
// their own actions, not the list's push or drop nor the pusher's; a press dragged off a
// button does nothing.
TEST(ToolButton, ClicksOnButtonsInFrontOfAListAndBesideAPusher) {
  TopWindow win;
  DropList list;
  list.Add(1, "one").Add(2, "two");
  std::string log;
  list.WhenPush = [&] { log += "text "; };
  ToolButton& second = list.InsertButton(0);
  ToolButton& first = list.InsertButton(0); // in front of the other
  Image img = CreateImage(Size(16, 16), Color(200, 0, 0));
  first.SetImage(img).Tip("first");
  second.SetImage(img);
  first.WhenAction = [&] { log += "first "; };
  second.WhenAction = [&] { log += "second "; };
  DataPusher pusher;
  ToolButton go;
  go.SetImage(img);
  pusher.AddFrame(go);
  pusher.SetData("a long text that does not fit into the field at all");
  pusher.WhenAction = [&] { log += "pusher "; };
  go.WhenAction = [&] { log += "go "; };
  win.Add(list.LeftPos(10, 200).TopPos(10, 20)); // as low as in a tool bar
  win.Add(pusher.LeftPos(10, 200).TopPos(50, 24));
  win.SetRect(Rect(100, 100, 400, 300));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return go.GetScreenRect().Width() > 0 && list.GetScreenRect().Width() == 200; }));
  ASSERT_EQ(&list.GetButton(0), &first);
  // As GTK placed them: side by side in front of the arrow, inside the list's frame.
  const Rect box = list.GetScreenRect(), a = first.GetScreenRect(), b = second.GetScreenRect();
  EXPECT_EQ(a.right, b.left);
  EXPECT_EQ(b.right, box.left + list.GetArrowRect().left);
  EXPECT_GT(a.left, box.left + list.GetTextRect().left);
  EXPECT_GE(a.top, box.top + 1);
  EXPECT_LE(a.bottom, box.bottom - 1);
  EXPECT_EQ(pusher.GetSize().cx, 200 - go.GetStdSize().cx);

  int drops = 0;
  SetPopUpHook([&](const PopUpCall&) { return ++drops, -1; });
  auto click = [](const Ctrl& c) {
    ASSERT_TRUE(RunXdotool(MoveTo(c.GetScreenRect().CenterPoint(), {"click", "1"})));
    ProcessEvents();
  };
  click(first);
  click(second);
  click(go);
  click(pusher);
  ASSERT_TRUE(RunXdotool(MoveTo(list.GetScreenView().TopLeft() + Point(10, 10), {"click", "1"})));
  ProcessEvents();
  EXPECT_EQ(log, "first second go pusher text ");
  EXPECT_EQ(drops, 0);

  // Pressed on a button, released away from it: nothing.
  log.clear();
  const Point from = first.GetScreenRect().CenterPoint(), away = from + Point(0, 60);
  ASSERT_TRUE(RunXdotoolSteps({{MoveTo(from, {"mousedown", "1"}), nullptr},
                               {{"mousemove", AsString(away.x), AsString(away.y)}, nullptr},
                               {{"mouseup", "1"}, nullptr}}));
  ProcessEvents();
  EXPECT_EQ(log, "");
  SetPopUpHook(nullptr);
  win.Close();
}

// Gestures on a plain and a repeating button, on the manual clock: the runs after each step.
// Steps: down / up (at the button), away / back (pointer moves), upaway (released away),
// +N (N ms pass), off (disabled), cancel (the mouse mode ends).
TEST(ToolButton, RepeatsWhileHeldOverIt) {
  struct Case {
    bool repeat;
    std::vector<std::string> steps;
    std::vector<int> runs;
  } cases[] = {
      {false, {"down", "+500", "up"}, {0, 0, 1}},
      {true, {"down", "+399", "+1", "+100", "up", "+500"}, {1, 1, 2, 3, 3, 3}},
      {true, {"down", "+400", "away", "+100", "+100", "back", "+100", "up"}, {1, 2, 2, 2, 2, 2, 3, 3}},
      {true, {"down", "+400", "off", "+100", "+100", "up"}, {1, 2, 2, 2, 2, 2}},
      {true, {"down", "upaway", "+500"}, {1, 1, 1}},
      {true, {"down", "cancel", "+500"}, {1, 1, 1}},
      {false, {"down", "away", "upaway"}, {0, 0, 0}},
  };
  ManualClock clock;
  SetGuiClock(&clock);
  const Point at(5, 5), away(50, 50);
  for (const Case& c : cases) {
    ToolButton b;
    b.SetOffscreenSize(Size(20, 20));
    b.Repeat(c.repeat);
    int runs = 0;
    b.WhenAction = [&] { ++runs; };
    std::vector<int> seen;
    for (const std::string& step : c.steps) {
      if (step == "down")
        InputMousePress(b, 1, at, 0, 1000);
      else if (step == "up")
        InputMouseRelease(b, 1, at, 0);
      else if (step == "upaway")
        InputMouseRelease(b, 1, away, 0);
      else if (step == "away")
        InputMouseMove(b, away, 0);
      else if (step == "back")
        InputMouseMove(b, at, 0);
      else if (step == "off")
        b.Disable();
      else if (step == "cancel")
        b.CancelMode();
      else {
        clock.Advance(std::stoi(step.substr(1)));
        RunDueTimers();
      }
      seen.push_back(runs);
    }
    EXPECT_EQ(seen, c.runs) << (c.repeat ? "repeat:" : "plain:") << ::testing::PrintToString(c.steps);
  }
  SetGuiClock(nullptr);
}

// A checked button looks pushed in (as one held down), unchecked it is flat again.
TEST(ToolButton, ACheckedButtonLooksPushedIn) {
  ToolButton b;
  b.SetOffscreenSize(Size(20, 20));
  b.SetImage(CreateImage(Size(8, 8), Color(200, 0, 0)));
  auto paint = [&] {
    ImageDraw w(b.GetSize());
    b.PaintView(w);
    return Image(w);
  };
  const Image flat = paint();
  b.Check(true);
  EXPECT_TRUE(b.IsChecked());
  const Image checked = paint();
  b.Check(false);
  InputMouseMove(b, Point(1, 1), 0);
  InputMousePress(b, 1, Point(1, 1), 0, 1000); // held down
  const Image held = paint();
  InputMouseRelease(b, 1, Point(1, 1), 0);
  InputMouseLeave(b);
  const Image after = paint();
  const Point face(2, 2), image_corner(6, 6);
  EXPECT_NE(checked.GetPixel(face.x, face.y), flat.GetPixel(face.x, face.y));
  EXPECT_EQ(checked.GetPixel(face.x, face.y), held.GetPixel(face.x, face.y));
  EXPECT_EQ(flat.GetPixel(image_corner.x, image_corner.y), ToRGBA(Color(200, 0, 0)));
  EXPECT_NE(checked.GetPixel(image_corner.x, image_corner.y), ToRGBA(Color(200, 0, 0))); // moved in
  EXPECT_EQ(after.GetPixel(face.x, face.y), flat.GetPixel(face.x, face.y));
}

TEST(DataPusher, ShowsItsValueCutWithAnEllipsisAndPushesByKeyAndClick) {
  const Font font = StandardFont();
  const String text = "http://example.org/a/rather/long/address";
  const int full = font.GetTextWidth(text);
  EXPECT_EQ(EllipsisText(text, font, full), text);
  for (int width : {full - 1, full / 2, 3}) {
    const String cut = EllipsisText(text, font, width);
    EXPECT_LE(font.GetTextWidth(cut), std::max(width, font.GetWidth(U'\u2026'))) << width;
    EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026") << width;
    EXPECT_EQ(text.substr(0, cut.size() - 3), cut.substr(0, cut.size() - 3)) << width;
  }

  DataPusher p;
  p.SetOffscreenSize(Size(100, 20));
  int pushes = 0;
  p.WhenAction = [&] { ++pushes; };
  p.SetData(Value(WString(U"entry")));
  EXPECT_EQ(p.GetData(), Value(WString(U"entry")));
  EXPECT_EQ(pushes, 0); // the program's value fires nothing
  EXPECT_TRUE(p.Key(K_SPACE, 1));
  EXPECT_TRUE(p.Key(K_ENTER, 1));
  EXPECT_FALSE(p.Key('a', 1));
  InputMousePress(p, 1, Point(5, 5), 0, 1000);
  InputMouseRelease(p, 1, Point(5, 5), 0);
  EXPECT_EQ(pushes, 3);
  p.Disable();
  p.UserPush();
  EXPECT_EQ(pushes, 3);
}

} // namespace
} // namespace quibo
