// Find and replace through the editor: searches as a table of (document, pattern, options)
// -> the matches selected by successive F3 presses; replacing one by one and inside a
// selection, each undone to the start; the histories; the window's modal configuration
// and its place over the view.
#include "editor/core/find_iterator.h"
#include "editor/formatting/find_window_place.h"
#include "editor/rich_edit.h"

#include "formats/qtf_writer.h"
#include "platform/gui/gui_start.h"
#include "platform/core/keys.h"
#include "platform/gui/top_window.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quibo {
namespace {

using test::MakeEditor;

using test::Plain;
using test::Qtf;

void SetFind(RichEdit& e, const char* find, const char* replace = "", bool wholeword = false,
             bool ignorecase = false) {
  e.GetFindReplace().window.find.SetData(String(find));
  e.GetFindReplace().window.replace.SetData(String(replace));
  e.GetFindReplace().window.wholeword.Set(wholeword);
  e.GetFindReplace().window.ignorecase.Set(ignorecase);
}

// The selection after a search as "lo-hi", or "none".
std::string Selected(const RichEdit& e) {
  if (!e.GetFindReplace().IsMatchSelected())
    return "none";
  const int lo = std::min(e.GetCursor(), e.GetAnchor()), hi = std::max(e.GetCursor(), e.GetAnchor());
  return std::to_string(lo) + "-" + std::to_string(hi);
}

std::vector<String> History(const WithDropChoice<EditField>& f) {
  std::vector<String> h;
  for (const Value& v : f.GetList())
    h.push_back(v.ToString());
  return h;
}

struct FindCase {
  const char* fixture;
  const char* pattern;
  bool wholeword, ignorecase;
  std::vector<std::string> presses; // the selection after each F3
};

TEST(FindReplace, SuccessiveSearchesSelectTheMatchesInDocumentOrder) {
  test::MemoryClipboard clip;
  const std::vector<FindCase> cases = {
      {"[ cat catalog cat]", "cat", true, false, {"0-3", "12-15", "none", "0-3"}},
      {"[ tcat]", "cat", true, false, {"none"}},
      {"[ catcat]", "cat", true, false, {"none"}},
      {"[ catcat]", "cat", false, false, {"0-3", "3-6"}},
      {"[ a cat]", "cat", true, false, {"2-5"}},
      {"[ cat{:VALUE:X:}]", "cat", true, false, {"0-3"}}, // a field is no letter
      {"[ cat1]", "cat", true, false, {"0-3"}},           // nor is a digit
      {"[ cat Cat cAt]", "CAT", false, true, {"0-3", "4-7", "8-11", "none"}},
      {"[ cat Cat cAt]", "CAT", false, false, {"none"}},
      {"[ \xc3\xa9lan \xc3\x89LAN]", "\xc3\x89Lan", true, true, {"0-4", "5-9"}},
      {"[ ca[* t] ]", "cat", false, false, {"0-3"}}, // across formatting runs
      {"[ ab]&[ cd]", "bc", false, false, {"none"}}, // never across a paragraph end
      {"{{1:1 xa:: ya}}&[ za]", "a", false, false, {"1-2", "4-5", "7-8", "none", "1-2"}},
      {"[ cat »dog]", "cat", false, false, {"none", "0-3"}}, // after a miss from the top
      {"[ cat]", "", false, false, {"none"}},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " / " + c.pattern);
    auto e = MakeEditor(c.fixture);
    SetFind(*e, c.pattern, "", c.wholeword, c.ignorecase);
    for (const std::string& want : c.presses) {
      e->Key(K_F3, 1);
      EXPECT_EQ(Selected(*e), want);
      if (want == "none") {
        EXPECT_FALSE(e->IsSelection());
      }
    }
    if (!*c.pattern) {
      EXPECT_TRUE(History(e->GetFindReplace().window.find).empty());
    }
    e->GetFindReplace().window.Close();
  }
}

// The walk from the cursor passes parts behind it by their lengths: it must give the same
// positions as a walk over the whole document, tables and nested tables included.
TEST(FindReplace, WalkFromTheCursorKeepsTheDocumentPositions) {
  auto e = MakeEditor("[ a]&{{1:1 xa:: {{1:1 ya:: za}}:: wa}}&[ a]");
  std::vector<int> all;
  for (int p = FindText(e->Get(), e->Get().GetStyles(), U"a", false, false, 0); p >= 0;
       p = FindText(e->Get(), e->Get().GetStyles(), U"a", false, false, p + 1))
    all.push_back(p);
  const WString plain = e->Get().GetPlainText();
  ASSERT_EQ(all.size(), 6u);
  for (int p : all)
    EXPECT_EQ(e->GetCharAt(p), 'a') << p;
  for (int start = 0; start <= e->Get().GetLength(); start++) {
    int want = -1;
    for (int p : all)
      if (p >= start) {
        want = p;
        break;
      }
    EXPECT_EQ(FindText(e->Get(), e->Get().GetStyles(), U"a", false, false, start), want) << start;
  }
}

struct ReplaceCase {
  const char* fixture; // the selection to replace in
  const char* find;
  const char* replace;
  const char* plain;
};

TEST(FindReplace, ReplaceInSelectionIsOneUndoStep) {
  test::MemoryClipboard clip;
  const std::vector<ReplaceCase> cases = {
      {"[ «aXaXaXaX»]", "a", "b", "bXbXbXbX"},
      {"[ «xab»]", "ab", "Z", "xZ"},         // ends exactly at the selection's end
      {"[ «xab xa»b]", "ab", "Z", "xZ xab"}, // reaches beyond it
      {"[ «aaa»]", "a", "aa", "aaaaaa"},     // terminates
      {"[ a«aXa»a]", "a", "", "aXa"},        // to nothing
      {"[ «xyz»]", "a", "b", "xyz"},         // no match
      {"[ «a]&[ ba»a]", "a", "c", "c|bca"},  // over paragraphs
      {"{{1:1:1 a:: a«:: a:: a:: a:: a:: a:: a»:: a}}", "a", "b", "a|b|a|a|b|a|a|b|a"},
      {"{{1:1:1 a:: a:: a«:: a:: {{1:1 a:: a}}:: a:: a:: a»:: a}}", "a", "b", "a|b|b|a|b|b|b|a|b|b"},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto e = MakeEditor(c.fixture);
    const std::string start = Qtf(*e);
    SetFind(*e, c.find, c.replace);
    SetModalHook([](TopWindow&) { return IDOK; });
    e->OpenFindReplace();
    SetModalHook({});
    EXPECT_EQ(Plain(*e), c.plain);
    EXPECT_FALSE(e->IsSelection());
    if (Qtf(*e) != start) {
      e->Undo();
      EXPECT_EQ(Qtf(*e), start);
    }
  }
}

TEST(FindReplace, ReplaceOneByOneTakesTheFormatOfTheMatch) {
  test::MemoryClipboard clip;
  auto e = MakeEditor("[ x [* cat] cat]");
  const std::string start = Qtf(*e);
  SetFind(*e, "cat", "dog");
  e->Replace(); // no current match: nothing
  EXPECT_EQ(Qtf(*e), start);
  e->Key(K_F3, 1);
  EXPECT_EQ(Selected(*e), "2-5");
  e->Replace();
  EXPECT_EQ(Plain(*e), "x dog cat");
  EXPECT_EQ(Selected(*e), "6-9"); // the next match
  EXPECT_TRUE(e->Get().GetRichPos(3).format.IsBold());
  e->Replace();
  EXPECT_EQ(Plain(*e), "x dog dog");
  EXPECT_FALSE(e->Get().GetRichPos(7).format.IsBold());
  EXPECT_FALSE(e->GetFindReplace().IsMatchSelected());
  e->Undo();
  e->Undo();
  EXPECT_EQ(Qtf(*e), start);
  e->GetFindReplace().window.Close();
}

// "Replace all" of the find window needs no selection: every match of the document, those
// before the cursor too, in one undo step; the cursor stays in its paragraph.
TEST(FindReplace, ReplaceAllFromTheWindowNeedsNoSelection) {
  test::MemoryClipboard clip;
  auto e = MakeEditor("[ cat x [* cat]&[ y cat»]");
  const std::string start = Qtf(*e);
  SetFind(*e, "cat", "dog");
  e->OpenFindReplace();
  ASSERT_TRUE(e->GetFindReplace().window.all.IsShown());
  e->GetFindReplace().window.all.WhenAction();
  EXPECT_EQ(Plain(*e), "dog x dog|y dog");
  EXPECT_TRUE(e->Get().GetRichPos(7).format.IsBold()); // each match keeps its format
  EXPECT_EQ(e->GetCursor(), e->GetAnchor());
  EXPECT_EQ(History(e->GetFindReplace().window.find).front(), "cat");
  e->Undo();
  EXPECT_EQ(Qtf(*e), start);
  e->GetFindReplace().window.Close();
}

TEST(FindReplace, ReadOnlyEditorFindsButNeverReplaces) {
  test::MemoryClipboard clip;
  auto e = MakeEditor("[ «a a a»]");
  e->SetEditable(false);
  const std::string start = Qtf(*e);
  SetFind(*e, "a", "b");
  SetModalHook([](TopWindow&) { return IDOK; });
  e->OpenFindReplace();
  SetModalHook({});
  EXPECT_EQ(Qtf(*e), start);
  e->Move(0);
  e->Find();
  EXPECT_EQ(Selected(*e), "0-1");
  e->Replace();
  EXPECT_EQ(Qtf(*e), start);
  e->GetFindReplace().window.Close();
}

TEST(FindReplace, HistoriesKeepTheNewestTwelveNewestFirst) {
  test::MemoryClipboard clip;
  auto e = MakeEditor("[ text]");
  for (int i = 1; i <= 13; i++) {
    SetFind(*e, ("t" + std::to_string(i)).c_str(), ("r" + std::to_string(i)).c_str());
    e->Find();
  }
  std::vector<String> h = History(e->GetFindReplace().window.find);
  ASSERT_EQ(h.size(), 12u);
  EXPECT_EQ(h.front(), "t13");
  EXPECT_EQ(h.back(), "t2");
  EXPECT_EQ(History(e->GetFindReplace().window.replace).front(), "r13");
  SetFind(*e, "t5", "");
  e->Find();
  h = History(e->GetFindReplace().window.find);
  EXPECT_EQ(h.size(), 12u);
  EXPECT_EQ(h[0], "t5");
  EXPECT_EQ(h[1], "t13");
  EXPECT_EQ(History(e->GetFindReplace().window.replace).size(), 12u); // an empty text is not kept
  e->GetFindReplace().window.Close();
}

TEST(FindReplace, ModalRunOverASelectionRestoresThePlainWindow) {
  test::MemoryClipboard clip;
  auto e = MakeEditor("[ «a a»]");
  const std::string start = Qtf(*e);
  SetFind(*e, "a", "b");
  String title, oklabel;
  bool amendshown = true;
  SetModalHook([&](TopWindow& w) {
    title = w.GetTitle();
    amendshown = e->GetFindReplace().window.amend.IsShown();
    return IDCANCEL;
  });
  e->OpenFindReplace();
  SetModalHook({});
  EXPECT_EQ(title, "Replace in selection");
  EXPECT_FALSE(amendshown);
  EXPECT_EQ(Qtf(*e), start); // cancelled: nothing replaced
  EXPECT_EQ(e->GetFindReplace().window.GetTitle(), "Find / Replace");
  EXPECT_TRUE(e->GetFindReplace().window.amend.IsShown());
  EXPECT_FALSE(e->GetFindReplace().window.IsOpen());
  // The buttons are the plain window's again: Find searches.
  e->Move(0);
  e->GetFindReplace().window.ok.WhenAction();
  EXPECT_EQ(Selected(*e), "0-1");
  // Without a selection the window opens with the find field focused.
  e->GetFindReplace().window.Close();
  e->Move(0);
  e->OpenFindReplace();
  EXPECT_TRUE(e->GetFindReplace().window.IsOpen());
  EXPECT_TRUE(e->GetFindReplace().window.find.HasFocus());
  e->GetFindReplace().window.cancel.WhenAction();
  EXPECT_FALSE(e->GetFindReplace().window.IsOpen());
}

TEST(FindReplace, WindowStandsAtTheTopOrBottomOfTheViewByTheCaret) {
  const Rect view = RectC(100, 50, 600, 400);
  const Size win(264, 128);
  struct Case {
    int caret_top, caret_height;
    int top;
  };
  const std::vector<Case> cases = {
      {0, 20, 50 + 400 - 8 - 128},   // caret near the top: the window at the bottom
      {167, 20, 50 + 400 - 8 - 128}, // one pixel short of the room needed
      {168, 20, 50 + 24},            // room for the window and twice the caret
      {390, 20, 50 + 24},
  };
  for (const Case& c : cases) {
    const Rect r = FindWindowRect(view, win, c.caret_top, c.caret_height);
    EXPECT_EQ(r, RectC(100 + (600 - 264) / 2, c.top, 264, 128)) << c.caret_top;
  }
  EXPECT_EQ(CentredWindowRect(view, win), RectC(268, 186, 264, 128));
}

// Under Xvfb (no window manager) the window stands exactly where it was placed.
TEST(FindReplace, WindowIsPlacedOverTheViewOnTheScreen) {
  test::MemoryClipboard clip;
  TopWindow win;
  RichEdit edit;
  win.Add(edit.SizePos());
  win.SetViewSize(Size(700, 560));
  String qtf = "[ cat]";
  for (int i = 0; i < 40; i++)
    qtf += "&[ line]";
  qtf += "&[ cat]";
  edit.SetQTF(qtf);
  edit.EndSizeTracking();
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return edit.GetSize().cx > 500; }));
  SetFind(edit, "cat");
  for (bool low : {false, true}) {
    SCOPED_TRACE(low ? "caret low in the view" : "caret near the top");
    edit.Find();
    ASSERT_TRUE(edit.GetFindReplace().IsMatchSelected());
    const Rect view = edit.GetScreenView();
    const Rect caret = edit.GetCaretRect();
    EXPECT_EQ(caret.top >= 128 + 2 * caret.Height(), low);
    Rect want;
    ASSERT_TRUE(ProcessEventsUntil([&] {
      want = FindWindowRect(view, edit.GetFindReplace().window.GetScreenRect().GetSize(), caret.top,
                            caret.Height());
      return edit.GetFindReplace().window.GetScreenRect() == want;
    }));
    EXPECT_EQ(edit.GetFindReplace().window.GetScreenRect(), want);
    EXPECT_EQ(want.left - view.left, (view.Width() - want.Width()) / 2);
    EXPECT_EQ(low ? want.top - view.top : view.bottom - want.bottom,
              low ? kFindWindowTopGap : kFindWindowBottomGap);
    EXPECT_TRUE(edit.HasFocus());
  }
  edit.GetFindReplace().window.Close();
  win.Close();
}

} // namespace
} // namespace quibo
