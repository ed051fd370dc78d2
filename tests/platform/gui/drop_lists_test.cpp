// The painted drop-down controls: DropList, PopUpTable and LNGCtrl over the shared pop-up
// list, answered by the pop-up hook; one real list driven by keys and a click outside.
#include "platform/core/language.h"
#include "platform/draw/image_draw.h"
#include "platform/gui/widgets/drop_list.h"
#include "platform/gui/widgets/lng_ctrl.h"
#include "platform/gui/widgets/popup_table.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"
#include "tests/platform/gui/shown_menu.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

// Installs a pop-up hook for its lifetime that records each call's rows and answers with answer.
// The default answer of -1 is a dismissal. The destructor removes the hook.
struct PopUpAnswer {
  std::vector<std::vector<String>> seen;
  int answer = -1;
  PopUpAnswer() {
    SetPopUpHook([this](const PopUpCall& c) {
      seen.push_back(c.rows);
      return answer;
    });
  }
  ~PopUpAnswer() { SetPopUpHook(nullptr); }
};

// Paints a value as a bar as wide as its number, and counts its paints.
struct BarDisplay : Display {
  mutable int paints = 0;
  // Fills r with paper, then, for a non-null value, draws a black bar from the left edge as many
  // pixels wide as the value's integer.
  void Paint(Draw& w, const Rect& r, const Value& q, Color, Color paper, dword) const override {
    ++paints;
    w.DrawRect(r, paper);
    if (!IsNull(q))
      w.DrawRect(r.left, r.top, q.GetInt(), r.Height(), Black());
  }
};

// Paints c's view into an image of its size, so two paints can be compared pixel for pixel.
Image PaintOf(Ctrl& c) {
  ImageDraw w(c.GetSize());
  c.PaintView(w);
  return w.GetImage();
}

TEST(DropList, ValuesChoicesAndTheChangeSequence) {
  DropList zoom;
  zoom.SetOffscreenSize(Size(120, 22));
  zoom.Add(50, "50 %").Add(100, "100 %");
  std::vector<String> log;
  zoom.WhenUpdate = [&] { log.push_back("update" + String(zoom.IsModified() ? "+modified" : "")); };
  zoom.WhenAction = [&] { log.push_back("action " + zoom.GetData().ToString()); };
  zoom.SetData(Value());
  Image blank = PaintOf(zoom);
  // A value with no matching entry is still kept as the data, with index -1, and paints the same
  // as Null.
  zoom.SetData(94); // kept without entry, shown blank
  EXPECT_EQ(zoom.GetIndex(), -1);
  EXPECT_EQ(zoom.GetData(), Value(94));
  EXPECT_EQ(PaintOf(zoom), blank);
  zoom.SetData(100);
  EXPECT_NE(PaintOf(zoom), blank);
  // Neither SetData call fires WhenUpdate or WhenAction.
  EXPECT_TRUE(log.empty()); // the program's sets fire nothing

  PopUpAnswer pop;
  pop.answer = 0;
  zoom.Drop();
  EXPECT_EQ(pop.seen, (std::vector<std::vector<String>>{{"50 %", "100 %"}}));
  EXPECT_EQ(zoom.GetData(), Value(50));
  // Choosing row 0 through the hook sets 50 as user input: WhenUpdate fires with the modified flag
  // already set, then WhenAction.
  EXPECT_EQ(log, (std::vector<String>{"update+modified", "action 50"}));
  pop.answer = -1; // dismissed: nothing changes
  zoom.Drop();
  EXPECT_EQ(zoom.GetData(), Value(50));
  EXPECT_TRUE(zoom.Key(K_DOWN, 1));
  EXPECT_EQ(zoom.GetData(), Value(100));
  // K_DOWN moves to the next entry, 100, as user input and adds one more update and action; that
  // makes four log lines, none of them from the dismissed Drop.
  EXPECT_EQ(log.size(), 4u);
}

TEST(DropList, PushOnTheTextAreaOnlyAndRowsThroughTheirDisplay) {
  DropList list;
  list.SetOffscreenSize(Size(150, 22));
  BarDisplay rows;
  list.SetDisplay(rows);
  list.Add(1, Value(30)).Add(2, Value(60));
  int pushes = 0;
  list.WhenPush = [&] { ++pushes; };
  PopUpAnswer pop;
  list.LeftDown(Point(10, 10), 0);
  EXPECT_EQ(pushes, 1);
  // A press on the text area fires WhenPush and opens no pop-up; only a press on the arrow
  // rectangle drops the list.
  EXPECT_TRUE(pop.seen.empty());
  list.LeftDown(list.GetArrowRect().CenterPoint(), 0);
  EXPECT_EQ(pushes, 1);
  EXPECT_EQ(pop.seen.size(), 1u);
  list.SetData(2);
  rows.paints = 0;
  Image img = PaintOf(list);
  EXPECT_EQ(rows.paints, 1); // the closed box paints through the rows' display
  // With data 2, the closed box draws value 60 as a 60-pixel bar, and the pixel 50 pixels past x 3
  // falls inside it and is black.
  EXPECT_EQ(img.GetPixel(3 + 50, 11), ToRGBA(Black()));
}

// The real pop-up: keys choose, a click outside dismisses.
TEST(DropList, RealPopUpTakesKeysAndClosesOnAClickOutside) {
  TopWindow win;
  DropList list;
  BarDisplay rows;
  list.SetDisplay(rows);
  list.Add(1, Value(20)).Add(2, Value(40)).Add(3, Value(60));
  list.SetData(1);
  win.Add(list.LeftPos(10, 150).TopPos(10, 24));
  win.SetRect(Rect(100, 100, 400, 300));
  win.Open();
  // Waits until the list is on screen at its 150-pixel width.
  ASSERT_TRUE(ProcessEventsUntil([&] { return list.GetScreenRect().Width() == 150; }));
  bool ran = false;
  {
    // The pop-up's own loop runs: keys and clicks once it holds the keyboard and pointer.
    test::WhenMenuOpen keys([&](GtkWidget*) {
      // This callback runs once the pop-up is open; xdotool presses Down, then Return, moving the
      // choice from 1 to 2.
      ran = RunXdotoolSteps({{{"key", "Down"}, nullptr}, {{"key", "Return"}, nullptr}});
    });
    list.Drop();
  }
  EXPECT_TRUE(ran);
  EXPECT_EQ(list.GetData(), Value(2));
  // The open pop-up paints its rows through the same display, so more than two paints are counted.
  EXPECT_GT(rows.paints, 2);
  ran = false;
  {
    test::WhenMenuOpen click([&](GtkWidget*) {
      // A click at screen point (700,700), outside the window, closes the pop-up without a choice,
      // so the data stays 2.
      ran = RunXdotool({"mousemove", "700", "700", "click", "1"});
    });
    list.Drop();
  }
  EXPECT_TRUE(ran);
  EXPECT_EQ(list.GetData(), Value(2));
  win.Close();
}

TEST(PopUpTable, ChoiceAndDismissal) {
  PopUpTable t;
  t.Add("Heading 1", 11);
  t.Add("Body", 22);
  Ctrl owner;
  int actions = 0;
  t.WhenAction = [&] { ++actions; };
  PopUpAnswer pop;
  pop.answer = 1;
  t.PopUp(owner);
  // Hook answer 1 puts the cursor on "Body", whose row data is 22, and fires WhenAction once.
  EXPECT_EQ(t.GetCursor(), 1);
  EXPECT_EQ(t.GetRowData(t.GetCursor()), Value(22));
  EXPECT_EQ(actions, 1);
  pop.answer = -1;
  t.PopUp(owner);
  // Dismissal leaves the cursor at -1 and fires no action.
  EXPECT_EQ(t.GetCursor(), -1);
  EXPECT_EQ(actions, 1);
}

TEST(LNGCtrl, TableCodesAndTheUsersChoice) {
  const std::vector<int>& table = GetLanguageTable();
  ASSERT_GT(table.size(), 100u);
  // The table is sorted by the text of each code, not by its number.
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                             [](int a, int b) { return LanguageCodeToText(a) < LanguageCodeToText(b); }));
  EXPECT_NE(std::find(table.begin(), table.end(), LNG_ENGLISH), table.end());

  LNGCtrl lng;
  int actions = 0;
  lng.WhenAction = [&] { ++actions; };
  lng.SetData(LNG_ENGLISH);
  EXPECT_EQ(lng.GetData(), Value(LNG_ENGLISH));
  EXPECT_EQ(lng.GetLanguageList().GetData(), Value("EN"));
  EXPECT_EQ(lng.GetCountryList().GetData(), Value("US"));
  // A code outside the table is still kept as the data, and its country XQ is added to the country
  // list.
  int outside = LanguageCodeFromText("EN-XQ"); // not in the table: still shown and kept
  lng.SetData(outside);
  EXPECT_EQ(lng.GetData(), Value(outside));
  EXPECT_GE(lng.GetCountryList().FindKey("XQ"), 0);
  lng.SetData(0);
  EXPECT_EQ(lng.GetData(), Value(0));
  // None of the program's SetData calls, including 0, fire WhenAction.
  EXPECT_EQ(actions, 0);

  lng.SetData(LanguageCodeFromText("EN-CA"));
  // Picking a language keeps the current country when that pair exists, as FR-CA does; otherwise
  // it takes the language's only country, CZ for CS.
  lng.UserSelectLanguage("FR"); // FR-CA exists: the country stays
  EXPECT_EQ(lng.GetData(), Value(LanguageCodeFromText("FR-CA")));
  lng.UserSelectLanguage("CS"); // only CZ
  EXPECT_EQ(lng.GetData(), Value(LanguageCodeFromText("CS-CZ")));
  lng.UserSelectLanguage("DE");
  lng.UserSelectCountry("CH");
  EXPECT_EQ(lng.GetData(), Value(LanguageCodeFromText("DE-CH")));
  // Each of the four user picks fires one action and marks the control modified.
  EXPECT_EQ(actions, 4);
  EXPECT_TRUE(lng.IsModified());
}

} // namespace
} // namespace quibo
