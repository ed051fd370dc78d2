#include "platform/gui/widgets/array_ctrl.h"

#include "platform/draw/image_draw.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/input.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

// A field that shows a number of dots as points (a unit field in small).
class PointsField : public EditField {
 public:
  Value Format(const Value& v) const override {
    return IsNull(v) ? Value() : Value(std::to_string(v.GetInt() / 8) + " pt");
  }
  void SetData(const Value& v) override {
    EditField::SetData(IsNull(v) ? Value() : Value(std::to_string(v.GetInt())));
  }
  Value GetData() const override {
    Value t = EditField::GetData();
    return IsNull(t) ? Value() : Value(std::stoi(t.GetString()));
  }
};

struct Table : ArrayCtrl {
  std::vector<String> log;
  PointsField size;
  Table() {
    AddIndex(); // key
    AddColumn("Name", 1);
    AddColumn("Size", 1).SetConvert(size).Edit(size).Default(96);
    ColumnWidths("100 50");
    SetOffscreenSize(Size(150, 200));
    WhenEnterRow = [this] { log.push_back("enter " + std::to_string(GetCursor())); };
    WhenLeaveRow = [this] { log.push_back("leave " + std::to_string(GetCursor())); };
    WhenAcceptEdit = [this] { log.push_back("edit"); };
    WhenAction = [this] { log.push_back("action"); };
    Add({1, "Body", 80});
    Add({2, "Heading", 160});
    Add({3, "Quote", 72});
  }
};

TEST(ArrayCtrl, CellsColumnsAndTheCursorsEvents) {
  Table t;
  EXPECT_EQ(t.GetCount(), 3);
  EXPECT_EQ(t.Get(1, 1), Value("Heading"));
  EXPECT_EQ(t.GetCellRect(0, 0), Rect(0, t.GetHeaderCy(), 100, t.GetHeaderCy() + t.GetLineCy()));
  EXPECT_EQ(t.GetCellRect(0, 1).left, 100);
  EXPECT_EQ(t.FindKey(3), 2);
  t.SetCursor(0);
  t.SetCursorKey(2);
  EXPECT_EQ(t.log, (std::vector<String>{"enter 0", "leave 0", "enter 1"}));
  t.log.clear();
  t.Remove(1); // the removed row is not left; its follower is entered
  EXPECT_EQ(t.log, (std::vector<String>{"enter 1"}));
  EXPECT_EQ(t.Get(t.GetCursor(), 1), Value("Quote"));
  t.Sort(1, [](const Value& a, const Value& b) { return a.GetString() > b.GetString(); });
  EXPECT_EQ(t.Get(0, 1), Value("Quote"));
  t.NoHeader();
  EXPECT_EQ(t.GetRowAt(Point(5, t.GetLineCy() + 1)), 1);
}

// Sorting moves the cursor, cell controls and cell displays with their rows and fires no
// row events; header clicks sort ascending, then descending.
TEST(ArrayCtrl, SortingKeepsTheCursorAndCellsOnTheirRows) {
  Table t;
  auto keys = [&] {
    std::vector<int> k;
    for (int i = 0; i < t.GetCount(); ++i)
      k.push_back(t.Get(i, 0).GetInt());
    return k;
  };
  Option flag;
  t.SetCtrl(1, 1, flag); // on Heading's row
  t.SetCursorKey(2);
  t.log.clear();
  t.Sort(2, [](const Value& a, const Value& b) { return a.GetInt() < b.GetInt(); });
  EXPECT_EQ(keys(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(t.GetCursor(), 2);
  EXPECT_EQ(t.GetCtrl(2, 1), &flag);
  EXPECT_EQ(flag.GetRect(), t.GetCellRect(2, 1));
  EXPECT_TRUE(t.log.empty());

  t.HeaderSort();
  unsigned time = 1000;
  auto click_title = [&](int column) {
    Point p(t.GetCellRect(0, column).left + 5, t.GetHeaderCy() / 2);
    InputMousePress(t, 1, p, 0, time += 2000); // apart: no double click
    InputMouseRelease(t, 1, p, 0);
  };
  struct Step {
    int column;
    std::vector<int> keys;
    bool descending;
  } steps[] = {
      {0, {1, 2, 3}, false}, // Body, Heading, Quote
      {0, {3, 2, 1}, true},  // the second click on it
      {1, {3, 1, 2}, false}, // sizes 72, 80, 160 by number
      {0, {1, 2, 3}, false}, // another column first sorts ascending
  };
  for (const Step& s : steps) {
    click_title(s.column);
    EXPECT_EQ(keys(), s.keys) << s.column;
    EXPECT_EQ(t.GetSortColumn(), s.column);
    EXPECT_EQ(t.IsSortDescending(), s.descending);
    EXPECT_EQ(t.Get(t.GetCursor(), 0), Value(2)); // still on Heading
  }
  EXPECT_TRUE(t.log.empty());
  // Empty values first, numbers by value, texts by collation.
  EXPECT_TRUE(ArrayCtrl::StdLess(Value(), Value(1)));
  EXPECT_TRUE(ArrayCtrl::StdLess(Value(9), Value(10)));
  EXPECT_TRUE(ArrayCtrl::StdLess(Value("apple"), Value("Banana")));
  EXPECT_FALSE(ArrayCtrl::StdLess(Value(1), Value(1)));
}

TEST(ArrayCtrl, EditingACellThroughItsColumnsField) {
  Table t;
  t.SetCursor(0);
  t.log.clear();
  EXPECT_TRUE(t.UserEditCell(0, 1, 120));
  EXPECT_EQ(t.Get(0, 2), Value(120));
  EXPECT_EQ(t.log, (std::vector<String>{"edit", "action"}));
  EXPECT_FALSE(t.IsEdit());
  // Escape cancels, Enter accepts what is in the field.
  EXPECT_TRUE(t.StartEdit(1));
  EXPECT_EQ(t.size.GetParent(), &t);
  EXPECT_EQ(t.size.GetRect(), t.GetCellRect(1, 1));
  t.size.SetData(8);
  EXPECT_TRUE(t.Key(K_ESCAPE, 1));
  EXPECT_EQ(t.Get(1, 2), Value(160));
  EXPECT_EQ(t.size.GetParent(), nullptr);
  t.StartEdit(1);
  t.size.SetData(8);
  EXPECT_TRUE(t.Key(K_ENTER, 1));
  EXPECT_EQ(t.Get(1, 2), Value(8));
}

TEST(ArrayCtrl, RowMenuAppendsWithDefaultsAndDeletes) {
  Table t;
  t.Appending().Removing();
  t.SetCursor(0);
  EXPECT_TRUE(t.Key(K_INSERT, 1));
  EXPECT_EQ(t.GetCount(), 4);
  EXPECT_EQ(t.GetCursor(), 3);
  EXPECT_TRUE(t.IsEdit());
  t.AcceptEdit();
  EXPECT_EQ(t.Get(3, 2), Value(96));
  EXPECT_TRUE(t.Key(K_DELETE, 1));
  EXPECT_EQ(t.GetCount(), 3);
  EXPECT_EQ(t.GetCursor(), 2);
  Table plain; // without the menu the keys do nothing
  plain.SetCursor(0);
  EXPECT_FALSE(plain.Key(K_DELETE, 1));
}

// In an open window the new row's field has the focus at once, also a number field whose
// entry sits beside spin buttons: keys typed after Insert go into it and Enter accepts
// them (real key events through the X server).
TEST(ArrayCtrl, KeysTypedAfterAppendGoIntoTheNewRowsField) {
  TopWindow win;
  ArrayCtrl t;
  EditInt count;
  count.MinMax(0, 999).WithSpin();
  t.AddColumn("Name").Default("new");
  t.AddColumn("Count").Edit(count).Default(5);
  t.ColumnWidths("100 100").Appending();
  t.Add({"first", 1});
  win.Add(t.LeftPos(10, 200).TopPos(10, 150));
  win.SetRect(Rect(60, 60, 280, 220));
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(win.GetGtkWindow())); }));
  t.SetCursor(0);
  t.SetFocus();
  ProcessEvents();
  const Rect r = t.GetScreenRect(); // without a window manager the keys go where the pointer is
  ASSERT_TRUE(RunXdotoolSteps({
      {{"mousemove", AsString(r.left + 5), AsString(r.bottom - 5)},
       [&] { return gtk_window_is_active(win.GetGtkWindow()) && t.HasFocus(); }},
      {{"key", "Insert"}, [&] { return count.HasFocus(); }},
  }));
  EXPECT_TRUE(count.HasFocus());
  ASSERT_TRUE(RunXdotool({"type", "--delay", "60", "120"}));
  ASSERT_TRUE(RunXdotoolSteps({{{"key", "Return"}, [&] { return !t.IsEdit(); }}}));
  ASSERT_EQ(t.GetCount(), 2);
  EXPECT_FALSE(t.IsEdit());
  EXPECT_EQ(t.Get(1, 1), Value(120));
  win.Close();
}

TEST(ArrayCtrl, PaintsOddRowsInTheirColourAndHoldsFreeControls) {
  Table t;
  const Color odd(230, 240, 250);
  t.OddRowColor(odd);
  ImageDraw w(t.GetSize());
  t.PaintView(w);
  Image img = w;
  int x = 95, y0 = t.GetCellRect(0, 0).top + 1, y1 = t.GetCellRect(1, 0).top + 1;
  EXPECT_EQ(img.GetPixel(x, y1), ToRGBA(odd));
  EXPECT_EQ(img.GetPixel(x, y0), ToRGBA(SPaperColor()));
  Option flag;
  t.SetCtrl(2, 1, flag);
  EXPECT_EQ(flag.GetParent(), &t);
  EXPECT_EQ(flag.GetRect(), t.GetCellRect(2, 1));
  t.Remove(0); // free controls move with their rows
  EXPECT_EQ(t.GetCtrl(1, 1), &flag);
  EXPECT_EQ(flag.GetRect(), t.GetCellRect(1, 1));
}

} // namespace
} // namespace quibo
