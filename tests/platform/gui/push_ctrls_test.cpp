// Push controls: tool buttons (alone, as a frame, in front of a drop list's arrow) and the
// data pusher.
#include "platform/gui/push_ctrls.h"

#include "platform/draw/font.h"
#include "platform/gui/drop_list.h"
#include "platform/gui/input.h"
#include "platform/gui/test_hooks.h"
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
    ASSERT_TRUE(RunXdotool(MoveTo(c.GetScreenRect().CenterPoint(), {"click", "1", "sleep", "0.3"})));
    ProcessEvents();
  };
  click(first);
  click(second);
  click(go);
  click(pusher);
  ASSERT_TRUE(
      RunXdotool(MoveTo(list.GetScreenView().TopLeft() + Point(10, 10), {"click", "1", "sleep", "0.3"})));
  ProcessEvents();
  EXPECT_EQ(log, "first second go pusher text ");
  EXPECT_EQ(drops, 0);

  // Pressed on a button, released away from it: nothing.
  log.clear();
  const Point from = first.GetScreenRect().CenterPoint(), away = from + Point(0, 60);
  ASSERT_TRUE(RunXdotool(MoveTo(from, {"mousedown", "1", "sleep", "0.2", "mousemove", AsString(away.x),
                                       AsString(away.y), "sleep", "0.2", "mouseup", "1", "sleep", "0.3"})));
  ProcessEvents();
  EXPECT_EQ(log, "");
  SetPopUpHook(nullptr);
  win.Close();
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
