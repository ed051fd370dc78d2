/*
 * Tests Ctrl services over GTK-backed controls. It covers the order of change notifications from
 * UserInput, modified flags found through nested children, the editable state reaching the GTK
 * entry, and screen rectangles of offscreen controls. It also checks left-button state, refresh
 * recording, and which input-method characters are delivered as typed keys.
 */
#include "platform/gui/ctrl.h"

#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace quibo {
namespace {

// A field that writes down the change sequence of user input.
class LoggingField : public EditField {
 public:
  // Each notification appends its own tag, so the vector records the order in which they fired.
  std::vector<String> log;
  LoggingField() {
    WhenUpdate = [this] { log.push_back("WhenUpdate"); };
    WhenAction = [this] { log.push_back("action"); };
  }
  // Records whether the modified flag is already set when Updated runs.
  void Updated() override { log.push_back(IsModified() ? "updated(modified)" : "updated"); }
};

TEST(CtrlServices, UserInputFiresModifiedThenUpdateThenActionOnce) {
  LoggingField f;
  f.SetData("program");
  // SetData from the program fires none of the notifications and leaves the field unmodified.
  EXPECT_TRUE(f.log.empty());
  EXPECT_FALSE(f.IsModified());
  f.UserInput("typed");
  // One user input gives Updated with the flag already set, then WhenUpdate, then WhenAction, each
  // exactly once.
  EXPECT_EQ(f.log, (std::vector<String>{"updated(modified)", "WhenUpdate", "action"}));
}

TEST(CtrlServices, ModifiedDeepLooksIntoChildrenAndFrames) {
  Ctrl panel, inner;
  EditField field;
  panel.Add(inner);
  inner.Add(field);
  EXPECT_FALSE(panel.IsModifiedDeep());
  field.SetModify();
  // The flag sits on the nested field only; IsModifiedDeep looks through panel and inner to find
  // it, and ClearModifyDeep clears it on the way down.
  EXPECT_FALSE(panel.IsModified());
  EXPECT_TRUE(panel.IsModifiedDeep());
  panel.ClearModifyDeep();
  EXPECT_FALSE(field.IsModified());
}

TEST(CtrlServices, EditableStateReachesTheEditField) {
  EditField f;
  EXPECT_TRUE(f.IsEditable());
  f.SetReadOnly();
  EXPECT_FALSE(f.IsEditable());
  // The read-only state is checked on the GTK widget itself, not only on the field.
  EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(f.GetWidget())));
  f.SetEditable();
  EXPECT_TRUE(gtk_editable_get_editable(GTK_EDITABLE(f.GetWidget())));
}

TEST(CtrlServices, ScreenRectanglesOfControlsOffTheScreenAddUpTheirPlaces) {
  Ctrl parent, child;
  parent.SetFrame(ViewFrame());
  parent.Add(child.LeftPos(10, 20).TopPos(5, 8));
  parent.SetOffscreenSize(Size(100, 50));
  // ViewFrame takes 2 pixels from each edge, so a 100 x 50 control has its view from (2,2) to
  // (98,48); the child at left 10, top 5 lands at (12,7) on screen.
  EXPECT_EQ(parent.GetScreenView(), Rect(2, 2, 98, 48));
  EXPECT_EQ(child.GetScreenRect(), RectC(12, 7, 20, 8));
}

TEST(CtrlServices, LeftButtonStateFollowsTheInput) {
  Ctrl c;
  EXPECT_FALSE(Ctrl::GetMouseLeft());
  InputMousePress(c, 1, Point(1, 1), 0, 100);
  EXPECT_TRUE(Ctrl::GetMouseLeft());
  InputMouseRelease(c, 1, Point(1, 1), K_MOUSELEFT);
  EXPECT_FALSE(Ctrl::GetMouseLeft());
}

TEST(CtrlServices, RefreshRecorderSeesRectanglesAndWholeViews) {
  Ctrl c;
  c.SetOffscreenSize(Size(40, 30));
  RefreshRecorder rec;
  c.Refresh(RectC(1, 2, 3, 4));
  c.Refresh();
  // An empty rectangle is not recorded, while Refresh with no argument records the whole 40 x 30
  // view.
  c.Refresh(Rect()); // empty: nothing to paint
  EXPECT_EQ(rec.Of(c), (std::vector<Rect>{RectC(1, 2, 3, 4), Rect(0, 0, 40, 30)}));
}

TEST(Keys, ControlCharactersFromTheInputMethodAreNotTyped) {
  struct Case {
    char32_t ch;
    bool typed;
  } cases[] = {{'a', true},   {'\t', true},    {0xE9, true},    {127, false},     {0x85, false},
               {'\r', false}, {0xFDD0, false}, {0xFFFE, false}, {0x1FFFF, false}, {0x1F600, true}};
  for (const Case& k : cases)
    EXPECT_EQ(IsTypedChar(k.ch), k.typed) << std::hex << unsigned(k.ch);
  class Typing : public Ctrl {
   public:
    std::vector<dword> keys;
    bool Key(dword key, int) override {
      keys.push_back(key);
      return true;
    }
  } c;
  // The UTF-8 string holds a, DEL, U+0085 as two bytes, then b; only a and b reach Key.
  InputText(c,
            "a\x7f"
            "\xc2\x85"
            "b");
  EXPECT_EQ(c.keys, (std::vector<dword>{'a', 'b'}));
}

} // namespace
} // namespace quibo
