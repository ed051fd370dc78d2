// Value controls of dialogs: Null and values without an entry, the change sequence, access
// keys.
#include "platform/gui/widgets/color_pusher.h"
#include "platform/gui/widgets/drop_choice.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/widgets/switch_ctrl.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace quibo {
namespace {

// A three-state option shows Null as GTK's inconsistent state; each user toggle fires WhenAction
// once and steps 1, 0, then back to Null.
TEST(OptionThreeState, NullShowsUndeterminedAndAClickCycles) {
  Option o;
  o.ThreeState();
  o.SetData(Value());
  EXPECT_TRUE(IsNull(o.GetData()));
  EXPECT_TRUE(gtk_toggle_button_get_inconsistent(GTK_TOGGLE_BUTTON(o.GetWidget())));
  std::vector<Value> seen;
  o.WhenAction = [&] { seen.push_back(o.GetData()); };
  for (int i = 0; i < 3; ++i)
    o.UserToggle();
  EXPECT_EQ(seen, (std::vector<Value>{Value(1), Value(0), Value()}));
  EXPECT_TRUE(o.IsModified());

  Option two; // a two-state option never shows Null
  two.SetData(Value());
  EXPECT_EQ(two.GetData(), Value(0));
  EXPECT_FALSE(gtk_toggle_button_get_inconsistent(GTK_TOGGLE_BUTTON(two.GetWidget())));
}

// The label is split at newlines into cases, so three lines give indexes 0 to 2; the "&" only
// marks an access key.
TEST(SwitchCtrl, CasesValuesNullAndTheUsersChoice) {
  Switch s;
  s.SetLabel("&Left\nCentre\nRight");
  EXPECT_EQ(s.GetCount(), 3);
  int actions = 0;
  s.WhenAction = [&] { ++actions; };
  s.SetData(2);
  EXPECT_EQ(s.GetIndex(), 2);
  s.SetData(Value());
  EXPECT_EQ(s.GetIndex(), -1);
  EXPECT_TRUE(IsNull(s.GetData()));
  s.SetData(7); // no such case
  EXPECT_EQ(s.GetIndex(), -1);
  // Values set by the program never count as actions, not even Null or an unknown case.
  EXPECT_EQ(actions, 0);
  s.UserSelect(1);
  EXPECT_EQ(s.GetData(), Value(1));
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(s.IsModified());
}

// A value without an entry is kept: 94 selects no entry (index -1), yet GetData still returns 94.
TEST(DropListValue, AValueWithoutEntryIsKeptAndShownBlank) {
  DropList zoom;
  zoom.Add(50, "50 %").Add(100, "100 %");
  zoom.SetData(94);
  EXPECT_EQ(zoom.GetIndex(), -1);
  EXPECT_EQ(zoom.GetData(), Value(94));
  zoom.SetData(Value());
  EXPECT_TRUE(IsNull(zoom.GetData()));
  // UserSelect takes an index: index 1 is the entry added with value 100.
  zoom.UserSelect(1);
  EXPECT_EQ(zoom.GetData(), Value(100));
}

// Cases: a lone "&" becomes GTK's "_", "&&" is a literal "&", an existing "_" is doubled so that
// GTK does not read it as a mark, and a trailing "&" with nothing after it stays.
TEST(AccessKeys, AmpersandMarksInGtksForm) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"&Width (%):", "_Width (%):"},
               {"Fish && chips", "Fish & chips"},
               {"snake_case", "snake__case"},
               {"plain", "plain"},
               {"end&", "end&"}};
  for (const auto& k : cases)
    EXPECT_EQ(MnemonicText(k.in), k.out) << k.in;
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

TEST(ColorPusherValue, NullVoidAndAColourFromThePalette) {
  ColorPusher p;
  p.NullText("---").WithVoid();
  int actions = 0;
  p.WhenAction = [&] { ++actions; };
  p.SetData(Value(Color(1, 2, 3)));
  EXPECT_EQ(p.GetData(), Value(Color(1, 2, 3)));
  p.SetData(Value());
  EXPECT_TRUE(IsNull(p.GetData()));
  EXPECT_EQ(actions, 0);
  std::vector<String> rows;
  // The hook receives the rows the pop-up would offer and returns the picked row index.
  int answer = 1; // "(no change)"
  SetPopUpHook([&](const PopUpCall& call) {
    rows = call.rows;
    return answer;
  });
  p.DropPush();
  EXPECT_EQ(p.GetData(), Value(VoidColor()));
  // Row 0 is the Null text and row 1 "(no change)", which gives VoidColor; palette colours start
  // at row 2, so row 12 is palette index 10.
  EXPECT_EQ(rows.front(), "---");
  EXPECT_EQ(rows[1], "(no change)");
  answer = 2 + 10; // the eleventh palette colour
  p.DropPush();
  EXPECT_EQ(p.GetData(), Value(ColorPusher::GetPalette()[10]));
  answer = 0;
  p.DropPush();
  EXPECT_TRUE(IsNull(p.GetData()));
  answer = -1; // dismissed: no change
  p.DropPush();
  // Cleared because the hook captures locals of this test by reference.
  SetPopUpHook(nullptr);
  // The void, palette and Null picks fire the action; the dismissed pop-up does not, so the count
  // is 3.
  EXPECT_EQ(actions, 3);
  EXPECT_TRUE(p.IsModified());
}

// The first image is coloured with the given colour, so the white image reads red at [1][1]; for
// Null the second, blue image is shown.
TEST(ColorPusherValue, ColorButtonTintsItsFirstImageAndShowsTheSecondForNull) {
  ImageBuffer white(Size(4, 4)), mark(Size(4, 4)), none(Size(4, 4));
  white.Fill(RGBA{255, 255, 255, 255});
  none.Fill(RGBA{0, 0, 255, 255});
  ColorButton b;
  b.SetImages(Image(std::move(white)), Image(std::move(none)), Image(std::move(mark)));
  EXPECT_EQ(ToColor(b.GetButtonImage(Color(255, 0, 0))[1][1]), Color(255, 0, 0));
  EXPECT_EQ(ToColor(b.GetButtonImage(Null)[1][1]), Color(0, 0, 255));
}

// A layout label's "&" marks its access key; a value shown in a label is never read so.
TEST(Label, AccessKeysInTextsNotInValues) {
  struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"&Find:", "Find:"}, {"Tom & Jerry", "Tom & Jerry"}, {"a && b_c", "a & b_c"}, {"Plain", "Plain"}};
  // The shown text drops the marks ("&Find:" shows "Find:", "&&" shows one "&"), while GetText
  // returns the text as set.
  for (auto& c : cases) {
    Label l;
    l.SetText(c.text);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(l.GetWidget())), c.shown) << c.text;
    EXPECT_EQ(l.GetText(), c.text);
  }
  Label v;
  // A value is shown verbatim: its "&" is neither a mark nor removed.
  v.SetData(Value(String("&Data")));
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(v.GetWidget())), "&Data");
  EXPECT_EQ(AsString(v.GetData()), "&Data");
}

} // namespace
} // namespace quibo
