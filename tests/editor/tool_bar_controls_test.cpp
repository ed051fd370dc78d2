// The tool-bar controls showing the formats in force, the style list, the hyperlink and
// index-entry commands, the go-to lists and "To single paragraph". Each editing case
// checks that one Undo gives back the start.
#include "editor/rich_edit.h"

#include "editor/rich_edit_icons.h"
#include "formats/qtf_writer.h"
#include "platform/gui/ctrl_icons.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/gui_start.h"
#include "platform/core/keys.h"
#include "platform/gui/dialog_hooks.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace quibo {
namespace {

using test::MakeEditor;

using test::Plain;
using test::Qtf;

// Styles named so that creation order, id order and name order all differ.
constexpr const char* kStyles =
    "[ $$1,0#11111111222222223333333344444444:b]"
    "[ $$2,0#22222222333333334444444455555555:A]"
    "[ $$3,0#33333333444444445555555566666666:c]";

// Answers the next hyperlink dialog.
struct LinkAnswer {
  String link;
  WString text;
  String seen; // the target the dialog was opened with
  bool called = false;
};

// "Store as style", the style list's button beside its arrow.
ToolButton& StoreStyleButton(RichEdit& e) { return e.Tools().StyleList().GetButton(1); }

// The go-to button a field carries beside its text.
ToolButton* GoToButton(DataPusher& field) {
  for (int i = 0; i < field.GetFrameCount(); i++)
    if (auto* button = dynamic_cast<ToolButton*>(&field.GetFrame(i)))
      return button;
  return nullptr;
}

void AnswerLinks(RichEdit& e, LinkAnswer& a) {
  e.OnHyperlink = [&a](String& link, WString& text) {
    a.called = true;
    a.seen = link;
    link = a.link;
    text = a.text;
    return true;
  };
}

TEST(StyleList, SortedByNameAndAppliedInOneUndoStep) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor(String(kStyles) + "[s1 first&se»cond]");
  ASSERT_EQ(e->Tools().StyleList().GetCount(), 4);
  std::vector<String> names;
  for (int i = 0; i < e->Tools().StyleList().GetCount(); i++)
    names.push_back(e->Tools().StyleList().GetValueText(i));
  EXPECT_EQ(names, (std::vector<String>{"A", "b", "c", "Default"}));

  const std::string before = Qtf(*e);
  const int a = e->Tools().StyleList().FindKey(Value(e->Get().GetStyles().GetKey(2))); // "A"
  ASSERT_GE(a, 0);
  e->NextUndo();
  e->Tools().StyleList().UserSelect(a);
  EXPECT_EQ(e->Get().GetRichPos(e->GetCursor()).format.style, e->Get().GetStyles().GetKey(2));
  EXPECT_EQ(e->Get().GetRichPos(0).format.style, e->Get().GetStyles().GetKey(1)); // first stays "b"
  EXPECT_EQ(e->Tools().StyleList().GetData(), Value(e->Get().GetStyles().GetKey(2)));
  e->Undo();
  EXPECT_EQ(Qtf(*e), before);
}

// The style list carries "Style manager" and then "Store as style" in front of its arrow.
TEST(StyleList, ItsTwoButtonsSitInFrontOfItsArrow) {
  RichEdit e;
  e.Tools().StyleList().SetOffscreenSize(Size(Zx(120), Zy(24))); // the buttons are layout units wide
  ASSERT_EQ(e.Tools().StyleList().GetButtonCount(), 2);
  EXPECT_EQ(e.Tools().StyleList().GetButton(0).GetImage(), RichEditImg::ManageStyles());
  EXPECT_EQ(e.Tools().StyleList().GetButton(1).GetImage(), CtrlImg::smallleft()); // store
  const Rect manage = e.Tools().StyleList().GetButton(0).GetRect();
  const Rect store = e.Tools().StyleList().GetButton(1).GetRect();
  EXPECT_EQ(store.right, e.Tools().StyleList().GetArrowRect().left);
  EXPECT_EQ(manage.right, store.left);
  EXPECT_GT(manage.left, Zx(50)); // the list keeps most of its width for the name
  EXPECT_EQ(e.Tools().StyleList().GetTextRect().right, manage.left);
}

TEST(ToolControls, ShowTheFormatsInForce) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[:here: [!serif!+100 ab»c]]");
  EXPECT_EQ(e->Tools().HeightBox().GetData(), Value(12.0));
  EXPECT_EQ(e->Tools().FaceList().GetData(), Value(int(Font::SERIF)));
  EXPECT_EQ(e->Tools().LabelField().GetData(), Value(String("here")));
  EXPECT_TRUE(StoreStyleButton(*e).IsEnabled());

  e->Key(K_SHIFT | K_LEFT, 1);
  EXPECT_TRUE(IsNull(e->Tools().LabelField().GetData())); // no label with a selection
  EXPECT_FALSE(StoreStyleButton(*e).IsEnabled());

  auto mixed = MakeEditor("[ «[!serif! ab][!monospace! cd]»]");
  EXPECT_TRUE(IsNull(mixed->Tools().FaceList().GetData()));
  mixed->Tools().FaceList().UserSelect(mixed->Tools().FaceList().FindKey(Value(int(Font::SANSSERIF))));
  EXPECT_EQ(mixed->Tools().FaceList().GetData(), Value(int(Font::SANSSERIF)));
  EXPECT_EQ(mixed->Get().GetRichPos(3).format.GetFace(), Font::SANSSERIF);
}

// The list holds three generic faces; a document from elsewhere names others. The box
// showed nothing for them: now the face joins the list and the box names it.
TEST(ToolControls, AFaceOutsideTheListIsAddedAndNamed) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[!Liberation Mono! ab][!serif! cd]");
  const int mono = Font::FindFaceNameIndex("Liberation Mono");
  ASSERT_GE(mono, 0);
  DropList& face = e->Tools().FaceList();
  EXPECT_EQ(face.GetData(), Value(mono));
  const int at = face.FindKey(Value(mono));
  ASSERT_GE(at, 0);
  EXPECT_EQ(face.GetValueText(at), "Liberation Mono");
  const int count = face.GetCount();
  e->Move(4);
  EXPECT_EQ(face.GetData(), Value(int(Font::SERIF)));
  e->Move(1);
  EXPECT_EQ(face.GetData(), Value(mono));
  EXPECT_EQ(face.GetCount(), count); // added once
}

TEST(Hyperlink, LinkedRunSelectedFirstAndEmptyTargetRemovesIt) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ see [^http://x^ the li»nk] here]");
  const std::string before = Qtf(*e);
  LinkAnswer a;
  AnswerLinks(*e, a);
  a.link = "";
  e->Key(K_CTRL_H, 1);
  EXPECT_TRUE(a.called);
  EXPECT_EQ(a.seen, "http://x");
  EXPECT_EQ(std::min(e->GetCursor(), e->GetAnchor()), 4);
  EXPECT_EQ(std::max(e->GetCursor(), e->GetAnchor()), 12);
  for (int p = 0; p < e->Get().GetLength(); p++)
    EXPECT_TRUE(e->Get().GetRichPos(p).format.link.empty()) << p;
  e->Undo();
  EXPECT_EQ(Qtf(*e), before);
}

TEST(Hyperlink, DisplayTextReplacesTheSelectionAndIsNotPartOfTyping) {
  const test::MemoryClipboard clip;
  test::TestClock clock;
  auto e = MakeEditor("[ ab»]");
  test::EditorInput in(*e, clock);
  in.Type(U"xy");
  const std::string typed = Qtf(*e);
  e->Key(K_SHIFT | K_LEFT, 1);
  LinkAnswer a;
  AnswerLinks(*e, a);
  a.link = "http://y";
  a.text = U"LINK";
  e->Key(K_CTRL_H, 1);
  EXPECT_EQ(Plain(*e), "abxLINK");
  EXPECT_EQ(e->Get().GetRichPos(4).format.link, "http://y");
  EXPECT_TRUE(e->Get().GetRichPos(2).format.link.empty());
  EXPECT_EQ(e->GetCursor(), 7);
  e->Undo();
  EXPECT_EQ(Qtf(*e), typed); // the typed run stays
}

TEST(IndexEntry, AppliedToTheSelectionInAStepOfItsOwn) {
  const test::MemoryClipboard clip;
  test::TestClock clock;
  auto e = MakeEditor("[ word»]");
  test::EditorInput in(*e, clock);
  in.Type(U"s");
  const std::string typed = Qtf(*e);
  e->Key(K_CTRL | K_SHIFT | K_LEFT, 1);
  String seen = "unset";
  e->OnIndexEntry = [&seen](String& s) {
    seen = s;
    s = "Words";
    return true;
  };
  e->Key(K_CTRL_Q, 1);
  EXPECT_EQ(seen, "");
  EXPECT_EQ(e->Get().GetRichPos(1).format.indexentry, WString(U"Words"));
  EXPECT_EQ(e->Tools().IndexEntryField().GetData(), Value(WString(U"Words")));
  e->Undo();
  EXPECT_EQ(Qtf(*e), typed);

  // An unchanged entry adds nothing.
  const int undo = e->GetUndoCount();
  e->OnIndexEntry = [](String&) { return true; };
  e->Key(K_CTRL_Q, 1);
  EXPECT_EQ(e->GetUndoCount(), undo);
}

TEST(GoTo, LabelsAndIndexEntriesListedAndChosen) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ a»b&][:second: cd&][ x[IEntry; yyy] z]");
  String choose;
  SetPopUpHook([&](const PopUpCall& call) {
    auto it = std::find(call.rows.begin(), call.rows.end(), choose);
    EXPECT_NE(it, call.rows.end()) << choose;
    return static_cast<int>(it - call.rows.begin());
  });
  ToolButton* gotolabel = GoToButton(e->Tools().LabelField()); // the buttons sit beside the fields
  ToolButton* gotoentry = GoToButton(e->Tools().IndexEntryField());
  ASSERT_NE(gotolabel, nullptr);
  ASSERT_NE(gotoentry, nullptr);
  choose = "second";
  gotolabel->UserPush();
  EXPECT_EQ(e->GetCursor(), 3);
  EXPECT_EQ(e->GetAnchor(), 3);
  choose = "Entry";
  gotoentry->UserPush();
  EXPECT_EQ(e->GetAnchor(), 7); // "ab|cd|xyyy z": the entry's text selected
  EXPECT_EQ(e->GetCursor(), 10);
  SetPopUpHook(nullptr);
}

TEST(ToPara, JoinsParagraphsWithSingleBlanks) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ «one  two&three»&after]");
  const std::string before = Qtf(*e);
  e->ToPara();
  EXPECT_EQ(Plain(*e), "one two three|after");
  e->Undo();
  EXPECT_EQ(Qtf(*e), before);
}

TEST(ObjectKey, WithoutAnObjectAheadTheKeyIsNotUsed) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ a» b]");
  EXPECT_FALSE(e->Key(K_CTRL_ENTER, 1));
  EXPECT_EQ(Plain(*e), "a b");
}

} // namespace
} // namespace quibo
