// The editor's life: a new editor, clearing and replacing the document, its value and
// stream forms, field evaluation and the tool-bar refresh.
#include "editor/rich_edit.h"

#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "platform/core/stream.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <functional>

namespace quibo {
namespace {

using test::MakeEditor;

// These are the defaults the other tests rely on: one empty paragraph, the cursor and anchor at 0,
// no undo or redo, unmodified, zoom 100 and unit 1. The editor has three frames, with the ruler at
// 1 and the scroll bar at 2.
TEST(RichEdit, ANewEditor) {
  RichEdit e;
  EXPECT_EQ(e.Get().GetPartCount(), 1);
  EXPECT_TRUE(e.Get().IsPara(0));
  EXPECT_EQ(e.GetTotal(), 0);
  EXPECT_EQ(e.GetCursor(), 0);
  EXPECT_EQ(e.GetAnchor(), 0);
  EXPECT_EQ(e.GetUndoCount(), 0);
  EXPECT_EQ(e.GetRedoCount(), 0);
  EXPECT_FALSE(e.IsModified());
  EXPECT_EQ(e.View().GetZoomPercent(), 100);
  EXPECT_EQ(e.GetUnit(), 1);
  EXPECT_EQ(e.View().GetShowCodes(), Color(0, 0, 255));
  EXPECT_TRUE(e.IsSpellCheck());
  EXPECT_EQ(e.View().GetDefaultPageSize(), DefaultPage().TextSize());
  EXPECT_EQ(e.Core().GetSelection().objectpos, -1);
  EXPECT_TRUE(IsNull(e.View().GetDropMarker()));
  EXPECT_EQ(e.Core().GetBulletIndent(), 150);
  EXPECT_TRUE(e.GetFindReplace().StaysOpen());
  EXPECT_EQ(e.Tools().GetFontFaces(), (Vector<int>{2, 1, 3}));
  EXPECT_EQ(e.GetFrameCount(), 3);
  EXPECT_EQ(&e.GetFrame(1), static_cast<CtrlFrame*>(&e.Ruler()));
  EXPECT_EQ(&e.GetFrame(2), &e.View().ScrollBarFrame());
}

// A document with a page of its own is shown on its text area; others, and an endless
// page the owner asks for, keep the view's page.
TEST(RichEdit, PageViewTakesTheDocumentsOwnPage) {
  auto e = MakeEditor("text");
  EXPECT_EQ(e->View().GetPageSize(), test::kHarnessPageSize);
  RichText doc = ParseQTF("text");
  // The text area is the page minus its margins: 6600 − 600 − 300 = 5700 wide and 5100 − 450 − 300
  // = 4350 high. The view, the core and the geometry all take it.
  doc.page_setup = PageSetup{PageSource::kGiven, Size(6600, 5100), 600, 450, 300, 300};
  e->Pick(std::move(doc));
  EXPECT_EQ(e->View().GetPageSize(), Size(5700, 4350));
  EXPECT_EQ(e->Core().GetPageSize(), Size(5700, 4350));
  EXPECT_EQ(e->View().GetGeometry().pagesize, Size(5700, 4350));
  // The owner asks for an endless page. The page rect keeps the document's 5700 width but takes
  // the INT_MAX height.
  e->View().SetDefaultPageSize(Size(1000, INT_MAX));
  EXPECT_EQ(e->View().GetPageRect(), Rect(0, 0, 5700, INT_MAX));
  // Clear drops the document's own page, so the view falls back to its default size.
  e->Clear();
  EXPECT_EQ(e->View().GetPageSize(), Size(1000, INT_MAX));
}

TEST(RichEdit, ClearEmptiesAndMarksModified) {
  auto e = MakeEditor("one two\u00bb");
  // The flag is reset first, so the modified state checked below comes from Clear itself.
  e->ClearModify();
  e->Clear();
  EXPECT_EQ(e->GetTotal(), 0);
  EXPECT_EQ(e->GetCursor(), 0);
  EXPECT_TRUE(e->IsModified());
  EXPECT_EQ(e->GetUndoCount(), 0);
  EXPECT_EQ(e->GetRedoCount(), 0);
}

TEST(RichEdit, DocumentsComeInAsQtf) {
  // Each case loads into an editor holding text with its cursor at the end. The zero cursor and
  // anchor and the modified flag are therefore shown by the load itself. For the qtf case, "bold
  // text" (9), the paragraph break (1) and "second" (6) make 16.
  struct Case {
    const char* name;
    std::function<void(RichEdit&)> load;
    int length;
  } cases[] = {
      {"pick of an empty text", [](RichEdit& e) { e.Pick(RichText()); }, 0},
      {"empty data", [](RichEdit& e) { e.SetData(Value(String())); }, 0},
      {"an int as data", [](RichEdit& e) { e.SetData(Value(1234)); }, 4},
      {"qtf", [](RichEdit& e) { e.SetQTF("[* bold] text&second"); }, 16},
  };
  for (const Case& c : cases) {
    auto e = MakeEditor("old text\u00bb");
    c.load(*e);
    EXPECT_GE(e->Get().GetPartCount(), 1) << c.name;
    EXPECT_EQ(e->GetTotal(), c.length) << c.name;
    EXPECT_EQ(e->GetCursor(), 0) << c.name;
    EXPECT_EQ(e->GetAnchor(), 0) << c.name;
    EXPECT_TRUE(e->IsModified()) << c.name;
  }
}

// GetData yields the writer's form of the parsed text, not the source string, so the expected
// value is run through the same parse and write. Setting that QTF on another editor then gives it
// back unchanged.
TEST(RichEdit, GetDataGivesTheDocumentBack) {
  RichEdit e;
  e.SetQTF("[* bold] [/ italic]&[+200 big]");
  String qtf = e.GetData().GetString();
  EXPECT_EQ(qtf, RichTextToQtf(ParseQTF("[* bold] [/ italic]&[+200 big]")));
  RichEdit other;
  other.SetData(Value(qtf));
  EXPECT_EQ(other.GetData().GetString(), qtf);
}

// Malformed QTF still yields a document; the problem appears as "ERROR: " in its plain text
// instead of a failed load.
TEST(RichEdit, DamagedQtfStillGivesADocument) {
  RichEdit e;
  e.SetQTF("text [ $$2000000000:x]");
  EXPECT_NE(e.Get().GetPlainText().find(U"ERROR: "), WString::npos);
}

TEST(RichEdit, SerializeStoresVersionAndQtf) {
  RichEdit e;
  e.SetQTF("stored [* text]");
  StringStream out;
  e.Serialize(out);
  String bytes = out.GetResult();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes[0], 1); // packed version 0
  // Loading replaces the target's own text, and leaves it with no undo and the cursor at 0.
  StringStream in(bytes);
  auto target = MakeEditor("other\u00bb");
  target->Serialize(in);
  EXPECT_EQ(target->GetData().GetString(), e.GetData().GetString());
  EXPECT_EQ(target->GetUndoCount(), 0);
  EXPECT_EQ(target->GetCursor(), 0);
}

TEST(RichEdit, CharactersOfTheDocument) {
  RichEdit e;
  e.SetQTF("ab&c");
  EXPECT_EQ(e.GetCharAt(0), 'a');
  // The paragraph break reads as character 10 and counts in the total of 4.
  EXPECT_EQ(e.GetCharAt(2), 10);
  EXPECT_EQ(e.GetCharAt(3), 'c');
  EXPECT_EQ(e.GetTotal(), 4);
}

// RefreshBar only schedules a rebuild. Three requests before the timers run give a single call.
// The constructor's own request is consumed first, so `calls` counts only these three.
TEST(RichEdit, RefreshBarOnceAfterTheEvent) {
  test::TestClock clock;
  RichEdit e;
  int calls = 0;
  e.OnRefreshBar = [&] { ++calls; };
  RunDueTimers(); // the constructor's own request
  calls = 0;
  e.RefreshBar();
  e.RefreshBar();
  e.RefreshBar();
  EXPECT_EQ(calls, 0);
  RunDueTimers();
  EXPECT_EQ(calls, 1);
}

// After an event the bar is rebuilt only when what it shows changed: typing on in the same
// format, moving within it and an idle tick leave it as it is.
TEST(RichEdit, BarRebuiltOnlyWhenWhatItShowsChanged) {
  // The steps run in order on the same editor, each starting where the last one left off. Each
  // resets the count, acts and runs the due timers, so the expected number is the rebuilds caused
  // by that step alone.
  test::TestClock clock;
  auto e = MakeEditor("[ ab\u00bbc]");
  int calls = 0;
  e->OnRefreshBar = [&] { ++calls; };
  RunDueTimers();
  const struct Step {
    const char* what;
    std::function<void(RichEdit&)> act;
    int rebuilds;
  } steps[] = {
      {"the first key: undo and save come", [](RichEdit& r) { r.Key('x', 1); }, 1},
      {"typing on", [](RichEdit& r) { r.Key('y', 1); }, 0},
      {"an idle tick", [](RichEdit&) {}, 0},
      {"a move in the same format", [](RichEdit& r) { r.Key(K_LEFT, 1); }, 0},
      {"a selection", [](RichEdit& r) { r.Key(K_SHIFT | K_LEFT, 1); }, 1},
      {"bold", [](RichEdit& r) { r.Bold(); }, 1},
      {"undo: redo comes", [](RichEdit& r) { r.Undo(); }, 1},
      {"asked for", [](RichEdit& r) { r.RefreshBar(); }, 1},
  };
  for (const Step& s : steps) {
    calls = 0;
    s.act(*e);
    RunDueTimers();
    EXPECT_EQ(calls, s.rebuilds) << s.what;
  }
}

// Spell check starts on, so the toggle turns it off. Only the timer run delivers the one rebuild
// it requests.
TEST(RichEdit, ToggleSpellCheckRefreshesTheBar) {
  test::TestClock clock;
  RichEdit e;
  int calls = 0;
  e.OnRefreshBar = [&] { ++calls; };
  RunDueTimers();
  calls = 0;
  e.ToggleSpellCheck();
  EXPECT_FALSE(e.IsSpellCheck());
  RunDueTimers();
  EXPECT_EQ(calls, 1);
}

// A lone » sets both the anchor and the cursor. With both marks, « is the anchor and » the cursor.
// The marks themselves take no position: in the last case, a, b, the paragraph break and c put the
// cursor at 4.
TEST(RichEdit, FixtureMarksGiveAnchorAndCursor) {
  struct Case {
    const char* qtf;
    int anchor, cursor;
  } cases[] = {
      {"abc", 0, 0},
      {"ab\u00bbc", 2, 2},
      {"a\u00abbc\u00bb", 1, 3},
      {"a\u00bbbc\u00ab", 3, 1},
      {"[* a\u00abb]&c\u00bbd", 1, 4},
  };
  for (const Case& c : cases) {
    test::MarkedText m = test::ParseMarked(c.qtf);
    EXPECT_EQ(m.anchor, c.anchor) << c.qtf;
    EXPECT_EQ(m.cursor, c.cursor) << c.qtf;
  }
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

TEST(RichEdit, FindReplaceWindowLayout) {
  RichEdit e;
  FindReplaceWindow& w = e.GetFindReplace().window;
  EXPECT_EQ(w.GetTitle(), "Find / Replace");
  struct Case {
    const char* id;
    String label;
  } cases[] = {{"dv___0", "&Find:"}, {"find", ""},        {"dv___2", "&Replace:"}, {"replace", ""},
               {"wholeword", ""},    {"ignorecase", ""},  {"amend", "&Replace"},   {"all", "Replace &all"},
               {"ok", "Find"},       {"cancel", "Cancel"}};
  // Buttons are checked by label and labels by text. Any other control, such as the edit fields
  // and check boxes, is only checked to exist.
  for (const Case& c : cases) {
    Ctrl* ctrl = w.FindById(c.id);
    ASSERT_NE(ctrl, nullptr) << c.id;
    if (auto* b = dynamic_cast<Button*>(ctrl)) {
      EXPECT_EQ(b->GetLabel(), c.label) << c.id;
    } else if (auto* l = dynamic_cast<Label*>(ctrl)) {
      EXPECT_EQ(l->GetText(), c.label) << c.id;
    }
  }
  // The default button at the right end, Cancel before it.
  const LogPos& ok = w.ok.GetPos();
  const LogPos& cancel = w.cancel.GetPos();
  EXPECT_EQ(ok.x.align, LogPos::RIGHT);
  EXPECT_LT(ok.x.a, cancel.x.a);
  // A new window has no match selected and has not run out.
  EXPECT_FALSE(e.GetFindReplace().IsMatchSelected());
  EXPECT_FALSE(e.GetFindReplace().RanOut());
  e.GetFindReplace().window.find.SetData(Value(String("word")));
  e.GetFindReplace().window.find.AddHistory();
  // Adding the same text twice keeps a single history entry.
  e.GetFindReplace().window.find.AddHistory();
  EXPECT_EQ(e.GetFindReplace().window.find.GetList(), (std::vector<Value>{Value(String("word"))}));
  e.GetFindReplace().window.find.SetData(Value(String()));
  e.GetFindReplace().window.find.AddHistory(); // an empty text is not kept
  // The count stays at 1, with only "word" kept.
  EXPECT_EQ(e.GetFindReplace().window.find.GetCount(), 1);
}

} // namespace
} // namespace quibo
