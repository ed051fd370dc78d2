#include "editor/formatting/header_footer.h"

#include "platform/core/translate.h"
#include "editor/formatting/para_formatting.h"
#include "editor/rich_edit_img.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/keys.h"

namespace quibo {

namespace {

constexpr const char* kPageNumberQtf = "{:VALUE:PAGENUMBER:}";
constexpr const char* kPageCountQtf = "{:VALUE:PAGECOUNT:}";

// GTK puts the default button at the right end of a row, the cancel button before it.
constexpr bool kSwapOkCancel = true;

// Stand-ins for the editor's tool builders that have not landed yet: the same items
// with what the editor can already do behind them. Replace each by the editor's own
// tool when it lands.
void UndoRedoStandIns(RichEdit& e, Bar& bar) {
  bar.Add(e.IsEditable() && e.GetUndoCount() > 0, t_("Undo"),
          [&e] {
            e.Undo();
            e.UserAction();
          })
      .Key(K_CTRL_Z);
  bar.Add(e.IsEditable() && e.GetRedoCount() > 0, t_("Redo"),
          [&e] {
            e.Redo();
            e.UserAction();
          })
      .Key(K_SHIFT | K_CTRL_Z);
}

void FontToolStandIns(RichEdit& e, Bar& bar) {
  bar.Add(e.IsEditable(), t_("Bold"), RichEditImg::Bold(), [&e] { e.Bold(); }).Key(K_CTRL | KeyLetter('B'));
  bar.Add(e.IsEditable(), t_("Italic"), RichEditImg::Italic(), [&e] { e.Italic(); })
      .Key(K_CTRL | KeyLetter('I'));
  bar.Add(e.IsEditable(), t_("Underline"), RichEditImg::Underline(), [&e] { e.Underline(); })
      .Key(K_CTRL | KeyLetter('U'));
}

void ParaToolStandIns(RichEdit& e, Bar& bar) {
  bar.Add(false, t_("Left"), RichEditImg::Left(), [] {});
  bar.Add(false, t_("Center"), RichEditImg::Center(), [] {});
  bar.Add(false, t_("Right"), RichEditImg::Right(), [] {});
  bar.Add(false, t_("Justify"), RichEditImg::Justify(), [] {});
  (void)e;
}

void TableToolStandIns(Bar& bar) {
  bar.Add(false, t_("Insert table.."), RichEditImg::InsertTable(), [] {}).Key(K_CTRL | K_F12);
  bar.Add(false, t_("Table properties.."), RichEditImg::TableProperties(), [] {}).Key(K_SHIFT | K_F12);
  bar.Add(false, t_("Insert row"), RichEditImg::TableInsertRow(), [] {});
  bar.Add(false, t_("Remove row"), RichEditImg::TableRemoveRow(), [] {});
  bar.Add(false, t_("Insert column"), RichEditImg::TableInsertColumn(), [] {});
  bar.Add(false, t_("Remove column"), RichEditImg::TableRemoveColumn(), [] {});
  bar.Add(false, t_("Join cells"), RichEditImg::JoinCell(), [] {});
  bar.Add(false, t_("Cell properties.."), RichEditImg::CellProperties(), [] {});
}

} // namespace

RichEditHdrFtr::RichEditHdrFtr() {
  InsertFrame(0, toolbar);
  // A header's own paragraphs and tables cannot start another header.
  allowparahdrftr = false;
  OnRefreshBar = [this] { RebuildBar(); };
  vars.GetAdd("PAGECOUNT") = Value(String("###"));
  vars.GetAdd("PAGENUMBER") = Value(String("#"));
  vars.GetAdd("__DISPLAY_VALUE_FIELDS") = Value(1);
  RebuildBar();
}

RichEditHdrFtr::~RichEditHdrFtr() = default;

void RichEditHdrFtr::RebuildBar() {
  toolbar.Set([this](Bar& bar) { BuildToolBar(bar); });
}

void RichEditHdrFtr::BuildToolBar(Bar& bar) {
  const bool editable = IsEditable();
  CutTool(bar, K_CTRL_X);
  CopyTool(bar, K_CTRL_C);
  PasteTool(bar, K_CTRL_V);
  bar.Gap();
  UndoRedoStandIns(*this, bar);
  bar.Gap();
  bar.Add(t_("Find/Replace"), RichEditImg::FindReplace(),
          [this] {
            OpenFindReplace();
            UserAction();
          })
      .Key(K_CTRL_F);
  bar.Gap();
  FontToolStandIns(*this, bar);
  bar.Gap();
  ink.Enable(editable);
  bar.AddCtrl(ink, ink.GetMinSize().cx, ink.GetMinSize().cy);
  paper.Enable(editable);
  bar.AddCtrl(paper, paper.GetMinSize().cx, paper.GetMinSize().cy);
  bar.Gap();
  language.Enable(editable);
  bar.AddCtrl(language, Zx(kLanguageWidth));
  bar.Add(t_("Show spelling errors"), RichEditImg::SpellCheck(),
          [this] {
            ToggleSpellCheck();
            UserAction();
          })
      .Check(spellcheck);
  bar.Break();
  style.Enable(editable);
  bar.AddCtrl(style, Zx(kStyleWidth));
  bar.Gap();
  ParaToolStandIns(*this, bar);
  bar.Gap();
  TableToolStandIns(bar);
  bar.Gap();
  bar.Add(editable, t_("Insert page number"), RichEditImg::PageNumber(), [this] { InsertPageNumber(); });
  bar.Add(editable, t_("Insert page count"), RichEditImg::PageCount(), [this] { InsertPageCount(); });
}

void RichEditHdrFtr::InsertField(const char* qtf) {
  // A step of its own, so that one undo takes back the field and nothing typed before.
  NextUndo();
  PasteText(ParseQTF(qtf));
  EvaluateFields();
}

void RichEditHdrFtr::InsertPageNumber() { InsertField(kPageNumberQtf); }

void RichEditHdrFtr::InsertPageCount() { InsertField(kPageCountQtf); }

HeaderFooterDlg::HeaderFooterDlg(int unit) {
  Title(t_("Header / Footer"));
  LayoutSize(kSize);
  Sizeable();
  header_editor.unit = footer_editor.unit = unit;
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
  Add(use_header.LeftPosZ(4, 120).TopPosZ(4, 16));
  Add(header_editor.HSizePosZ(0, 4).TopPosZ(24, 240));
  Add(divider.LeftPosZ(0, 676).TopPosZ(260, 24));
  Add(use_footer.LeftPosZ(4, 120).VSizePosZ(280, 284));
  Add(footer_editor.HSizePosZ(0, 4).BottomPosZ(40, 240));
  const int ok_right = kSwapOkCancel ? 4 : 72, cancel_right = kSwapOkCancel ? 72 : 4;
  Add(ok.RightPosZ(ok_right, 64).BottomPosZ(8, 24));
  Add(cancel.RightPosZ(cancel_right, 64).BottomPosZ(8, 24));
  ok.Ok();
  cancel.Cancel();
  ok.WhenAction = Acceptor(IDOK);
  cancel.WhenAction = Rejector(IDCANCEL);
  use_header.WhenAction = use_footer.WhenAction = [this] { SyncEditors(); };
  SyncEditors();
}

void HeaderFooterDlg::Load(const String& header, const String& footer) {
  auto load = [](Option& use, RichEditHdrFtr& editor, const String& qtf) {
    use.Set(!qtf.empty());
    if (!qtf.empty())
      editor.SetQTF(qtf);
    editor.EvaluateFields();
  };
  load(use_header, header_editor, header);
  load(use_footer, footer_editor, footer);
  SyncEditors();
}

void HeaderFooterDlg::Save(String& header, String& footer) {
  header = use_header.Get() ? header_editor.GetQTF() : String();
  footer = use_footer.Get() ? footer_editor.GetQTF() : String();
}

void HeaderFooterDlg::SyncEditors() {
  header_editor.Enable(use_header.Get());
  footer_editor.Enable(use_footer.Get());
}

bool RunHeaderFooterDlg(String& header, String& footer, int unit) {
  HeaderFooterDlg dlg(unit);
  dlg.Load(header, footer);
  const int code = dlg.Execute();
  dlg.Close();
  if (code != IDOK)
    return false;
  dlg.Save(header, footer);
  return true;
}

void InstallHeaderFooterDialog() { SetHeaderFooterRunner(RunHeaderFooterDlg); }

} // namespace quibo
