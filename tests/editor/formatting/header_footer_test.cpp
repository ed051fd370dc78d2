// Headers and footers: the dialog loads, enables and saves its two texts; the editor's
// page fields show placeholders on grey and are saved as plain fields that pages fill
// in; inserting a field is one undo step; the tool bar's items and states.
#include "editor/formatting/header_footer.h"

#include "editor/formatting/para_formatting.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "platform/gui/gui_start.h"
#include "platform/core/keys.h"
#include "richtext/model/para.h"
#include "editor/formatting/para_format_dialog.h"
#include "editor/formatting/table_dialogs.h"
#include "tests/editor/formatting/table_test_util.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::DialogScript;
using test::Plain;
using test::Qtf;

constexpr Color kFieldGrey = Color(0xE0, 0xE0, 0xE0);

// The texts the fields of a document show, in order.
std::string FieldTexts(const RichText& doc) {
  std::string out;
  for (int i = 0; i < doc.GetPartCount(); i++)
    for (const RichPara::Part& p : doc.GetPara(i, doc.GetStyles()).part)
      if (p.IsField())
        for (const RichPara::Part& shown : p.fieldpart)
          out += ToUtf8(shown.text) + (shown.format.paper == kFieldGrey ? "(grey)" : "") + ";";
  return out;
}

TEST(HeaderFooter, LoadChecksTheOptionsOfTheTextsGivenAndEnablesTheirEditors) {
  HeaderFooterDlg dlg;
  dlg.Load("", "[ footer]");
  EXPECT_FALSE(dlg.use_header.Get());
  EXPECT_FALSE(dlg.header_editor.IsEnabled());
  EXPECT_FALSE(dlg.header_editor.toolbar.IsEnabled());
  EXPECT_EQ(Plain(dlg.header_editor), "");
  EXPECT_TRUE(dlg.use_footer.Get());
  EXPECT_TRUE(dlg.footer_editor.IsEnabled());
  EXPECT_TRUE(dlg.footer_editor.toolbar.IsEnabled());
  EXPECT_EQ(Plain(dlg.footer_editor), "footer");
  // Unchecking keeps the text in the editor but saves nothing.
  dlg.use_footer.UserToggle();
  EXPECT_FALSE(dlg.footer_editor.IsEnabled());
  EXPECT_EQ(Plain(dlg.footer_editor), "footer");
  String header = "x", footer = "y";
  dlg.Save(header, footer);
  EXPECT_EQ(header, "");
  EXPECT_EQ(footer, "");
  // A damaged text still opens.
  dlg.Load("[ unclosed", "");
  EXPECT_TRUE(dlg.use_header.Get());
  EXPECT_NE(Plain(dlg.header_editor), "");
}

TEST(HeaderFooter, PageFieldsShowPlaceholdersOnGreyAndSaveAsPlainFields) {
  test::MemoryClipboard clip;
  HeaderFooterDlg dlg;
  dlg.Load("[ Page ]", "");
  RichEditHdrFtr& e = dlg.header_editor;
  test::SetViewSize(e, test::kTestViewSize);
  e.Move(5);
  e.InsertPageNumber();
  e.Insert(6, ParseQTF("[ of ]"), false);
  e.Move(10);
  e.InsertPageCount();
  EXPECT_EQ(FieldTexts(e.Get()), "#(grey);###(grey);");
  const Image img = test::PaintEditor(e);
  EXPECT_GT(test::CountColor(img, kFieldGrey, Rect(img.GetSize())), 50)
      << test::SaveTestImage(img, "hdrftr_fields");

  String header, footer;
  dlg.Save(header, footer);
  EXPECT_NE(header.find("{:VALUE:PAGENUMBER:}"), String::npos) << header;
  EXPECT_NE(header.find("{:VALUE:PAGECOUNT:}"), String::npos) << header;
  EXPECT_EQ(footer, "");
  // Evaluated for page 2 of 3, the saved text shows the numbers on the field's own paper,
  // also after a trip inside a document's QTF.
  RichText doc = ParseQTF(header);
  doc.EvaluatePageFields(1, 3);
  EXPECT_EQ(FieldTexts(doc), "2;3;");
  RichText page;
  page.header_qtf = header;
  RichText back = ParseQTF(ParseQTF(RichTextToQtf(page)).header_qtf);
  back.EvaluatePageFields(1, 3);
  EXPECT_EQ(FieldTexts(back), "2;3;");
}

TEST(HeaderFooter, InsertingAFieldIsOneUndoStepOfItsOwn) {
  test::MemoryClipboard clip;
  RichEditHdrFtr e;
  e.SetQTF("[ abc]");
  e.Move(3);
  e.Key('d', 1);
  e.Key('e', 1);
  const String typed = e.GetQTF();
  e.Move(1);
  e.Move(3, true);
  e.InsertPageCount();
  EXPECT_EQ(Plain(e),
            "a\x7f"
            "de"); // a field is one character 127
  e.Undo();
  EXPECT_EQ(e.GetQTF(), typed);
  EXPECT_EQ(Plain(e), "abcde");
}

TEST(HeaderFooter, DialogAnswersOkWithTheTextsAndCancelLeavesThemAlone) {
  InstallHeaderFooterDialog();
  String header = "", footer = "[ old]";
  SetModalHook([](TopWindow& w) {
    auto& dlg = static_cast<HeaderFooterDlg&>(w);
    dlg.use_header.UserToggle(); // on, with nothing typed
    dlg.footer_editor.Move(3);
    dlg.footer_editor.Key('!', 1);
    return IDCANCEL;
  });
  EXPECT_FALSE(RunHeaderFooterDialog(header, footer, 1));
  EXPECT_EQ(header, "");
  EXPECT_EQ(footer, "[ old]");
  SetModalHook([](TopWindow& w) {
    auto& dlg = static_cast<HeaderFooterDlg&>(w);
    // The caller's unit reaches both editors' dialogs; OK stands at the right end.
    EXPECT_EQ(dlg.header_editor.GetUnit(), 3);
    EXPECT_EQ(dlg.footer_editor.GetUnit(), 3);
    EXPECT_EQ(dlg.ok.GetPos().x.a, Zx(4));
    dlg.use_header.UserToggle();
    return IDOK;
  });
  EXPECT_TRUE(RunHeaderFooterDialog(header, footer, 3));
  SetModalHook({});
  EXPECT_EQ(header, RichEditHdrFtr().GetQTF());
  EXPECT_EQ(ParseQTF(footer).GetPlainText(), U"old");
  SetHeaderFooterRunner(nullptr);
}

// At the document's start the paragraph dialog edits the header and footer the pages show:
// a file's own header is there to edit, its footer, left as it was, stays as it was, and the
// first page's own header is edited too; one Undo takes it all back.
TEST(HeaderFooter, AtTheDocumentsStartTheDialogEditsTheDocumentsOwnTexts) {
  const test::MemoryClipboard clip;
  InstallHeaderFooterDialog();
  auto e = test::MakeEditor("[ x]");
  e->Pick(
      ParseRTF("{\\rtf1\\ansi\\titlepg{\\header\\pard Running\\par}{\\footer\\pard Foot\\par}"
               "{\\headerf\\pard Letterhead\\par}\\pard Body\\par Second\\par}"));
  const String footer = e->Get().footer_qtf;
  const std::string start = Qtf(*e);
  e->Move(2);
  DialogScript script({
      [](TopWindow& w) {
        ParaFormatting& para = dynamic_cast<ParaFormatDlg&>(w).para;
        EXPECT_EQ(para.newhdrftr.GetData(), Value(1)); // the document has its own
        EXPECT_TRUE(para.hdrftr.IsEnabled());
        para.hdrftr.WhenAction();
        return IDOK;
      },
      [](TopWindow& w) {
        auto& dlg = dynamic_cast<HeaderFooterDlg&>(w);
        EXPECT_TRUE(dlg.use_header.Get());
        EXPECT_EQ(Plain(dlg.header_editor), "Running");
        EXPECT_TRUE(dlg.use_footer.Get());
        EXPECT_EQ(Plain(dlg.footer_editor), "Foot");
        EXPECT_TRUE(dlg.own_first.IsShown());
        EXPECT_TRUE(dlg.own_first.Get());
        EXPECT_TRUE(dlg.first_page.IsEnabled());
        dlg.header_editor.Move(0);
        dlg.header_editor.Key('X', 1);
        dlg.first_page.WhenAction(); // the first page's own texts, in a dialog of their own
        return IDOK;
      },
      [](TopWindow& w) {
        auto& dlg = dynamic_cast<HeaderFooterDlg&>(w);
        EXPECT_FALSE(dlg.own_first.IsShown());
        EXPECT_EQ(Plain(dlg.header_editor), "Letterhead");
        EXPECT_FALSE(dlg.use_footer.Get());
        dlg.header_editor.Move(0);
        dlg.header_editor.Key('Y', 1);
        return IDOK;
      },
  });
  e->OpenParaFormatDialog();
  EXPECT_EQ(script.Runs(), 3);
  const RichText& doc = e->Get();
  EXPECT_EQ(ParseQTF(doc.header_qtf).GetPlainText(), U"XRunning");
  EXPECT_EQ(doc.footer_qtf, footer);
  ASSERT_TRUE(doc.first_page.IsOn());
  EXPECT_EQ(ParseQTF(doc.first_page.HeaderQtf()).GetPlainText(), U"YLetterhead");
  EXPECT_FALSE(doc.GetRichPos(0).format.newhdrftr);
  // Saved, the footer is still the file's footer on every page.
  const RichText back = ParseRTF(EncodeRTF(doc));
  EXPECT_EQ(ParseQTF(back.footer_qtf).GetPlainText(), U"Foot");
  EXPECT_EQ(ParseQTF(back.header_qtf).GetPlainText(), U"XRunning");
  test::ExpectOneUndoStep(*e, start);
  SetHeaderFooterRunner(nullptr);
  SetPageTextsRunner(nullptr);
}

// Unticked at the document's start, the document shows no header or footer; a dialog
// answered without a change changes nothing.
TEST(HeaderFooter, AtTheDocumentsStartUntickingRemovesThePageTexts) {
  const test::MemoryClipboard clip;
  InstallHeaderFooterDialog();
  auto e = test::MakeEditor("[ x]");
  e->Pick(ParseRTF("{\\rtf1\\ansi{\\header\\pard Head\\par}{\\footer\\pard Foot\\par}\\pard Body\\par}"));
  const std::string start = Qtf(*e);
  {
    DialogScript script({[](TopWindow& w) {
                           ParaFormatting& para = dynamic_cast<ParaFormatDlg&>(w).para;
                           para.hdrftr.WhenAction();
                           return IDOK;
                         },
                         [](TopWindow&) { return IDOK; }}); // opened and left as it was
    e->OpenParaFormatDialog();
  }
  EXPECT_EQ(Qtf(*e), start);
  e->ClearHistory();
  {
    DialogScript script({[](TopWindow& w) {
      dynamic_cast<ParaFormatDlg&>(w).para.newhdrftr.UserToggle();
      return IDOK;
    }});
    e->OpenParaFormatDialog();
  }
  EXPECT_EQ(e->Get().header_qtf, "");
  EXPECT_EQ(e->Get().footer_qtf, "");
  EXPECT_FALSE(e->Get().GetRichPos(0).format.newhdrftr);
  test::ExpectOneUndoStep(*e, start);
  SetHeaderFooterRunner(nullptr);
  SetPageTextsRunner(nullptr);
}

TEST(HeaderFooter, TablePropertiesSetTheTablesHeaderInOneUndoStep) {
  const test::MemoryClipboard clip;
  InstallHeaderFooterDialog();
  auto e = test::MakeEditor("[ x&{{1:1 »a:: b}}&y]");
  const std::string start = Qtf(*e);
  DialogScript script({
      [](TopWindow& w) {
        auto& dlg = static_cast<RichEditTableProperties&>(w);
        EXPECT_TRUE(dlg.newhdrftr.IsEnabled());
        dlg.newhdrftr.UserToggle(); // opens the header/footer dialog at once
        return IDOK;
      },
      [](TopWindow& w) {
        auto& dlg = static_cast<HeaderFooterDlg&>(w);
        EXPECT_EQ(w.GetTitle(), "Header / Footer");
        dlg.use_header.UserToggle();
        dlg.header_editor.Key('H', 1);
        return IDOK;
      },
  });
  e->TableProperties();
  EXPECT_EQ(script.Runs(), 2);
  const RichTable::Format f = e->Get().GetTableFormat(1);
  EXPECT_TRUE(f.newhdrftr);
  EXPECT_EQ(ParseQTF(f.header_qtf).GetPlainText(), U"H") << f.header_qtf;
  EXPECT_EQ(f.footer_qtf, "");
  test::ExpectOneUndoStep(*e, start);
  SetHeaderFooterRunner(nullptr);
}

TEST(HeaderFooter, AHeadersOwnParagraphsAndTablesStartNoHeader) {
  const test::MemoryClipboard clip;
  RichEditHdrFtr e;
  e.SetQTF("[ a]&{{1:1 b:: c}}");
  DialogScript script({
      [](TopWindow& w) {
        auto& dlg = dynamic_cast<ParaFormatDlg&>(w);
        EXPECT_FALSE(dlg.para.newhdrftr.IsEnabled());
        return IDCANCEL;
      },
      [](TopWindow& w) {
        auto& dlg = static_cast<RichEditTableProperties&>(w);
        EXPECT_FALSE(dlg.newhdrftr.IsEnabled());
        EXPECT_FALSE(dlg.hdrftr.IsEnabled());
        return IDCANCEL;
      },
  });
  e.Move(0);
  e.OpenParaFormatDialog();
  e.Move(2);
  ASSERT_NE(e.Core().GetSelection().cursorpos.table, 0);
  e.TableProperties();
  EXPECT_EQ(script.Runs(), 2);
}

// The dialog runs modally; a header editor's find window, opened from inside it, must still
// take the keys typed into it.
TEST(HeaderFooter, FindWindowOpenedInsideTheDialogTakesKeys) {
  HeaderFooterDlg dlg;
  dlg.Load("[ page one]", "");
  FindReplaceWindow& find = dlg.header_editor.GetFindReplace().window;
  bool typed = false;
  String text;
  dlg.SetTimeCallback(300, [&] {
    dlg.header_editor.OpenFindReplace();
    // xdotool types into the window that holds the X input focus: wait until the server gave
    // it to the find window, or the first keys still go to the dialog.
    const bool focused = ProcessEventsUntil(
        [&] { return find.IsOpen() && find.find.HasFocus() && gtk_window_is_active(find.GetGtkWindow()); });
    EXPECT_TRUE(focused);
    typed = focused && RunXdotool({"type", "--delay", "40", "one"});
    EXPECT_TRUE(typed && ProcessEventsUntil([&] { return find.find.GetText() == "one"; }));
    text = find.find.GetText();
    find.Close();
    dlg.Close();
  });
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  EXPECT_TRUE(typed);
  EXPECT_EQ(text, "one");
}

// The bar's entries one a line, each cut to its name ("<ctrl>" for a list or a button).
std::vector<std::string> BarNames(RichEditHdrFtr& e) {
  std::vector<std::string> names;
  const std::string all = test::ListBar([&](Bar& bar) { e.BuildToolBar(bar); }).c_str();
  size_t at = 0;
  for (size_t end; (end = all.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = all.substr(at, end - at);
    names.push_back(line.substr(0, std::min(line.find(" ["), line.find(" ("))));
  }
  return names;
}

TEST(HeaderFooter, ToolBarItemsInOrderAndFieldItemsOffWhenReadOnly) {
  RichEditHdrFtr e;
  e.SetQTF("[ a]&{{1:1 b:: c}}");
  e.Move(2);
  // The whole bar: "___" a gap, "|||" the break, "<ctrl>" a control (face, height, ink,
  // paper, language, style).
  const std::vector<std::string> want = {"Cut",
                                         "Copy",
                                         "Paste",
                                         "___",
                                         "Undo",
                                         "Redo",
                                         "___",
                                         "Find/Replace",
                                         "___",
                                         "<ctrl>",
                                         "___",
                                         "<ctrl>",
                                         "___",
                                         "Bold",
                                         "Italic",
                                         "Underline",
                                         "Strikeout",
                                         "Capitals",
                                         "Superscript",
                                         "Subscript",
                                         "___",
                                         "<ctrl>",
                                         "<ctrl>",
                                         "___",
                                         "<ctrl>",
                                         "Show spelling errors",
                                         "|||",
                                         "<ctrl>",
                                         "___",
                                         "Left",
                                         "Center",
                                         "Right",
                                         "Justify",
                                         "___",
                                         "Round bullet",
                                         "White round bullet",
                                         "Box bullet",
                                         "White box bullet",
                                         "Text bullet",
                                         "___",
                                         "To single paragraph",
                                         "___",
                                         "Paragraph format..",
                                         "___",
                                         "Insert table..",
                                         "Table properties..",
                                         "Insert row",
                                         "Remove row",
                                         "Insert column",
                                         "Remove column",
                                         "Split cell..",
                                         "Cell properties..",
                                         "___",
                                         "Insert page number",
                                         "Insert page count"};
  const std::vector<std::string> names = BarNames(e);
  EXPECT_EQ(names, want);
  const String items = test::ListBar([&](Bar& bar) { e.BuildToolBar(bar); });
  EXPECT_NE(items.find("Find/Replace [Ctrl+F]"), String::npos) << items;
  EXPECT_NE(items.find("Table properties.. [Shift+"), String::npos) << items;
  EXPECT_NE(items.find("Insert page number\n"), String::npos) << items;
  // The bar's own keys: Ctrl+B makes the selection bold, Ctrl+Z takes it back.
  e.Select(0, 1);
  EXPECT_TRUE(Bar::Scan([&](Bar& bar) { e.BuildToolBar(bar); }, K_CTRL | KeyLetter('B')));
  EXPECT_EQ(e.GetUndoCount(), 1);
  EXPECT_TRUE(Bar::Scan([&](Bar& bar) { e.BuildToolBar(bar); }, K_CTRL_Z));
  EXPECT_EQ(e.GetUndoCount(), 0);
  e.SetEditable(false);
  const String readonly = test::ListBar([&](Bar& bar) { e.BuildToolBar(bar); });
  EXPECT_NE(readonly.find("Insert page number (off)"), String::npos) << readonly;
  EXPECT_NE(readonly.find("Insert page count (off)"), String::npos) << readonly;
  EXPECT_NE(readonly.find("Insert row (off)"), String::npos) << readonly;
  // The bar above the page view is the editor's first frame.
  EXPECT_EQ(&e.GetFrame(0), &e.toolbar);
}

} // namespace
} // namespace quibo
