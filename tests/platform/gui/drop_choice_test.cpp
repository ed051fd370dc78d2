/*
 * Tests WithDropChoice, which adds a list of values that drops down from an edit field. It covers
 * history order and limit, list serialization, a choice made through the pop-up hook as user
 * input, the row the list opens on, and the arrow icon on the GTK entry. SetPopUpHook answers in
 * place of a real pop-up, and each test resets it to nullptr after use so later tests get the
 * default behaviour.
 */
#include "platform/gui/widgets/drop_choice.h"

#include "platform/core/value_stream.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

// Converts each value to text so lists compare as strings.
std::vector<String> Texts(const std::vector<Value>& list) {
  std::vector<String> r;
  for (const Value& v : list)
    r.push_back(v.ToString());
  return r;
}

TEST(WithDropChoice, HistoryPutsFirstDropsEqualOlderAndKeepsTwelve) {
  WithDropChoice<EditString> find;
  for (int i = 1; i <= 14; ++i)
    find.AddHistory(Value(AsString(i)));
  EXPECT_EQ(find.GetCount(), 12);
  EXPECT_EQ(find.Get(0).ToString(), "14");
  // After adding 1 to 14, only the twelve newest are kept, newest first: 14 at index 0 down to 3
  // at index 11.
  EXPECT_EQ(find.Get(11).ToString(), "3");
  find.AddHistory(Value(String("7")));
  EXPECT_EQ(find.GetCount(), 12);
  EXPECT_EQ(find.Get(0).ToString(), "7");
  // The list becomes 7,14,13,…,8,6,5,4,3: the removed copy frees its slot, so nothing drops off
  // the end and 6 stays at index 8.
  EXPECT_EQ(find.Get(8).ToString(), "6"); // the older "7" is gone
  find.AddHistory(Value());               // Null is not kept
  EXPECT_EQ(find.Get(0).ToString(), "7");
}

TEST(WithDropChoice, ListSerializesAsVersionCountAndValues) {
  WithDropChoice<EditString> a;
  a.AddHistory(Value(String("two")));
  a.AddHistory(Value(String("one")));
  StringStream out;
  a.SerializeList(out);
  StringStream expect;
  // The expected stream is a packed version 0, a packed count, then each value in list order,
  // newest first.
  expect.PutPackedInt(0);
  expect.PutPackedInt(2);
  StoreValue(expect, Value(String("one")));
  StoreValue(expect, Value(String("two")));
  EXPECT_EQ(out.GetResult(), expect.GetResult());

  WithDropChoice<EditString> b;
  b.AddList(Value(String("old")));
  StringStream in(out.GetResult());
  b.SerializeList(in);
  EXPECT_FALSE(in.IsError());
  EXPECT_EQ(Texts(b.GetList()), (std::vector<String>{"one", "two"}));

  // The stream claims a count far beyond its data; loading it sets the stream error and leaves the
  // list empty, dropping the entries loaded before.
  StringStream damaged(String("\x01\xff\xff\xff\xff\x7f", 6)); // a huge count
  b.SerializeList(damaged);
  EXPECT_TRUE(damaged.IsError());
  EXPECT_EQ(b.GetCount(), 0);
}

TEST(WithDropChoice, AChoiceIsUserInputAndTheHookAnswersThePopUp) {
  WithDropChoice<EditString> f;
  f.AddList(Value(String("alpha"))).AddList(Value(String("beta")));
  std::vector<String> log;
  f.WhenAction = [&] { log.push_back("action " + f.GetData().ToString()); };
  std::vector<String> rows;
  SetPopUpHook([&](const PopUpCall& call) {
    rows = call.rows;
    return 1;
  });
  f.DropPush();
  SetPopUpHook(nullptr);
  EXPECT_EQ(rows, (std::vector<String>{"alpha", "beta"}));
  // The hook answers row 1, so the field takes "beta" as user input: it becomes modified and fires
  // WhenAction once.
  EXPECT_EQ(f.GetData().ToString(), "beta");
  EXPECT_TRUE(f.IsModified());
  EXPECT_EQ(log, (std::vector<String>{"action beta"}));
  SetPopUpHook([](const PopUpCall&) { return -1; }); // dismissed
  f.DropPush();
  SetPopUpHook(nullptr);
  // A hook answer of -1 dismisses the pop-up and fires nothing.
  EXPECT_EQ(log.size(), 1u);
}

TEST(WithDropChoice, TheListOpensOnTheFieldsValue) {
  WithDropChoice<EditDouble> f;
  for (int v : {8, 10, 12, 14})
    f.AddList(v);
  std::vector<int> cursors;
  SetPopUpHook([&](const PopUpCall& call) { return cursors.push_back(call.cursor), -1; });
  f.SetData(12.0); // a double value against int rows
  f.DropPush();
  f.SetData(11.0); // not in the list
  f.DropPush();
  SetPopUpHook(nullptr);
  // The pop-up opens with its cursor on the row equal to the field's value: 12.0 matches the int
  // row 12 at index 2, while 11.0 matches none and gives -1.
  EXPECT_EQ(cursors, (std::vector<int>{2, -1}));
}

TEST(WithDropChoice, TheArrowSitsOnTheEntryAlsoOfNumberFields) {
  WithDropChoice<EditString> text;
  WithDropChoice<EditDouble> number; // an entry inside a box
  for (DropChoice* dc : {&text.GetDropChoice(), &number.GetDropChoice()}) {
    GtkEntry* entry = dc->GetEntry();
    ASSERT_NE(entry, nullptr);
    // Both the plain field and the number field, whose entry sits inside a box, show the arrow as
    // the secondary icon of their GtkEntry.
    EXPECT_STREQ(gtk_entry_get_icon_name(entry, GTK_ENTRY_ICON_SECONDARY), "pan-down-symbolic");
  }
}

} // namespace
} // namespace quibo
