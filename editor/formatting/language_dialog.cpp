#include "editor/formatting/language_dialog.h"

#include "editor/rich_edit.h"
#include "platform/core/translate.h"

namespace quibo {

RichLanguageDlg::RichLanguageDlg() {
  Title(t_("Language"));
  LayoutSize(kSize);
  lang.LayoutId("lang");
  Add(lang.LeftPosZ(8, 128).TopPosZ(8, 20));
  ok.SetLabel(t_("OK")).Ok().LayoutId("ok");
  cancel.SetLabel(t_("Cancel")).Cancel().LayoutId("cancel");
  ok.WhenAction = Acceptor(IDOK);
  cancel.WhenAction = Rejector(IDCANCEL);
  Add(ok.LeftPosZ(8, 64).TopPosZ(36, 24));
  Add(cancel.LeftPosZ(76, 64).TopPosZ(36, 24));
  ArrangeOKCancel(ok, cancel);
}

void RichEdit::LanguageDialog() {
  RichLanguageDlg dlg;
  dlg.lang.SetData(tools_.GetChosenLanguage());
  if (dlg.Execute() != IDOK)
    return;
  const Value chosen = dlg.lang.GetData();
  const int code = IsNull(chosen) ? 0 : chosen.To<int>();
  // Nothing chosen (the selector answers 0), or nothing the editor may change: the text
  // and the list stay.
  if (code == 0 || IsReadOnly())
    return;
  // Its own step, so that undo does not also take back the edit made before.
  core.SetLanguageCode(code);
  SetFocus();
  tools_.AddLanguage(code);
}

} // namespace quibo
