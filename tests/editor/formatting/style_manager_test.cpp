// The style manager: each use through the dialog, then one undo gives the document back
// byte for byte; untouched or cancelled runs record nothing.
#include "editor/formatting/style_manager.h"

#include "editor/rich_edit.h"
#include "platform/draw/image_draw.h"
#include "platform/core/keys.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quibo {
namespace {

using test::Qtf;

// Styles "b" (own indent), "A", "B" (superscript with a link), "c" (100 points) and
// "Default", a paragraph of each; the cursor is in b's paragraph.
constexpr const char* kFixture =
    "[ $$0,0#00000000000000000000000000000000:Default]"
    "[l100 $$1,0#11111111222222223333333344444444:b]"
    "[ $$2,0#22222222333333334444444455555555:A]"
    "[`^http://x^ $$3,0#33333333444444445555555566666666:B]"
    "[+2000 $$4,0#44444444555555556666666677777777:c]"
    "[s1 in b&][s2 in A&][s3 in B&][s4 in c&][s0 in Default]";

// A document that opens with a table whose cell is of style c.
constexpr const char* kTableFirst =
    "[ $$0,0#00000000000000000000000000000000:Default]"
    "[ $$4,0#44444444555555556666666677777777:c]"
    "{{10000 [s4 cell]}}[s4 after]";

// Scans the name column from the top and returns the first row whose text matches, or -1 when no
// row does.
int RowOf(const StyleManager& m, const char* name) {
  for (int i = 0; i < m.list.GetCount(); i++)
    if (AsString(m.list.Get(i, StyleManager::kNameIndex)) == name)
      return i;
  return -1;
}

// Returns the first style in the document's table whose name matches, or nullptr when none does,
// so repeated names resolve to the earliest entry.
const RichStyle* StyleNamed(const RichEdit& e, const char* name) {
  const RichStyles& s = e.Get().GetStyles();
  for (int i = 0; i < s.GetCount(); i++)
    if (s[i].name == name)
      return &s[i];
  return nullptr;
}

// Answers the style manager with `act` and `code`; the hook gets the dialog itself.
int RunManager(RichEdit& e, const std::function<void(StyleManager&)>& act, int code = IDOK) {
  // Stays -1 when the hook never runs, which is how a run that opened no dialog is told apart from
  // one that did.
  int rows_seen = -1;
  SetModalHook([&](TopWindow& w) {
    // The reference cast throws std::bad_cast if the modal window is not a style manager, so an
    // unexpected dialog fails the test instead of being answered.
    auto& m = dynamic_cast<StyleManager&>(w);
    rows_seen = m.list.GetCount();
    act(m);
    return code;
  });
  e.ManageStyles();
  // The hook captures `rows_seen` and `act` by reference, so it is cleared before they go out of
  // scope and before any later dialog could reach it.
  SetModalHook(nullptr);
  return rows_seen;
}

// One scripted run of the manager: `act` works the dialog, `code` closes it, and `check` judges
// the document afterwards.
struct Case {
  const char* name;
  const char* fixture;
  std::function<void(StyleManager&)> act;
  std::function<void(const RichEdit&)> check; // null: the document stays as it was
  int code = IDOK;
};

// Every case starts from its own fresh editor, so one case's edits cannot leak into the next.
const Case kCases[] = {
    {"untouched OK", kFixture, [](StyleManager&) {}, nullptr},
    {"cancel after edits", kFixture,
     [](StyleManager& m) {
       // Three kinds of edit (a format toggle, a rename and a new row) are made so that Cancel is
       // shown to throw all of them away.
       m.bold.UserToggle();
       m.list.UserEditCell(RowOf(m, "A"), 0, Value(String("Z")));
       m.list.Key(K_INSERT, 1);
     },
     nullptr, IDCANCEL},
    {"rename only", kFixture,
     [](StyleManager& m) { m.list.UserEditCell(RowOf(m, "c"), 0, Value(String("cee"))); },
     [](const RichEdit& e) {
       ASSERT_TRUE(StyleNamed(e, "cee"));
       EXPECT_EQ(StyleNamed(e, "cee")->format.GetHeight(), 2000);
       EXPECT_FALSE(StyleNamed(e, "c"));
     }},
    {"indent of the opening style", kFixture, [](StyleManager& m) { m.para.lm.UserInput("30"); },
     [](const RichEdit& e) {
       // The paragraph field takes points while the style stores document units: 30 × 600 / 72 =
       // 250.
       EXPECT_EQ(StyleNamed(e, "b")->format.lm, 250); // 30 points
       // Paragraph 0 is of style b, so the new indent reaches the text through the style.
       EXPECT_EQ(e.Get().GetRichPos(0).format.lm, 250);
     }},
    {"create", kFixture,
     [](StyleManager& m) {
       // Insert opens a new row with the name edit active, and Enter commits the typed name.
       m.list.Key(K_INSERT, 1);
       m.name_edit.UserInput("New");
       m.list.Key(K_ENTER, 1);
     },
     [](const RichEdit& e) {
       const RichStyle* s = StyleNamed(e, "New");
       ASSERT_TRUE(s);
       // The created style is expected as the last key of the style table, and its `next` refers
       // back to itself.
       const Uuid id = e.Get().GetStyles().GetKey(e.Get().GetStyles().GetCount() - 1);
       EXPECT_EQ(s->next, id);
       // The cursor starts on b (see the sorting test below), and the new style copies that row's
       // format.
       EXPECT_EQ(s->format.lm, 100); // a copy of b
     }},
    {"remove", kFixture,
     [](StyleManager& m) {
       m.list.SetCursor(RowOf(m, "B"));
       m.list.Key(K_DELETE, 1);
     },
     [](const RichEdit& e) {
       EXPECT_FALSE(StyleNamed(e, "B"));
       // The offset of "in B" in the plain text is used as a rich position for the paragraph that
       // was of B, which afterwards carries a default-constructed Uuid.
       EXPECT_EQ(e.Get().GetRichPos(e.Get().GetPlainText().find(U"in B")).format.style, Uuid());
     }},
    {"remove with a table first", kTableFirst,
     [](StyleManager& m) {
       // Here the document opens with a table whose cell uses the removed style, so the removal
       // must also reach text inside a table.
       m.list.SetCursor(RowOf(m, "c"));
       m.list.Key(K_DELETE, 1);
     },
     [](const RichEdit& e) { EXPECT_FALSE(StyleNamed(e, "c")); }},
    {"bold on A leaves B alone", kFixture,
     [](StyleManager& m) {
       m.list.SetCursor(RowOf(m, "A"));
       m.bold.UserToggle();
       m.list.SetCursor(RowOf(m, "B"));
       // B's key is read from the hidden key column while B is current, before moving on to c.
       const Uuid b = m.list.Get(RowOf(m, "B"), StyleManager::kKeyIndex).To<Uuid>();
       m.list.SetCursor(RowOf(m, "c")); // B is left untouched
       // Merely visiting B must not mark it as changed, or its superscript and link could be
       // rewritten when the edits are applied.
       EXPECT_LT(m.dirty.Find(b), 0);
     },
     [](const RichEdit& e) {
       EXPECT_TRUE(StyleNamed(e, "A")->format.IsBold());
       EXPECT_FALSE(StyleNamed(e, "B")->format.IsBold());
       EXPECT_EQ(StyleNamed(e, "B")->format.link, "http://x");
     }},
    {"height of B keeps its script and link", kFixture,
     [](StyleManager& m) {
       m.list.SetCursor(RowOf(m, "B"));
       // Fourteen points become 14 × 600 / 72 ≈ 116.7, rounded to 117 units, as checked below.
       m.height.UserInput("14");
     },
     [](const RichEdit& e) {
       const RichStyle& b = *StyleNamed(e, "B");
       EXPECT_EQ(b.format.GetHeight(), 117);
       EXPECT_EQ(b.format.script, SCRIPT_SUPER);
       EXPECT_EQ(b.format.link, "http://x");
     }},
    {"100 points do not block OK", kFixture,
     [](StyleManager& m) {
       // c's height of 2000 is shown in the height field and left alone; OK must still be
       // accepted, and that height kept.
       m.list.SetCursor(RowOf(m, "c"));
       m.italic.UserToggle();
     },
     [](const RichEdit& e) {
       EXPECT_TRUE(StyleNamed(e, "c")->format.IsItalic());
       EXPECT_EQ(StyleNamed(e, "c")->format.GetHeight(), 2000);
     }},
};

TEST(StyleManager, ApplyThenUndoEqualsTheStart) {
  const test::MemoryClipboard clip;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto e = test::MakeEditor(c.fixture);
    const std::string before = Qtf(*e);
    const int undo = e->GetUndoCount();
    RunManager(*e, c.act, c.code);
    // A case without a check must leave both the QTF text and the undo count exactly as they were.
    if (!c.check) {
      EXPECT_EQ(Qtf(*e), before);
      EXPECT_EQ(e->GetUndoCount(), undo);
      continue;
    }
    // Requiring a change first keeps the Undo comparison below from passing trivially.
    EXPECT_NE(Qtf(*e), before);
    c.check(*e);
    // A single Undo must restore the start, so each run is recorded as one undo step.
    e->Undo();
    EXPECT_EQ(Qtf(*e), before);
  }
}

TEST(StyleManager, RowsSortedWithoutCaseAndTheCursorOnTheCurrentStyle) {
  const test::MemoryClipboard clip;
  auto e = test::MakeEditor(kFixture);
  std::string names, current;
  RunManager(*e, [&](StyleManager& m) {
    for (int i = 0; i < m.list.GetCount(); i++)
      names += AsString(m.list.Get(i, StyleManager::kNameIndex)) + ",";
    current = AsString(m.list.Get(m.list.GetCursor(), StyleManager::kNameIndex));
  });
  // "A,b,B,c" shows the rows ordered without regard to case; the cursor row is the style of the
  // cursor paragraph.
  EXPECT_EQ(names, "A,b,B,c,Default,");
  EXPECT_EQ(current, "b");
}

TEST(StyleManager, DefaultStyleIsDrawnBold) {
  const Size sz(200, 24);
  // Paints "Default" in black on white with the given display and counts the black pixels, so a
  // bolder face yields a larger count.
  auto ink_of = [&](const Display& d) {
    ImageDraw w(sz);
    d.Paint(w, Rect(sz), Value(String("Default")), Black(), White(), 0);
    return test::CountColor(w.GetImage(), Black(), Rect(sz), 100);
  };
  EXPECT_GT(ink_of(RichEdit::DisplayDefault()), ink_of(StdDisplay()));
}

TEST(StyleManager, RemoveSparesTheDefaultStyleAndANewRowKeepsTheCopiedNameOnCancel) {
  const test::MemoryClipboard clip;
  auto e = test::MakeEditor(kFixture);
  RunManager(*e, [](StyleManager& m) {
    m.list.SetCursor(RowOf(m, "Default"));
    // The fixture has five styles, and the row count stays five after Delete on Default.
    m.list.Key(K_DELETE, 1);
    EXPECT_EQ(m.list.GetCount(), 5);
    m.list.SetCursor(RowOf(m, "A"));
    // Insert copies the current row A; Escape cancels only the name edit, so the copy keeps the
    // name "A".
    m.list.Key(K_INSERT, 1); // the name edit starts
    m.list.Key(K_ESCAPE, 1); // and is cancelled
  });
  int named_a = 0;
  for (const RichStyle& s : e->Get().GetStyles())
    named_a += s.name == "A";
  // After OK the document has both the original A and its copy.
  EXPECT_EQ(named_a, 2);
}

TEST(StyleManager, ContextMenuRenamesInPlace) {
  const test::MemoryClipboard clip;
  auto e = test::MakeEditor(kFixture);
  // The menu hook picks "Rename.." from the context menu that the right click below opens.
  SetMenuHook([](MenuBar& menu) { EXPECT_TRUE(menu.Activate("Rename..")); });
  RunManager(*e, [](StyleManager& m) {
    m.list.SetCursor(RowOf(m, "A"));
    // The right click lands on the centre of A's name cell.
    m.list.RightDown(m.list.GetCellRect(RowOf(m, "A"), 0).CenterPoint(), 0);
    EXPECT_TRUE(m.list.IsEdit());
    m.name_edit.UserInput("Quote");
    m.list.Key(K_ENTER, 1);
  });
  SetMenuHook(nullptr);
  EXPECT_TRUE(StyleNamed(*e, "Quote"));
}

TEST(StyleManager, ReadOnlyEditorOpensNothing) {
  const test::MemoryClipboard clip;
  auto e = test::MakeEditor(kFixture);
  e->SetReadOnly();
  // A read-only editor opens no dialog, so the hook never runs and the run reports -1.
  EXPECT_EQ(RunManager(*e, [](StyleManager&) {}), -1);
}

} // namespace
} // namespace quibo
