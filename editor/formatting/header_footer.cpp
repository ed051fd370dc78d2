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

// An editor command as a bar item runs it, then marks the change as the user's.
std::function<void()> UserCommand(RichEdit& e, void (RichEdit::*command)()) {
  return [&e, command] {
    (e.*command)();
    e.UserAction();
  };
}

// Stand-ins for the editor's tool builders that have not landed yet: the same items
// with what the editor can already do behind them. Replace each by the editor's own
// tool when it lands.
void UndoRedoStandIns(RichEdit& e, Bar& bar) {
  bar.Add(e.IsEditable() && e.GetUndoCount() > 0, t_("Undo"), UserCommand(e, &RichEdit::Undo)).Key(K_CTRL_Z);
  bar.Add(e.IsEditable() && e.GetRedoCount() > 0, t_("Redo"), UserCommand(e, &RichEdit::Redo))
      .Key(K_SHIFT | K_CTRL_Z);
}

void FontToolStandIns(RichEdit& e, Bar& bar) {
  using FI = RichText::FormatInfo;
  const FI& f = e.formatinfo;
  const bool editable = e.IsEditable();
  bar.Add(editable, t_("Bold"), RichEditImg::Bold(), UserCommand(e, &RichEdit::Bold))
      .Check((f.charvalid & FI::BOLD) && f.IsBold())
      .Key(K_CTRL | KeyLetter('B'));
  bar.Add(editable, t_("Italic"), RichEditImg::Italic(), UserCommand(e, &RichEdit::Italic))
      .Check((f.charvalid & FI::ITALIC) && f.IsItalic())
      .Key(K_CTRL | KeyLetter('I'));
  bar.Add(editable, t_("Underline"), RichEditImg::Underline(), UserCommand(e, &RichEdit::Underline))
      .Check((f.charvalid & FI::UNDERLINE) && f.IsUnderline())
      .Key(K_CTRL | KeyLetter('U'));
}

void ParaToolStandIns(RichEdit& e, Bar& bar) {
  using FI = RichText::FormatInfo;
  const FI& f = e.formatinfo;
  const bool editable = e.IsEditable();
  auto align = [&](const char* text, const Image& img, int value, void (RichEdit::*command)()) {
    bar.Add(editable, t_(text), img, UserCommand(e, command))
        .Check((f.paravalid & FI::ALIGN) && f.align == value);
  };
  align("Left", RichEditImg::Left(), RICH_ALIGN_LEFT, &RichEdit::AlignLeft);
  align("Center", RichEditImg::Center(), RICH_ALIGN_CENTER, &RichEdit::AlignCenter);
  align("Right", RichEditImg::Right(), RICH_ALIGN_RIGHT, &RichEdit::AlignRight);
  align("Justify", RichEditImg::Justify(), RICH_ALIGN_JUSTIFY, &RichEdit::AlignJustify);
}

void TableToolStandIns(RichEdit& e, Bar& bar) {
  const bool editable = e.IsEditable();
  const bool plain = editable && !e.IsSelection() && !e.tablesel;
  const bool intable = plain && e.cursorpos.table;
  bar.Add(plain, t_("Insert table.."), RichEditImg::InsertTable(), UserCommand(e, &RichEdit::InsertTable))
      .Key(K_CTRL | K_F12);
  bar.Add(intable, t_("Table properties.."), RichEditImg::TableProperties(),
          UserCommand(e, &RichEdit::TableProperties))
      .Key(K_SHIFT | K_F12);
  bar.Add(intable, t_("Insert row"), RichEditImg::TableInsertRow(),
          UserCommand(e, &RichEdit::InsertTableRow));
  bar.Add(intable, t_("Remove row"), RichEditImg::TableRemoveRow(),
          UserCommand(e, &RichEdit::RemoveTableRow));
  bar.Add(intable, t_("Insert column"), RichEditImg::TableInsertColumn(),
          UserCommand(e, &RichEdit::InsertTableColumn));
  bar.Add(intable, t_("Remove column"), RichEditImg::TableRemoveColumn(),
          UserCommand(e, &RichEdit::RemoveTableColumn));
  if (e.tablesel)
    bar.Add(editable, t_("Join cells"), RichEditImg::JoinCell(), UserCommand(e, &RichEdit::JoinCell));
  else
    bar.Add(intable, t_("Split cell.."), RichEditImg::SplitCell(), UserCommand(e, &RichEdit::SplitCell));
  bar.Add(editable && (e.tablesel || intable), t_("Cell properties.."), RichEditImg::CellProperties(),
          UserCommand(e, &RichEdit::CellProperties));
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
  bar.Add(t_("Find/Replace"), RichEditImg::FindReplace(), UserCommand(*this, &RichEdit::OpenFindReplace))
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
          UserCommand(*this, &RichEdit::ToggleSpellCheck))
      .Check(spellcheck);
  bar.Break();
  style.Enable(editable);
  bar.AddCtrl(style, Zx(kStyleWidth));
  bar.Gap();
  ParaToolStandIns(*this, bar);
  bar.Gap();
  TableToolStandIns(*this, bar);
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
  Add(ok.RightPosZ(72, 64).BottomPosZ(8, 24));
  Add(cancel.RightPosZ(4, 64).BottomPosZ(8, 24));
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
  // The bar is a frame of its editor, outside the editor's own area: it follows apart.
  for (auto [use, editor] :
       {std::pair{&use_header, &header_editor}, std::pair{&use_footer, &footer_editor}}) {
    editor->Enable(use->Get());
    editor->toolbar.Enable(use->Get());
  }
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
