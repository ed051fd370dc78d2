#include "editor/formatting/para_format_dialog.h"

#include "editor/rich_edit.h"
#include "platform/core/translate.h"
#include "platform/gui/gui_start.h"

namespace quibo {

ParaFormatDlg::ParaFormatDlg() {
  Title(t_("Paragraph format"));
  LayoutSize(kSize);
  para.LayoutId("para");
  Add(para.LeftPosZ(0, ParaFormatting::kSize.cx).TopPosZ(0, ParaFormatting::kSize.cy));
  ok.SetLabel(t_("OK")).Ok().LayoutId("ok");
  cancel.SetLabel(t_("Cancel")).Cancel().LayoutId("cancel");
  ok.WhenAction = Acceptor(IDOK);
  cancel.WhenAction = Rejector(IDCANCEL);
  Add(ok.LeftPosZ(352, 64).TopPosZ(388, 24));
  Add(cancel.LeftPosZ(420, 64).TopPosZ(388, 24));
  ArrangeOKCancel(ok, cancel);
  para.before.SetFocus();
}

bool RichEdit::ParaHeaderFooterAllowed() const {
  return allowparahdrftr && core.GetCursor() == core.GetAnchor() && core.GetSelection().cursorpos.level == 0;
}

void RichEdit::OpenParaFormatDialog() {
  ParaFormatDlg dlg;
  // At the document's start the dialog edits the header and footer the pages show: the
  // document's own, or those its first paragraph starts (which then become the document's).
  const RichText::FormatInfo& fi = core.GetFormatInfo();
  const bool first_starts_own = fi.newhdrftr && (fi.paravalid & RichText::FormatInfo::NEWHDRFTR);
  std::optional<PageTexts> page;
  if (ParaHeaderFooterAllowed() && core.GetSelection().cursorpos.para == 0) {
    page = GetPageTexts(core.Get());
    if (first_starts_own) {
      page->header_qtf = fi.header_qtf;
      page->footer_qtf = fi.footer_qtf;
    }
  }
  dlg.para.LoadFormat(unit, fi, ParaHeaderFooterAllowed(), page ? &*page : nullptr);
  // The first field's value is selected, so typing replaces it.
  dlg.para.before.SetFocus();
  dlg.para.before.SelectAll();
  if (dlg.Execute() != IDOK || !dlg.para.IsChanged())
    return;
  NextUndo();
  RichText::FormatInfo f = core.GetFormatInfo();
  dword mask = dlg.para.StoreFormat(f);
  if (const std::optional<PageTexts> texts = dlg.para.StorePageTexts()) {
    core.SetPageTexts(*texts);
    if (first_starts_own) {
      f.newhdrftr = false;
      f.header_qtf.clear();
      f.footer_qtf.clear();
      mask |= RichText::FormatInfo::NEWHDRFTR;
    }
  }
  if (mask)
    core.ApplyFormatInfo(f, 0, mask);
}

} // namespace quibo
