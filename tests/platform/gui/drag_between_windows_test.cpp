// A real drag (xdotool under Xvfb) from a painted control in one window of this process to a
// painted control in another: what the target sees and what the source's DoDragAndDrop answers.
#include "platform/gui/gui_start.h"
#include "platform/gui/top_window.h"
#include "tests/platform/gui/uri_list_source.h"
#include "tests/platform/gui/xdotool.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace quibo {
namespace {

// Starts a drag of its text once the pointer moved past the threshold; keeps the answer.
class DragSource : public Ctrl {
 public:
  int answer = -1;
  int drags = 0;
  void LeftDrag(Point, dword) override {
    ++drags;
    answer = DoDragAndDrop("text", Image(), DND_COPY | DND_MOVE);
  }
  String GetSelectionData(const String& format) const override {
    return format == "text" ? String("dragged words") : String();
  }
};

class DropTarget : public Ctrl {
 public:
  enum Mode { kRefuse, kTakeMove, kSetCopy };
  Mode mode = kTakeMove;
  String dropped;
  int drop_action = DND_NONE;
  void DragAndDrop(Point, PasteClip& clip) override {
    if (mode == kRefuse || !clip.AcceptText() || !clip.IsPaste())
      return;
    dropped = clip.GetText();
    drop_action = clip.GetAction();
    if (mode == kSetCopy) // moved by the target itself: the source must not remove it
      clip.SetAction(DND_COPY);
  }
};

TEST(DragBetweenWindows, TheSourceSeesWhatTheTargetInTheOtherWindowDid) {
  TopWindow from_win, to_win;
  DragSource source;
  DropTarget target;
  from_win.Add(source.SizePos());
  to_win.Add(target.SizePos());
  from_win.SetRect(Rect(40, 40, 340, 240));
  to_win.SetRect(Rect(420, 40, 720, 240));
  from_win.Open();
  to_win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return gtk_widget_get_mapped(GTK_WIDGET(from_win.GetGtkWindow())) &&
           gtk_widget_get_mapped(GTK_WIDGET(to_win.GetGtkWindow())) && target.GetScreenRect().Width() > 0;
  }));
  struct Case {
    DropTarget::Mode mode;
    bool ctrl;
    int drop_action; // what the target sees
    int answer;      // what the source gets back
  } cases[] = {
      {DropTarget::kTakeMove, false, DND_MOVE, DND_MOVE},
      {DropTarget::kSetCopy, false, DND_MOVE, DND_COPY},
      {DropTarget::kTakeMove, true, DND_COPY, DND_COPY},
      {DropTarget::kRefuse, false, DND_NONE, DND_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << (c.ctrl ? " with Ctrl" : ""));
    target.mode = c.mode;
    target.dropped.clear();
    target.drop_action = DND_NONE;
    source.answer = -1;
    const int drags = source.drags;
    std::vector<String> drag = XdotoolDrag(Point(120, 120), Point(560, 140));
    if (c.ctrl) {
      drag.insert(drag.begin(), {"keydown", "ctrl"});
      drag.insert(drag.end(), {"keyup", "ctrl"});
    }
    ASSERT_TRUE(RunXdotool(drag));
    ASSERT_TRUE(ProcessEventsUntil([&] { return source.answer >= 0; }));
    EXPECT_EQ(source.drags, drags + 1);
    EXPECT_EQ(target.dropped, c.mode == DropTarget::kRefuse ? "" : "dragged words");
    EXPECT_EQ(target.drop_action, c.drop_action); // a plain drag within this process moves
    EXPECT_EQ(source.answer, c.answer);
  }
  from_win.Close();
  to_win.Close();
}

// Another program's text offered only as text/plain, or only as STRING (Latin-1), arrives
// as UTF-8.
TEST(DragBetweenWindows, TextOfferedOnlyAsPlainTextOrLatin1Arrives) {
  TopWindow win;
  DropTarget target;
  win.Add(target.SizePos());
  win.SetRect(Rect(40, 40, 340, 240));
  win.Open();
  struct Case {
    const char* target;
    const char* data;
    const char* text;
  } cases[] = {
      {"text/plain", "plain words", "plain words"},
      {"STRING", "caf\xE9", "caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    target.dropped.clear();
    UriListSource source(Point(600, 100), c.data, c.target);
    ASSERT_TRUE(ProcessEventsUntil([&] {
      return gtk_widget_get_mapped(GTK_WIDGET(win.GetGtkWindow())) && gtk_widget_get_mapped(source.window);
    }));
    ASSERT_TRUE(RunXdotool(XdotoolDrag(Point(640, 140), Point(200, 150))));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !target.dropped.empty(); }));
    EXPECT_EQ(target.dropped, c.text);
  }
  win.Close();
}

} // namespace
} // namespace quibo
