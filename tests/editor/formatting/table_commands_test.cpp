// Inserting a table, the table properties dialog and removing a table, each answered by
// script and undone in one step.
#include "editor/formatting/para_formatting.h"
#include "editor/formatting/table_dialogs.h"
#include "editor/formatting/table_format_rules.h"
#include "editor/rich_edit.h"
#include "platform/gui/prompt.h"
#include "tests/editor/formatting/table_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quibo {
namespace {

using test::DialogCtrl;
using test::DialogScript;
using test::MakeEditor;
using test::Qtf;
using test::Shape;

// The document's parts: paragraphs by their text, tables as "{rows x columns}".
std::string Parts(const RichText& text) {
  // Lists only the document's top-level parts, so a table nested in a cell does not appear on its
  // own.
  std::string out;
  for (int i = 0; i < text.GetPartCount(); i++) {
    if (i)
      out += " | ";
    if (text.IsTable(i)) {
      const RichTable& t = text.GetPartTable(i);
      out += "{" + std::to_string(t.GetRows()) + "x" + std::to_string(t.GetColumns()) + "}";
    } else {
      const WString para = text.GetPara(i, text.GetStyles()).GetText();
      out += para.empty() ? "_" : std::string(ToUtf8(para).c_str());
    }
  }
  return out;
}

// Answers the insert-table dialog.
test::DialogStep InsertAnswer(bool header, const char* columns) {
  // Header starts unticked (see the next test), so one toggle asks for a header row.
  return [=](TopWindow& dlg) {
    EXPECT_EQ(dlg.GetTitle(), "Insert table");
    if (header)
      DialogCtrl<Option>(dlg, "header").UserToggle();
    DialogCtrl<EditInt>(dlg, "columns").UserInput(columns);
    return IDOK;
  };
}

TEST(InsertTable, PutsTheTableBetweenParagraphsInOneUndoStep) {
  const test::MemoryClipboard clip;
  struct Case {
    const char* fixture;
    bool header;
    const char* columns;
    const char* parts;
    const char* shape;
    int header_rows;
  };
  // With a header the table gains a second row, and a header count of 1 is then expected.
  const std::vector<Case> cases = {
      {"[ abc»def]", false, "2", "abc | {1x2} | def", "_ _", 0},
      {"[ abc&»&xyz]", false, "2", "abc | {1x2} | xyz", "_ _", 0},
      // The empty paragraph made before xyz takes the table, which then opens the text.
      {"[ »xyz]", false, "2", "{1x2} | xyz", "_ _", 0},
      {"[ xyz»]", true, "3", "xyz | {2x3}", "_ _ _ / _ _ _", 1},
      {"[ abc»def]", false, "1", "abc | {1x1} | def", "_", 0},
      // Inside a cell the new table is nested there.
      {"{{1:1 a»b:: c}}", false, "2", "{1x2}", "ab|_|_ c", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto e = MakeEditor(c.fixture);
    const std::string start = Qtf(*e);
    {
      DialogScript script({InsertAnswer(c.header, c.columns)});
      e->InsertTable();
      // The dialog must open exactly once per insert.
      EXPECT_EQ(script.Runs(), 1);
    }
    EXPECT_EQ(Parts(e->Get()), c.parts);
    // When the insert was made inside a cell there are two tables, and the nested one is table 2.
    const int n = e->Get().GetTableCount() > 1 ? 2 : 1;
    EXPECT_EQ(Shape(e->Get(), n), e->Get().GetTableCount() > 1 ? "_ _" : c.shape);
    EXPECT_EQ(e->Get().GetTableFormat(n).header, c.header_rows);
    // The cursor must end up inside the table just made.
    EXPECT_EQ(e->Core().GetSelection().cursorpos.table, n) << "the cursor stands in the new table";
    test::ExpectOneUndoStep(*e, start);
  }
}

TEST(InsertTable, ClampsTheColumnsAndDoesNothingOnCancelOrWithASelection) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ a«b»c]");
  {
    // An empty script, since with a selection no dialog is expected to open.
    DialogScript script({});
    e->InsertTable();
  }
  EXPECT_EQ(e->Get().GetTableCount(), 0);
  // Moving the cursor to position 1 lets the later calls run without the selection.
  e->Move(1);
  {
    DialogScript script({[](TopWindow& dlg) {
      // The dialog starts with 2 columns and no header.
      EXPECT_EQ(dlg.FindById("columns")->GetData().GetInt(), 2);
      EXPECT_FALSE(DialogCtrl<Option>(dlg, "header").Get());
      return IDCANCEL;
    }});
    e->InsertTable();
  }
  EXPECT_EQ(e->Get().GetTableCount(), 0);
  EXPECT_EQ(e->GetUndoCount(), 0);
  // A count beyond the field's range is refused by its acceptance check.
  {
    // The prompt hook dismisses the range message, so the refused count of 25 ends the call
    // without inserting.
    SetPromptHook([](const PromptCall&) { return 1; });
    DialogScript script({InsertAnswer(false, "25")});
    e->InsertTable();
    SetPromptHook(nullptr);
  }
  EXPECT_EQ(e->Get().GetTableCount(), 0);
}

TEST(InsertTable, CellsTakeTheParagraphFormatWithoutWhatStartsAPage) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ »x]");
  using FI = RichText::FormatInfo;
  FI f0 = e->Core().GetFormatInfo();
  f0.newpage = f0.firstonpage = true;
  f0.label = "mark";
  f0.newhdrftr = true;
  f0.header_qtf = "[ head]";
  f0.footer_qtf = "[ foot]";
  f0.align = 3; // centred
  // Page-start attributes and centring are given to the cursor paragraph, then the history is
  // cleared so that only the insert counts.
  e->Core().ApplyFormatInfo(f0, 0, FI::NEWPAGE | FI::FIRSTONPAGE | FI::LABEL | FI::NEWHDRFTR | FI::ALIGN);
  e->ClearHistory();
  DialogScript script({InsertAnswer(false, "2")});
  e->InsertTable();
  // Reads the first format of cell (0, 1) of the new table: alignment carries over, while page
  // breaks, the label and headers or footers do not.
  const RichPara::Format f = e->Get().GetTable(1).GetCell(0, 1).text.GetFirstFormat(e->Get().GetStyles());
  EXPECT_EQ(f.align, 3);
  EXPECT_FALSE(f.newpage);
  EXPECT_FALSE(f.firstonpage);
  EXPECT_TRUE(f.label.empty());
  EXPECT_FALSE(f.newhdrftr);
  EXPECT_TRUE(f.header_qtf.empty());
  EXPECT_TRUE(f.footer_qtf.empty());
}

TEST(TableFormatRules, RatiosFilterAndHeaderRows) {
  // Only digits and ':' get through the filter; anything else maps to 0.
  EXPECT_EQ(RatioCharFilter('7'), '7');
  EXPECT_EQ(RatioCharFilter(':'), ':');
  EXPECT_EQ(RatioCharFilter('a'), 0);
  EXPECT_EQ(RatioCharFilter('-'), 0);
  EXPECT_EQ(EqualRatiosText(3), "1:1:1");
  struct Case {
    const char* text;
    int columns;
    Vector<int> widths;
  };
  // Missing pieces are filled with 1 ("2:1" over 3 columns gives 2,1,1), a 0 becomes 1, empty
  // pieces are skipped, extra pieces are dropped, and an oversized one is capped at
  // kMaxColumnRatio.
  const std::vector<Case> cases = {
      {"1:1:1", 3, {1, 1, 1}},
      {"2:1", 3, {2, 1, 1}},
      {"0:3", 2, {1, 3}},
      {"::4::5:", 2, {4, 5}},
      {"1:2:3:4", 2, {1, 2}},
      {"", 2, {1, 1}},
      {"99999999999:1", 2, {kMaxColumnRatio, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseColumnRatios(c.text, c.columns), c.widths) << c.text;
}

// Answers the table properties dialog with `fill`, then OK.
test::DialogStep PropertiesAnswer(std::function<void(RichEditTableProperties&)> fill) {
  return [=](TopWindow& dlg) {
    EXPECT_EQ(dlg.GetTitle(), "Table properties");
    fill(static_cast<RichEditTableProperties&>(dlg));
    return IDOK;
  };
}

// Widths 2000, 3000, 5000.
constexpr const char* kThreeWidths = "[ x&{{2:3:5 »a:: b:: c}}&y]";

TEST(TableProperties, RatiosApplyOnlyWithEqualize) {
  const test::MemoryClipboard clip;
  struct Case {
    bool equalize;
    const char* ratios; // null: left as shown
    Vector<int> widths;
  };
  // The widths add up to 10000. Equal parts of 3333.3 put the edges at 3333, 6667 and 10000,
  // giving 3333, 3334, 3333; "2:1" over three columns is 2:1:1, four parts of 2500.
  const std::vector<Case> cases = {
      {false, nullptr, {2000, 3000, 5000}},
      {false, "1:2:3", {2000, 3000, 5000}},
      {true, nullptr, {3333, 3334, 3333}}, // edges at the nearest part
      {true, "2:1", {5000, 2500, 2500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratios ? c.ratios : "(as shown)");
    auto e = MakeEditor(kThreeWidths);
    const std::string start = Qtf(*e);
    DialogScript script({PropertiesAnswer([&](RichEditTableProperties& dlg) {
      // The ratios field always opens at equal ratios, however unequal the widths are.
      EXPECT_EQ(dlg.ratios.GetText(), "1:1:1");
      if (c.equalize)
        dlg.equalize.UserToggle();
      if (c.ratios)
        dlg.ratios.UserInput(c.ratios);
    })});
    e->TableProperties();
    EXPECT_EQ(e->Get().GetTableFormat(1).column, c.widths);
    // The cases without equalize leave the document unchanged, so the one-step undo is checked
    // only when something changed.
    if (Qtf(*e) != start)
      test::ExpectOneUndoStep(*e, start);
  }
  // A huge piece counts as the widths' whole total, no more.
  {
    auto e = MakeEditor(kThreeWidths);
    DialogScript script({PropertiesAnswer([](RichEditTableProperties& dlg) {
      dlg.equalize.UserToggle();
      dlg.ratios.UserInput("99999999999:1");
    })});
    e->TableProperties();
    const Vector<int> w = e->Get().GetTableFormat(1).column;
    ASSERT_EQ(w.size(), 3u);
    // The capped piece takes nearly all of the 10000 total, and the widths still add up exactly.
    EXPECT_GT(w[0], 9990);
    EXPECT_EQ(w[0] + w[1] + w[2], 10000);
  }
  // Two columns: "0:3" gives 1 and 3.
  auto e = MakeEditor("{{1:1 »a:: b}}");
  DialogScript script({PropertiesAnswer([](RichEditTableProperties& dlg) {
    dlg.equalize.UserToggle();
    dlg.ratios.UserInput("0:3");
  })});
  e->TableProperties();
  // "0:3" becomes 1:3, four parts of 2500 out of 10000.
  EXPECT_EQ(e->Get().GetTableFormat(1).column, (Vector<int>{2500, 7500}));
}

TEST(TableProperties, ControlsShowAndSetTheFormat) {
  const test::MemoryClipboard clip;
  // Fixture codes give before 100, after 200, margins 30 and 40, frame 12, grid 6, one header row
  // and keep.
  auto e = MakeEditor("{{1:1B100A200<30>40f12g6h1K »a:: b:: c:: d}}");
  // In dots the fields show the stored values unscaled.
  e->SetUnit(UNIT_DOTS);
  const std::string start = Qtf(*e);
  DialogScript script({PropertiesAnswer([](RichEditTableProperties& dlg) {
    EXPECT_EQ(dlg.before.GetData().GetInt(), 100);
    EXPECT_EQ(dlg.after.GetData().GetInt(), 200);
    EXPECT_EQ(dlg.lm.GetData().GetInt(), 30);
    EXPECT_EQ(dlg.rm.GetData().GetInt(), 40);
    EXPECT_EQ(dlg.frame.GetData().GetInt(), 12);
    EXPECT_EQ(dlg.grid.GetData().GetInt(), 6);
    EXPECT_EQ(dlg.header.GetData().GetInt(), 1);
    EXPECT_EQ(dlg.before.GetUnit(), UNIT_DOTS);
    EXPECT_TRUE(dlg.keep.Get());
    EXPECT_FALSE(dlg.newpage.Get());
    // An emptied field keeps its value; the others take what was typed.
    dlg.before.UserInput("");
    dlg.after.UserInput("50");
    // A typed 0 is a real value and replaces the grid, unlike an emptied field.
    dlg.grid.UserInput("0");
    dlg.keep.UserToggle();
    dlg.newpage.UserToggle();
    dlg.framecolor.UserChooseColor(Color(255, 0, 0));
  })});
  e->TableProperties();
  const RichTable::Format f = e->Get().GetTableFormat(1);
  EXPECT_EQ(f.before, 100);
  EXPECT_EQ(f.after, 50);
  EXPECT_EQ(f.grid, 0);
  EXPECT_EQ(f.frame, 12);
  EXPECT_FALSE(f.keep);
  EXPECT_TRUE(f.newpage);
  EXPECT_EQ(f.framecolor, Color(255, 0, 0));
  test::ExpectOneUndoStep(*e, start);
}

// Row 0, column 0 covers two further rows.
constexpr const char* kSpanTwo = "{{1:1|2 »a:: b:: :: c:: :: d}}";
// Row 1, column 0 covers one further row.
constexpr const char* kSpanOneInRowOne = "{{1:1 »a:: b::|1 c:: d:: :: e}}";

TEST(TableProperties, HeaderRowsMayNotCutASpannedCell) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor(kSpanTwo);
  // Cell a spans rows 0 to 2, so the only header counts that do not cut it are 0 and 3 or more.
  ASSERT_EQ(Shape(e->Get()), "a:v2 b / ~ c / ~ d");
  const std::string start = Qtf(*e);
  std::vector<String> boxes;
  // Records each error box as plain text and dismisses it, so the refused runs can be counted.
  SetPromptHook([&](const PromptCall& call) {
    boxes.push_back(QtfToPlainText(call.qtf));
    return 1;
  });
  auto count = [](const char* n) {
    return PropertiesAnswer([=](RichEditTableProperties& dlg) { dlg.header.UserInput(n); });
  };
  int seen_on_third = -1;
  {
    // Each refused count reopens the dialog; the third step answers 3, which is accepted.
    DialogScript script({count("1"), count("2"), [&](TopWindow& dlg) {
                           // The user's entry of the run before is kept.
                           seen_on_third = dlg.FindById("header")->GetData().GetInt();
                           DialogCtrl<EditInt>(dlg, "header").UserInput("3");
                           return IDOK;
                         }});
    e->TableProperties();
    EXPECT_EQ(script.Runs(), 3);
  }
  SetPromptHook(nullptr);
  EXPECT_EQ(seen_on_third, 2);
  ASSERT_EQ(boxes.size(), 2u);
  // The message numbers rows and columns from 1.
  EXPECT_EQ(boxes[0], "Invalid header row count 1, cell at rw 1, co 1 has vspan = 2.");
  EXPECT_EQ(boxes[1], "Invalid header row count 2, cell at rw 1, co 1 has vspan = 2.");
  EXPECT_EQ(e->Get().GetTableFormat(1).header, 3);
  test::ExpectOneUndoStep(*e, start);

  // A span starting in row 1 is cut by neither 1 nor 3 header rows.
  for (const char* n : {"1", "3"}) {
    auto f = MakeEditor(kSpanOneInRowOne);
    ASSERT_EQ(Shape(f->Get()), "a b / c:v1 d / ~ e");
    DialogScript script({count(n)});
    f->TableProperties();
    EXPECT_EQ(f->Get().GetTableFormat(1).header, std::atoi(n));
  }
}

TEST(TableProperties, RemoveTableLeavesAnEmptyParagraph) {
  const test::MemoryClipboard clip;
  for (const char* fixture : {"[ x&{{1:1 a:: »b}}&y]", "{{1:1 »a:: b}}", "[ x&{{1:1 a:: {{1:1 p»:: q}}}}]"}) {
    SCOPED_TRACE(fixture);
    auto e = MakeEditor(fixture);
    const std::string start = Qtf(*e);
    const int tables = e->Get().GetTableCount();
    const int n = e->Core().GetSelection().cursorpos.table;
    // The table's start position is taken before removal; the cursor and anchor must both land
    // there, on an empty paragraph.
    const int where = e->Get().GetCellPos(n, 0, 0).pos;
    DialogScript script({[](TopWindow& dlg) {
      // Pushing Destroy closes the dialog with its own exit code, which the step passes back.
      static_cast<RichEditTableProperties&>(dlg).destroy.Push();
      return dlg.GetExitCode();
    }});
    e->TableProperties();
    // With a nested table only the inner one, where the cursor is, goes away.
    EXPECT_EQ(e->Get().GetTableCount(), tables - 1);
    EXPECT_EQ(e->GetCursor(), where);
    EXPECT_EQ(e->GetAnchor(), where);
    EXPECT_EQ(e->Get().GetRichPos(where).para_len, 0);
    test::ExpectOneUndoStep(*e, start);
  }
}

TEST(TableProperties, HeaderAndFooterOnlyForTablesOfTheBody) {
  const test::MemoryClipboard clip;
  struct Case {
    const char* fixture;
    bool enabled;
  };
  for (const Case& c : {Case{"[ x&{{1:1 »a:: b}}]", true}, Case{"[ x&{{1:1 a:: {{1:1 p»:: q}}}}]", false}}) {
    auto e = MakeEditor(c.fixture);
    DialogScript script({[&](TopWindow& dlg) {
      // A new header and footer can only be chosen for a table of the body, not for one nested in
      // a cell; the texts button stays off until that option is ticked.
      EXPECT_EQ(dlg.FindById("newhdrftr")->IsEnabled(), c.enabled) << c.fixture;
      EXPECT_FALSE(dlg.FindById("hdrftr")->IsEnabled()) << c.fixture;
      return IDCANCEL;
    }});
    e->TableProperties();
  }
}

TEST(TableProperties, UncheckingNewHeaderFooterClearsBothTexts) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ x&{{1:1 »a:: b}}]");
  RichTable::Format f = e->Get().GetTableFormat(1);
  f.newhdrftr = true;
  f.header_qtf = "[ head]";
  f.footer_qtf = "[ foot]";
  // The format is set directly, and the history is cleared afterwards, so the start includes both
  // texts and Undo returns to it.
  e->Core().SetTableFormat(1, f);
  e->ClearHistory();
  const std::string start = Qtf(*e);
  DialogScript script({PropertiesAnswer([](RichEditTableProperties& dlg) {
    EXPECT_TRUE(dlg.hdrftr.IsEnabled());
    EXPECT_EQ(dlg.header_qtf, "[ head]");
    // The edited header is thrown away because the option is unticked before OK.
    dlg.header_qtf = "[ edited]";
    dlg.newhdrftr.UserToggle();
    EXPECT_FALSE(dlg.hdrftr.IsEnabled());
  })});
  e->TableProperties();
  const RichTable::Format g = e->Get().GetTableFormat(1);
  EXPECT_FALSE(g.newhdrftr);
  EXPECT_TRUE(g.header_qtf.empty());
  EXPECT_TRUE(g.footer_qtf.empty());
  test::ExpectOneUndoStep(*e, start);
}

TEST(TableProperties, CheckingNewHeaderFooterEditsTheTextsAtOnce) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ x&{{1:1 »a:: b}}]");
  const std::string start = Qtf(*e);
  int runs = 0;
  // This runner stands in for the header and footer editor; ticking the option must call it at
  // once, exactly once, and its texts are stored.
  SetHeaderFooterRunner([&](String& header, String& footer, int) {
    runs++;
    header = "[ head]";
    footer = "[ foot]";
    return true;
  });
  DialogScript script({PropertiesAnswer([](RichEditTableProperties& dlg) {
    dlg.newhdrftr.UserToggle();
    EXPECT_TRUE(dlg.hdrftr.IsEnabled());
  })});
  e->TableProperties();
  SetHeaderFooterRunner(nullptr);
  EXPECT_EQ(runs, 1);
  const RichTable::Format f = e->Get().GetTableFormat(1);
  EXPECT_TRUE(f.newhdrftr);
  EXPECT_NE(f.header_qtf.find("head"), String::npos);
  EXPECT_NE(f.footer_qtf.find("foot"), String::npos);
  test::ExpectOneUndoStep(*e, start);
}

TEST(TableCommands, DoNothingOutsideTablesOrOnAReadOnlyEditor) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ x»&{{1:1 a:: b}}]");
  // The empty script expects no dialog while the cursor is in the paragraph before the table.
  DialogScript none({});
  e->TableProperties();
  e->InsertTableRow();
  e->RemoveTableColumn();
  e->SplitCell();
  e->JoinCell();
  e->CellProperties();
  auto ro = MakeEditor("[ x&{{1:1 »a:: b}}]");
  ro->SetReadOnly();
  const std::string start = Qtf(*ro);
  ro->InsertTable();
  ro->TableProperties();
  ro->RemoveTableRow();
  ro->DestroyTable();
  ro->CellProperties();
  EXPECT_EQ(Qtf(*ro), start);
  // Neither editor may have recorded anything: one because no command found a table, the other
  // because it is read-only.
  EXPECT_EQ(e->GetUndoCount() + ro->GetUndoCount(), 0);
}

} // namespace
} // namespace quibo
