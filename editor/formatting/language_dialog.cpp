#include "editor/formatting/language_dialog.h"

#include "editor/rich_edit.h"
#include "platform/core/language.h"
#include "platform/core/translate.h"

#include <algorithm>

namespace quibo {

namespace {

constexpr int kLanguages[] = {
    LNG_('C', 'S', 'C', 'Z'), LNG_('D', 'A', 'D', 'K'), LNG_('D', 'E', 'A', 'T'), LNG_('D', 'E', 'C', 'H'),
    LNG_('D', 'E', 'D', 'E'), LNG_('E', 'L', 'G', 'R'), LNG_('E', 'N', 'A', 'U'), LNG_('E', 'N', 'C', 'A'),
    LNG_('E', 'N', 'G', 'B'), LNG_('E', 'N', 'I', 'E'), LNG_('E', 'N', 'U', 'S'), LNG_('E', 'S', 'E', 'S'),
    LNG_('E', 'S', 'M', 'X'), LNG_('E', 'T', 'E', 'E'), LNG_('F', 'I', 'F', 'I'), LNG_('F', 'R', 'B', 'E'),
    LNG_('F', 'R', 'C', 'A'), LNG_('F', 'R', 'C', 'H'), LNG_('F', 'R', 'F', 'R'), LNG_('H', 'R', 'H', 'R'),
    LNG_('H', 'U', 'H', 'U'), LNG_('I', 'T', 'I', 'T'), LNG_('J', 'A', 'J', 'P'), LNG_('K', 'O', 'K', 'R'),
    LNG_('L', 'T', 'L', 'T'), LNG_('L', 'V', 'L', 'V'), LNG_('N', 'B', 'N', 'O'), LNG_('N', 'L', 'B', 'E'),
    LNG_('N', 'L', 'N', 'L'), LNG_('P', 'L', 'P', 'L'), LNG_('P', 'T', 'B', 'R'), LNG_('P', 'T', 'P', 'T'),
    LNG_('R', 'O', 'R', 'O'), LNG_('R', 'U', 'R', 'U'), LNG_('S', 'K', 'S', 'K'), LNG_('S', 'L', 'S', 'I'),
    LNG_('S', 'R', 'R', 'S'), LNG_('S', 'V', 'S', 'E'), LNG_('T', 'R', 'T', 'R'), LNG_('U', 'K', 'U', 'A'),
    LNG_('Z', 'H', 'C', 'N'), LNG_('Z', 'H', 'T', 'W'),
};

} // namespace

std::span<const int> SelectableLanguages() { return kLanguages; }

LanguageSelector::LanguageSelector() {
  for (int code : kLanguages)
    Add(code, LanguageCodeToText(code));
}

void LanguageSelector::SetData(const Value& v) {
  // A code the table lacks gets its own entry, so that it shows.
  if (!IsNull(v) && v.To<int>() != 0 && FindKey(v) < 0) {
    const String text = LanguageCodeToText(v.To<int>());
    if (!text.empty())
      Add(v, text);
  }
  DropList::SetData(v);
}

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
  dlg.lang.SetData(language.GetData());
  if (dlg.Execute() != IDOK)
    return;
  const Value chosen = dlg.lang.GetData();
  // Nothing chosen, or nothing the editor may change: the text and the list stay.
  if (IsNull(chosen) || IsReadOnly())
    return;
  const int code = chosen.To<int>();
  // Its own step, so that undo does not also take back the edit made before.
  NextUndo();
  formatinfo.language = code;
  ApplyFormat(RichText::FormatInfo::LANGUAGE, 0);
  SetFocus();
  if (language.FindKey(code) >= 0)
    return;
  Vector<int> codes;
  for (int i = 0; i < language.GetCount(); i++)
    codes.push_back(language.GetKey(i).To<int>());
  codes.push_back(code);
  SetupLanguages(codes);
  language.SetData(code);
}

} // namespace quibo
