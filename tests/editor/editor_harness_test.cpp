// The harness itself: bar listings, the kinds of selection, input at the test clock.
#include "tests/editor/editor_harness.h"

#include "platform/core/keys.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

// Each kind of bar entry appears once here, so one expected string covers the whole ListBar
// format: Add(false, ...) gives the disabled "(off)" item, and the Sub's "In" and gap follow
// "Zoom", indented by two blanks.
TEST(EditorHarness, ListsABarAsText) {
  String list = test::ListBar([](Bar& bar) {
    bar.Add("Undo", [] {}).Key(K_CTRL_Z);
    bar.Add(false, "Redo", [] {}).Key(K_CTRL_Y);
    bar.Separator();
    bar.Add("Marks", [] {}).Check(true);
    bar.Add("Spelling", [] {}).Check(false);
    bar.Add("Left", [] {}).Radio(true);
    bar.Break();
    bar.Sub("Zoom", [](Bar& sub) {
      sub.Add("In", [] {});
      sub.Gap();
    });
  });
  EXPECT_EQ(list,
            "Undo [Ctrl+Z]\n"
            "Redo [Ctrl+Y] (off)\n"
            "---\n"
            "Marks [x]\n"
            "Spelling [ ]\n"
            "Left (o)\n"
            "|||\n"
            "Zoom\n"
            "  In\n"
            "  ___\n");
}

// The fixture's marks place anchor and cursor. Only the object case needs a step after loading,
// SelectObject(1) on the object that follows "a". The last case starts the selection inside a
// table and ends it after the table.
TEST(EditorHarness, KindsOfSelection) {
  struct Case {
    const char* qtf;
    std::function<void(RichEdit&)> set;
    test::SelectionKind kind;
  } cases[] = {
      {"ab\u00bbc", {}, test::SelectionKind::None},
      {"a\u00abb\u00bbc", {}, test::SelectionKind::Text},
      {"a\u00bb@@foo:1600*800(YWJj)c", [](RichEdit& e) { ASSERT_TRUE(e.Core().SelectObject(1)); },
       test::SelectionKind::Object},
      {"{{1:1 a\u00ab:: b\u00bb}}", {}, test::SelectionKind::Cells},
      {"{{1:1 \u00aba:: b}}&c\u00bb", {}, test::SelectionKind::BeforeTable},
  };
  for (const Case& c : cases) {
    auto e = test::MakeEditor(c.qtf);
    // `set` is an empty std::function in most cases, and calling an empty one would throw, so it
    // is tested first.
    if (c.set)
      c.set(*e);
    // Comparing the kinds as text makes a failure print the names, with the fixture beside them.
    EXPECT_STREQ(test::ToString(test::GetSelectionKind(*e)), test::ToString(c.kind)) << c.qtf;
  }
}

TEST(EditorHarness, TimersRunOnTheTestClock) {
  test::TestClock clock;
  auto e = test::MakeEditor("text");
  test::EditorInput input(*e, clock);
  int calls = 0;
  // A 300 ms timer (id 7) must not run after 299 ms and must run once when the clock reaches
  // exactly 300.
  e->SetTimeCallback(
      300, [&] { ++calls; }, 7);
  input.Wait(299);
  EXPECT_EQ(calls, 0);
  input.Wait(1);
  EXPECT_EQ(calls, 1);
  // Key answers whether the editor used the key, so a key with no binding gives false.
  EXPECT_FALSE(input.Key(K_F12)); // a key nobody uses
}

TEST(EditorHarness, ClipboardInMemory) {
  test::MemoryClipboard clip;
  ClearClipboard();
  AppendClipboard("text/QTF", "[* bold]");
  EXPECT_TRUE(IsClipboardAvailable("text/QTF"));
  EXPECT_EQ(ReadClipboard("text/QTF"), "[* bold]");
}

TEST(EditorHarness, RepaintsSinceTheLastPainting) {
  auto e = test::MakeEditor("text");
  test::RepaintWatch watch(*e);
  // One Refresh gives exactly one recorded rectangle, in view coordinates, and it does not count
  // as the whole view.
  e->Refresh(RectC(1, 2, 3, 4));
  EXPECT_EQ(watch.Rects(), (std::vector<Rect>{RectC(1, 2, 3, 4)}));
  EXPECT_FALSE(watch.WholeView());
  // Painting starts a new record, so the earlier rectangle is gone; a zoom change afterwards must
  // ask for the whole view.
  watch.Paint();
  EXPECT_TRUE(watch.Rects().empty());
  e->ZoomView(-1);
  EXPECT_TRUE(watch.WholeView());
}

} // namespace
} // namespace quibo
