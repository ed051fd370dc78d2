// The editor's settings record and the units dialog, answered through the modal hook.
#include "editor/rich_edit.h"

#include "platform/core/stream.h"
#include "platform/gui/widgets/color_pusher.h"
#include "platform/gui/widgets/switch_ctrl.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/top_window.h"
#include "editor/units_dialog.h"
#include "platform/gui/gui_start.h"
#include "tests/editor/dialog_fit.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

using test::MakeEditor;

// Serializes only the editor's settings record into a string stream and returns its bytes. The
// tests compare these strings byte for byte, so any change in what SerializeSettings writes shows
// up as a mismatch.
String StoreSettings(RichEdit& e) {
  StringStream s;
  e.SerializeSettings(s);
  return s.GetResult();
}

// One value of each kind the record carries is changed from its default. A fresh editor reads the
// record, and storing that editor again must give the same bytes, so nothing is dropped or
// reordered on the way.
TEST(RichEditSettings, StoreLoadStoreIsByteExact) {
  RichEdit a;
  a.SetUnit(4);
  a.View().SetZoomPercent(60);
  a.SetSpellCheck(false);
  a.View().SetShowCodes(Color(10, 20, 30));
  a.GetFindReplace().window.find.SetData(String("needle"));
  a.GetFindReplace().window.find.AddHistory(String("old"));
  a.GetFindReplace().window.replace.AddHistory(String("new"));
  a.GetFindReplace().window.ignorecase.Set(true);
  a.ImageFiles().ActiveDir("/tmp");
  a.GetStyleKey(5).face = "Serif";
  a.GetStyleKey(5).height = 14;
  String bytes = StoreSettings(a);
  RichEdit b;
  StringStream in(bytes);
  b.SerializeSettings(in);
  // The read must not flag an error, or the comparisons below would test a half-read editor.
  ASSERT_FALSE(in.IsError());
  EXPECT_EQ(b.GetUnit(), 4);
  EXPECT_EQ(b.View().GetZoomPercent(), 60);
  EXPECT_FALSE(b.IsSpellCheck());
  EXPECT_EQ(b.GetFindReplace().window.find.GetData(), Value(String("needle")));
  // Only the one entry added to the replace history comes back, not the find text or the find
  // history.
  EXPECT_EQ(b.GetFindReplace().window.replace.GetList(), (std::vector<Value>{Value(String("new"))}));
  // A set check box reads back as the integer 1, not as a bool.
  EXPECT_EQ(b.GetFindReplace().window.ignorecase.GetData(), Value(1));
  EXPECT_EQ(b.GetStyleKey(5).face, "Serif");
  // The byte-exact check also covers the values not compared one by one: the find history, the
  // image directory, the show-codes color and the style height.
  EXPECT_EQ(StoreSettings(b), bytes);
}

// The record is cut by its last byte. The read must report an error, and the target's settings
// must stay exactly as they were, with nothing of the partial record applied.
TEST(RichEditSettings, DamagedRecordChangesNothing) {
  RichEdit a;
  a.View().SetZoomPercent(30);
  String bytes = StoreSettings(a);
  RichEdit b;
  // Unit 0 differs from the default of 1, so a half-applied read would show up either in the unit
  // or in the zoom of 30.
  b.SetUnit(0);
  String before = StoreSettings(b);
  StringStream in(bytes.substr(0, bytes.size() - 1));
  b.SerializeSettings(in);
  EXPECT_TRUE(in.IsError());
  EXPECT_EQ(StoreSettings(b), before);
}

// Runs the units dialog with `answer` as the user.
void RunUnits(RichEdit& e, const std::function<int(TopWindow&)>& answer) {
  // The hook is set before AdjustUnits so the dialog's modal run calls `answer` with the dialog
  // instead of waiting for input. It is cleared afterwards so later modal runs are not answered by
  // this lambda.
  SetModalHook(answer);
  e.AdjustUnits();
  SetModalHook(nullptr);
}

TEST(UnitsDialog, LayoutAndValues) {
  auto e = MakeEditor("text\u00bb");
  e->SetUnit(3);
  e->View().SetZoomPercent(94); // the application's start zoom, not among the entries
  RunUnits(*e, [&](TopWindow& dlg) {
    EXPECT_EQ(dlg.GetTitle(), "Units");
    for (const char* id : {"unit", "showcodes", "zoom", "accels", "ok", "cancel"})
      EXPECT_NE(dlg.FindById(id), nullptr) << id;
    EXPECT_EQ(dlg.FindById("unit")->GetData(), Value(3));
    // Blue is a new editor's show-codes color.
    EXPECT_EQ(dlg.FindById("showcodes")->GetData(), Value(Color(0, 0, 255)));
    auto* zoom = static_cast<DropList*>(dlg.FindById("zoom"));
    // The ten entries, and the start zoom shown in an entry of its own in order.
    EXPECT_EQ(zoom->GetCount(), 11);
    EXPECT_EQ(zoom->GetValueText(4), "50% of width");
    EXPECT_EQ(zoom->GetKey(10), Value(100));
    EXPECT_EQ(zoom->GetData(), Value(94));
    // The entries are ordered by value: key 100 sits at index 10, so the added 94 falls at index
    // 9, just before it.
    EXPECT_EQ(zoom->GetIndex(), 9);
    EXPECT_EQ(zoom->GetValueText(9), "94% of width");
    return IDOK;
  });
  // OK with nothing changed keeps 94, even though it is not one of the standard entries.
  EXPECT_EQ(e->View().GetZoomPercent(), 94);
  EXPECT_EQ(e->GetUnit(), 3);
}

// On screen every unit's radio shows whole and no button covers another.
TEST(UnitsDialog, ControlsFitOnScreen) {
  UnitsDialog dlg;
  dlg.Open();
  // Geometry exists only once the window is shown and its events are processed. Waiting for the OK
  // button to get a width makes sure the layout is done before it is measured.
  ASSERT_TRUE(ProcessEventsUntil([&] { return dlg.ok.GetRect().Width() > 0; }));
  test::ExpectControlsFitTheirCells(dlg);
  test::ExpectNoOverlap(dlg, {"accels", "ok", "cancel"});
  // The two groups are checked apart, so overlap is only tested within each group.
  test::ExpectNoOverlap(dlg, {"dv___2", "showcodes", "dv___4", "zoom"});
  dlg.Close();
}

TEST(UnitsDialog, OkAppliesCancelKeeps) {
  auto e = MakeEditor("text\u00bb");
  // The column width and the ruler grid are taken before the dialog, to compare once its changes
  // are applied.
  const int width = e->GetTextRect().Width();
  const double grid = e->Ruler().GetLayout().grid;
  RunUnits(*e, [](TopWindow& dlg) {
    static_cast<Switch*>(dlg.FindById("unit"))->UserSelect(3);
    // Index 4 is the "50% of width" entry.
    static_cast<DropList*>(dlg.FindById("zoom"))->UserSelect(4);
    static_cast<ColorPusher*>(dlg.FindById("showcodes"))->UserChooseColor(Null);
    return IDOK;
  });
  EXPECT_EQ(e->GetUnit(), 3);
  EXPECT_EQ(e->View().GetZoomPercent(), 50);
  EXPECT_TRUE(IsNull(e->View().GetShowCodes()));
  // Halving the zoom halves the text column, within a pixel of rounding.
  EXPECT_NEAR(e->GetTextRect().Width(), width / 2, 1);
  EXPECT_NE(e->Ruler().GetLayout().grid, grid);
  // The next dialog shows the new values; Cancel drops what it changed.
  RunUnits(*e, [](TopWindow& dlg) {
    EXPECT_EQ(dlg.FindById("unit")->GetData(), Value(3));
    EXPECT_TRUE(dlg.FindById("showcodes")->GetData().IsNullInstance());
    EXPECT_EQ(static_cast<DropList*>(dlg.FindById("zoom"))->GetCount(), 10); // 50 % is an entry
    static_cast<Switch*>(dlg.FindById("unit"))->UserSelect(0);
    static_cast<ColorPusher*>(dlg.FindById("showcodes"))->UserChooseColor(Color(0, 0, 255));
    return IDCANCEL;
  });
  // After Cancel, the unit and the null color from the first run are still in place.
  EXPECT_EQ(e->GetUnit(), 3);
  EXPECT_TRUE(IsNull(e->View().GetShowCodes()));
  RunUnits(*e, [](TopWindow& dlg) {
    static_cast<ColorPusher*>(dlg.FindById("showcodes"))->UserChooseColor(Color(0, 0, 255));
    return IDOK;
  });
  // Choosing blue again with OK does apply it, so Cancel, not the choice, dropped it before.
  EXPECT_EQ(e->View().GetShowCodes(), Color(0, 0, 255));
}

} // namespace
} // namespace quibo
