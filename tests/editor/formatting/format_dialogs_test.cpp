// The paragraph format and language dialogs, answered by the modal hook through the
// controls' user-input seams; each change undone in one step.
#include "editor/find_replace_window.h"
#include "editor/formatting/header_footer.h"
#include "editor/formatting/language_dialog.h"
#include "editor/formatting/store_style.h"
#include "editor/formatting/style_keys.h"
#include "editor/formatting/para_format_dialog.h"
#include "editor/formatting/style_manager.h"
#include "editor/formatting/table_dialogs.h"
#include "editor/object_size_layout.h"
#include "editor/units_dialog.h"
#include "platform/core/language.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "tests/editor/dialog_fit.h"
#include "tests/platform/gui/key_sender.h"
#include "tests/editor/formatting/format_test_util.h"
#include "tests/platform/gui/xdotool.h"

#include <filesystem>
#include <memory>

namespace quibo {
namespace {

using test::Body;
using test::CommandCase;
using test::MakeEditor;
using test::Qtf;
using test::RunCommandCases;

// Three paragraphs of different alignments, all selected.
constexpr const char* kThree = "[< «ab&][= cd&][> e»f]";

// Runs the paragraph dialog with the hook answering through `edit` and the code.
auto ParaDialog(std::function<void(ParaFormatDlg&)> edit, int code = IDOK) {
  return [=](RichEdit& e) {
    SetModalHook([&](TopWindow& w) {
      auto& dlg = dynamic_cast<ParaFormatDlg&>(w);
      EXPECT_EQ(dlg.FindById("para"), &dlg.para);
      edit(dlg);
      return code;
    });
    e.OpenParaFormatDialog();
    SetModalHook(nullptr);
  };
}

TEST(ParaFormatDialog, AppliesOnlyWhatTheUserTouched) {
  const test::MemoryClipboard clip;
  auto before = [](ParaFormatDlg& d) { dynamic_cast<UnitEdit*>(d.FindById("before"))->UserInput("1 in"); };
  auto tab = [](ParaFormatDlg& d) {
    d.para.tabs.Key(K_INSERT, 1);
    d.para.tabpos.UserInput("0.5 in");
  };
  RunCommandCases({
      {kThree, ParaDialog([](ParaFormatDlg&) {}), "[s0; ab&][s0;= cd&][s0;> ef]"},
      {kThree, ParaDialog(before), "[s0;b600; ab&][s0;=b600; cd&][s0;>b600; ef]"},
      {kThree, ParaDialog(before, IDCANCEL), "[s0; ab&][s0;= cd&][s0;> ef]"},
      {"[ a»b]", ParaDialog(tab), "[s0;~~~300; ab]"},
  });
}

// On screen the dialog opens with the first field focused and its value selected: a key
// typed replaces the value.
TEST(ParaFormatDialog, OpensWithTheFirstFieldSelected) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[b100; a»b]");
  String shown, typed;
  int lo = -1, hi = -1;
  std::function<void()> look = [&] {
    auto* dlg = dynamic_cast<ParaFormatDlg*>(TopWindow::GetActiveWindow());
    if (!dlg || !dlg->para.before.HasFocus()) {
      SetTimeCallback(50, look, TimerKey{&look, 0});
      return;
    }
    shown = dlg->para.before.GetText();
    dlg->para.before.GetSelection(lo, hi);
    SendKey(*dlg, GDK_KEY_5);
    typed = dlg->para.before.GetText();
    dlg->RejectBreak(IDCANCEL);
  };
  SetTimeCallback(50, look, TimerKey{&look, 0});
  e->OpenParaFormatDialog();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, int(FromUtf8(shown).size()));
  EXPECT_EQ(typed, "5");
}

TEST(ParaFormatDialog, OkUntouchedRecordsNothing) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor(kThree);
  const int undo = e->GetUndoCount();
  ParaDialog([](ParaFormatDlg&) {})(*e);
  EXPECT_EQ(e->GetUndoCount(), undo);
}

TEST(ParaFormatDialog, HeaderFooterOnlyForOneParagraphOfTheMainText) {
  const test::MemoryClipboard clip;
  struct Case {
    const char* fixture;
    bool allowed;
  };
  for (const Case& c : {Case{"[ a»b]", true}, Case{"[ «a»b]", false}, Case{"{{1:1 a»b:: c}}", false}}) {
    SCOPED_TRACE(c.fixture);
    auto e = MakeEditor(c.fixture);
    ParaDialog([&](ParaFormatDlg& d) {
      EXPECT_EQ(d.para.newhdrftr.IsEnabled(), c.allowed);
      EXPECT_FALSE(d.para.hdrftr.IsEnabled());
    })(*e);
  }
}

TEST(ParaFormatDialog, UndoKeepsTheTextTypedBefore) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ »]");
  for (char c : std::string("abc"))
    e->Key(c, 1);
  ParaDialog([](ParaFormatDlg& d) { d.para.align.UserSelect(1); })(*e);
  EXPECT_EQ(Body(*e), "[s0;= abc]");
  e->Undo();
  EXPECT_EQ(Body(*e), "[s0; abc]");
}

constexpr int kGerman = LNG_('D', 'E', 'D', 'E');
constexpr int kCzech = LNG_('C', 'S', 'C', 'Z');
constexpr int kFrench = LNG_('F', 'R', 'F', 'R');

// Opens the dialog as a user does, with a click on the tool bar's language text (the
// arrow would drop the document's own list instead).
auto LanguageDialog(int code, int answer = IDOK) {
  return [=](RichEdit& e) {
    int drops = 0;
    SetPopUpHook([&](const PopUpCall&) { return ++drops, -1; });
    SetModalHook([&](TopWindow& w) {
      auto& lang = dynamic_cast<LNGCtrl&>(*w.FindById("lang"));
      const String text = LanguageCodeToText(code); // "DE-DE"
      lang.UserSelectLanguage(text.substr(0, 2));
      lang.UserSelectCountry(text.substr(3, 2));
      return answer;
    });
    e.Tools().LanguageList().UserPush();
    SetModalHook(nullptr);
    SetPopUpHook(nullptr);
    EXPECT_EQ(drops, 0);
  };
}

std::vector<int> ListCodes(const RichEdit& e) { return e.Tools().GetLanguages(); }

TEST(LanguageDialog, AppliesTheCodeAndGrowsTheList) {
  const test::MemoryClipboard clip;
  const std::string de = "[ «[%DE-DE ab]»]";
  const std::string fr_de = "[ «[%FR-FR a][%DE-DE b]»]";
  RunCommandCases({
      {de.c_str(), LanguageDialog(kFrench), "%FR-FR [s0; ab]"},
      {de.c_str(), LanguageDialog(kFrench, IDCANCEL), "%DE-DE [s0; ab]"},
  });
  auto e = MakeEditor(fr_de.c_str());
  EXPECT_EQ(ListCodes(*e), (std::vector<int>{kGerman, kFrench}));
  LanguageDialog(kGerman)(*e);
  EXPECT_EQ(ListCodes(*e), (std::vector<int>{kGerman, kFrench}));
  LanguageDialog(kCzech)(*e);
  EXPECT_EQ(Body(*e), "%CS-CZ [s0; ab]");
  EXPECT_EQ(ListCodes(*e), (std::vector<int>{kCzech, kGerman, kFrench}));
  // Cancelled: the list stays.
  LanguageDialog(LNG_('I', 'T', 'I', 'T'), IDCANCEL)(*e);
  EXPECT_EQ(ListCodes(*e).size(), 3u);
}

TEST(LanguageDialog, UndoKeepsTheTextTypedBefore) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[ »]");
  for (char c : std::string("abc"))
    e->Key(c, 1);
  e->Select(0, 3);
  LanguageDialog(kGerman)(*e);
  EXPECT_EQ(Body(*e), "%DE-DE [s0; abc]");
  e->Undo();
  EXPECT_EQ(Body(*e), "[s0; abc]");
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

// The dialog shown for real: its picture is kept for a person to look at.
TEST(ParaFormatDialog, ShowsOnScreen) {
  ParaFormatDlg dlg;
  RichText::FormatInfo fi;
  fi.Set(RichPara::Format());
  fi.tabs = {RichTab{300, RICH_ALIGN_LEFT, 0}, RichTab{900, RICH_ALIGN_CENTER, 1}};
  fi.paravalid &= ~RichText::FormatInfo::KEEP;
  dlg.para.LoadFormat(UNIT_POINTS, fi, true);
  dlg.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return dlg.para.GetSize().cx > 400; }));
  ASSERT_TRUE(SettlePainting(dlg.GetGtkWindow()));
  std::filesystem::create_directories(std::string(QUIBO_TEST_OUT) + "/editor");
  EXPECT_TRUE(dlg.SaveScreenshotPng(String(QUIBO_TEST_OUT) + "/editor/para_format_dialog.png"));
  dlg.Close();
}

// Real keys: after Insert in the tab-stop list the new row's position field has the focus,
// so what is typed goes into it and Enter stores the row with that position.
TEST(ParaFormatDialog, KeysTypedAfterAppendingATabStopGoIntoItsPosition) {
  ParaFormatDlg dlg;
  RichText::FormatInfo fi;
  fi.Set(RichPara::Format());
  dlg.para.LoadFormat(UNIT_POINTS, fi, true);
  dlg.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return dlg.para.tabs.GetScreenRect().Width() > 100; }));
  ArrayCtrl& tabs = dlg.para.tabs;
  tabs.SetFocus();
  ProcessEvents();
  const Rect r = tabs.GetScreenRect(); // without a window manager the keys go where the pointer is
  ASSERT_TRUE(RunXdotoolSteps({
      {{"mousemove", AsString(r.left + 5), AsString(r.bottom - 5)},
       [&] { return gtk_window_is_active(dlg.GetGtkWindow()) && tabs.HasFocus(); }},
      {{"key", "Insert"}, [&] { return tabs.IsEdit(); }},
      {{"type", "--delay", "60", "36"}, nullptr},
      {{"key", "Return"}, [&] { return !tabs.IsEdit(); }},
  }));
  ASSERT_EQ(tabs.GetCount(), 1);
  EXPECT_FALSE(tabs.IsEdit());
  EXPECT_EQ(dlg.para.tabpos.Format(tabs.Get(0, ParaFormatting::TAB_POS)), Value(String("36 pt")));
  dlg.Close();
}

// Each dialog on screen, in the platform's compact style and the theme font's GUI zoom: the
// buttons and fields fit the cells their layout gives them, and so do the whole texts of
// labels, check boxes and options. The pictures are kept for a person to look at.
TEST(Dialogs, ControlsFitTheirCellsOnScreen) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TopWindow>()> make;
  };
  const Case cases[] = {
      {"para_format", [] { return std::make_unique<ParaFormatDlg>(); }},
      {"units", [] { return std::make_unique<UnitsDialog>(); }},
      {"table_properties", [] { return std::make_unique<RichEditTableProperties>(); }},
      {"cell_properties", [] { return std::make_unique<CellPropertiesDialog>(); }},
      {"find_replace", [] { return std::make_unique<FindReplaceWindow>(); }},
      {"style_manager", [] { return std::make_unique<StyleManager>(); }},
      {"header_footer", [] { return std::make_unique<HeaderFooterDlg>(); }},
      {"language", [] { return std::make_unique<RichLanguageDlg>(); }},
      {"insert_table", [] { return std::make_unique<WithCreateTableLayout<TopWindow>>(); }},
      {"split_cell", [] { return std::make_unique<WithSplitCellLayout<TopWindow>>(); }},
      {"set_style", [] { return std::make_unique<SetStyleDlg>(); }},
      {"style_keys", [] { return std::make_unique<StyleKeysDlg>(); }},
      {"object_position",
       [] {
         auto d = std::make_unique<WithObjectSizeLayout<TopWindow>>();
         ObjectSizeLayout::InitLayout(*d, *d);
         d->LayoutSize(ObjectSizeLayout::kSize);
         return d;
       }},
  };
  const std::string dir = std::string(QUIBO_TEST_OUT) + "/dialogs";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TopWindow> dlg = c.make();
    dlg->Open();
    ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(dlg->GetGtkWindow())); }));
    ASSERT_TRUE(SettlePainting(dlg->GetGtkWindow()));
    test::ExpectButtonsAndFieldsFitTheirCells(*dlg);
    test::ExpectTextsFitTheirCells(*dlg);
    EXPECT_TRUE(dlg->SaveScreenshotPng(String(dir + "/" + c.name + ".png")));
    dlg->Close();
  }
}

} // namespace
} // namespace quibo
