// The main window's tool bar as a user drives it in a real window: a height typed into the
// height box, and the editor's keys while the tool groups that show them are switched off.
#include "app/main_window.h"
#include "editor/font_heights.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/dialog_hooks.h"
#include "tests/platform/gui/key_sender.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <functional>

namespace quibo {
namespace {

void Settle() { SettleEvents(); }

void OpenWithFocusInText(quibo& win) {
  win.OpenMain();
  win.editor.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return win.editor.HasFocus() && win.editor.GetSize().cx > 0; }));
  SettleEvents();
}

String Plain(const quibo& win) { return ToUtf8(win.editor.Get().GetPlainText()); }

TEST(ToolBarX11, AHeightTypedIntoTheBoxAppliesOnEnterAndLeavesTheTextAlone) {
  gchar* xdotool = g_find_program_in_path("xdotool");
  g_free(xdotool);
  if (!xdotool)
    GTEST_SKIP() << "xdotool is not installed";
  quibo win;
  win.editor.SetQTF("[ alpha beta gamma]");
  OpenWithFocusInText(win);
  win.editor.Select(6, 4); // "beta"
  const Rect box = win.editor.Tools().HeightBox().GetScreenRect();
  ASSERT_FALSE(box.IsEmpty());
  const Point p = box.CenterPoint();
  ASSERT_TRUE(RunXdotool({"mousemove", AsString(p.x), AsString(p.y), "click", "1"}));
  ASSERT_TRUE(ProcessEventsUntil([&] { return win.editor.Tools().HeightBox().HasFocus(); }));
  // Select what the box shows, so the digits replace it.
  ASSERT_TRUE(SendKey(win, GDK_KEY_a, GDK_CONTROL_MASK));
  Settle();
  for (guint key : {GDK_KEY_1, GDK_KEY_4}) {
    ASSERT_TRUE(SendKey(win, key));
    Settle();
    EXPECT_TRUE(win.editor.Tools().HeightBox().HasFocus()) << "the box keeps the focus while typing";
    EXPECT_EQ(Plain(win), "alpha beta gamma");
  }
  EXPECT_EQ(win.editor.Tools().HeightBox().GetText(), "14");
  EXPECT_NE(win.editor.Get().GetRichPos(7).format.GetHeight(), PointsToDots(14)) << "applied before Enter";
  ASSERT_TRUE(SendKey(win, GDK_KEY_Return));
  Settle();
  EXPECT_EQ(Plain(win), "alpha beta gamma");
  for (int pos : {6, 9})
    EXPECT_EQ(win.editor.Get().GetRichPos(pos).format.GetHeight(), PointsToDots(14)) << pos;
  EXPECT_NE(win.editor.Get().GetRichPos(0).format.GetHeight(), PointsToDots(14));
  EXPECT_TRUE(win.editor.HasFocus()) << "Enter gives the focus back to the text";
  // Typed, then the box left for the text: the height applies there too.
  win.editor.Select(0, 5); // "alpha"
  win.editor.Tools().HeightBox().SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return win.editor.Tools().HeightBox().HasFocus(); }));
  ASSERT_TRUE(SendKey(win, GDK_KEY_a, GDK_CONTROL_MASK));
  for (guint key : {GDK_KEY_2, GDK_KEY_0})
    ASSERT_TRUE(SendKey(win, key));
  Settle();
  win.editor.SetFocus();
  Settle();
  EXPECT_EQ(win.editor.Get().GetRichPos(2).format.GetHeight(), PointsToDots(20));
  EXPECT_EQ(Plain(win), "alpha beta gamma");
  win.Close();
}

// The tool groups decide what the bar shows, not which keys work: with every group off (the
// first start already has find, lists and tables off) the keys still run their commands.
TEST(ToolBarX11, EditorKeysWorkWithTheirToolGroupsSwitchedOff) {
  quibo win;
  for (int quibo::*sw : {&quibo::FILETOOLS, &quibo::SEARCHREPLACE, &quibo::UNDOREDO, &quibo::COPYPASTE,
                         &quibo::FONTTOOLS, &quibo::TEXTCOLOUR, &quibo::TEXTJUSTIFY, &quibo::LISTTOOLS,
                         &quibo::STYLETOOLS, &quibo::IMAGEINSERT, &quibo::TABLETOOLS})
    win.*sw = 0;
  win.SetupToolBar();
  OpenWithFocusInText(win);
  String modal;
  SetModalHook([&](TopWindow& dlg) {
    modal = dlg.GetTitle();
    return IDOK;
  });
  struct Case {
    const char* name;
    guint keyval, state;
    std::function<void()> before;
    std::function<bool()> done;
  } cases[] = {
      {"Ctrl+F finds", GDK_KEY_f, GDK_CONTROL_MASK, [] {},
       [&] { return win.editor.GetFindReplace().window.IsOpen(); }},
      {"Ctrl+B bolds", GDK_KEY_b, GDK_CONTROL_MASK, [&] { win.editor.Select(0, 3); },
       [&] { return win.editor.Get().GetRichPos(1).format.IsBold(); }},
      {"Ctrl+E centres", GDK_KEY_e, GDK_CONTROL_MASK, [] {},
       [&] { return win.editor.Get().GetRichPos(1).format.align == RICH_ALIGN_CENTER; }},
      {"Ctrl+K joins paragraphs", GDK_KEY_k, GDK_CONTROL_MASK, [&] { win.editor.Select(0, 7); },
       [&] { return win.editor.Get().GetPartCount() == 1; }},
      {"Ctrl+F12 inserts a table", GDK_KEY_F12, GDK_CONTROL_MASK, [&] { win.editor.Move(0); },
       [&] { return !modal.empty() && win.editor.Get().GetTableCount() == 1; }},
  };
  for (const Case& c : cases) {
    win.editor.SetQTF("[ one]&[ two]");
    win.editor.SetFocus();
    Settle();
    c.before();
    ASSERT_TRUE(SendKey(win, c.keyval, c.state)) << c.name;
    Settle();
    EXPECT_TRUE(c.done()) << c.name;
    win.editor.GetFindReplace().window.Close();
  }
  SetModalHook(nullptr);
  win.Close();
}

} // namespace
} // namespace quibo
