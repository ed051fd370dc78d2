/*
 * Builds the header and footer editor and the dialog that holds two of them. RichEditHdrFtr is a
 * RichEdit with a tool bar frame that is rebuilt on every bar refresh, and its page fields are
 * inserted as QTF and evaluated against its own variables. HeaderFooterDlg loads a QTF pair, keeps
 * each editor enabled only while its option is checked, and on save gives back either the editor's
 * QTF or the text it loaded. The two Run functions run the dialog modally and write back only on
 * OK.
 */
#include "editor/formatting/header_footer.h"

#include "platform/core/translate.h"
#include "editor/formatting/para_formatting.h"
#include "editor/rich_edit_icons.h"
#include "platform/gui/gui_start.h"
#include "platform/core/keys.h"

namespace quibo {

namespace {

constexpr const char* kPageNumberQtf = "{:VALUE:PAGENUMBER:}";
constexpr const char* kPageCountQtf = "{:VALUE:PAGECOUNT:}";

} // namespace

RichEditHdrFtr::RichEditHdrFtr() {
  InsertFrame(0, toolbar);
  // A header's own paragraphs and tables cannot start another header.
  AllowParaHeaderFooter(false);
  // Each refresh rebuilds the whole bar, so states it reads, such as IsEditable, are taken anew.
  OnRefreshBar = [this] { RebuildBar(); };
  // The page variables hold fixed placeholder texts, which the evaluated fields show in place of
  // real numbers.
  Vars().GetAdd("PAGECOUNT") = Value(String("###"));
  Vars().GetAdd("PAGENUMBER") = Value(String("#"));
  Vars().GetAdd("__DISPLAY_VALUE_FIELDS") = Value(1);
  RebuildBar();
}

RichEditHdrFtr::~RichEditHdrFtr() = default;

void RichEditHdrFtr::RebuildBar() {
  toolbar.Set([this](Bar& bar) { BuildToolBar(bar); });
}

void RichEditHdrFtr::BuildToolBar(Bar& bar) {
  // Read once per rebuild: the two field buttons keep the state of the last rebuild.
  const bool editable = IsEditable();
  CutTool(bar, K_CTRL_X);
  CopyTool(bar, K_CTRL_C);
  PasteTool(bar, K_CTRL_V);
  bar.Gap();
  UndoTool(bar, K_CTRL_Z);
  RedoTool(bar, K_SHIFT | K_CTRL_Z);
  bar.Gap();
  FindReplaceTool(bar, K_CTRL_F);
  bar.Gap();
  FontTools(bar);
  bar.Gap();
  InkTool(bar);
  PaperTool(bar);
  bar.Gap();
  LanguageTool(bar, Zx(kLanguageWidth));
  SpellCheckTool(bar);
  bar.Break();
  StyleTool(bar, Zx(kStyleWidth));
  bar.Gap();
  ParaTools(bar);
  bar.Gap();
  TableTools(bar);
  bar.Gap();
  bar.Add(editable, t_("Insert page number"), RichEditImg::PageNumber(), [this] { InsertPageNumber(); });
  bar.Add(editable, t_("Insert page count"), RichEditImg::PageCount(), [this] { InsertPageCount(); });
}

void RichEditHdrFtr::InsertField(const char* qtf) {
  // A step of its own, so that one undo takes back the field and nothing typed before.
  NextUndo();
  // The field replaces a selection as a paste would; EvaluateFields then fills it from the
  // variables set in the constructor.
  PasteText(ParseQTF(qtf));
  EvaluateFields();
}

void RichEditHdrFtr::InsertPageNumber() { InsertField(kPageNumberQtf); }

void RichEditHdrFtr::InsertPageCount() { InsertField(kPageCountQtf); }

HeaderFooterDlg::HeaderFooterDlg(int unit) : unit_(unit) {
  Title(t_("Header / Footer"));
  LayoutSize(kSize);
  Sizeable();
  header_editor.SetUnit(unit);
  footer_editor.SetUnit(unit);
  use_header.SetLabel(t_("Use header"));
  use_footer.SetLabel(t_("Use footer"));
  ok.SetLabel(t_("OK"));
  cancel.SetLabel(t_("Cancel"));
  use_header.LayoutId("use_header");
  header_editor.LayoutId("header_editor");
  divider.LayoutId("dv___6");
  use_footer.LayoutId("use_footer");
  footer_editor.LayoutId("footer_editor");
  ok.LayoutId("ok");
  cancel.LayoutId("cancel");
  own_first.SetLabel(t_("Own first page"));
  first_page.SetLabel(t_("First page..."));
  own_first.LayoutId("own_first");
  first_page.LayoutId("first_page");
  Add(use_header.LeftPosZ(4, 120).TopPosZ(4, 16));
  Add(header_editor.HSizePosZ(0, 4).TopPosZ(24, 240));
  Add(divider.LeftPosZ(0, 676).TopPosZ(260, 24));
  Add(use_footer.LeftPosZ(4, 120).VSizePosZ(280, 284));
  Add(footer_editor.HSizePosZ(0, 4).BottomPosZ(40, 240));
  Add(ok.RightPosZ(72, 64).BottomPosZ(8, 24));
  Add(cancel.RightPosZ(4, 64).BottomPosZ(8, 24));
  Add(own_first.LeftPosZ(4, 120).BottomPosZ(12, 16));
  Add(first_page.LeftPosZ(128, 96).BottomPosZ(8, 24));
  own_first.Hide();
  first_page.Hide();
  own_first.WhenAction = [this] { SyncEditors(); };
  first_page.WhenAction = [this] { EditFirstPage(); };
  ArrangeOKCancel(ok, cancel);
  ok.Ok();
  cancel.Cancel();
  ok.WhenAction = Acceptor(IDOK);
  cancel.WhenAction = Rejector(IDCANCEL);
  use_header.WhenAction = use_footer.WhenAction = [this] { SyncEditors(); };
  SyncEditors();
}

void HeaderFooterDlg::Load(const String& header, const String& footer) {
  auto load = [](Option& use, RichEditHdrFtr& editor, const String& qtf) {
    // An empty text unchecks the option and leaves the editor's content alone; fields are
    // evaluated either way.
    use.Set(!qtf.empty());
    if (!qtf.empty())
      editor.SetQTF(qtf);
    editor.EvaluateFields();
  };
  load(use_header, header_editor, header);
  load(use_footer, footer_editor, footer);
  // Cleared after loading, so IsModified in Save reflects only later changes.
  header_editor.ClearModify();
  footer_editor.ClearModify();
  // Kept so that Save can hand back the exact loaded text when its editor was left untouched.
  loaded_header_ = header;
  loaded_footer_ = footer;
  SyncEditors();
}

void HeaderFooterDlg::Save(String& header, String& footer) {
  // A text left as it was keeps its own QTF, not the editor's rewrite of it.
  auto text = [](bool use, RichEditHdrFtr& editor, const String& loaded) {
    if (!use)
      return String();
    // Example: an unmodified editor over a non-empty loaded text returns the loaded text; a
    // checked option over an empty loaded text always returns the editor's QTF.
    return editor.IsModified() || loaded.empty() ? editor.GetQTF() : loaded;
  };
  header = text(use_header.Get(), header_editor, loaded_header_);
  footer = text(use_footer.Get(), footer_editor, loaded_footer_);
}

void HeaderFooterDlg::LoadPage(const PageTexts& texts) {
  Load(texts.header_qtf, texts.footer_qtf);
  own_first.Set(texts.first_page);
  first_header_ = texts.first_header_qtf;
  first_footer_ = texts.first_footer_qtf;
  own_first.Show();
  first_page.Show();
  SyncEditors();
}

void HeaderFooterDlg::SavePage(PageTexts& texts) {
  Save(texts.header_qtf, texts.footer_qtf);
  texts.first_page = own_first.Get();
  // The first-page texts are dropped when the option is unchecked, even if the first-page dialog
  // edited them.
  texts.first_header_qtf = texts.first_page ? first_header_ : String();
  texts.first_footer_qtf = texts.first_page ? first_footer_ : String();
}

// Passes the stored first-page texts by reference, so whatever the called dialog writes into them
// is what SavePage later uses.
void HeaderFooterDlg::EditFirstPage() { RunHeaderFooterDialog(first_header_, first_footer_, unit_); }

void HeaderFooterDlg::SyncEditors() {
  // The bar is a frame of its editor, outside the editor's own area: it follows apart.
  for (auto [use, editor] :
       {std::pair{&use_header, &header_editor}, std::pair{&use_footer, &footer_editor}}) {
    editor->Enable(use->Get());
    editor->toolbar.Enable(use->Get());
  }
  // The first-page button works only while the page has its own first-page texts.
  first_page.Enable(own_first.Get());
}

bool RunHeaderFooterDlg(String& header, String& footer, int unit) {
  HeaderFooterDlg dlg(unit);
  dlg.Load(header, footer);
  const int code = dlg.Execute();
  // Closed before the result is checked; on cancel the caller's texts are left untouched.
  dlg.Close();
  if (code != IDOK)
    return false;
  dlg.Save(header, footer);
  return true;
}

bool RunPageTextsDlg(PageTexts& texts, int unit) {
  HeaderFooterDlg dlg(unit);
  dlg.LoadPage(texts);
  const int code = dlg.Execute();
  dlg.Close();
  if (code != IDOK)
    return false;
  dlg.SavePage(texts);
  return true;
}

void InstallHeaderFooterDialog() {
  SetHeaderFooterRunner(RunHeaderFooterDlg);
  SetPageTextsRunner(RunPageTextsDlg);
}

} // namespace quibo
