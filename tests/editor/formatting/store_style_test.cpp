// "Store as style": over an existing style and as a new style, each undone in one step;
// nothing with a selection, in a read-only editor or on Cancel; the name prompt's filter.
#include "editor/formatting/store_style.h"

#include "editor/rich_edit.h"
#include "formats/qtf_writer.h"
#include "platform/gui/dialog_hooks.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace quibo {
namespace {

using test::Qtf;

// Three styles: "Default", "Body" (indent 0) and "Quote"; the cursor paragraph is of Body
// with its own indent, another paragraph is of Body too.
constexpr const char* kFixture =
    "[ $$1,0#11111111222222223333333344444444:Body]"
    "[ $$2,0#22222222333333334444444455555555:Quote]"
    "[s1;i300 own in»dent&][s1 other]";

// Answers the set-style dialog with `code` (choosing the row named `row` first) and the
// name prompt with `name` (Cancel when empty); records the prompt's title.
struct Answers {
  String row;
  int code = IDOK;
  String name;
  String prompt_title;
};

void Install(Answers& a) {
  SetModalHook([&a](TopWindow& dlg) {
    if (dlg.GetTitle() == "Set style") {
      auto* list = dynamic_cast<ArrayCtrl*>(dlg.FindById("style"));
      for (int i = 0; list && i < list->GetCount(); i++)
        if (AsString(list->Get(i, 1)) == a.row)
          list->SetCursor(i);
      return a.code;
    }
    a.prompt_title = dlg.GetTitle();
    if (a.name.empty())
      return int(IDCANCEL);
    dynamic_cast<EditField*>(dlg.FindById("text"))->UserInput(a.name);
    return int(IDOK);
  });
}

TEST(StoreStyle, OverAnExistingStyleTheOthersFollowAndUndoIsExact) {
  const test::MemoryClipboard clip;
  auto e = test::MakeEditor(kFixture);
  const std::string before = Qtf(*e);
  Answers a{"Body", IDOK, "", ""};
  Install(a);
  e->StoreStyle();
  SetModalHook(nullptr);
  const Uuid body = e->Get().GetStyles().GetKey(1);
  EXPECT_EQ(e->Get().GetStyle(body).format.indent, 300);
  EXPECT_EQ(e->Get().GetStyle(body).name, "Body");
  EXPECT_EQ(e->Get().GetRichPos(0).format.style, body);
  EXPECT_EQ(e->Get().GetRichPos(e->Get().GetLength()).format.indent, 300); // "other" follows
  e->Undo();
  EXPECT_EQ(Qtf(*e), before);
}

TEST(StoreStyle, NewStyleNamesItselfAsNextAndDropsLabelAndScript) {
  const test::MemoryClipboard clip;
  auto e = test::MakeEditor(
      "[ $$1,0#11111111222222223333333344444444:Body]"
      "[ $$2,0#22222222333333334444444455555555:Quote]"
      "[:lbl: [` sup»er]]");
  const std::string before = Qtf(*e);
  Answers a{"", SetStyleDlg::kNewStyle, "Mine", ""};
  Install(a);
  e->StoreStyle();
  SetModalHook(nullptr);
  EXPECT_EQ(a.prompt_title, "New style no. 3");
  const Uuid id = e->Get().GetRichPos(0).format.style;
  const RichStyle& s = e->Get().GetStyle(id);
  EXPECT_EQ(s.name, "Mine");
  EXPECT_EQ(s.next, id);
  EXPECT_TRUE(s.format.label.empty());
  EXPECT_EQ(s.format.script, SCRIPT_NORMAL);
  EXPECT_GE(e->Tools().StyleList().FindKey(Value(id)), 0);
  e->Undo();
  EXPECT_EQ(Qtf(*e), before);
}

TEST(StoreStyle, NothingWithASelectionReadOnlyOrOnCancel) {
  const test::MemoryClipboard clip;
  for (int code : {int(IDCANCEL), SetStyleDlg::kNewStyle}) {
    auto e = test::MakeEditor(kFixture);
    const std::string before = Qtf(*e);
    const int undo = e->GetUndoCount();
    Answers a{"Quote", code, "", ""}; // an empty name cancels the prompt
    Install(a);
    e->StoreStyle();
    SetModalHook(nullptr);
    EXPECT_EQ(Qtf(*e), before);
    EXPECT_EQ(e->GetUndoCount(), undo);
  }
  auto e = test::MakeEditor("[ «ab»]");
  auto ro = test::MakeEditor(kFixture);
  ro->SetReadOnly();
  bool opened = false;
  SetModalHook([&](TopWindow&) {
    opened = true;
    return int(IDOK);
  });
  e->StoreStyle();
  ro->StoreStyle();
  SetModalHook(nullptr);
  EXPECT_FALSE(opened);
}

TEST(StoreStyle, NameFilterTakesCodes32To127) {
  const struct {
    int c;
    int out;
  } cases[] = {{'a', 'a'}, {' ', ' '}, {127, 127}, {'\t', 0}, {0xE9, 0}, {31, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(StyleNameFilter(c.c), c.out) << c.c;
}

} // namespace
} // namespace quibo
